/*
 * Lets a window attach handlers to a control without subclassing it. A ControlEvents object lives
 * as a direct child of its control, filters the control's events and calls the matching handler;
 * what eventFilter returns decides whether the control still sees the event. It also paints
 * backdrops and runs contextual menus, and keyText turns key presses into the text that keyDown
 * receives. A window must call windowGoing while it is being destroyed, since its controls outlive
 * its own members.
 */
#include "controls/ControlEvents.h"
#include "controls/ElasticWindow.h"
#include "controls/FormControls.h"

#include "controls/FormList.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

ControlEvents &ControlEvents::of(QWidget *control)
{
    // Looks at direct children only, or a container would be given the events of a control inside
    // it. The control deletes the object with itself.
    auto *events = control->findChild<ControlEvents *>(QString(), Qt::FindDirectChildrenOnly);
    if (!events)
        events = new ControlEvents(control);
    return *events;
}

void ControlEvents::windowGoing(QWidget *window)
{
    // Cuts the signal connections that have the window as receiver or context. The handlers below
    // are plain functions, not connections, so they are emptied one by one; a handler added to the
    // class needs its line here as well.
    const QList<QObject *> parts = window->findChildren<QObject *>();
    for (QObject *part : parts)
        QObject::disconnect(part, nullptr, window, nullptr);
    for (ControlEvents *events : window->findChildren<ControlEvents *>()) {
        events->gotFocus = {};
        events->lostFocus = {};
        events->keyDown = {};
        events->mouseDown = {};
        events->mouseUp = {};
        events->mouseMove = {};
        events->mouseEnter = {};
        events->mouseExit = {};
        events->paint = {};
        events->constructContextualMenu = {};
        events->contextualMenuAction = {};
    }
    for (FormList *list : window->findChildren<FormList *>())
        list->forgetHandlers();
}

ControlEvents *ControlEvents::find(const QWidget *control)
{
    return control ? control->findChild<ControlEvents *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

ControlEvents::ControlEvents(QWidget *control) : QObject(control), m_control(control)
{
    control->installEventFilter(this);
    control->setMouseTracking(true);
}

bool ControlEvents::eventFilter(QObject *watched, QEvent *event)
{
    // From here on, false lets the control handle the event as usual after the handler has run,
    // and true keeps it from the control.
    if (watched != m_control)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (gotFocus)
            gotFocus();
        break;
    case QEvent::FocusOut:
        // Only the focus moving to another control leaves a field: a menu, a dialog or another
        // window taking it does not.
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
        case Qt::ActiveWindowFocusReason:
            break;
        default:
            if (lostFocus)
                lostFocus();
        }
        break;
    case QEvent::KeyPress:
        if (keyDown)
            return keyDown(keyText(static_cast<QKeyEvent *>(event)));
        break;
    case QEvent::MouseButtonPress:
    // The second click of a double click arrives as this event in place of a press, so it counts
    // as one.
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            break;
        if (mouseDown) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            // The claim is remembered because the release must follow the press: if the handler
            // refused the press, the control got it and needs the release too.
            m_mouseClaimed = mouseDown(at.x(), at.y());
            return m_mouseClaimed;
        }
        break;
    case QEvent::MouseButtonRelease:
        // Taken even without a mouseUp handler, since the control never saw the press that this
        // release ends.
        if (m_mouseClaimed) {
            m_mouseClaimed = false;
            if (mouseUp) {
                const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
                mouseUp(at.x(), at.y());
            }
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (mouseMove) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            mouseMove(at.x(), at.y());
        }
        break;
    case QEvent::Enter:
        if (mouseEnter)
            mouseEnter();
        break;
    case QEvent::Leave:
        if (mouseExit)
            mouseExit();
        break;
    case QEvent::Paint:
        return paintControl();
    case QEvent::ContextMenu:
        if (constructContextualMenu)
            return showContextualMenu(static_cast<QContextMenuEvent *>(event)->pos());
        break;
    default:
        break;
    }
    return false;
}

bool ControlEvents::paintControl()
{
    // Only a canvas (a plain widget) or a picture button is drawn here: neither draws itself.
    const bool drawsNothing =
        m_control->metaObject() == &QWidget::staticMetaObject || qobject_cast<PictureButton *>(m_control);
    // The meta-object test is exact, so a subclass with its own meta-object, such as
    // ElasticCanvas, paints itself. False here leaves the painting to the control.
    if ((backdrop.isNull() && !paint) || !drawsNothing)
        return false;
    QPainter g(m_control);
    if (!backdrop.isNull()) {
        // The picture grows with the window as the controls and their texts do.
        const double scale = ElasticWindow::textScaleOf(m_control);
        if (scale == 1) {
            g.drawPixmap(0, 0, backdrop);
        } else {
            g.setRenderHint(QPainter::SmoothPixmapTransform);
            // The target is in logical units and the source in the pixmap's own pixels. A pixmap
            // 800 pixels wide with a pixel ratio of 2 counts as 400, and at scale 1.5 it covers
            // 600.
            g.drawPixmap(QRectF(QPointF(0, 0), QSizeF(backdrop.deviceIndependentSize()) * scale), backdrop,
                         QRectF(backdrop.rect()));
        }
    }
    if (paint)
        paint(g);
    return true;
}

bool ControlEvents::showContextualMenu(const QPoint &at)
{
    QMenu base(m_control);
    // The event counts as handled even when no menu is shown, so it does not go on to the control.
    if (!constructContextualMenu(base, at.x(), at.y()) || base.isEmpty())
        return true;
    // The call waits until the menu closes. The items belong to base, which lives until this
    // method returns, so the chosen one is still valid for the handler, whose result is not used.
    QAction *chosen = base.exec(m_control->mapToGlobal(at));
    if (chosen && contextualMenuAction)
        contextualMenuAction(chosen);
    return true;
}

QString keyText(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Shift+Tab arrives as Backtab and gives the same text, so a handler cannot tell the two
        // apart by it.
        return QString(QChar(9));
    case Qt::Key_Return:
        return QString(QChar(13));
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // The text of these keys can itself be a control character, which the default case would
        // turn into the empty text.
        return event->text();
    default: {
        // A Ctrl combination's text is a control character (Ctrl+C gives 3, Ctrl+M 13): it would
        // stand for a key it is not, so it types nothing and keeps the platform's meaning.
        const QString text = event->text();
        if (text.size() == 1 && text[0].category() == QChar::Other_Control)
            return {};
        return text;
    }
    }
}
