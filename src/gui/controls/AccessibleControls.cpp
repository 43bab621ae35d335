/*
 * Describes the program's self-drawn controls to assistive tools such as screen readers. Once
 * install() has registered the factory, Qt passes it objects that need an interface, and it picks
 * one by the object's type or declines with null. Buttons are pressed through synthetic mouse
 * events, so they run the same handlers as a real click. The source list has no widget for a row,
 * so its interface makes row interfaces on demand, keeps them by index and deletes them with
 * itself.
 */
#include "controls/AccessibleControls.h"

#include "controls/ArrowButton.h"
#include "controls/ButtonCanvas.h"
#include "controls/ColourSample.h"
#include "controls/FormControls.h"
#include "controls/LibraryListboxList.h"
#include "controls/TabPanel.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPointer>

namespace {

// A press and release of the left button at the control's centre.
void click(QWidget *control)
{
    // The centre is worked out once, before any event is sent, and the guarded pointer turns null
    // if a handler destroys the control.
    const QPointer<QWidget> target(control);
    const QPointF centre = QRectF(control->rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The press may close the control's window.
        if (!target)
            return;
        // The last button argument is what is still held after the event: the left button on a
        // press, none on a release.
        QMouseEvent event(type, centre, target->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
}

class DrawnButton : public QAccessibleWidget {
public:
    explicit DrawnButton(QWidget *control) : QAccessibleWidget(control, QAccessible::Button) {}

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString &action) override
    {
        // The base class's own actions, listed after the press, stay with the base class.
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (widget()->isEnabled())
            click(widget());
    }
};

// The tab panel as the page it shows, named by its tab.
class PagePanel : public QAccessibleWidget {
public:
    explicit PagePanel(TabPanel *panel) : QAccessibleWidget(panel, QAccessible::PropertyPage) {}

    QString text(QAccessible::Text t) const override
    {
        // The cast holds because the constructor takes nothing but a TabPanel. A name set by the
        // owner wins over the tab's text, which is looked up at each call and so follows a page
        // change.
        const auto *panel = static_cast<const TabPanel *>(widget());
        if (t == QAccessible::Name && panel->accessibleName().isEmpty())
            return panel->tabText(panel->currentIndex());
        return QAccessibleWidget::text(t);
    }
};

// One row of the source list, read from the list each time it is asked, so that it follows the
// rows as they are added, renamed and removed.
class SourceRow : public QAccessibleInterface {
public:
    // Stands for a position, not for a particular source: when row 1 is removed, the interface for
    // index 2 describes the source that moved up into that place.
    SourceRow(LibraryListboxList *list, int index) : m_list(list), m_index(index) {}

    const LibraryListboxList *list() const { return m_list; }
    int index() const { return m_index; }

    // False once the list is destroyed or has shrunk to this index or below; it turns true again
    // if the list grows back.
    bool isValid() const override { return m_list && m_index < m_list->ListCount(); }
    // A row is no QObject, so Qt cannot find or free its interface through an object; the list
    // registers and deletes it by id instead.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        QAccessibleInterface *owner = parent();
        return owner ? owner->window() : nullptr;
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_list); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_list->List(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect row = m_list->rowRect(m_index);
        // rowRect is in the list's coordinates while accessibility wants the screen's; only the
        // corner needs mapping, the size stays.
        return {m_list->mapToGlobal(row.topLeft()), row.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = m_list->SelectedIndex() == m_index;
        // Keyboard focus belongs to the whole list, so the selected row stands in as the focused
        // one.
        state.focused = state.selected && m_list->hasFocus();
        state.disabled = !m_list->isEnabled();
        // A row scrolled away, or below the list's bottom, is not on show.
        const QRect row = m_list->rowRect(m_index);
        // Only the row's top edge counts. With a header of 20 and a list height of 200, a row
        // starting at 190 is on show though its lower part may be cut off, but one starting at 15
        // or 200 is not.
        state.offscreen = row.top() < m_list->HeaderHeight() || row.top() >= m_list->height();
        state.invisible = !m_list->isVisible() || state.offscreen;
        return state;
    }

private:
    QPointer<LibraryListboxList> m_list;
    int m_index;
};

// The source list as a list whose children are its rows, then the canvas's own child widgets (its
// scroll bar). It is named by its header where its owner gave it no name.
class SourceList : public QAccessibleWidget {
public:
    explicit SourceList(LibraryListboxList *list) : QAccessibleWidget(list, QAccessible::List) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return list()->HeaderText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return list()->ListCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface *child(int index) const override
    {
        const int rows = list()->ListCount();
        if (index < 0)
            return nullptr;
        // Rows take the first indices and widgets follow: with 5 rows, child 6 is the base class's
        // child 1. childCount and indexOfChild must keep to the same order.
        return index < rows ? row(index) : QAccessibleWidget::child(index - rows);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // A row of another list, or one now past the end, is not a child here. Rows are tested
        // first because the base class knows only widgets.
        if (const auto *row = dynamic_cast<const SourceRow *>(child))
            return row->list() == list() && row->isValid() ? row->index() : -1;
        const int widgetIndex = QAccessibleWidget::indexOfChild(child);
        return widgetIndex < 0 ? -1 : list()->ListCount() + widgetIndex;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point arrives in screen coordinates. Where no row lies under it, the base class
        // looks among the child widgets.
        const int index = list()->rowAtPoint(list()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? row(index) : QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface *focusChild() const override
    {
        const int selected = list()->SelectedIndex();
        // The range check keeps row() from making an interface for a row that does not exist, as
        // when nothing is selected.
        if (list()->hasFocus() && selected >= 0 && selected < list()->ListCount())
            return row(selected);
        return QAccessibleWidget::focusChild();
    }

protected:
    ~SourceList() override
    {
        // Qt drops a widget's interface with the widget, but the rows have no object to be dropped
        // with, so they would stay registered for good.
        for (const QAccessible::Id id : std::as_const(m_rows))
            QAccessible::deleteAccessibleInterface(id);
    }

private:
    LibraryListboxList *list() const { return static_cast<LibraryListboxList *>(widget()); }

    // Each row's interface is made once and kept, as a screen reader holds on to what it was given.
    QAccessibleInterface *row(int index) const
    {
        // Keyed by index, so asking twice for row 3 gives the same interface. Entries stay when
        // the list shrinks and merely report themselves invalid.
        if (const auto kept = m_rows.constFind(index); kept != m_rows.cend())
            return QAccessible::accessibleInterface(*kept);
        auto *made = new SourceRow(list(), index);
        // Registering gives the interface to Qt, which then owns it; only the id is kept here, and
        // deletion goes through that id.
        m_rows.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    mutable QHash<int, QAccessible::Id> m_rows;
};

// The class name is ignored, since the casts also match derived classes. Null leaves the object to
// Qt's other factories.
QAccessibleInterface *drawnControl(const QString &, QObject *object)
{
    if (auto *panel = qobject_cast<TabPanel *>(object))
        return new PagePanel(panel);
    if (auto *list = qobject_cast<LibraryListboxList *>(object))
        return new SourceList(list);
    if (qobject_cast<ArrowButton *>(object) || qobject_cast<ButtonCanvas *>(object) ||
        qobject_cast<PictureButton *>(object) || qobject_cast<ColourSample *>(object))
        return new DrawnButton(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

namespace accessible {

void install()
{
    // A static's initialiser runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(drawnControl);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace accessible
