#include "dialogs/NumberFields.h"

#include "controls/ControlEvents.h"
#include "dialogs/Prompts.h"
#include "study/DataEntry.h"
#include "text/NumberText.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace numberfields {

namespace {

const QString kTab = QString(QChar(9));
const QString kReturn = QString(QChar(13));
const QString kEnter = QString(QChar(3));

} // namespace

void sayNotANumber(QWidget *window, const QString &typed, const QString &keeper)
{
    QTimer::singleShot(0, window, [window, typed, keeper] {
        prompts().message(window,
                          QStringLiteral("\"%1\" is not a number, so the %2 keeps its value.").arg(typed, keeper));
    });
}

void takeNumbers(QLineEdit *field, QWidget *window)
{
    field->setProperty("textBeforeTyping", field->text());
    QObject::connect(field, &QLineEdit::textChanged, field, [field] {
        if (!field->isModified())
            field->setProperty("textBeforeTyping", field->text());
    });
    const auto taken = [window, field] {
        const QString typed = field->text();
        if (!field->isModified() || !study::isEntered(typed))
            return true;
        if (const std::optional<QString> plain = text::typedNumberText(typed)) {
            if (*plain != typed) {
                field->setText(*plain);
                field->setModified(true);
            }
            return true;
        }
        field->setText(field->property("textBeforeTyping").toString());
        field->setModified(false);
        sayNotANumber(window, typed, QStringLiteral("field"));
        return false;
    };
    ControlEvents &events = ControlEvents::of(field);
    // A window fills its fields with their signals blocked: the text on entering is the one kept.
    events.gotFocus = [field, got = events.gotFocus] {
        if (!field->isModified())
            field->setProperty("textBeforeTyping", field->text());
        if (got)
            got();
    };
    events.lostFocus = [taken, leave = events.lostFocus] {
        if (taken() && leave)
            leave();
    };
    // Tab is read here too: a field whose own handler takes the Tab reads the number before the
    // focus has left.
    events.keyDown = [taken, key = events.keyDown](const QString &pressed) {
        if ((pressed == kReturn || pressed == kEnter || pressed == kTab) && !taken())
            return false;
        return key ? key(pressed) : false;
    };
}

} // namespace numberfields
