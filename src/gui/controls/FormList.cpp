/*
 * Runs a table whose cells a delegate paints and edits, while the owner steers it through optional
 * handlers that are tested before each call. Mouse presses and keys are offered to the handlers
 * first, and a handler that returns true keeps the event from the table's own handling. Row
 * heights and column widths are worked out again from stored settings when the list, its viewport
 * or its font changes. Editing passes through one gate that asks whether the cell is editable, and
 * the same test, joined with the columns' tab stops, decides where keyboard focus lands.
 */
#include "controls/FormList.h"

#include "controls/ControlEvents.h"

#include <cmath>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int CellTagRole = Qt::UserRole + 1;
constexpr int CellEditableRole = Qt::UserRole + 2;
constexpr int TextPadding = 3;

QPen gridPen(int style)
{
    // Width 0 makes a cosmetic pen, one pixel wide whatever scaling the painter has.
    QPen pen(QColor(170, 170, 170));
    pen.setWidth(0);
    pen.setStyle(style == FormList::GridThinDotted ? Qt::DotLine : Qt::SolidLine);
    return pen;
}

bool drawsLines(int style)
{
    return style == FormList::GridThinDotted || style == FormList::GridThinSolid;
}

// Tells a focus loss to a menu or popup, after which the focus normally comes back, from one that
// really leaves the cell. The delegate keeps its editor open for the former.
bool borrowedByMenu(Qt::FocusReason reason)
{
    return reason == Qt::MenuBarFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

// Draws a cell the way the list's paint events let the window decide: background, then text,
// then the grid lines; and edits a cell in place with the list's key and change events.
class FormListDelegate : public QStyledItemDelegate {
public:
    explicit FormListDelegate(FormList *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row();
        const int column = index.column();
        const QRect r = option.rect;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        p->save();
        p->fillRect(r, m_list->palette().base());
        // The handler paints in cell coordinates, with (0, 0) at the cell's top left, and the clip
        // keeps it out of neighbouring cells. The inner save and restore undo both before the
        // selection is drawn over its work.
        if (m_list->cellBackgroundPaint) {
            p->save();
            p->translate(r.topLeft());
            p->setClipRect(0, 0, r.width(), r.height());
            m_list->cellBackgroundPaint(*p, row, column);
            p->restore();
        }
        if (selected) {
            QColor highlight = m_list->palette().color(QPalette::Highlight);
            // Without the focus the highlight is translucent, so the base colour and the handler's
            // background show through it.
            if (!m_list->hasFocus())
                highlight.setAlpha(110);
            p->fillRect(r, highlight);
        }
        // The keyboard's place in a list that has the focus shows even where no row is selected.
        if (m_list->hasFocus() && index == m_list->currentIndex()) {
            QPen frame(m_list->palette().color(selected ? QPalette::HighlightedText : QPalette::Highlight));
            frame.setWidth(2);
            p->save();
            p->setPen(frame);
            // Drawn one pixel in, so that the two-pixel pen stays inside the cell and no neighbour
            // has to repaint it.
            p->drawRect(r.adjusted(1, 1, -1, -1));
            p->restore();
        }

        const QString text = index.data(Qt::DisplayRole).toString();
        QFont font = m_list->font();
        // An item's font overrides just the attributes it sets itself; the others, such as a size
        // it leaves open, follow the list's font.
        if (const QVariant itemFont = index.data(Qt::FontRole); itemFont.isValid())
            font = itemFont.value<QFont>().resolve(font);
        const QFontMetrics fm(font);
        QColor colour =
            m_list->palette().color(selected && m_list->hasFocus() ? QPalette::HighlightedText : QPalette::Text);
        // An item's own text colour wins even over the highlighted text colour of a selected row.
        if (const QVariant fg = index.data(Qt::ForegroundRole); fg.isValid())
            colour = fg.value<QBrush>().color();
        const QPoint at = textPosition(text, fm, r.size(), column);

        p->save();
        p->translate(r.topLeft());
        p->setClipRect(0, 0, r.width(), r.height());
        p->setFont(font);
        p->setPen(colour);
        bool drawn = false;
        // The handler finds font and pen set and receives the baseline start worked out for the
        // cell's plain text. Returning true means it drew the text itself; false leaves the plain
        // text to be drawn here.
        if (m_list->cellTextPaint)
            drawn = m_list->cellTextPaint(*p, row, column, at.x(), at.y());
        if (!drawn && !text.isEmpty())
            p->drawText(at, text);
        p->restore();

        if (drawsLines(m_list->gridLinesHorizontal())) {
            p->setPen(gridPen(m_list->gridLinesHorizontal()));
            p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        }
        // The last column gets no line on its right, where the list itself ends.
        if (drawsLines(m_list->gridLinesVertical()) && column < m_list->columnCount() - 1) {
            p->setPen(gridPen(m_list->gridLinesVertical()));
            p->drawLine(r.right(), r.top(), r.right(), r.bottom());
        }
        p->restore();
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setFont(m_list->font());
        const FormList::Alignment a = m_list->columnAlignment(index.column());
        editor->setAlignment(a == FormList::AlignCenter                                   ? Qt::AlignCenter
                             : (a == FormList::AlignRight || a == FormList::AlignDecimal) ? Qt::AlignRight
                                                                                          : Qt::AlignLeft);
        const int row = index.row();
        const int column = index.column();
        // eventFilter receives just the editor object, so the cell's place travels with it as
        // properties.
        editor->setProperty("row", row);
        editor->setProperty("column", column);
        // textEdited reports the user's typing but not text set by code, so filling the editor
        // with the cell's text on opening does not count as a change. The handler is looked up at
        // each keystroke, so one replaced or cleared meanwhile is respected.
        QObject::connect(editor, &QLineEdit::textEdited, m_list, [list = m_list, row, column] {
            if (list->cellTextChange)
                list->cellTextChange(row, column);
        });
        return editor;
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Passing through a cell without changing it is no edit.
        const QString before = index.data(Qt::EditRole).toString();
        if (auto *field = qobject_cast<QLineEdit *>(editor); field && field->text() == before)
            return;
        // The old text is stored before the base class writes the new one, so it is still at hand
        // when cellAction runs after the write. Swapping these steps would lose it or report the
        // edit too early.
        m_list->m_textBeforeEdit = before;
        QStyledItemDelegate::setModelData(editor, model, index);
        if (m_list->cellAction)
            m_list->cellAction(index.row(), index.column());
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            // Ctrl+Tab and Ctrl+Shift+Tab leave the list for the next or previous control.
            if (tab && key->modifiers().testFlag(Qt::ControlModifier)) {
                m_list->leave(key->key() == Qt::Key_Tab && !key->modifiers().testFlag(Qt::ShiftModifier));
                return true;
            }
            const QVariant row = object->property("row");
            const QVariant column = object->property("column");
            const QString text = key->key() == Qt::Key_Backtab ? QString(FormList::BackTabKey) : keyText(key);
            // The key goes to the window before the base class acts on it, so a window that
            // returns true replaces what Tab, Enter or Escape would do in the editor. Shift+Tab is
            // passed as BackTabKey to tell it from Tab.
            if (m_list->cellKeyDown && row.isValid() && m_list->cellKeyDown(row.toInt(), column.toInt(), text))
                return true;
        }
        // A menu opened from the keyboard borrows the focus and gives it back: the cell stays open,
        // so that Edit > Undo undoes its typing as in a field, and any other command commits it.
        if (event->type() == QEvent::FocusOut && borrowedByMenu(static_cast<QFocusEvent *>(event)->reason()))
            return false;
        // The base class commits or closes the editor on Tab, Enter, Escape and an ordinary loss
        // of focus.
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // The text's baseline start in the cell, by the column's alignment.
    QPoint textPosition(const QString &text, const QFontMetrics &fm, const QSize &cell, int column) const
    {
        // Centres the font's ascent and descent in the cell. With a height of 20, an ascent of 12
        // and a descent of 4 the baseline is at 14, and the text spans 2 to 18.
        const int baseline = (cell.height() + fm.ascent() - fm.descent()) / 2;
        const int width = fm.horizontalAdvance(text);
        const int offset = m_list->columnAlignmentOffset(column);
        int x = TextPadding;
        switch (m_list->columnAlignment(column)) {
        case FormList::AlignCenter:
            x = (cell.width() - width) / 2;
            break;
        case FormList::AlignRight:
            x = cell.width() - TextPadding - width + offset;
            break;
        case FormList::AlignDecimal: {
            // The decimal point (or the end of a whole number) stands at the offset from the right edge.
            const qsizetype point = text.indexOf(u'.');
            const int before = fm.horizontalAdvance(point < 0 ? text : text.left(point));
            // With a cell 80 wide and an offset of -20, "12.5" whose "12" is 14 wide starts at 46,
            // and a "7" that is 7 wide starts at 53: the point and the end of the whole number
            // both fall at 60. A negative offset moves the text left.
            x = cell.width() + offset - before;
            break;
        }
        default:
            x = TextPadding + offset;
            break;
        }
        return {x, baseline};
    }

    FormList *m_list;
};

// Turns off the table's own grid and sorting, since the delegate draws the lines and a header
// click goes to sortColumn. The minimum section sizes of 1 let the computed heights and widths
// apply below the style's usual minimum, and mouse tracking delivers moves with no button held.
FormList::FormList(QWidget *parent) : QTableWidget(parent)
{
    setItemDelegate(new FormListDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setSortingEnabled(false);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
    // Tab outside a cell editor moves on to the next control, as in any other control.
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    viewport()->setMouseTracking(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (sortColumn)
            sortColumn(column);
    });
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
        if (change)
            change();
    });
    applyRowHeight();
}

// Empties the handlers, after which events get the table's own handling alone. A handler added to
// the class belongs in this list too, or it would outlive the call.
void FormList::forgetHandlers()
{
    cellClick = {};
    cellAction = {};
    cellKeyDown = {};
    cellTextChange = {};
    cellTextPaint = {};
    cellBackgroundPaint = {};
    sortColumn = {};
    doubleClick = {};
    change = {};
    mouseDown = {};
    mouseMove = {};
    mouseEnter = {};
    mouseExit = {};
    keyDown = {};
    gotFocus = {};
}

void FormList::setGridLinesHorizontal(int style)
{
    m_gridHorizontal = style;
    viewport()->update();
}

void FormList::setGridLinesVertical(int style)
{
    m_gridVertical = style;
    viewport()->update();
}

void FormList::setColumnWidths(const QString &widths)
{
    m_columnWidths = widths;
    applyColumnWidths();
}

void FormList::setDefaultRowHeight(int height)
{
    m_rowHeight = height;
    // rowHeightNow prefers a row count to a fixed height, so the count is cleared for the new
    // height to take effect.
    m_rowsShown = 0;
    applyRowHeight();
}

void FormList::setRowsShown(int rows)
{
    m_rowsShown = rows;
    applyRowHeight();
}

// A row count wins over a fixed height, which wins over the font's line plus 6. The count divides
// the height of the whole list, including its frame and header, and no row is lower than a text
// line: 200 pixels for 10 rows give 20, but a line of 24 gives 24 and fewer rows fit.
int FormList::rowHeightNow() const
{
    const int line = fontMetrics().height();
    int height = line + 6;
    if (m_rowsShown > 0)
        height = this->height() / m_rowsShown;
    else if (m_rowHeight > 0)
        height = m_rowHeight;
    return std::max(height, line);
}

void FormList::applyRowHeight()
{
    const int height = rowHeightNow();
    // The default serves rows added later; the loop sets those already there. The header takes the
    // same height, so it lines up with the rows.
    verticalHeader()->setDefaultSectionSize(height);
    for (int row = 0; row < rowCount(); ++row)
        verticalHeader()->resizeSection(row, height);
    horizontalHeader()->setFixedHeight(height);
}

// Shares the viewport's width among the columns from entries in pixels or percent; a column with
// no entry, or one that is no number, gets an equal part of the rest. With 300 pixels, four
// columns and "60,25%", the first two get 60 and 75, the third 165 / 2 = 82, and the last the
// remaining 83. The last column is widened even if it has an entry of its own.
void FormList::applyColumnWidths()
{
    const int columns = columnCount();
    if (columns == 0)
        return;
    const int total = viewport()->width();
    QList<int> widths(columns, -1);
    const QStringList entries = m_columnWidths.split(u',', Qt::SkipEmptyParts);
    int used = 0;
    int open = columns;
    for (int c = 0; c < columns && c < entries.size(); ++c) {
        const QString entry = entries[c].trimmed();
        bool ok = false;
        const double value =
            entry.endsWith(u'%') ? entry.chopped(1).trimmed().toDouble(&ok) * total / 100.0 : entry.toDouble(&ok);
        if (!ok)
            continue;
        widths[c] = int(value);
        used += widths[c];
        --open;
    }
    const int share = open > 0 ? std::max(0, total - used) / open : 0;
    int given = 0;
    for (int c = 0; c < columns; ++c) {
        int width = widths[c] >= 0 ? widths[c] : share;
        // The last column takes what the rounding left over, so the columns fill the list.
        if (c == columns - 1)
            width = std::max(width, total - given);
        horizontalHeader()->resizeSection(c, width);
        given += width;
    }
}

QString FormList::cell(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

// Cells have no item until something is stored in them. The table owns the item once it is set,
// and callers must pass a row and column in range, as the setters check and edit ensures with a
// valid index.
QTableWidgetItem *FormList::itemMade(int row, int column)
{
    QTableWidgetItem *it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, column, it);
    }
    return it;
}

void FormList::setCell(int row, int column, const QString &text)
{
    // A place outside the table is ignored rather than enlarging it.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    itemMade(row, column)->setText(text);
}

QVariant FormList::cellTag(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->data(CellTagRole) : QVariant();
}

void FormList::setCellTag(int row, int column, const QVariant &tag)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    itemMade(row, column)->setData(CellTagRole, tag);
}

void FormList::setColumnAlignment(int column, Alignment alignment)
{
    m_alignment.insert(column, alignment);
    viewport()->update();
}

void FormList::setColumnAlignmentOffset(int column, int offset)
{
    m_alignmentOffset.insert(column, offset);
    // The text size is kept with the offset, so that columnAlignmentOffset can scale it when the
    // list's font grows or shrinks.
    m_alignmentOffsetTextSize.insert(column, font().pointSizeF());
    viewport()->update();
}

int FormList::columnAlignmentOffset(int column) const
{
    const int offset = m_alignmentOffset.value(column, 0);
    const double size = m_alignmentOffsetTextSize.value(column, 0);
    if (offset == 0 || size <= 0 || font().pointSizeF() <= 0)
        return offset;
    // An offset of -20 set at 8 points becomes -30 at 12. A font sized in pixels has no positive
    // point size, and the offset is then returned as it was set.
    return int(std::lround(offset * font().pointSizeF() / size));
}

void FormList::setColumnEditable(int column, bool editable)
{
    m_editable.insert(column, editable);
}

void FormList::setColumnTabStop(int column, bool stop)
{
    if (stop)
        m_passedOver.remove(column);
    else
        m_passedOver.insert(column);
}

void FormList::setCellEditable(int row, int column, bool editable)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    itemMade(row, column)->setData(CellEditableRole, editable);
}

bool FormList::isCellEditable(int row, int column) const
{
    if (const QTableWidgetItem *it = item(row, column)) {
        // A flag set on the cell wins in both directions, so one cell can be locked in an editable
        // column or opened in a locked one; without a flag the column decides.
        if (const QVariant own = it->data(CellEditableRole); own.isValid())
            return own.toBool();
    }
    return isColumnEditable(column);
}

// The gate for opening an editor, whether by mouse, key or code. A refused cell returns before
// itemMade, so trying to edit it creates no item.
bool FormList::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!index.isValid() || !isCellEditable(index.row(), index.column()))
        return false;
    itemMade(index.row(), index.column());
    return QTableWidget::edit(index, trigger, event);
}

void FormList::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // With a row count set, the row height depends on the list's height.
    applyRowHeight();
}

bool FormList::viewportEvent(QEvent *event)
{
    // Widths follow the viewport and not the list, because a vertical scroll bar that appears or
    // goes changes the viewport's width while the list keeps its size.
    if (event->type() == QEvent::Resize)
        applyColumnWidths();
    return QTableWidget::viewportEvent(event);
}

void FormList::changeEvent(QEvent *event)
{
    QTableWidget::changeEvent(event);
    // The line height is the lower limit of a row, so a larger font may need taller rows.
    // Alignment offsets need nothing here, as they are scaled when read.
    if (event->type() == QEvent::FontChange)
        applyRowHeight();
}

void FormList::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (mouseDown && event->button() == Qt::LeftButton) {
        // The event is in viewport coordinates, while mouseDown and mouseMove are given the list's
        // own, which count the header and frame too: with a header of 20 and no frame, a press at
        // 5 arrives as 25.
        const QPoint inList = viewport()->mapTo(this, at);
        if (mouseDown(inList.x(), inList.y())) {
            m_mouseClaimed = true;
            return;
        }
    }
    const QModelIndex index = indexAt(at);
    if (cellClick && index.isValid() && event->button() == Qt::LeftButton) {
        const QRect r = visualRect(index);
        // The handler receives the position inside the cell: a press at 72 in a cell that starts
        // at 60 arrives as 12. Returning true keeps the table from selecting the row or starting
        // an edit.
        if (cellClick(index.row(), index.column(), at.x() - r.x(), at.y() - r.y()))
            return;
    }
    QTableWidget::mousePressEvent(event);
}

void FormList::mouseReleaseEvent(QMouseEvent *event)
{
    // The release that belongs to a press claimed by mouseDown is dropped too, since the table did
    // not see that press. The flag is cleared here, ready for the next one.
    if (m_mouseClaimed) {
        m_mouseClaimed = false;
        return;
    }
    QTableWidget::mouseReleaseEvent(event);
}

void FormList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The table handles the double click first, so the handler finds the selection and any opened
    // editor in place.
    QTableWidget::mouseDoubleClickEvent(event);
    if (doubleClick)
        doubleClick();
}

void FormList::mouseMoveEvent(QMouseEvent *event)
{
    if (mouseMove) {
        const QPoint inList = viewport()->mapTo(this, event->position().toPoint());
        mouseMove(inList.x(), inList.y());
    }
    QTableWidget::mouseMoveEvent(event);
}

void FormList::enterEvent(QEnterEvent *event)
{
    QTableWidget::enterEvent(event);
    if (mouseEnter)
        mouseEnter();
}

void FormList::leaveEvent(QEvent *event)
{
    QTableWidget::leaveEvent(event);
    if (mouseExit)
        mouseExit();
}

void FormList::keyPressEvent(QKeyEvent *event)
{
    if (keyDown && keyDown(keyText(event)))
        return;
    // Ctrl+Tab leaves a list that takes typing, as it does from a cell editor, rather than
    // reaching the tab panel around it.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && event->modifiers().testFlag(Qt::ControlModifier) && takesTyping()) {
        leave(event->key() == Qt::Key_Tab && !event->modifiers().testFlag(Qt::ShiftModifier));
        return;
    }
    QTableWidget::keyPressEvent(event);
}

bool FormList::takesTyping() const
{
    // A list whose editable cells are all in columns passed over by Tab counts as taking no
    // typing.
    return editableEnd(false).isValid();
}

// Searches the cells row by row, from the front or the back, for one that is editable and in a tab
// stop column; the index is invalid if there is none. In 3 rows of 4 columns, position 6 is row 1,
// column 2, and the backward search starts at 11, row 2, column 3. A table without columns has no
// cells, so the division is not reached.
QModelIndex FormList::editableEnd(bool last) const
{
    const int cells = rowCount() * columnCount();
    for (int step = 0; step < cells; ++step) {
        const int at = last ? cells - 1 - step : step;
        const int row = at / columnCount();
        const int column = at % columnCount();
        if (isCellEditable(row, column) && isColumnTabStop(column))
            return model()->index(row, column);
    }
    return {};
}

bool FormList::commitEdit()
{
    if (state() != EditingState)
        return false;
    QWidget *editor = indexWidget(currentIndex());
    if (!editor)
        return false;
    // Committing comes first, since closing alone would discard the typing. It runs the delegate's
    // setModelData, and so cellAction if the text changed; NoHint keeps another cell from opening.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

// Stores an open edit before the focus moves. As Tab navigation between cells is off,
// focusNextPrevChild goes to a neighbouring control.
void FormList::leave(bool forward)
{
    commitEdit();
    focusNextPrevChild(forward);
}

void FormList::focusInEvent(QFocusEvent *event)
{
    // Typing on arrival goes into a cell that takes it, not into a label.
    const QModelIndex current = currentIndex();
    // A mouse click chooses its own cell, so the current one is moved just for other ways of
    // arriving. With no current cell the row is -1, raised to the first row, and an empty list
    // fails the row test below.
    if (event->reason() != Qt::MouseFocusReason &&
        (!current.isValid() || !isCellEditable(current.row(), current.column()))) {
        const int row = std::max(current.row(), 0);
        for (int column = 0; column < columnCount(); ++column) {
            if (row < rowCount() && isCellEditable(row, column) && isColumnTabStop(column)) {
                // Without selecting: arriving is not choosing a row.
                selectionModel()->setCurrentIndex(model()->index(row, column), QItemSelectionModel::NoUpdate);
                break;
            }
        }
    }
    QTableWidget::focusInEvent(event);
    if (gotFocus)
        gotFocus();
    // A list whose cells the window walks is entered by Tab at its first cell and by Shift+Tab at
    // its last, with the cell open for typing, so the walk goes on from there.
    const bool tabbed = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    // An editor that is already open is left as it is, so its typing is not replaced by a jump to
    // the first or last cell.
    if (tabbed && cellKeyDown && state() != EditingState) {
        const QModelIndex end = editableEnd(event->reason() == Qt::BacktabFocusReason);
        if (!end.isValid())
            return;
        selectionModel()->setCurrentIndex(end, QItemSelectionModel::NoUpdate);
        // The class's own edit hides this one-argument form, hence the qualified name; the call
        // still reaches the override and its editable test.
        QAbstractItemView::edit(end);
        // The opened editor is found as the cell's widget, and selecting its text lets the first
        // key typed replace it.
        if (auto *editor = qobject_cast<QLineEdit *>(indexWidget(end)))
            editor->selectAll();
    }
}
