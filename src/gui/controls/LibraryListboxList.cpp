/*
 * Draws a scrolling list of rows under a header and turns mouse, wheel and key input into
 * selection, row button actions and requests to rename a row. Qt events are first reduced to the
 * Event_ methods, which translate a point into a row with the sourcelist geometry and the scroll
 * bar's value. Changes to the row set emit Update, on which the container refits the scroll bar,
 * while Change reports the selection. The selection is held twice, as selectedIdx and as a flag in
 * the row, and both must move together. Painting reads this state and changes none of it.
 */
#include "controls/LibraryListboxList.h"

#include "controls/AccessibleControls.h"
#include "controls/ControlEvents.h"
#include "sourcelist/SourceListGeometry.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QColor kBackground(231, 237, 246);

// Time in sixtieths of a second since the first call, the unit the double-click test counts in:
// 500 ms gives 30.
qint64 monotonicTicks()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed() * 60 / 1000;
}

} // namespace

QFont sourceListSmallFont(double scale)
{
    QFont font = QApplication::font();
    // Qt accepts only pixel sizes above 0, hence the lower bound; at scale 1.5 the size is 16.5,
    // rounded to 17.
    font.setPixelSize(std::max(1, qRound(11 * scale)));
    font.setBold(false);
    return font;
}

QFont sourceListSystemFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(13);
    return font;
}

LibraryListboxList::LibraryListboxList(QWidget *parent) : SimpleDoubleBufferCanvas(parent), ticks(monotonicTicks)
{
    // Without tracking, Qt reports moves only while a button is held, and the row buttons could
    // not react to hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    accessible::install();
    connect(this, &SimpleDoubleBufferCanvas::Open, this, &LibraryListboxList::opened);
    connect(this, &SimpleDoubleBufferCanvas::Paint, this, &LibraryListboxList::paintList);
}

LibraryListboxList::~LibraryListboxList() = default;

// A height that is still 0 here takes the default, whether it was never set or was set to 0.
void LibraryListboxList::opened()
{
    if (HeaderPixHeight == 0)
        setHeaderHeight(15);
    if (rowPixHeight == 0)
        setRowHeight(18);
}

void LibraryListboxList::setHeaderHeight(int value)
{
    // The unscaled height is kept so that a later change of scale starts from it and not from a
    // rounded result. At scale 1.5 a height of 15 is drawn as 23.
    headerAtFormSize = std::max(value, 0);
    HeaderPixHeight = qRound(headerAtFormSize * m_textScale);
    Redraw();
}

void LibraryListboxList::setHeaderText(const QString &value)
{
    HeaderTextStr = value;
    Redraw();
}

void LibraryListboxList::setRowHeight(int value)
{
    rowAtFormSize = value;
    rowPixHeight = qRound(rowAtFormSize * m_textScale);
    Redraw();
}

// Recomputes both heights from their unscaled values, so going from 1 to 1.25 and back turns 18
// into 23 and then into 18 again. No Update is emitted: the caller has to refit the scroll bar, as
// the container does in its resizeEvent.
void LibraryListboxList::setTextScale(double scale)
{
    m_textScale = scale;
    HeaderPixHeight = qRound(headerAtFormSize * m_textScale);
    rowPixHeight = qRound(rowAtFormSize * m_textScale);
    Redraw();
}

void LibraryListboxList::setResizeable(bool value)
{
    resizeWidget = value;
    Redraw();
}

void LibraryListboxList::setWindowActive(bool active)
{
    windowActive = active;
    Redraw();
}

bool LibraryListboxList::drawsEnabled() const
{
    return isEnabled() && windowActive;
}

// Answers -1 for a point outside the rows area, for a negative height within the row and for a
// place past the last row.
int LibraryListboxList::rowAtPoint(const QPoint &point) const
{
    if (!sourcelist::inRowsArea(point.x(), point.y(), width(), HeaderPixHeight))
        return -1;
    const auto hit = sourcelist::rowAt(point.y(), HeaderPixHeight, rowPixHeight, firstShown());
    return hit.yInRow >= 0 && validIndex(int(hit.row)) ? int(hit.row) : -1;
}

// The scroll bar counts whole rows, not pixels, so its value is directly the index of the topmost
// row.
int LibraryListboxList::firstShown() const
{
    return scroller ? scroller->value() : 0;
}

int LibraryListboxList::rowWidth() const
{
    // isHidden tells whether the bar itself was hidden, so the answer also holds while the window
    // is not yet on screen. The minimum of 1 keeps the row picture in paintList from being empty.
    const bool barShown = scroller && !scroller->isHidden();
    return std::max(barShown ? width() - scroller->width() : width(), 1);
}

QRect LibraryListboxList::rowRect(int index) const
{
    // With header 15, row height 18 and row 3 shown first, row 5 starts at 15 + 2 + 2 * 18 = 53.
    // Rows scrolled off the top get a position above the rows area.
    return {0, HeaderPixHeight + 2 + (index - firstShown()) * rowPixHeight, rowWidth(), rowPixHeight};
}

// Rows

void LibraryListboxList::addRow(const QString &text)
{
    rows.push_back(std::make_unique<LibraryListboxRow>(text));
    lastAddedRow = ListCount() - 1;
    // Emitted once the row is in place, because the container reads the new row count to fit its
    // scroll bar.
    emit Update();
    Redraw();
}

// Inserts only before an existing row: an index equal to the row count is ignored, also in an
// empty list, so appending needs addRow.
void LibraryListboxList::insertRow(int index, const QString &text)
{
    if (!validIndex(index))
        return;
    rows.insert(rows.begin() + index, std::make_unique<LibraryListboxRow>(text));
    // The selection stays on the row it marked.
    if (selectedIdx >= index)
        ++selectedIdx;
    lastAddedRow = index;
    emit Update();
    Redraw();
}

void LibraryListboxList::removeRow(int index)
{
    if (!validIndex(index))
        return;
    rows.erase(rows.begin() + index);
    if (lastAddedRow > ListCount() - 1)
        lastAddedRow = ListCount() - 1;
    // The selection never names a row that is gone, nor another row than the one it marked.
    const bool selectionRemoved = index == selectedIdx;
    // With row 4 selected, removing row 2 makes the selection 3 without a Change, since the same
    // row stays marked. Removing row 4 itself leaves -1 and emits Change.
    if (selectionRemoved)
        selectedIdx = -1;
    else if (index < selectedIdx)
        --selectedIdx;
    emit Update();
    if (selectionRemoved)
        emit Change();
    Redraw();
}

void LibraryListboxList::deleteAllRows()
{
    rows.clear();
    lastAddedRow = -1;
    const bool hadSelection = selectedIdx >= 0;
    selectedIdx = -1;
    emit Update();
    if (hadSelection)
        emit Change();
    Redraw();
}

// An index out of range reads as an empty text; the other row getters answer an empty value
// likewise, and the setters do nothing.
QString LibraryListboxList::List(int index) const
{
    return validIndex(index) ? rows[size_t(index)]->text : QString();
}

void LibraryListboxList::setList(int index, const QString &text)
{
    if (!validIndex(index))
        return;
    rows[size_t(index)]->text = text;
    Redraw();
}

QImage LibraryListboxList::rowPicture(int index) const
{
    return validIndex(index) ? rows[size_t(index)]->rowPicture : QImage();
}

void LibraryListboxList::setRowPicture(int index, const QImage &picture)
{
    if (!validIndex(index))
        return;
    rows[size_t(index)]->rowPicture = picture;
    Redraw();
}

std::shared_ptr<LibraryListboxRowButton> LibraryListboxList::rowButton(int index) const
{
    return validIndex(index) ? rows[size_t(index)]->button : nullptr;
}

void LibraryListboxList::setRowButton(int index, std::shared_ptr<LibraryListboxRowButton> button)
{
    if (!validIndex(index))
        return;
    rows[size_t(index)]->button = std::move(button);
    Redraw();
}

QVariant LibraryListboxList::rowTag(int index) const
{
    return validIndex(index) ? rows[size_t(index)]->tag : QVariant();
}

// Unlike the other row setters, this one asks for no redraw.
void LibraryListboxList::setRowTag(int index, const QVariant &tag)
{
    if (validIndex(index))
        rows[size_t(index)]->tag = tag;
}

bool LibraryListboxList::rowSelected(int index) const
{
    return validIndex(index) && rows[size_t(index)]->selected;
}

// Moves the selection, scrolls the list for it and then emits Change, so listeners already see the
// new state. The index is compared twice, because the adjusted one may turn out to be the row
// already selected, and then nothing must be reported.
void LibraryListboxList::changeIdx(int newIndex, bool clamp)
{
    if (newIndex == selectedIdx)
        return;
    newIndex = int(sourcelist::adjustedSelection(newIndex, ListCount(), clamp));
    if (newIndex == selectedIdx)
        return;
    // The old index may be -1, when there is no flag to clear.
    if (validIndex(selectedIdx))
        rows[size_t(selectedIdx)]->selected = false;
    selectedIdx = newIndex;
    if (newIndex >= 0) {
        rows[size_t(newIndex)]->selected = true;
        if (scroller)
            scroller->setValue(
                int(sourcelist::firstShownFor(newIndex, scroller->value(), height(), HeaderPixHeight, rowPixHeight)));
    }
    // A screen reader follows the selection as the arrow keys move it.
    if (newIndex >= 0 && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(newIndex);
        QAccessible::updateAccessibility(&event);
    }
    emit Change();
    Redraw();
}

// Painting

void LibraryListboxList::gradient(QPainter &g, int W, int top, int count, const QColor &c1, const QColor &c2,
                                  const QColor &c3)
{
    for (int i = 0; i <= count; ++i) {
        g.setPen(QColor(sourcelist::bandComponent(c1.red(), c2.red(), i, count),
                        sourcelist::bandComponent(c1.green(), c2.green(), i, count),
                        sourcelist::bandComponent(c1.blue(), c2.blue(), i, count)));
        g.drawLine(0, top + i, W, top + i);
    }
    // The first line is drawn over again as the band's edge colour.
    g.setPen(c3);
    g.drawLine(0, top, W, top);
}

void LibraryListboxList::paintList(QPainter &g)
{
    if (isHidden())
        return;
    const int W = width();
    const int H = height();
    const int header = HeaderPixHeight;
    g.setRenderHint(QPainter::Antialiasing, false);
    g.fillRect(0, 0, W, H, kBackground);

    gradient(g, W, 1, header, QColor(229, 229, 229), QColor(140, 140, 140), QColor(233, 233, 233));
    g.setPen(QColor(65, 65, 65));
    g.drawLine(0, 0, W, 0);
    g.setPen(QColor(102, 102, 102));
    g.drawLine(0, header + 1, W, header + 1);

    const QFont small = sourceListSmallFont(m_textScale);
    g.setFont(small);
    const QFontMetricsF metrics(small);
    const qreal titleWidth = std::trunc(metrics.horizontalAdvance(HeaderTextStr));
    // The width of the whole title decides the place: 40 wide in a list of 150 starts at 55, while
    // one too long to centre starts at 2 and is shortened.
    const qreal titleX = std::max((W - titleWidth) / 2, qreal(2));
    const QString title = metrics.elidedText(HeaderTextStr, Qt::ElideRight, std::max(W - 14, 0));
    // The light copy goes first and one pixel lower, so the dark text drawn over it looks
    // engraved.
    g.setPen(QColor(201, 201, 201));
    g.drawText(QPointF(titleX, (metrics.ascent() + header) / 2 + 1), title);
    g.setPen(drawsEnabled() ? QColor(Qt::black) : QColor(143, 143, 143));
    g.drawText(QPointF(titleX, (metrics.ascent() + header) / 2), title);

    if (resizeWidget) {
        // Three pairs of a dark and a light line mark the grip. They lie within the last 12
        // pixels, which the container's onGrip accepts for dragging, so the two places must stay
        // in step.
        for (int x : {W - 11, W - 8, W - 5}) {
            g.setPen(QColor(85, 85, 85));
            g.drawLine(x, 4, x, header - 2);
            g.setPen(QColor(220, 220, 220));
            g.drawLine(x + 1, 4, x + 1, header - 2);
        }
    }

    // A height below 1 would give a null picture, on which nothing can be painted.
    if (rowPixHeight >= 1) {
        const int rowWidth = this->rowWidth();
        QImage picture(rowWidth, rowPixHeight, QImage::Format_ARGB32_Premultiplied);
        int y = header + 2;
        int i = std::max(firstShown(), 0);
        while (validIndex(i)) {
            // One picture serves for each row in turn, so the previous row must be wiped first.
            // Painting into it also clips a row's content to the row's own area.
            picture.fill(kBackground);
            QPainter rowSurface(&picture);
            rowSurface.setFont(small);
            LibraryListboxRow &row = *rows[size_t(i)];
            if (row.selected) {
                if (drawsEnabled())
                    gradient(rowSurface, rowWidth, 0, picture.height(), QColor(80, 171, 233), QColor(0, 117, 215),
                             QColor(15, 145, 224));
                else
                    rowSurface.fillRect(picture.rect(), QColor(164, 180, 203));
            }
            row.Paint(rowSurface, rowWidth, rowPixHeight);
            // The painter has to finish before the picture is copied to the list.
            rowSurface.end();
            g.drawImage(0, y, picture);
            y += rowPixHeight;
            // Tested after drawing, so a row cut off by the bottom edge is still shown in part.
            if (y > H)
                break;
            ++i;
        }
    }

    // The frame's top edge is the header's dark top line, which the container hides above its edge.
    g.setPen(Qt::black);
    // The frame comes last because the rows would otherwise paint over its sides and bottom.
    g.drawLine(0, 1, 0, H - 1);
    g.drawLine(W - 1, 1, W - 1, H - 1);
    g.drawLine(0, H - 1, W - 1, H - 1);
}

// Interaction

bool LibraryListboxList::Event_MouseDown(int x, int y)
{
    // Focus is taken before the position is checked, so a press on the header also brings the
    // arrow keys here.
    setFocus(Qt::MouseFocusReason);
    // A refused press is passed on by mousePressEvent to the container, which handles the header
    // grip.
    if (!sourcelist::inRowsArea(x, y, width(), HeaderPixHeight))
        return false;
    actionRow = -1;
    const auto hit = sourcelist::rowAt(y, HeaderPixHeight, rowPixHeight, firstShown());
    if (!validIndex(int(hit.row)))
        return false;
    const int index = int(hit.row);
    LibraryListboxRow &row = *rows[size_t(index)];
    // The button may be null, so it is read only after the row has accepted the press. A press on
    // a button that shows only on the selected row selects an unselected row instead.
    if (row.MouseDown(x, hit.yInRow) && (row.button->visibleWhenNotSelected || index == SelectedIndex())) {
        actionRow = index;
        Redraw();
    } else {
        setSelectedIndex(index);
    }
    return true;
}

void LibraryListboxList::Event_MouseDrag(int x, int y)
{
    if (!validIndex(actionRow))
        return;
    // Measured against the row that was pressed, even when the pointer has moved over another one.
    const qint64 inRow = sourcelist::heightInRow(y, actionRow, HeaderPixHeight, rowPixHeight, firstShown());
    if (rows[size_t(actionRow)]->MouseDrag(x, inRow))
        Redraw();
}

void LibraryListboxList::Event_MouseUp(int x, int y)
{
    if (actionRow >= 0) {
        // Rows may have been removed between press and release, so the index is checked again.
        if (!validIndex(actionRow))
            return;
        const qint64 inRow = sourcelist::heightInRow(y, actionRow, HeaderPixHeight, rowPixHeight, firstShown());
        if (rows[size_t(actionRow)]->MouseUp(x, inRow)) {
            emit RowButtonAction(actionRow);
            Redraw();
        }
        // A press that began on a row button never counts towards a double click.
        return;
    }
    const int s = SelectedIndex();
    const int v = firstShown();
    const qint64 now = ticks();
    // A second release within 30 ticks, half a second, and 5 pixels each way is a double click.
    // The second argument is the row's bottom edge, measured from the top of the first shown row:
    // row 5 with row 3 first and height 18 gives 54, from which the container takes one row
    // height.
    if (now - lastClickTicks <= 30 && std::abs(x - lastClickX) <= 5 && std::abs(y - lastClickY) <= 5)
        emit StartEdit(s, (s - v + 1) * rowPixHeight);
    lastClickTicks = now;
    lastClickX = x;
    lastClickY = y;
}

void LibraryListboxList::Event_MouseMove(int x, int y)
{
    if (!sourcelist::inRowsArea(x, y, width(), HeaderPixHeight))
        return;
    const auto hit = sourcelist::rowAt(y, HeaderPixHeight, rowPixHeight, firstShown());
    const int index = int(hit.row);
    if (!validIndex(index))
        return;
    // The row the pointer has left is given a point outside itself, so its button does not stay
    // highlighted.
    if (index != overRow && validIndex(overRow) && rows[size_t(overRow)]->MouseMove(-1, -1))
        Redraw();
    LibraryListboxRow &row = *rows[size_t(index)];
    if (row.MouseMove(x, hit.yInRow) && (row.button->visibleWhenNotSelected || index == SelectedIndex())) {
        overRow = index;
        Redraw();
    }
}

void LibraryListboxList::Event_MouseExit()
{
    if (validIndex(overRow) && rows[size_t(overRow)]->MouseMove(-1, -1))
        Redraw();
}

bool LibraryListboxList::Event_MouseWheel(int, int, int, int deltaY)
{
    // A hidden bar means there is nothing to scroll. deltaY counts rows, and QScrollBar itself
    // keeps the value within its range.
    if (scroller && !scroller->isHidden())
        scroller->setValue(scroller->value() + deltaY);
    return false;
}

bool LibraryListboxList::Event_KeyDown(const QString &key)
{
    // Characters 30 and 31 step the selection up and down by one. With nothing selected, 31 asks
    // for row 0, as -1 + 1 is 0.
    if (key == QChar(30)) {
        changeIdx(SelectedIndex() - 1, true);
        return true;
    }
    if (key == QChar(31)) {
        changeIdx(SelectedIndex() + 1, true);
        return true;
    }
    return false;
}

void LibraryListboxList::mousePressEvent(QMouseEvent *event)
{
    // Remembers whether the press was taken here, since only then do the following moves and the
    // release belong to the list.
    pressTaken = event->button() == Qt::LeftButton && Event_MouseDown(event->pos().x(), event->pos().y());
    event->setAccepted(pressTaken);
}

void LibraryListboxList::mouseMoveEvent(QMouseEvent *event)
{
    if (pressTaken && (event->buttons() & Qt::LeftButton)) {
        Event_MouseDrag(event->pos().x(), event->pos().y());
        return;
    }
    // Hovering counts only with no button held, so a drag claimed by the container lights up no
    // row buttons.
    if (event->buttons() == Qt::NoButton)
        Event_MouseMove(event->pos().x(), event->pos().y());
    // The container sets the pointer's shape and follows the drags of the presses it claimed.
    event->ignore();
}

void LibraryListboxList::mouseReleaseEvent(QMouseEvent *event)
{
    if (!pressTaken || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressTaken = false;
    Event_MouseUp(event->pos().x(), event->pos().y());
}

void LibraryListboxList::leaveEvent(QEvent *event)
{
    Event_MouseExit();
    SimpleDoubleBufferCanvas::leaveEvent(event);
}

void LibraryListboxList::wheelEvent(QWheelEvent *event)
{
    // Whole notches of 120 eighths of a degree; a notch scrolls the platform's lines, one row each.
    wheelRemainder += event->angleDelta().y();
    // Division drops the fraction towards zero, so small steps add up in both directions: three of
    // -50 make -150, which is one notch of -1 with -30 left over.
    const int notches = wheelRemainder / 120;
    wheelRemainder -= notches * 120;
    const QPoint at = event->position().toPoint();
    // Qt reports turning the wheel away from the user as positive, which must lower the first
    // shown row, hence the minus sign: one such notch at 3 lines gives -3.
    Event_MouseWheel(at.x(), at.y(), 0, -notches * QApplication::wheelScrollLines());
    event->ignore();
}

void LibraryListboxList::keyPressEvent(QKeyEvent *event)
{
    if (!Event_KeyDown(keyText(event)))
        event->ignore();
}
