#include "controls/WindowPlacement.h"

#include "settings/Settings.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

QWidget *openerOf(const QWidget *window)
{
    QWidget *active = QApplication::activeWindow();
    return active && active != window && active->isVisible() ? active : nullptr;
}

QSize frameAround(const QWidget *window)
{
    return window->frameGeometry().size() - window->geometry().size();
}

// The title bar and borders the window manager adds. A window is framed only once it is mapped,
// after it first shows: until then it takes the opener's frame, and with no framed opener a
// title bar and borders as the style draws them.
QSize frameOf(const QWidget *window)
{
    if (const QSize own = frameAround(window); !own.isNull())
        return own;
    if (const QWidget *opener = openerOf(window)) {
        if (const QSize theirs = frameAround(opener); !theirs.isNull())
            return theirs;
    }
    const QStyle *style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QSize(2 * border, title + 2 * border);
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
