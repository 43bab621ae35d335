#include "comparison/ComparisonTable.h"

#include "study/StudyGrids.h"
#include "text/NumberText.h"
#include "text/ShownText.h"
#include "worksheet/Section2.h"
#include "worksheet/Section3.h"
#include "worksheet/Section4.h"
#include "worksheet/WorksheetBasics.h"

#include <cmath>
#include <optional>

using text::format;
using text::toNumber;
namespace line = study::line;

using namespace Qt::StringLiterals;

namespace comparison {

namespace {

const QString kIndent = u"   "_s;

// The five latest fiscal years of a ten-year block.
constexpr int kFirstOfFive = 5;
constexpr int kYearsCompared = 5;

double valueOf(const study::StudyLines &lines, int n)
{
    return toNumber(lines[n]);
}

using worksheet::isEmptyLine;

// A quotient's text, empty when it has no divisor.
QString shownOrEmpty(std::optional<double> value, QStringView mask)
{
    return value && std::isfinite(*value) ? format(*value, mask) : QString();
}

// Whether a cell takes part in its row's choice: an empty or "NMF" cell has no figure, and the
// lowest P/E is one above 0 (a loss gives one below).
bool ranks(Rule rule, const QString &cell)
{
    const QString shown = cell.trimmed();
    if (shown.isEmpty() || text::sameWord(shown, worksheet::kNmf))
        return false;
    return rule != Rule::Lowest || worksheet::ratesAsRatio(shown);
}

} // namespace

StudyColumn studyColumn(const study::StudyLines &lines)
{
    StudyColumn column;
    // Stored texts as a line shows them: a study can hold megabytes in any line.
    const auto stored = [&lines](int n) { return text::shownInLine(lines[n]); };
    column.heading = kIndent + stored(line::TickerSymbol);
    auto &c = column.cells;

    // A growth estimate not given, and the EPS projected from it, are shown as none, not as 0.
    const bool salesEstimated = !isEmptyLine(lines[line::EstimatedSalesGrowth]);
    const bool epsEstimated = !isEmptyLine(lines[line::EstimatedEPSGrowth]);
    c[2] = kIndent + stored(line::HistoricalSalesGrowth);
    if (salesEstimated)
        c[3] = kIndent + format(valueOf(lines, line::EstimatedSalesGrowth) * 100, u"-#.00");
    c[4] = kIndent + stored(line::HistoricalEPSGrowth);
    if (epsEstimated)
        c[5] = kIndent + format(valueOf(lines, line::EstimatedEPSGrowth) * 100, u"-#.00");

    // The pretax margin and return on book value as the Analysis page averages them.
    const worksheet::Section2Figures managed =
        worksheet::section2Figures(worksheet::annualInput(lines), worksheet::storedYearFlags(lines));
    if (const auto margin = managed.averages[0])
        c[8] = kIndent + format(*margin, u"-#.00");
    if (const auto earned = managed.averages[1])
        c[9] = kIndent + format(*earned, u"-#.00");

    const double latestEps = valueOf(lines, line::AnnualEPS + 9);
    const double epsGrowth = valueOf(lines, line::EstimatedEPSGrowth);
    float total = 0;
    for (int n = 1; n <= 5; ++n)
        total += float(latestEps * std::pow(1 + epsGrowth, n));
    // Nor from a year without EPS or a loss, which no projection starts from.
    if (epsEstimated && latestEps > 0)
        c[13] = kIndent + format(total, u"-#.00");

    // The range of the years that give prices, and none without them.
    const auto lows = worksheet::givenPrices(lines, line::AnnualLowPrice + kFirstOfFive, kYearsCompared);
    const auto highs = worksheet::givenPrices(lines, line::AnnualHighPrice + kFirstOfFive, kYearsCompared);
    if (lows.least && highs.greatest)
        c[14] = u"$"_s + format(*lows.least, u"#.00") + u" - $"_s + format(*highs.greatest, u"#.00");
    // A year without EPS gives no P/E, and a loss year one without meaning: neither takes part,
    // nor a year without the price.
    worksheet::GivenFigures highPEs;
    worksheet::GivenFigures lowPEs;
    for (int i = kFirstOfFive; i < kFirstOfFive + kYearsCompared; ++i) {
        const double eps = valueOf(lines, line::AnnualEPS + i);
        if (eps > 0) {
            if (const auto high = worksheet::priceOf(lines[line::AnnualHighPrice + i]))
                highPEs.add(*high / eps);
            if (const auto low = worksheet::priceOf(lines[line::AnnualLowPrice + i]))
                lowPEs.add(*low / eps);
        }
    }

    // A study without a price shows, and wins, no figure measured against one.
    const bool priced = worksheet::hasPrice(lines[line::CurrentPrice]);
    const double price = valueOf(lines, line::CurrentPrice);
    if (priced)
        c[15] = kIndent + u"$"_s + format(price, u"#.00");

    const double aveHigh = valueOf(lines, line::AverageHighPE);
    const double aveLow = valueOf(lines, line::AverageLowPE);
    c[18] = shownOrEmpty(highPEs.greatest, u"#.00");
    // An average P/E not given is shown as none, and their mean needs both.
    const bool hasAveHigh = !isEmptyLine(lines[line::AverageHighPE]);
    const bool hasAveLow = !isEmptyLine(lines[line::AverageLowPE]);
    if (hasAveHigh)
        c[19] = format(aveHigh, u"#.00");
    if (hasAveHigh && hasAveLow)
        c[20] = format(float((aveHigh + aveLow) / 2), u"#.00");
    if (hasAveLow)
        c[21] = format(aveLow, u"#.00");
    c[22] = shownOrEmpty(lowPEs.least, u"#.00");
    // Nor a P/E where none is stored (no next year's EPS); one without meaning is shown as such.
    const bool hasPE = priced && !isEmptyLine(lines[line::ProjectedPERatio]);
    const bool meaningless = text::sameWord(lines[line::ProjectedPERatio].trimmed(), worksheet::kNmf);
    const double currentPE = hasPE && !meaningless ? valueOf(lines, line::ProjectedPERatio) : 0;
    if (hasPE)
        c[24] = meaningless ? worksheet::kNmf : format(currentPE, u"#.00");

    // The zones split the range into thirds, and a price at the top of the buy zone is a buy, as
    // on the Analysis page. They rest on a selected low and a projected high price: a study without
    // either, or with one at or below 0, has none, and no return to its high.
    const worksheet::StoredZoning zoning =
        worksheet::storedZoning(lines[line::ProjectedHighPrice], lines[line::SelectedLowPrice],
                                lines[line::UpDownRatio], lines[line::ProjectedAnnualReturn]);
    const bool zoned = zoning.zoned();
    const double selectedLow = zoning.low.value_or(0);
    const double projectedHigh = zoning.high.value_or(0);
    const worksheet::ZoneFigures zones = worksheet::zoneFigures(projectedHigh, selectedLow, price, true);
    if (zoned) {
        c[26] = u"$"_s + format(selectedLow, u"#.00") + u" - $"_s + format(zones.buyZone, u"#.00");
        c[27] = u"$"_s + format(zones.buyZone, u"#.00") + u" - $"_s + format(zones.holdZone, u"#.00");
        c[28] = u"$"_s + format(zones.holdZone, u"#.00") + u" - $"_s + format(projectedHigh, u"#.00");
    }
    if (priced && zoned) {
        c[30] = zones.zone == worksheet::ZoneFigures::Buy    ? u"BUY"_s
                : zones.zone == worksheet::ZoneFigures::Hold ? u"HOLD"_s
                                                             : u"SELL"_s;
        c[31] = worksheet::upDownText(zones.upDown);
    }

    // A dividend not given shows no yield, and adds none to the return below.
    const double dividend = valueOf(lines, line::CurrentDividend);
    const bool hasYield = priced;
    const double yield = hasYield ? 100 * dividend / price : 0;
    if (hasYield && !isEmptyLine(lines[line::CurrentDividend]))
        c[32] = format(yield, u"#.00") + u"%"_s;
    const double totalReturn = toNumber(zoning.annualReturn);
    if (priced && totalReturn != 0)
        c[33] = format(totalReturn, u"#.0") + u"%"_s;

    const std::pair<int, int> others[] = {{36, line::CommonSharesIssued}, {37, line::PotentialDilution}};
    for (const auto &[row, n] : others) {
        if (!isEmptyLine(lines[n]))
            c[size_t(row)] = format(valueOf(lines, n), u"#.0");
    }
    // The payout the Analysis page shows: section 3's average over the lines as a window loads them
    // (which counts the years of EPS anew), or the one the user stored over it.
    study::StudyLines loaded = lines;
    study::fillAnnual(loaded);
    c[38] = worksheet::storedStudyPayout(loaded);

    // The yearly rise from today's price to the projected EPS at the average P/E, with the yield;
    // none to a price at or below 0.
    if (hasYield && !isEmptyLine(lines[line::ProjectedEPSShown])) {
        const double ratio = valueOf(lines, line::ProjectedEPSShown) * valueOf(lines, line::AveragePERatio) / price;
        if (ratio > 0)
            c[39] = shownOrEmpty((std::pow(ratio, 0.2) - 1) * 100 + yield, u"#.0");
    }

    // A PEG from a loss or from shrinking earnings has no meaning, as a P/E of "NMF" has none.
    if (currentPE != 0) {
        const QString analysts = lines[line::AnalystEPSGrowth];
        const double growth = analysts.isEmpty() ? toNumber(c[5]) : 100 * toNumber(analysts);
        if (growth != 0)
            c[40] = currentPE < 0 || growth < 0 ? worksheet::kNmf : shownOrEmpty(currentPE / growth, u"#.0");
    }
    c[41] = stored(line::DataDate);
    c[42] = stored(line::ExchangeCode);
    return column;
}

Rule ruleOf(int row)
{
    switch (row) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 8:
    case 9:
    case 10:
    case 13:
    case 31:
    case 32:
    case 33:
        return Rule::Highest;
    case 24:
        return Rule::Lowest;
    case kPriceRangeRow:
        return Rule::Buy;
    default:
        return Rule::None;
    }
}

Marks bestValues(const std::vector<std::array<QString, kRows>> &columns)
{
    Marks marks(columns.size());
    for (auto &column : marks)
        column.fill(false);
    for (int row = 0; row < kRows; ++row) {
        const Rule rule = ruleOf(row);
        if (rule == Rule::None)
            continue;
        if (rule == Rule::Buy) {
            for (size_t c = 0; c < columns.size(); ++c)
                marks[c][row] = text::sameWord(columns[c][row], u"Buy");
            continue;
        }
        // The texts show two decimals at most, so values read back from them compare as shown.
        std::optional<size_t> best;
        double bestValue = 0;
        for (size_t c = 0; c < columns.size(); ++c) {
            const QString &cell = columns[c][row];
            if (!ranks(rule, cell))
                continue;
            const double value = toNumber(cell);
            if (!best || (rule == Rule::Highest ? value > bestValue : value < bestValue)) {
                best = c;
                bestValue = value;
            }
        }
        if (best)
            marks[*best][row] = true;
    }
    return marks;
}

} // namespace comparison
