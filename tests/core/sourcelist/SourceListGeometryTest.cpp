#include "sourcelist/SourceListGeometry.h"

#include <gtest/gtest.h>

using namespace sourcelist;

TEST(SourceListGeometry, RowUnderThePointer)
{
    // Header 15, rows 18: rows are painted from line 17 but answer from line 19.
    struct Case {
        qint64 y, firstShown, row, yInRow;
    } cases[] = {
        {16, 0, 0, -3}, // the header's bottom line answers as the first shown row
        {18, 0, 0, -1}, {19, 0, 0, 0},
        {36, 0, 0, 17}, {37, 0, 1, 0}, // the first two painted lines of a row answer as the row above
        {54, 0, 1, 17}, {55, 0, 2, 0},
        {16, 2, 2, -3}, {37, 2, 3, 0},
    };
    for (const auto &c : cases) {
        const RowHit hit = rowAt(c.y, 15, 18, c.firstShown);
        EXPECT_EQ(hit.row, c.row) << "y " << c.y << " first " << c.firstShown;
        EXPECT_EQ(hit.yInRow, c.yInRow) << "y " << c.y << " first " << c.firstShown;
    }
    EXPECT_EQ(rowAt(40, 15, 0, 3).row, 3); // no row height: every point is the first shown row
    EXPECT_EQ(heightInRow(40, 1, 15, 18, 0), 3);
    EXPECT_EQ(heightInRow(40, 4, 15, 18, 2), 40 - 19 - 36);
}

TEST(SourceListGeometry, RowsAreaLiesBelowTheHeaderAndLeftOfTheEdge)
{
    struct Case {
        qint64 x, y;
        bool inside;
    } cases[] = {
        {10, 15, false}, {10, 16, true}, {146, 40, true}, {147, 40, false}, {149, 40, false}, {0, 400, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(inRowsArea(c.x, c.y, 150, 15), c.inside) << c.x << "," << c.y;
}

TEST(SourceListGeometry, ScrollBarShowsExactlyWhenRowsNoLongerFit)
{
    struct Case {
        qint64 rows, listHeight, rowHeight, maximum;
    } cases[] = {
        {36, 663, 18, -1},                                                      // 648 is not less than 648
        {37, 663, 18, 1},  {50, 663, 18, 14}, {0, 663, 18, -1}, {3, 10, 18, 3}, // a list shorter than its header
        {5, 100, 18, 1},                                                        // 85 pixels hold 4 whole rows
        {5, 100, 0, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scrollMaximum(c.rows, c.listHeight, 15, c.rowHeight), c.maximum)
            << c.rows << " rows in " << c.listHeight;
}

TEST(SourceListGeometry, SelectedRowIsScrolledIntoView)
{
    // A list 105 pixels high with header 15 shows 5 whole rows of 18.
    struct Case {
        qint64 row, firstShown, expected;
    } cases[] = {
        {4, 0, 0}, {5, 0, 1}, {9, 0, 5}, {1, 3, 1}, {3, 3, 3}, {7, 3, 3}, {8, 3, 4}, {0, 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(firstShownFor(c.row, c.firstShown, 105, 15, 18), c.expected) << c.row << " from " << c.firstShown;
}

TEST(SourceListGeometry, SelectionIndexAdjustedToTheRows)
{
    struct Case {
        qint64 index, rows;
        bool clamp;
        qint64 expected;
    } cases[] = {
        {-1, 4, true, 0},  {4, 4, true, 3},    {2, 4, true, 2},    {0, 0, true, -1}, {5, 0, true, -1},
        {4, 4, false, -1}, {-5, 4, false, -1}, {-1, 4, false, -1}, {3, 4, false, 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(adjustedSelection(c.index, c.rows, c.clamp), c.expected)
            << c.index << " of " << c.rows << (c.clamp ? " clamped" : "");
}
