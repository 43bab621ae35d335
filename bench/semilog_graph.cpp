// One full pass of the study's semi-log graph at the canvas's design size (530 x 527): the
// drawing list computed and painted into a new picture. Printed beside a baseline from the same
// run, making a blank picture of that size, with the ratio.
#include "RatioReporter.h"
#include "graph/SemiLogPainter.h"
#include "graph/SemiLogPass.h"

#include <QFont>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

using namespace semilog;

namespace {

// Both benchmarks and the pass's input take their size from these two, so the ratio compares
// pictures of equal size.
constexpr int kWidth = 530;
constexpr int kHeight = 527;

// Ten yearly rows, 2013 to 2022, each column growing at its own steady pace and rounded to text:
// the second runs from "1.40" to "3.88" (1.4 * 1.12^9) at k = 9.
SSGgraph sampleRecord()
{
    QList<GraphRow> rows;
    for (int k = 0; k < 10; ++k)
        rows.append({QString::number(2013 + k), QString::number(1.4 * std::pow(1.12, k), 'f', 2),
                     QString::number(2300 * std::pow(1.09, k), 'f', 1), QString::number(310 * std::pow(1.1, k), 'f', 1),
                     QString::number(30 + 4 * k), QString::number(20 + 3 * k),
                     QString::number(2.1 + 0.25 * k, 'f', 2)});
    SSGgraph plot;
    fillPlot(plot, rows);
    return plot;
}

PassInput sampleInput()
{
    PassInput in;
    in.width = kWidth;
    in.height = kHeight;
    // Matches the last of sampleRecord's ten rows, counted from 0; change the two together.
    in.lastEpsYearIndex = QStringLiteral("9");
    in.ExtraCycles = -1;
    in.PretaxPlotSymbol = QStringLiteral("P");
    in.PlotCashFlow = true;
    in.UseDottedLine = true;
    in.currentPrice = QStringLiteral("61.20");
    in.yearHigh = in.yearHighField = QStringLiteral("66.00");
    in.yearLow = in.yearLowField = QStringLiteral("48.50");
    in.numQtrs = 2;
    in.plotqtrs = true;
    in.QTRdata = {0, 3.95, 4.10, 0, 0};
    in.EstEPSGrowth = QStringLiteral("10");
    in.EstSalesGrowth = QStringLiteral("8");
    // The percentages are typed in, not computed: 1.05 / 0.96 gives 9.38% and 1322 / 1215 gives
    // 8.81%, so new figures need new percentages.
    in.lastQuarter = {{{"1.05", "1322.00"}, {"0.96", "1215.00"}, {"9.38%", "8.81%"}}};
    in.quarterEnds = QStringLiteral("3/31/2024");
    return in;
}

void FullPass(benchmark::State &state)
{
    // Built before the loop, so making the sample is not timed.
    const SSGgraph filled = sampleRecord();
    const PassInput in = sampleInput();
    for (auto _ : state) {
        const QtTextMetrics metrics; // as the window does, one per pass
        // A fresh copy lets every pass start from the same record, not from the drawing list the
        // last one left; the copying counts in the time.
        SSGgraph plot = filled;
        const PassResult result = plotSemiLog(plot, in, metrics, plot.offScrGraph);
        QImage picture = newPicture(kWidth, kHeight);
        paint(picture, plot.offScrGraph);
        benchmark::DoNotOptimize(result.epsGrowth);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(FullPass)->Unit(benchmark::kMicrosecond);

// FullPass makes this same call, so its time includes this one: a ratio of 5 leaves four blank
// pictures' worth for computing and painting.
void BlankPicture(benchmark::State &state)
{
    for (auto _ : state) {
        QImage picture = newPicture(kWidth, kHeight);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BlankPicture)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Must precede the application object, which picks its platform when constructed; a platform
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Looked up by the registered function names; both are timed in microseconds, as the printed
    // line says.
    const double pass = reporter.times.value(QStringLiteral("FullPass"));
    const double baseline = reporter.times.value(QStringLiteral("BlankPicture"));
    if (baseline > 0)
        std::printf("full pass %.1f us, blank picture %.1f us, ratio %.1f\n", pass, baseline, pass / baseline);
    benchmark::Shutdown();
    return 0;
}
