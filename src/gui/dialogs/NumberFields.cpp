#include "dialogs/NumberFields.h"

#include "controls/ControlEvents.h"
#include "dialogs/Prompts.h"
#include "study/DataEntry.h"
#include "text/NumberText.h"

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
    QTimer::singleShot(0, window, [window, typed, keeper] {
        prompts().message(window,
                          QStringLiteral("\"%1\" is not a number, so the %2 keeps its value.").arg(typed, keeper));
    });
}

void takeNumbers(QLineEdit *field, QWidget *window, Keeper keep)
{
    // What `keep` gave as the typing began; none once it ended, or when it began without a key.
    const auto putBack = std::make_shared<std::function<void()>>();
    field->setProperty("textBeforeTyping", field->text());
    QObject::connect(field, &QLineEdit::textChanged, field, [field, putBack] {
        if (!field->isModified()) {
            field->setProperty("textBeforeTyping", field->text());
            *putBack = nullptr;
        }
    });
    const auto taken = [window, field, putBack] {
        const QString typed = field->text();
        const std::function<void()> back = std::exchange(*putBack, nullptr);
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
        if (back)
            back();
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
    // focus has left. The first key of a typing comes before the text changes.
    events.keyDown = [field, taken, keep = std::move(keep), putBack, key = events.keyDown](const QString &pressed) {
        if (keep && !field->isModified())
            *putBack = keep();
        if ((pressed == kReturn || pressed == kEnter || pressed == kTab) && !taken())
            return false;
        return key ? key(pressed) : false;
    };
}

} // namespace numberfields
