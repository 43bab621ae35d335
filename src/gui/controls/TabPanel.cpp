/*
 * Lays out a tab widget with centred tabs that straddle the top edge of a painted pane.
 * QTabWidget's own placement runs first, and placePages then overrides it, so the base call must
 * precede it in each handler. The painted pane, the tab bar and the pages take their measures and
 * colour from the same few helpers.
 */
#include "controls/TabPanel.h"

#include "controls/AccessibleControls.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>

TabPanel::TabPanel(QWidget *parent) : QTabWidget(parent)
{
    tabBar()->setDrawBase(false);
    tabBar()->setExpanding(false);
    tabBar()->setUsesScrollButtons(false);
    tabBar()->setElideMode(Qt::ElideNone);
    accessible::install();
    // A screen reader names the panel by the page it shows.
    connect(this, &QTabWidget::currentChanged, this, [this] {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    });
}

int TabPanel::paneTop() const
{
    // The pane starts halfway down the tabs: at 15 for a tab bar 30 high.
    return tabBar()->sizeHint().height() / 2;
}

bool TabPanel::event(QEvent *event)
{
    const bool result = QTabWidget::event(event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
        // QTabWidget places the pages below the tabs again after each of these.
        placePages();
        break;
    default:
        break;
    }
    return result;
}

void TabPanel::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    if (QWidget *page = widget(index)) {
        QPalette ground = page->palette();
        // The page takes the pane's colour, so its background matches the pane around it.
        ground.setColor(QPalette::Window, paneColor());
        page->setPalette(ground);
    }
    placePages();
}

QColor TabPanel::paneColor() const
{
    return palette().color(QPalette::Window).lighter(105);
}

void TabPanel::placePages()
{
    // Only a direct child is wanted, since a page may hold stacks of its own. The stack fills the
    // panel and reaches under the tabs, hence the raise below.
    if (auto *stack = findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly))
        stack->setGeometry(rect());
    QTabBar *bar = tabBar();
    const QSize hint = bar->sizeHint();
    const int width = std::min(hint.width(), this->width());
    bar->setGeometry((this->width() - width) / 2, 0, width, hint.height());
    bar->raise();
}

void TabPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int top = paneTop();
    // drawRect's outline reaches one pixel past the given size, so the reduced size keeps the
    // right and bottom lines inside the panel.
    const QRect pane(0, top, width() - 1, height() - top - 1);
    p.fillRect(pane, paneColor());
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(pane);
}
