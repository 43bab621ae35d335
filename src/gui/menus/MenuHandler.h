#pragma once

#include <QString>
#include <cstddef>

class MenuBar;

// What a handler is asked of an item: whether it answers it, or to carry it out.
enum class MenuRequest { Ask, CarryOut };

// A window (or the application) that answers menu items. A chosen item goes to the front window's
// handler first and to the application's when the window has none or its handler returns false.
class MenuHandler {
public:
    virtual ~MenuHandler() = default;
    // Carries out the item of that name; true ends the handling of the choice.
    bool handleMenu(const QString &itemName) { return answerMenuItem(itemName, MenuRequest::CarryOut); }
    // Whether handleMenu carries out the item of that name (whatever it then returns); nothing runs.
    bool answersMenu(const QString &itemName) { return answerMenuItem(itemName, MenuRequest::Ask); }
    // This handler's share of the enabling pass, on the bar about to be used.
    virtual void Event_EnableMenuItems(MenuBar &bar) = 0;

protected:
    // Both questions in one place, so that asking and choosing cannot disagree; a handler answers
    // them from one table with answerMenu.
    virtual bool answerMenuItem(const QString &itemName, MenuRequest request) = 0;
};

// One row of a handler table: an item name and the method that answers it.
template <class Owner>
struct MenuAction {
    const char *itemName;
    bool (Owner::*handler)();
};

// Answers the request from the table: asked, whether the item is in it; to carry it out, the
// method's result. Names match without regard to case.
template <class Owner, std::size_t N>
bool answerMenu(Owner *owner, const MenuAction<Owner> (&actions)[N], const QString &itemName, MenuRequest request)
{
    for (const auto &action : actions) {
        if (itemName.compare(QLatin1String(action.itemName), Qt::CaseInsensitive) == 0)
            return request == MenuRequest::Ask || (owner->*action.handler)();
    }
    return false;
}
