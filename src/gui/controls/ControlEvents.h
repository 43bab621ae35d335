#pragma once

#include <QObject>
#include <QPixmap>

#include <functional>

class QKeyEvent;
class QMenu;
class QPainter;
class QAction;
class QWidget;

// The events a form control raises beyond its own signals: focus, keys, the mouse, painting and
// its contextual menu. A handler left empty changes nothing; a handler that returns true takes the
// event for itself (a key or click then goes no further).
class ControlEvents : public QObject {
    Q_OBJECT

public:
    // The events of a control, made the first time they are asked for.
    static ControlEvents &of(QWidget *control);
    // The events of a control, or nullptr when none were asked for.
    static ControlEvents *find(const QWidget *control);

    // A window calls this from its destructor, once it has done what it still needs its handlers
    // for: from then on no event or signal of its controls reaches the half-destroyed window.
    static void windowGoing(QWidget *window);

    std::function<void()> gotFocus;
    std::function<void()> lostFocus; // the focus moved to another control
    std::function<bool(const QString &key)> keyDown;
    std::function<bool(int x, int y)> mouseDown;
    std::function<void(int x, int y)> mouseUp; // only after a mouse-down its handler claimed
    std::function<void(int x, int y)> mouseMove;
    std::function<void()> mouseEnter;
    std::function<void()> mouseExit;
    // A canvas's drawing, over its backdrop.
    std::function<void(QPainter &g)> paint;
    // Items added to the menu; true shows it.
    std::function<bool(QMenu &base, int x, int y)> constructContextualMenu;
    std::function<bool(QAction *item)> contextualMenuAction;

    // A picture drawn from the control's top-left corner, unscaled, before its paint handler.
    QPixmap backdrop;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ControlEvents(QWidget *control);
    bool paintControl();
    bool showContextualMenu(const QPoint &at);

    QWidget *m_control;
    bool m_mouseClaimed = false;
};

// The key of a key press as the one-character text the handlers test: Enter 3, Tab 9, Return 13,
// Escape 27, the arrows 28 to 31, otherwise the typed text; a key that types no character (a
// modifier alone, a Ctrl combination) gives the empty text.
QString keyText(const QKeyEvent *event);
