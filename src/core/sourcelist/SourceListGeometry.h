#pragma once

#include <QtGlobal>

// The arithmetic of the library window's source list: which row lies under the pointer, how far the
// list scrolls, the colour bands of its header and selection, and how a selection index is adjusted.
namespace sourcelist {

// The row under a pointer at height y in the canvas, and the pointer's height within that row. The
// row is not checked against the rows there are; yInRow is negative (-3 to -1) on the lines just
// above the first shown row.
struct RowHit {
    qint64 row = 0;
    qint64 yInRow = 0;
};
RowHit rowAt(qint64 y, qint64 headerHeight, qint64 rowHeight, qint64 firstShown);

// The pointer's height measured from the top of row `row` (the row a press began on).
qint64 heightInRow(qint64 y, qint64 row, qint64 headerHeight, qint64 rowHeight, qint64 firstShown);

// Presses and hovering count below the header and left of the three rightmost pixels.
bool inRowsArea(qint64 x, qint64 y, qint64 width, qint64 headerHeight);

// The scroll bar's maximum (the number of rows that do not fit below the header), or -1 when every
// row fits and the bar is hidden.
qint64 scrollMaximum(qint64 rowCount, qint64 listHeight, qint64 headerHeight, qint64 rowHeight);

// The first shown row after selecting `row`, so that the row is in view.
qint64 firstShownFor(qint64 row, qint64 firstShown, qint64 listHeight, qint64 headerHeight, qint64 rowHeight);

// A selection index adjusted to the rows there are: clamped to the first and last row (the arrow
// keys), or, without clamping, any index outside the rows becomes -1 (no row).
qint64 adjustedSelection(qint64 index, qint64 rowCount, bool clamp);

// Line i of a colour band from component c1 at line 0 to c2 at line `count`.
int bandComponent(int c1, int c2, qint64 line, qint64 count);

} // namespace sourcelist
