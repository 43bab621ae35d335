#pragma once

#include <QToolBar>
#include <QToolButton>
#include <span>

namespace toolbars {

enum class Kind { Push, Toggle, Separator };

struct ToolbarItemRow {
    const char *name; // what the owner's action handler tests
    const char *caption;
    Kind kind;
    bool enabled;     // at creation
    bool pushed;      // toggles only
    const char *icon; // project picture; "" for separators
};

} // namespace toolbars

// A window's toolbar built from its item table. Items are reached by position (separators count)
// or by name; a click on an enabled item, or Space, Return or Enter on one that Tab brought the
// focus to, raises actionTriggered with the item, after a toggle has flipped. No item shows a
// tooltip.
class Toolbar : public QToolBar {
    Q_OBJECT

public:
    // nullptr outside 0 to count() - 1.
    QAction *item(int position) const;
    QAction *item(const QString &name) const;
    int count() const { return actions().size(); }

    // The button Qt shows for the items beyond the window's edge; nullptr before it is made.
    QToolButton *extensionButton() const;

protected:
    Toolbar(std::span<const toolbars::ToolbarItemRow> items, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showItemsBeyondTheEdge();
};

// The library window's toolbar.
class LibraryToolbar : public Toolbar {
    Q_OBJECT
public:
    explicit LibraryToolbar(QWidget *parent = nullptr);
};

// The study window's toolbar.
class MRVtoolbar : public Toolbar {
    Q_OBJECT
public:
    explicit MRVtoolbar(QWidget *parent = nullptr);
};

// The stock comparison window's toolbar.
class CARtoolbar : public Toolbar {
    Q_OBJECT
public:
    explicit CARtoolbar(QWidget *parent = nullptr);
};

// The portfolio review window's toolbar.
class PARtoolbar : public Toolbar {
    Q_OBJECT
public:
    explicit PARtoolbar(QWidget *parent = nullptr);
};
