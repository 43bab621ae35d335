#pragma once

#include <QString>
#include <cstddef>

class MenuBar;

// A window (or the application) that answers menu items. A chosen item goes to the front window's
// handler first and to the application's when the window has none or its handler returns false.
class MenuHandler {
public:
    virtual ~MenuHandler() = default;
    // Carries out the item of that name; true ends the handling of the choice.
    virtual bool handleMenu(const QString &itemName) = 0;
    // This handler's share of the enabling pass, on the bar about to be used.
    virtual void Event_EnableMenuItems(MenuBar &bar) = 0;
};

// One row of a handler table: an item name and the method that answers it.
template <class Owner>
struct MenuAction {
    const char *itemName;
    bool (Owner::*handler)();
};

// Runs the handler for `itemName` from the table; names match without regard to case.
template <class Owner, std::size_t N>
bool answerMenu(Owner *owner, const MenuAction<Owner> (&actions)[N], const QString &itemName)
{
    for (const auto &action : actions) {
        if (itemName.compare(QLatin1String(action.itemName), Qt::CaseInsensitive) == 0)
            return (owner->*action.handler)();
    }
    return false;
}
