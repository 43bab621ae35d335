#pragma once

#include "performance/Performance.h"

#include <QList>
#include <QString>

// The plot record of a performance chart. Each series keeps its element 0 (a filler holding 0);
// the fills append the oldest period first.
struct PRTgraph {
    QList<double> Aref = QList<double>(2, 0.0);
    QList<double> eYvalue = QList<double>(1, 0.0);
    QList<double> ppYvalue = QList<double>(1, 0.0);
    QList<double> pYvalue = QList<double>(1, 0.0);
    QList<double> sYvalue = QList<double>(1, 0.0);
    QList<double> Xvalue = QList<double>(1, 0.0);
    QList<double> YrHighPrice = QList<double>(1, 0.0);
    QList<double> YrLowPrice = QList<double>(1, 0.0);
    QList<qint64> ListItem = QList<qint64>(1, 0);
    QList<qint64> SelectRange = QList<qint64>(2, 0);
    double sumcheck = 0;
    QString Title;
    QString type;
    qint64 Xinset = 0;
    qint64 Xoffset = 0;
    qint64 Yinset = 0;
    qint64 Yoffset = 0;
    double Xscale = 0;
};

namespace performance {

// Sixteen positions with the quarterly table's changes and share of sales; sumcheck counts the
// sales and EPS changes present.
void fillQuarterlyPlot(PRTgraph &plot, const QuarterlyTable &table);
// Sixteen positions with the trailing share of sales and the twelve rows of changes.
void fillTrailingPlot(PRTgraph &plot, const TrailingTable &table);

} // namespace performance
