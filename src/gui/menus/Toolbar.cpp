/*
 * Builds toolbars from constant item tables and makes them usable from the keyboard. The Toolbar
 * constructor turns each row into an action in table order, names it after the row and puts an
 * event filter on its button; the four window toolbars only choose a table. Owners then find an
 * item by position or name through the item() overloads. The event filter swallows tooltips and,
 * for the button Qt shows when items don't fit, opens a menu of the items that are out of sight.
 */
#include "menus/Toolbar.h"

#include "controls/ButtonKeys.h"
#include "resources/ProjectPictures.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

using toolbars::Kind;
using toolbars::ToolbarItemRow;

namespace {

// The library window enables and disables items by position, so the order is fixed.
constexpr ToolbarItemRow kLibraryToolbar[] = {
    {"NewPortfolio", "New Portfolio", Kind::Push, true, false, "portfoliocase"},
    {"Investment", "New Invest", Kind::Push, true, false, "Piggyicon"},
    {"DeletePortfolio", "Delete Portfolio", Kind::Push, false, false, "portfoliocase_delete"},
    {"DeleteInvestments", "Delete Invest", Kind::Push, false, false, "PiggyBankIcon_delete"},
    {"Separator1", "", Kind::Separator, true, false, ""},
    {"DeleteStock", "Delete Stock", Kind::Push, false, false, "DeleteStockicon1"},
    {"ToolItem4", "", Kind::Separator, true, false, ""},
    {"Analysis", "Analysis", Kind::Push, true, false, "MRV_toolbar_icon"},
    {"CAR", "Comparison", Kind::Push, true, false, "CAR_toolbar_icon"},
    {"PAR", "PAR", Kind::Push, true, false, "PAR_toolbar_icon"},
    {"ToolItem1", "", Kind::Separator, true, false, ""},
    {"UpdateData", "Update Data", Kind::Push, false, false, "GlobeIcon"},
    {"Web", "Web", Kind::Push, true, false, "GlobeIcon"},
};

// Separators take a position too: item(2) is the separator here and item(3) is PrintButton.
constexpr ToolbarItemRow kMRVtoolbar[] = {
    {"QuoteButton", "Update Quote", Kind::Push, true, false, "QuoteIcon"},
    {"WebButton", "Web Window", Kind::Push, true, false, "GlobeIcon"},
    {"ToolItem3", "", Kind::Separator, true, false, ""},
    {"PrintButton", "Print", Kind::Push, true, false, "PrinterIcon"},
};

// EditButton is the one item in these tables that starts pushed in; PaintButton is a toggle that
// starts released.
constexpr ToolbarItemRow kCARtoolbar[] = {
    {"EditButton", "Edit Cell", Kind::Toggle, true, true, "pencil_off"},
    {"PaintButton", "Toggle Color", Kind::Toggle, true, false, "paintbucket_on"},
    {"ToolItem3", "", Kind::Separator, true, false, ""},
    {"PrintButton", "Print", Kind::Push, true, false, "PrinterIcon"},
};

constexpr ToolbarItemRow kPARtoolbar[] = {
    {"ColumnKey", "Column Key", Kind::Toggle, true, false, "keyicon"},
    {"ToolItem2", "", Kind::Separator, true, false, ""},
    {"Print", "Print", Kind::Push, true, false, "PrinterIcon"},
};

} // namespace

Toolbar::Toolbar(std::span<const ToolbarItemRow> items, QWidget *parent) : QToolBar(parent)
{
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    for (const ToolbarItemRow &row : items) {
        QAction *action = nullptr;
        if (row.kind == Kind::Separator) {
            action = addSeparator();
        } else {
            action = addAction(projectIcon(QLatin1String(row.icon)), QString::fromUtf8(row.caption));
            // Checkable is set first, because the pushed state counts only for a checkable action.
            action->setCheckable(row.kind == Kind::Toggle);
            action->setChecked(row.pushed);
            action->setEnabled(row.enabled);
            // The filter and the Tab focus belong on the button that Qt made for the action, as
            // the action itself receives no key or tooltip events.
            if (auto *button = qobject_cast<QToolButton *>(widgetForAction(action))) {
                button->installEventFilter(this);
                buttonkeys::reachByTab(button);
            }
        }
        // Separators are named as well, so item(name) finds them like any other item.
        action->setObjectName(QLatin1String(row.name));
    }
    // On a narrow window the last items wait behind the extension button: the keyboard reaches it
    // by Tab, and its keys list those items in a menu.
    if (auto *more = extensionButton()) {
        more->setFocusPolicy(Qt::TabFocus);
        more->installEventFilter(this);
        // Qt leaves it unnamed; a screen reader says this when Tab reaches it.
        more->setAccessibleName(QStringLiteral("More toolbar items"));
    }
}

// The button is found by the object name Qt gives it internally. Should that name differ, the
// result is nullptr and the constructor skips the keyboard set-up for the button.
QToolButton *Toolbar::extensionButton() const
{
    return findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
}

void Toolbar::showItemsBeyondTheEdge()
{
    // Not null here: the event filter calls this only after the watched object has matched the
    // extension button.
    QToolButton *more = extensionButton();
    QMenu menu(this);
    for (QAction *action : actions()) {
        const QWidget *button = widgetForAction(action);
        // An item beyond the edge still has a button, but a hidden one. The menu gets the
        // toolbar's own action, not a copy, so its enabled and checked states carry over.
        if (!action->isSeparator() && button && !button->isVisible())
            menu.addAction(action);
    }
    // exec() blocks until the menu closes, which lets the menu live on the stack. It opens at the
    // button's lower left corner.
    if (!menu.isEmpty())
        menu.exec(more->mapToGlobal(QPoint(0, more->height())));
}

QAction *Toolbar::item(int position) const
{
    const auto items = actions();
    return position >= 0 && position < items.size() ? items.at(position) : nullptr;
}

QAction *Toolbar::item(const QString &name) const
{
    for (QAction *action : actions()) {
        // The match is exact, case included, unlike item names in the menu bar.
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

bool Toolbar::eventFilter(QObject *watched, QEvent *event)
{
    // The items carry no help tags; Qt would otherwise show the caption as a tooltip.
    if (event->type() == QEvent::ToolTip)
        return true;
    if (watched == extensionButton() && event->type() == QEvent::KeyPress &&
        buttonkeys::presses(static_cast<QKeyEvent *>(event))) {
        showItemsBeyondTheEdge();
        // Returning true stops the key here, so the button does not act on it a second time.
        return true;
    }
    return QToolBar::eventFilter(watched, event);
}

LibraryToolbar::LibraryToolbar(QWidget *parent) : Toolbar(kLibraryToolbar, parent) {}

MRVtoolbar::MRVtoolbar(QWidget *parent) : Toolbar(kMRVtoolbar, parent) {}

CARtoolbar::CARtoolbar(QWidget *parent) : Toolbar(kCARtoolbar, parent) {}

PARtoolbar::PARtoolbar(QWidget *parent) : Toolbar(kPARtoolbar, parent) {}
