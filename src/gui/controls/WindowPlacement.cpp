#include "controls/WindowPlacement.h"

#include "settings/Settings.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace {

QWidget *openerOf(const QWidget *window)
{
    QWidget *active = QApplication::activeWindow();
    return active && active != window && active->isVisible() ? active : nullptr;
}

// The title bar and borders the window manager adds: a window not yet framed takes the opener's.
QSize frameOf(const QWidget *window)
{
    const QSize own = window->frameGeometry().size() - window->geometry().size();
    if (!own.isNull())
        return own;
    const QWidget *opener = openerOf(window);
    return opener ? opener->frameGeometry().size() - opener->geometry().size() : QSize(0, 0);
}

QRect roomOf(QWidget *window)
{
    const QWidget *opener = openerOf(window);
    const QScreen *screen = opener ? opener->screen() : window->screen();
    return screen->availableGeometry();
}

} // namespace

void fitToScreen(QWidget *window, QWidget *content, const QSize &minimum)
{
    const QSize room = roomOf(window).size() - frameOf(window);
    // The menu bar and toolbars take their part of the room before the content.
    const QSize bars = window->size() - content->size();
    content->setMinimumSize(minimum.boundedTo(room - bars).expandedTo(QSize(0, 0)));
    if (window->layout())
        window->layout()->activate();
    window->resize(window->size().boundedTo(room));
}

void centreOnOpener(QWidget *window)
{
    const QWidget *opener = openerOf(window);
    if (!opener)
        return;
    const QRect placed =
        settings::centredWindow(window->size() + frameOf(window), opener->frameGeometry(), roomOf(window));
    window->move(placed.topLeft());
}
