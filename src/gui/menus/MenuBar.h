#pragma once

#include "menus/MenuTables.h"

#include <QAction>
#include <QHash>
#include <QList>
#include <QMenuBar>

class QKeyEvent;
class QMenu;

// A window's menu bar built from a menu table. Items are reached by name (without regard to case);
// choosing one runs the dispatch, and the enabling pass runs before a menu shows and before a
// shortcut acts.
namespace menus {
class ShortcutKeeper;
// The Qt role of a table row's role; explicit everywhere, as Qt would otherwise guess one from
// the caption.
QAction::MenuRole qtRole(Role role);
} // namespace menus

class MenuBar : public QMenuBar {
    Q_OBJECT

public:
    MenuBar(const menus::MenuTable &table, QWidget *window);

    // The bar of a window, or nullptr.
    static MenuBar *of(const QWidget *window);
    // Whether the item is one of the standard editing items, which a focused text control carries
    // out before any handler is offered it.
    static bool textControlsAnswer(const QString &name);

    const menus::MenuTable &table() const { return m_table; }
    // nullptr for a name the bar does not hold.
    QAction *item(const QString &name) const;
    QMenu *menu(const QString &name) const;
    // During the enabling pass an item is set once, as the pass ends.
    void enable(const QString &name, bool enabled = true);

    // Every item back to its auto-enable flag, then the application's and the window's passes.
    void prepare();
    // The focused control, then the window, then the application; the application owns quitting.
    void choose(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        QAction *action = nullptr;
        QMenu *menu = nullptr; // top-level menus only
        bool autoEnabled = false;
        bool enabled = false; // what the enabling pass under way leaves the item
    };

    friend class menus::ShortcutKeeper;
    void build();
    // True when a shortcut override on a control of the window is to go to the bar's item.
    bool keepsShortcut(QObject *watched, QEvent *event);
    QAction *menuShortcut(const QKeyEvent *key) const;
    qsizetype place(const QString &name) const;
    Entry *entry(const QString &name);
    const Entry *entry(const QString &name) const;

    const menus::MenuTable &m_table;
    QWidget *m_window;
    QList<Entry> m_entries;             // in the table's order
    QHash<QString, qsizetype> m_places; // by the name as the table spells it
    QHash<QString, qsizetype> m_folded; // by the lower-case name
    bool m_preparing = false;
};

namespace menus {
// Sees every shortcut override before the focused control takes it.
class ShortcutKeeper : public QObject {
public:
    explicit ShortcutKeeper(MenuBar *bar) : QObject(bar), m_bar(bar) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MenuBar *m_bar;
};
} // namespace menus
