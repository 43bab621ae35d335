#pragma once

#include <QKeySequence>

#include <span>

// The menu bars as data: every window that shows a bar builds its own copy from one of these tables.
namespace menus {

// Where a platform with an application menu shows the item instead of in its own menu.
enum class Role { None, About, Preferences, Quit };

struct MenuItemRow {
    const char *name;     // unique within the bar; handlers and look-ups know an item only by this
    const char *caption;  // "-" makes a separator, "" a placeholder; "&" marks the access key
    const char *shortcut; // portable key text ("Ctrl+N"), "" for none
    const char *parent;   // the menu (or, for a placeholder, the item) it belongs to; "" for a top-level menu
    bool autoEnabled;     // enabled at the start of every enabling pass
    Role role = Role::None;
    // The platform's own keys for the command as well (F1 for help), besides `shortcut`.
    QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey;
};

struct MenuTable {
    const char *name;
    std::span<const MenuItemRow> items; // in building order: each parent comes before its children
};

// The main menu bar of the library, study and other windows.
const MenuTable &Menu();
// The portfolio review window's menu bar.
const MenuTable &MenuPAR();

} // namespace menus
