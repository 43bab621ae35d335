#pragma once

#include "menus/MenuBar.h"

#include <QAction>
#include <QWidget>

// Chooses an item of a window's menu bar as the user does: the menus are brought up to date as
// opening them does, then the item is chosen. A disabled item does nothing, as on screen; the
// answer says whether it was enabled.
inline bool chooseMenuItem(QWidget &window, const char *item)
{
    MenuBar *bar = MenuBar::of(&window);
    bar->prepare();
    QAction *action = bar->item(QLatin1String(item));
    if (!action)
        return false;
    const bool enabled = action->isEnabled();
    action->trigger();
    return enabled;
}
