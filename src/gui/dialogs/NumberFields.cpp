#include "dialogs/NumberFields.h"

#include "controls/ControlEvents.h"
#include "dialogs/Prompts.h"
#include "study/DataEntry.h"
#include "text/NumberText.h"
#include "text/ShownText.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <utility>

namespace numberfields {

namespace {

const QString kTab = QString(QChar(9));
const QString kReturn = QString(QChar(13));
const QString kEnter = QString(QChar(3));

} // namespace

void sayNotANumber(QWidget *window, const QString &typed, const QString &keeper)
{
    sayNotTaken(window, typed, QStringLiteral("a number"), keeper);
}

void sayNotTaken(QWidget *window, const QString &typed, const QString &what, const QString &keeper)
{
    QTimer::singleShot(0, window, [window, typed, what, keeper] {
        prompts().message(window, QStringLiteral("\"%1\" is not %2, so the %3 keeps its value.")
                                      .arg(text::shownInLine(typed, text::kShownInMessage), what, keeper));
    });
}

void takeNumbers(QLineEdit *field, QWidget *window, Keeper keep)
{
    // A typing begins with the first key that changes the text and ends as the field reads it,
    // whether it takes the number or refuses it; the field stays modified for its own handlers, so
    // the next typing starts from the number taken. `kept` is what `keep` gave as it began.
    struct Typing {
        bool underWay = false;
        Kept kept;
    };
    const auto typing = std::make_shared<Typing>();
    // What follows the typing last taken, once the field's own handlers have read it.
    const auto afterTaken = std::make_shared<std::function<void()>>();
    const auto settle = [afterTaken] {
        if (const std::function<void()> after = std::exchange(*afterTaken, {}))
            after();
    };
    field->setProperty("textBeforeTyping", field->text());
    QObject::connect(field, &QLineEdit::textChanged, field, [field, typing] {
        if (field->isModified()) {
            typing->underWay = true;
            return;
        }
        field->setProperty("textBeforeTyping", field->text());
        *typing = {};
    });
    const auto taken = [window, field, typing, afterTaken] {
        const QString typed = field->text();
        const Kept kept = std::exchange(*typing, {}).kept;
        // A second read (the leaving a Tab causes) finds the typing ended, and keeps what follows it.
        if (kept.taken)
            *afterTaken = kept.taken;
        if (!field->isModified() || !study::isEntered(typed)) {
            field->setProperty("textBeforeTyping", typed);
            return true;
        }
        if (const std::optional<QString> plain = text::typedNumberText(typed)) {
            if (*plain != typed) {
                field->setText(*plain);
                field->setModified(true);
            }
            field->setProperty("textBeforeTyping", *plain);
            return true;
        }
        *afterTaken = {};
        field->setText(field->property("textBeforeTyping").toString());
        field->setModified(false);
        if (kept.putBack)
            kept.putBack();
        sayNotANumber(window, typed, QStringLiteral("field"));
        return false;
    };
    ControlEvents &events = ControlEvents::of(field);
    // A window fills its fields with their signals blocked: the text on entering is the one kept.
    events.gotFocus = [field, typing, got = events.gotFocus] {
        if (!typing->underWay)
            field->setProperty("textBeforeTyping", field->text());
        if (got)
            got();
    };
    events.lostFocus = [taken, settle, leave = events.lostFocus] {
        if (!taken())
            return;
        if (leave)
            leave();
        settle();
    };
    // Tab is read here too: a field whose own handler takes the Tab reads the number before the
    // focus has left. The first key of a typing comes before the text changes, and finds the number
    // taken as the field's own handler may have shown it since.
    events.keyDown = [field, taken, settle, typing, afterTaken, keep = std::move(keep),
                      key = events.keyDown](const QString &pressed) {
        const bool ends = pressed == kReturn || pressed == kEnter || pressed == kTab;
        if (!typing->underWay) {
            field->setProperty("textBeforeTyping", field->text());
            if (keep && !ends) {
                *afterTaken = {};
                typing->kept = keep();
            }
        }
        if (ends && !taken())
            return false;
        const bool handled = key ? key(pressed) : false;
        // A Tab leaves the field, whose handlers read it then.
        if (ends && pressed != kTab)
            settle();
        return handled;
    };
}

} // namespace numberfields
