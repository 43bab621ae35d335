#pragma once

#include <QtGlobal>

namespace semilog {

// The series' scale factors the Graph page draws with: a factor of 0 takes its default (sales
// 100, pretax 10, cash flow 1). The printed page has defaults of its own (printing/GraphPage).
struct SeriesScales {
    qint64 sales = 0, pretax = 0, cashFlow = 0;
};
SeriesScales screenScaleFactors(qint64 sales, qint64 pretax, qint64 cashFlow);

} // namespace semilog
