#include "menus/MenuBar.h"

#include "app/GuiApplication.h"
#include "menus/MenuHandler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTextEdit>

namespace {

enum class Edit { Undo, Cut, Copy, Paste };

// The standard editing items, which the text controls (the HTML view among them) carry out
// themselves.
struct EditingItem {
    const char *name;
    Edit edit;
};
constexpr EditingItem kEditingItems[] = {
    {"EditUndo", Edit::Undo}, {"EditCut", Edit::Cut}, {"EditCopy", Edit::Copy}, {"EditPaste", Edit::Paste}};

const EditingItem *editingItem(const QString &name)
{
    for (const EditingItem &item : kEditingItems) {
        if (name == QLatin1String(item.name))
            return &item;
    }
    return nullptr;
}

template <class Editor>
bool edit(Editor *editor, Edit what)
{
    if (!editor)
        return false;
    switch (what) {
    case Edit::Undo:
        editor->undo();
        break;
    case Edit::Cut:
        editor->cut();
        break;
    case Edit::Copy:
        editor->copy();
        break;
    case Edit::Paste:
        editor->paste();
        break;
    }
    return true;
}

bool focusedControlAnswers(QWidget *window, const QString &name)
{
    QWidget *focus = window ? window->focusWidget() : nullptr;
    const EditingItem *item = editingItem(name);
    if (!focus || !item)
        return false;
    return edit(qobject_cast<QLineEdit *>(focus), item->edit) || edit(qobject_cast<QTextEdit *>(focus), item->edit) ||
           edit(qobject_cast<QPlainTextEdit *>(focus), item->edit);
}

// Whether the control with the focus has typing of its own to undo.
bool focusedControlCanUndo(QWidget *window)
{
    QWidget *focus = window ? window->focusWidget() : nullptr;
    if (auto *field = qobject_cast<QLineEdit *>(focus))
        return field->isUndoAvailable();
    if (auto *text = qobject_cast<QTextEdit *>(focus))
        return !text->isReadOnly() && text->document()->isUndoAvailable();
    if (auto *text = qobject_cast<QPlainTextEdit *>(focus))
        return !text->isReadOnly() && text->document()->isUndoAvailable();
    return false;
}

// The row's shortcut first, as the menu shows it, then the platform's keys for the command that
// differ from it: one key on two shortcuts of an item would leave it ambiguous.
QList<QKeySequence> shortcuts(const menus::MenuItemRow &row)
{
    QList<QKeySequence> keys;
    if (*row.shortcut)
        keys.append(QKeySequence(QLatin1String(row.shortcut), QKeySequence::PortableText));
    if (row.standardKey != QKeySequence::UnknownKey) {
        for (const QKeySequence &key : QKeySequence::keyBindings(row.standardKey)) {
            if (!keys.contains(key))
                keys.append(key);
        }
    }
    return keys;
}

} // namespace

MenuBar::MenuBar(const menus::MenuTable &table, QWidget *window) : QMenuBar(window), m_table(table), m_window(window)
{
    setObjectName(QLatin1String(table.name));
    build();
    if (m_window)
        m_window->installEventFilter(this);
    // A text control or cell editor with the focus would take the menus' shortcuts for its own
    // key bindings (Ctrl+E to the end of the line); the bar sees them first.
    auto *keeper = new menus::ShortcutKeeper(this);
    qApp->installEventFilter(keeper);
}

bool MenuBar::textControlsAnswer(const QString &name)
{
    return editingItem(name) != nullptr;
}

MenuBar *MenuBar::of(const QWidget *window)
{
    return window ? window->findChild<MenuBar *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void MenuBar::build()
{
    for (const menus::MenuItemRow &row : m_table.items) {
        const QString name = QLatin1String(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        Entry entry;
        entry.autoEnabled = row.autoEnabled;
        if (!*row.parent) {
            entry.menu = addMenu(caption);
            entry.menu->setObjectName(name);
            entry.action = entry.menu->menuAction();
            // A caption-less top-level menu holds nothing and would show as an empty slot.
            entry.action->setVisible(!caption.isEmpty());
            connect(entry.menu, &QMenu::aboutToShow, this, &MenuBar::prepare);
        } else {
            const Entry *parent = this->entry(QLatin1String(row.parent));
            Q_ASSERT(parent);
            if (caption == QLatin1String("-")) {
                entry.action = parent->menu->addSeparator();
            } else if (caption.isEmpty()) {
                // Placeholders keep their names for look-ups but show nothing; one under a command
                // must not turn that command into a submenu.
                entry.action = new QAction(this);
                entry.action->setVisible(false);
                if (parent->menu)
                    parent->menu->addAction(entry.action);
            } else {
                entry.action = parent->menu->addAction(caption);
                entry.action->setShortcuts(shortcuts(row));
                entry.action->setMenuRole(menus::qtRole(row.role));
                connect(entry.action, &QAction::triggered, this, [this, name] { choose(name); });
            }
            entry.action->setEnabled(row.autoEnabled);
        }
        entry.action->setObjectName(name);
        m_places.insert(name, m_entries.size());
        m_folded.insert(name.toLower(), m_entries.size());
        m_entries.append(entry);
    }
}

// Callers nearly always spell a name as the table does; only another spelling is folded.
qsizetype MenuBar::place(const QString &name) const
{
    auto it = m_places.constFind(name);
    if (it == m_places.cend()) {
        it = m_folded.constFind(name.toLower());
        if (it == m_folded.cend())
            return -1;
    }
    return *it;
}

MenuBar::Entry *MenuBar::entry(const QString &name)
{
    const qsizetype at = place(name);
    return at < 0 ? nullptr : &m_entries[at];
}

const MenuBar::Entry *MenuBar::entry(const QString &name) const
{
    const qsizetype at = place(name);
    return at < 0 ? nullptr : &m_entries[at];
}

QAction *MenuBar::item(const QString &name) const
{
    const Entry *found = entry(name);
    return found ? found->action : nullptr;
}

QMenu *MenuBar::menu(const QString &name) const
{
    const Entry *found = entry(name);
    return found ? found->menu : nullptr;
}

void MenuBar::enable(const QString &name, bool enabled)
{
    Entry *found = entry(name);
    if (!found)
        return;
    if (m_preparing && !found->menu)
        found->enabled = enabled;
    else
        found->action->setEnabled(enabled);
}

void MenuBar::prepare()
{
    for (Entry &entry : m_entries)
        entry.enabled = entry.autoEnabled;
    // The passes settle each item before any is set: an item disabled on the way and enabled again
    // would tell its menu and the shortcut map twice, on every key with Ctrl.
    {
        const QScopedValueRollback preparing(m_preparing, true);
        // Undo is the focused text control's own, as Cut, Copy and Paste are.
        if (focusedControlCanUndo(m_window))
            enable(QStringLiteral("EditUndo"));
        // The application's pass works on the main bar only.
        if (guiApp() && &m_table == &menus::Menu())
            guiApp()->applicationMenus().Event_EnableMenuItems(*this);
        if (auto *handler = dynamic_cast<MenuHandler *>(m_window))
            handler->Event_EnableMenuItems(*this);
    }
    // Top-level menus stay usable whatever their flag says.
    for (const Entry &entry : std::as_const(m_entries)) {
        if (!entry.menu)
            entry.action->setEnabled(entry.enabled);
    }
}

void MenuBar::choose(const QString &name)
{
    if (focusedControlAnswers(m_window, name))
        return;
    if (auto *handler = dynamic_cast<MenuHandler *>(m_window); handler && handler->handleMenu(name))
        return;
    if (guiApp())
        guiApp()->applicationMenus().handleMenu(name);
}

// A control of the window would keep a key for itself (a text field Ctrl+E, to the end of the
// line) that is the shortcut of one of the bar's enabled items: the item has it.
bool MenuBar::keepsShortcut(QObject *watched, QEvent *event)
{
    // The override goes to the focused control. Other receivers are not asked anything: the web
    // view sends it to objects of its own while they are being taken down.
    QWidget *widget = QApplication::focusWidget();
    if (watched != widget)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!widget || widget == m_window || widget->window() != m_window ||
        !key->modifiers().testFlag(Qt::ControlModifier))
        return false;
    QAction *item = menuShortcut(key);
    if (!item)
        return false;
    // A disabled item leaves the key to the control.
    prepare();
    if (!item->isEnabled())
        return false;
    event->ignore();
    return true;
}

// The bar's item whose shortcut a key is, unless it is one of the standard editing keys, which
// stay with a text control.
QAction *MenuBar::menuShortcut(const QKeyEvent *key) const
{
    for (const QKeySequence::StandardKey standard : {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
                                                     QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll}) {
        if (key->matches(standard))
            return nullptr;
    }
    const QKeySequence pressed(key->keyCombination());
    for (const Entry &entry : m_entries) {
        if (!entry.menu && !entry.action->shortcut().isEmpty() && entry.action->shortcut() == pressed)
            return entry.action;
    }
    return nullptr;
}

bool MenuBar::eventFilter(QObject *watched, QEvent *event)
{
    // Every key press reaches the window as a shortcut override before Qt looks for a shortcut,
    // unless the focused control keeps the key for itself; the bars' shortcuts use Ctrl or a
    // function key (F1 for help).
    if (watched == m_window && event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers().testFlag(Qt::ControlModifier) || (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35))
            prepare();
    }
    return QMenuBar::eventFilter(watched, event);
}

namespace menus {

bool ShortcutKeeper::eventFilter(QObject *watched, QEvent *event)
{
    return event->type() == QEvent::ShortcutOverride && m_bar->keepsShortcut(watched, event);
}

} // namespace menus

QAction::MenuRole menus::qtRole(Role role)
{
    switch (role) {
    case Role::About:
        return QAction::AboutRole;
    case Role::Preferences:
        return QAction::PreferencesRole;
    case Role::Quit:
        return QAction::QuitRole;
    case Role::None:
        break;
    }
    return QAction::NoRole;
}
