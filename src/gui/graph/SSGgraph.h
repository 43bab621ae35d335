#pragma once

#include <QList>

// The record of the study's semi-log graph, held by the study window as `ThePlot` and filled
// from the graph-data grid when the graph is built.
struct SSGgraph {
    // EPS by fiscal year: element n (1 to 10) is year n, oldest first; element 0 is 0.
    QList<double> eYvalue = QList<double>(1, 0.0);
};
