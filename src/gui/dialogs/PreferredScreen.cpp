#include "dialogs/PreferredScreen.h"

#include "controls/ControlEvents.h"
#include "dialogs/FormFonts.h"
#include "dialogs/NumberFields.h"
#include "study/AnalysisCommands.h"
#include "study/DataEntry.h"
#include "text/NumberText.h"
#include "worksheet/PreferredProcedure.h"

#include <QKeyEvent>

namespace {

void reformat(QLineEdit *field)
{
    field->setText(text::format(text::toNumber(field->text()), u"-#.00"));
}

} // namespace

PreferredScreen &PreferredScreen::instance()
{
    // Kept to the end of the program, never destroyed after the application object.
    static PreferredScreen *screen = new PreferredScreen;
    return *screen;
}

PreferredScreen::PreferredScreen()
{
    setupUi(this);
    fitFormFonts(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);

    const std::pair<QLineEdit *, void (PreferredScreen::*)()> leaving[] = {
        {efsales, &PreferredScreen::efsales_LostFocus},         {efexpenses, &PreferredScreen::efexpenses_LostFocus},
        {eftaxes, &PreferredScreen::eftaxes_LostFocus},         {efprefdiv, &PreferredScreen::efprefdiv_LostFocus},
        {efnumshares, &PreferredScreen::efnumshares_LostFocus}, {eftaxrate, &PreferredScreen::eftaxrate_LostFocus},
    };
    for (const auto &[field, handler] : leaving)
        ControlEvents::of(field).lostFocus = [this, handler] { (this->*handler)(); };
    connect(eftotal, &QLineEdit::textChanged, this, &PreferredScreen::eftotal_TextChange);
    ControlEvents::of(eftotal).keyDown = [this](const QString &key) { return eftotal_KeyDown(key); };
    // The total is left out: its own change handling re-masks every text it is given, typing included.
    for (QLineEdit *field : {efsales, efexpenses, eftaxes, efprefdiv, efnumshares, eftaxrate})
        numberfields::takeNumbers(field, this);
    connect(PushButton1, &QPushButton::clicked, this, &PreferredScreen::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &PreferredScreen::PushButton2_Action);
    efEarnings_Open();
}

PreferredScreen::~PreferredScreen()
{
    ControlEvents::windowGoing(this);
}

void PreferredScreen::clearFigures()
{
    for (QLineEdit *field : {efsales, efexpenses, eftaxes, efprefdiv, efnumshares, eftaxrate, efEarnings, eftotal})
        field->clear();
    Income = 0;
    efEarnings_Open();
}

void PreferredScreen::showSteps(const worksheet::PreferredSteps &steps)
{
    efsales->setText(steps.sales);
    efexpenses->setText(steps.expenses);
    eftaxes->setText(steps.taxes);
    efprefdiv->setText(steps.preferredDividend);
    efnumshares->setText(steps.shares);
    eftaxrate->setText(steps.taxRate);
    efEarnings->setText(steps.earnings);
    Income = steps.income;
    eftotal->setText(steps.total);
}

study::PreferredFigures PreferredScreen::figures() const
{
    return {efsales->text(), efexpenses->text(), eftaxes->text(), efprefdiv->text(), efnumshares->text()};
}

void PreferredScreen::showEarnings()
{
    efEarnings->setText(study::preferredEarnings(figures()));
}

void PreferredScreen::showTotal()
{
    eftotal->setText(study::preferredTotal(figures()));
}

void PreferredScreen::efsales_LostFocus()
{
    reformat(efsales);
    showEarnings();
    showTotal();
}

void PreferredScreen::efexpenses_LostFocus()
{
    reformat(efexpenses);
    showEarnings();
    showTotal();
}

void PreferredScreen::eftaxes_LostFocus()
{
    reformat(eftaxes);
    showTotal();
    showEarnings();
}

void PreferredScreen::efprefdiv_LostFocus()
{
    reformat(efprefdiv);
    showTotal();
    showEarnings();
}

void PreferredScreen::efnumshares_LostFocus()
{
    // The total divides by the shares as typed; the field is tidied after.
    showTotal();
    reformat(efnumshares);
}

void PreferredScreen::eftaxrate_LostFocus()
{
    // The taxes rest on the pretax income of the last preferred procedure, whatever the sales and
    // expenses now read.
    eftaxes->setText(study::preferredTaxes(eftaxrate->text(), Income));
    showEarnings();
    showTotal();
}

void PreferredScreen::eftotal_TextChange()
{
    const QString typed = eftotal->text();
    // The mask would turn a typed letter into ".00" and lose the total. A sign or point typed first
    // can still lead to a number, so only what never can is refused.
    if (eftotal->isModified() && study::isEntered(typed) && !text::typedNumber(typed) &&
        !text::typedNumber(typed + u'0')) {
        eftotal->setText(m_totalShown);
        numberfields::sayNotANumber(this, typed, QStringLiteral("field"));
        return;
    }
    eftotal->setText(study::preferredTotalShown(typed));
    m_totalShown = eftotal->text();
}

bool PreferredScreen::eftotal_KeyDown(const QString &)
{
    return false;
}

void PreferredScreen::efEarnings_Open()
{
    const QString earnings = study::preferredEarnings(figures());
    efEarnings->setText(earnings.isEmpty() ? earnings : text::format(text::toNumber(earnings), u"-#.00"));
}

void PreferredScreen::PushButton1_Action()
{
    reject();
}

void PreferredScreen::PushButton2_Action()
{
    emit totalUsed(eftotal->text());
    accept();
}

void PreferredScreen::keyPressEvent(QKeyEvent *event)
{
    // Neither button answers Return or Escape.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
