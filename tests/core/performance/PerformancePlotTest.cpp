/*
 * Checks how performance tables become chart series: a made-up history goes through quarterlyTable
 * and trailingTable, and the fill functions turn the changes into the arrays of a PRTgraph. Index
 * 0 is a filler of 0, and the rows follow from the oldest to the latest.
 */
#include "performance/PerformancePlot.h"

#include "text/NumberText.h"

#include <gtest/gtest.h>

using namespace performance;

namespace {

study::StudyLines history(int quarters)
{
    study::StudyLines lines;
    lines[study::line::QuarterEndDate] = QStringLiteral("12/31/2023");
    for (int back = 0; back < quarters; ++back) {
        lines[historyLine(Figure::Sales, back)] = QString::number(100 + 2 * back);
        lines[historyLine(Figure::Pretax, back)] = QString::number(10 + back);
        lines[historyLine(Figure::EPS, back)] = QString::number(1 + back / 10.0);
    }
    return lines;
}

} // namespace

// The second fill must replace the first; appending would give 34 values. Twenty quarters give
// sixteen changes, as each needs the quarter four back.
TEST(PerformancePlot, RefillingReplacesTheSeries)
{
    const study::StudyLines lines = history(20);
    const QuarterlyTable quarterly = quarterlyTable(lines);
    PRTgraph plot;
    fillQuarterlyPlot(plot, quarterly);
    fillQuarterlyPlot(plot, quarterly);
    EXPECT_EQ(plot.Xvalue.size(), 17);
    EXPECT_EQ(plot.Xvalue[1], 0);
    EXPECT_EQ(plot.Xvalue[16], 15);
    EXPECT_EQ(plot.sumcheck, 32);
    // The latest quarter comes last.
    EXPECT_DOUBLE_EQ(plot.sYvalue[16], text::toNumber(quarterly.cells[0][2]));
    EXPECT_EQ(plot.sYvalue[0], 0);

    PRTgraph trailing;
    fillTrailingPlot(trailing, trailingTable(lines, quarterly));
    EXPECT_EQ(trailing.Xvalue.size(), 17);
    EXPECT_EQ(trailing.ppYvalue.size(), 17);
    EXPECT_EQ(trailing.sYvalue.size(), 13);
    EXPECT_EQ(trailing.eYvalue.size(), 13);
    EXPECT_EQ(trailing.sumcheck, 24);
}

// None of four quarters has one a year earlier to compare with. The series keep their full length
// all the same.
TEST(PerformancePlot, ATableWithoutChangesGivesZeros)
{
    const QuarterlyTable quarterly = quarterlyTable(history(4));
    PRTgraph plot;
    fillQuarterlyPlot(plot, quarterly);
    EXPECT_EQ(plot.Xvalue.size(), 17);
    EXPECT_EQ(plot.sumcheck, 0);
    for (double v : plot.eYvalue)
        EXPECT_EQ(v, 0);
}
