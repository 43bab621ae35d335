#include "dialogs/PreferredScreen.h"

#include "text/NumberText.h"

#include <QLineEdit>

PreferredScreen &PreferredScreen::instance()
{
    // Kept to the end of the program, never destroyed after the application object.
    static PreferredScreen *screen = new PreferredScreen;
    return *screen;
}

PreferredScreen::PreferredScreen()
{
    setWindowTitle(QStringLiteral("Preferred Procedure"));
    setModal(true);
    const auto field = [this](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    efsales = field("efsales");
    efexpenses = field("efexpenses");
    eftaxes = field("eftaxes");
    efprefdiv = field("efprefdiv");
    efnumshares = field("efnumshares");
    eftaxrate = field("eftaxrate");
    efEarnings = field("efEarnings");
    eftotal = field("eftotal");
    connect(eftotal, &QLineEdit::textChanged, this, &PreferredScreen::eftotal_TextChange);
}

void PreferredScreen::eftotal_TextChange()
{
    eftotal->setText(text::format(text::toNumber(eftotal->text()), u"-#.00"));
}
