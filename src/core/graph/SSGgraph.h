#pragma once

#include "graph/DisplayList.h"

#include <QList>
#include <QString>

// The record of the study's semi-log graph, held by the study window as `ThePlot`. Its per-year
// series are filled from the graph-data grid; each drawing sets its margins and scale and
// replaces its picture, kept as the list of what was drawn.
struct SSGgraph {
    // Series: element k (1 to 10) is fiscal year k, oldest first; element 0 is a filler holding 0.
    QList<double> Aref = QList<double>(2, 0.0);
    QList<double> cYvalue = QList<double>(1, 0.0);
    QList<double> eYvalue = QList<double>(1, 0.0);
    QList<qint64> ListItem = QList<qint64>(1, 0);
    semilog::DisplayList offScrGraph;
    QList<double> ppYvalue = QList<double>(1, 0.0);
    QList<double> pYvalue = QList<double>(1, 0.0);
    QList<qint64> SelectRange = QList<qint64>(2, 0);
    QList<double> sYvalue = QList<double>(1, 0.0);
    QString Title;
    QString type;
    qint64 Xinset = 0;
    qint64 Xoffset = 0;
    double Xscale = 0;
    QList<double> Xvalue = QList<double>(1, 0.0);
    qint64 Yinset = 0;
    qint64 Yoffset = 0;
    QList<double> YrHighPrice = QList<double>(1, 0.0);
    QList<double> YrLowPrice = QList<double>(1, 0.0);
};

namespace semilog {

// One row of the graph-data grid: year position, EPS, sales, pretax (or net) income, high and low
// price, cash flow per share, as texts.
struct GraphRow {
    QString year, eps, sales, pretax, high, low, cashFlow;
};

// The rows that hold an EPS and a sales figure (a 0 counts; empty or a single blank does not).
struct YearCounts {
    qint64 eps = 0;
    qint64 sales = 0;
};

// Cuts every series back to its element 0 and appends one point per row, empty or non-numeric
// texts reading as 0.
YearCounts fillPlot(SSGgraph &plot, const QList<GraphRow> &rows);

} // namespace semilog
