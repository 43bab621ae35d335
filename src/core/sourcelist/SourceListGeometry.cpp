/*
 * Converts between pointer heights, row indexes and scroll positions. It holds no state, so the
 * caller passes in the header height, row height and first shown row. rowAt and heightInRow
 * measure from the same origin below the header, so they agree on the height within a row, while
 * scrollMaximum and firstShownFor both count the rows that fit whole.
 */
#include "sourcelist/SourceListGeometry.h"

#include <algorithm>
#include <cmath>

namespace sourcelist {

// Rows are painted from headerHeight + 2 down, but hit-tested from headerHeight + 4.
static constexpr qint64 kHitOffset = 4;

RowHit rowAt(qint64 y, qint64 headerHeight, qint64 rowHeight, qint64 firstShown)
{
    const qint64 rel = y - headerHeight - kHitOffset;
    const qint64 k = rowHeight == 0 ? 0 : rel / rowHeight; // C++ division cuts toward zero
    return {k + firstShown, rel - k * rowHeight};
}

qint64 heightInRow(qint64 y, qint64 row, qint64 headerHeight, qint64 rowHeight, qint64 firstShown)
{
    return y - (headerHeight + kHitOffset) - (row - firstShown) * rowHeight;
}

bool inRowsArea(qint64 x, qint64 y, qint64 width, qint64 headerHeight)
{
    return y > headerHeight && x < width - 3;
}

qint64 scrollMaximum(qint64 rowCount, qint64 listHeight, qint64 headerHeight, qint64 rowHeight)
{
    const qint64 visible = listHeight - headerHeight;
    // Ten rows of 20 in a list of 150 with a header of 30 have 120 to show in: 6 rows fit, so the
    // maximum is 4.
    if (visible >= rowCount * rowHeight || rowHeight <= 0)
        return -1;
    // A list shorter than its header shows no row, which still lets the bar reach only the last row.
    return rowCount - std::max<qint64>(qint64(std::floor(double(visible) / double(rowHeight))), 0);
}

qint64 firstShownFor(qint64 row, qint64 firstShown, qint64 listHeight, qint64 headerHeight, qint64 rowHeight)
{
    if (row < firstShown)
        firstShown = row;
    if (rowHeight <= 0)
        return firstShown;
    const auto visible = qint64(std::floor(double(listHeight - headerHeight) / double(rowHeight)));
    // With 6 rows visible from row 0, selecting row 9 gives 9 - 6 + 1 = 4, which puts it last in
    // view.
    if (firstShown + visible < row + 1)
        firstShown = row - visible + 1;
    return firstShown;
}

qint64 adjustedSelection(qint64 index, qint64 rowCount, bool clamp)
{
    const qint64 last = rowCount - 1;
    if (clamp) {
        if (index < 0)
            index = 0;
        // Tested after the lower bound, so that an empty list, whose last is -1, ends at -1 and
        // not at 0.
        if (index > last)
            index = last;
        return index;
    }
    if (index > last || index < -1)
        return -1;
    return index;
}

int bandComponent(int c1, int c2, qint64 line, qint64 count)
{
    if (count == 0)
        return c1;
    const double value = double(c2) * double(line) / double(count) + double(c1) * double(count - line) / double(count);
    return int(value); // cut toward zero
}

} // namespace sourcelist
