/*
 * Copies the change and share cells of a table into the series of a plot record. Each fill first
 * calls restart(), so a record can be filled again, then walks the rows backwards because row 0 is
 * the latest period.
 */
#include "performance/PerformancePlot.h"

#include "text/NumberText.h"

namespace performance {

namespace {

void restart(PRTgraph &plot)
{
    // Keeps only the filler at element 0; titles, insets and scale are untouched.
    for (QList<double> *series : {&plot.Xvalue, &plot.eYvalue, &plot.sYvalue, &plot.pYvalue, &plot.ppYvalue})
        series->resize(1);
    plot.ListItem.resize(1);
    plot.sumcheck = 0;
}

} // namespace

void fillQuarterlyPlot(PRTgraph &plot, const QuarterlyTable &table)
{
    restart(plot);
    for (int row = kShown - 1; row >= 0; --row) {
        const auto &cells = table.cells[size_t(row)];
        plot.Xvalue.append(kShown - 1 - row);
        plot.sYvalue.append(text::toNumber(cells[2]));
        plot.pYvalue.append(text::toNumber(cells[5]));
        plot.ppYvalue.append(text::toNumber(cells[4]));
        plot.eYvalue.append(text::toNumber(cells[7]));
        plot.sumcheck += (cells[2].isEmpty() ? 0 : 1) + (cells[7].isEmpty() ? 0 : 1);
    }
}

void fillTrailingPlot(PRTgraph &plot, const TrailingTable &table)
{
    restart(plot);
    for (int row = kShown - 1; row >= 0; --row) {
        plot.Xvalue.append(kShown - 1 - row);
        plot.ppYvalue.append(text::toNumber(table[size_t(row)][2]));
    }
    // Only rows 0 to 11 have changes, so these series are four shorter than Xvalue, and the same
    // index in them lies four periods later.
    for (int row = 11; row >= 0; --row) {
        const auto &cells = table[size_t(row)];
        plot.sYvalue.append(text::toNumber(cells[4]));
        plot.pYvalue.append(text::toNumber(cells[5]));
        plot.eYvalue.append(text::toNumber(cells[6]));
        plot.sumcheck += (cells[4].isEmpty() ? 0 : 1) + (cells[6].isEmpty() ? 0 : 1);
    }
}

} // namespace performance
