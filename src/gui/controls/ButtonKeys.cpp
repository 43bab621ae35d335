/*
 * Gives buttons their keyboard behaviour. Drawn controls ask presses() in their own key handlers
 * and call drawFocusFrame as they paint, while a Qt button passed to reachByTab gets an event
 * filter that applies the same key test.
 */
#include "controls/ButtonKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace buttonkeys {

namespace {

// Return and Enter click the button they are typed on; Space is the button's own.
class ReturnClicks : public QObject {
public:
    explicit ReturnClicks(QAbstractButton *button) : QObject(button), m_button(button)
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_button || event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Space passes presses() too, but the button clicks by itself at Space, so taking it here
        // would replace that handling.
        if (key->key() == Qt::Key_Space || !presses(key))
            return false;
        if (!key->isAutoRepeat())
            m_button->click();
        // Repeats are taken without a click, so a held Return clicks once and its repeats do not
        // go on to a dialog's default button.
        return true;
    }

private:
    QAbstractButton *m_button;
};

} // namespace

bool presses(const QKeyEvent *event)
{
    // Enter on the number pad carries the keypad flag, which must not count as a modifier.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return modifiers == Qt::NoModifier;
    default:
        return false;
    }
}

void reachByTab(QAbstractButton *button)
{
    button->setFocusPolicy(Qt::TabFocus);
    // The button owns the filter as its parent and deletes it with itself.
    new ReturnClicks(button);
}

void drawFocusFrame(const QWidget *control, QPainter &g)
{
    if (!control->hasFocus())
        return;
    QStyleOptionFocusRect frame;
    frame.initFrom(control);
    frame.backgroundColor = control->palette().color(control->backgroundRole());
    control->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &g, control);
}

} // namespace buttonkeys
