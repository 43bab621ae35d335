#pragma once

#include "graph/SSGgraph.h"
#include "graph/SemiLogPass.h"
#include "study/StudyLines.h"

#include <QString>

#include <array>
#include <optional>

// What stands between the study lines and a drawing of the semi-log graph: the graph-data grid,
// the click zones of the year labels and the lower limit of the graph-scale commands.
namespace semilog {

// The annual grid's cells of one fiscal year that the graph-data grid reads.
struct AnnualGraphCells {
    QString netProfit; // "Net Profit"
    QString taxRate;   // "% Tax"
    QString cashFlow;  // "CashFlow/sh"
};

struct GraphGridFill {
    // One row a fiscal year, oldest first: the grid's columns 1 to 7 (column 0 repeats the year).
    std::array<GraphRow, study::kYears> rows;
    // "P" pretax income, "N" net income; nothing when the symbol in use stays.
    std::optional<QString> PretaxPlotSymbol;
    std::array<bool, study::kYears + 1> cashDontPlot{}; // element k: year k has no cash flow
};

// The graph-data grid of a study. The third series is pretax income when any year has some;
// otherwise, when tax rates are given (a rate of 0 is one, an empty line none), pretax income is
// derived from net income year by year and written into lines 41-50; otherwise the series is net
// income.
GraphGridFill graphDataGrid(study::StudyLines &lines, const std::array<AnnualGraphCells, study::kYears> &annual);

// The graph's rows as the lines hold them now, the third series chosen as `graphDataGrid` chooses
// it once its derived pretax income is in the lines: the graph reads these, never the grid.
std::array<GraphRow, study::kYears> graphRows(const study::StudyLines &lines);

// The third series' point letter: "P" for pretax income, "N" where net income stands in for it.
QString thirdSeriesSymbol(const study::StudyLines &lines);

// The click zones of the ten year labels under the graph, in canvas pixels; element k (1 to 10)
// is fiscal year k, element 0 is unused. A point is in zone k when X1 <= x <= X2 and Y1 < y < Y2.
struct ClickZones {
    std::array<qint64, study::kYears + 1> ClickZoneX1{};
    std::array<qint64, study::kYears + 1> ClickZoneX2{};
    std::array<qint64, study::kYears + 1> ClickZoneY1{};
    std::array<qint64, study::kYears + 1> ClickZoneY2{};
};

// The zones for a canvas of the given size and the graph's margins, and the year column width
// (Xscale). A canvas with no room for the year columns gets no zones.
ClickZones hotzones(int width, int height, const SSGgraph &plot, double *Xscale = nullptr);

// The fiscal year whose label zone holds the point, or 0.
int yearAt(const ClickZones &zones, int x, int y);

// The fewest extra log cycles that still leave the value axis one decade, for the value range
// the last drawing found; -3 at most, the lowest the graph-scale button goes.
qint64 fewestExtraCycles(const Scales &scales);

} // namespace semilog
