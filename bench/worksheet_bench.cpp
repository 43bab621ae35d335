// A full recompute of worksheet sections 2 to 5 for one study, as the Analysis page does it.
#include "worksheet/PreferredProcedure.h"
#include "worksheet/Section2.h"
#include "worksheet/Section3.h"
#include "worksheet/Section4.h"
#include "worksheet/Section5.h"

#include <benchmark/benchmark.h>

using namespace worksheet;
namespace line = study::line;

static study::StudyLines sampleStudy()
{
    study::StudyLines lines;
    for (int k = 0; k < 10; ++k) {
        lines[line::AnnualHighPrice + k] = QString::number(20 + 2.3 * k);
        lines[line::AnnualLowPrice + k] = QString::number(11 + 1.1 * k);
        lines[line::AnnualSales + k] = QString::number(800 + 60 * k);
        lines[line::AnnualPretaxProfit + k] = QString::number(90 + 8 * k);
        lines[line::AnnualBookValue + k] = QString::number(9 + 0.6 * k);
        lines[line::AnnualEPS + k] = QString::number(1.1 + 0.17 * k);
        lines[line::AnnualDividend + k] = QString::number(0.3 + 0.03 * k);
        lines[line::AnnualLongTermDebt + k] = QString::number(120 - 4 * k);
        lines[line::AnnualSharesOutstanding + k] = "40";
    }
    lines[line::LastFiscalYear] = "2023";
    lines[line::LastEPSYearIndex] = "9";
    lines[line::CurrentDividend] = "0.60";
    return lines;
}

static void RecomputeSections2To5(benchmark::State &state)
{
    const study::StudyLines lines = sampleStudy();
    const YearFlags leftOut{};
    const std::array<QString, 4> quarters = {"0.62", "0.65", "0.70", "0.68"};

    for (auto _ : state) {
        const Section2 s2 = section2(lines, leftOut);
        const PeHistory history = peHistory(lines, leftOut, u"30.5", u"48.2", lines[line::AnnualDividend + 9]);
        std::array<PeCell, kPeRows> highs, lows;
        for (int r = 0; r < kPeRows; ++r) {
            highs[size_t(r)] = {history.rows[size_t(r)].cells[ColPeHigh], history.rows[size_t(r)].peHighNmf};
            lows[size_t(r)] = {history.rows[size_t(r)].cells[ColPeLow], history.rows[size_t(r)].peLowNmf};
        }
        const QString aveHigh = averagePE(highs).text;
        const QString aveLow = averagePE(lows).text;
        const QString avePE = averagePERatio(aveHigh, aveLow);

        const QString high = forecastHighPrice(u"4.80", aveHigh);
        const QString calcLow = calculatedLowPrice(history.lowEps, aveLow);
        const Zones z = zones(high, calcLow, "44.10", true);

        Section5Input in;
        in.currentPrice = "44.10";
        in.highPrice = high;
        in.projectedEps = "4.80";
        in.growth = "12";
        in.avePayoutLabel = history.avePayout;
        in.avePayout = history.avePayoutInUse;
        in.aveHighPE = aveHigh;
        in.aveLowPE = aveLow;
        in.avePE = avePE;
        in.currentDividend = lines[line::CurrentDividend];
        in.quarterEps = quarters;
        in.epsSeries[10] = 2.63;
        const Section5 s5 = section5(in);
        const RelativeValue rv = relativeValue(u"44.10", quarters, avePE);
        const PegRatios peg = pegRatios(rv.currentPE, s5.projectedPE, in.growth);

        PreferredInput pin;
        pin.sharesIssued = "40";
        pin.projectedSales = 2400;
        pin.yearInUse = 10;
        pin.taxRate = "35";
        pin.averageMargin = s2.cells[0][kAverageColumn];
        const auto preferred = preferredProcedure(pin);

        benchmark::DoNotOptimize(z.upDown);
        benchmark::DoNotOptimize(peg.pegRatio);
        benchmark::DoNotOptimize(preferred);
    }
}
BENCHMARK(RecomputeSections2To5)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
