#pragma once

#include <QMap>
#include <QString>
#include <benchmark/benchmark.h>

#include <vector>

namespace bench {

// Prints each result as the console does and keeps its time per iteration, so a benchmark program
// can print the ratios of its figures to their baselines after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            times[QString::fromStdString(run.benchmark_name())] = run.GetAdjustedRealTime();
    }
    QMap<QString, double> times;
};

} // namespace bench
