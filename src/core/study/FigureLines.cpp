/*
 * Tells which study lines hold figures, names such a line in words, and empties those whose text
 * writes no finite number. All three rest on one table of blocks sorted by first line: blockOf
 * searches it for a single line, and emptyNoFigures walks through it from start to end. The walk
 * splits the text into views, notes each bad figure with its name and place, and cuts the text
 * after the last view has been read. The names of yearly figures depend on the last fiscal year
 * held in the same study.
 */
#include "study/FigureLines.h"

#include "text/NumberText.h"

#include <algorithm>
#include <iterator>

namespace study {

namespace {

// How a block's lines are counted: one line, ten fiscal years, the eight latest quarters, the
// twelve quarters 20 to 9 back, or sixty months, each oldest first.
enum class Span { One, Years, Quarters, OlderQuarters, Months };

// A run of consecutive lines starting at first, its length given by span. The name is the bare
// figure, so "sales" stands for yearly and quarterly blocks alike; figureName adds the year or the
// quarter that tells them apart. It points to a string literal, which lives as long as the
// program.
struct FigureBlock {
    int first;
    Span span;
    const char16_t *name;
};

// Both the search and the walk take a block's length from here, and figureName counts back from
// the same constants, so a new Span needs a case here and one there.
constexpr int lineCount(Span span)
{
    switch (span) {
    case Span::One:
        return 1;
    case Span::Years:
        return kYears;
    case Span::Quarters:
        return kQuarters;
    case Span::OlderQuarters:
        return kOlderQuarters;
    case Span::Months:
        return kMonths;
    }
    // Reached by no named Span; it gives a value outside the enum a length too.
    return 1;
}

// In line order.
constexpr FigureBlock kFigureBlocks[] = {
    {line::AnnualHighPrice, Span::Years, u"high price"},
    {line::AnnualLowPrice, Span::Years, u"low price"},
    {line::AnnualSales, Span::Years, u"sales"},
    {line::AnnualTaxRate, Span::Years, u"tax rate"},
    {line::AnnualPretaxProfit, Span::Years, u"pretax profit"},
    {line::AnnualNetProfit, Span::Years, u"net profit"},
    {line::AnnualBookValue, Span::Years, u"book value per share"},
    {line::AnnualEPS, Span::Years, u"EPS"},
    {line::AnnualDividend, Span::Years, u"dividend"},
    {line::CurrentPrice, Span::One, u"current price"},
    {line::ProjectedPERatio, Span::One, u"projected P/E ratio"},
    {line::CurrentDividend, Span::One, u"current dividend"},
    {line::FiftyTwoWeekHigh, Span::One, u"52-week high"},
    {line::FiftyTwoWeekLow, Span::One, u"52-week low"},
    {line::CommonSharesIssued, Span::One, u"common shares issued"},
    {line::CommonSharesAuthorized, Span::One, u"common shares authorized"},
    {line::PreferredSharesIssued, Span::One, u"preferred shares issued"},
    {line::PreferredSharesAuthorized, Span::One, u"preferred shares authorized"},
    {line::Debt, Span::One, u"debt"},
    {line::PotentialDilution, Span::One, u"potential dilution"},
    {line::SelectedLowPrice, Span::One, u"selected low price"},
    {line::AverageHighPE, Span::One, u"average high P/E"},
    {line::AverageLowPE, Span::One, u"average low P/E"},
    {line::LowEPS, Span::One, u"low EPS"},
    {line::QuarterEPSChange, Span::One, u"latest quarter's EPS change"},
    {line::EstimatedEPSGrowth, Span::One, u"estimated EPS growth"},
    {line::QuarterSalesChange, Span::One, u"latest quarter's sales change"},
    {line::EstimatedSalesGrowth, Span::One, u"estimated sales growth"},
    {line::HistoricalEPSGrowth, Span::One, u"historical EPS growth"},
    {line::AveragePERatio, Span::One, u"average P/E ratio"},
    {line::UpDownRatio, Span::One, u"up/down ratio"},
    {line::PreferredDividend, Span::One, u"preferred dividend"},
    {line::PreferredProcedureEPS, Span::One, u"preferred procedure's EPS"},
    {line::ProjectedEPS, Span::One, u"projected EPS"},
    {line::HistoricalSalesGrowth, Span::One, u"historical sales growth"},
    {line::CalculatedLowPrice, Span::One, u"calculated low price"},
    {line::AveragePayout, Span::One, u"average payout"},
    {line::ProjectedEPSShown, Span::One, u"projected EPS shown"},
    {line::ProjectedHighPrice, Span::One, u"projected high price"},
    {line::PositionCurrent, Span::One, u"cash"},
    {line::PositionCurrent + 1, Span::One, u"receivables"},
    {line::PositionCurrent + 2, Span::One, u"inventories"},
    {line::PositionCurrent + 3, Span::One, u"current assets"},
    {line::PositionCurrent + 4, Span::One, u"short-term debt"},
    {line::PositionCurrent + 5, Span::One, u"current liabilities"},
    {line::PositionYearAgo, Span::One, u"cash a year ago"},
    {line::PositionYearAgo + 1, Span::One, u"receivables a year ago"},
    {line::PositionYearAgo + 2, Span::One, u"inventories a year ago"},
    {line::PositionYearAgo + 3, Span::One, u"current assets a year ago"},
    {line::PositionYearAgo + 4, Span::One, u"short-term debt a year ago"},
    {line::PositionYearAgo + 5, Span::One, u"current liabilities a year ago"},
    {line::TotalCapitalization, Span::One, u"total capitalization"},
    {line::AnnualLongTermDebt, Span::Years, u"long-term debt"},
    {line::AnnualSharesOutstanding, Span::Years, u"shares outstanding"},
    {line::AnnualCashFlow, Span::Years, u"cash flow per share"},
    {line::TotalAssets, Span::One, u"total assets"},
    {line::InterestCoverage, Span::One, u"interest coverage"},
    {line::ProjectedAnnualReturn, Span::One, u"projected annual return"},
    {line::QuarterSales, Span::Quarters, u"sales"},
    {line::QuarterEPS, Span::Quarters, u"EPS"},
    {line::QuarterDividend, Span::Quarters, u"dividend"},
    {line::InsiderOwnership, Span::One, u"insider ownership"},
    {line::InstitutionalShares, Span::One, u"institutional shares"},
    {line::AnalystEPSGrowth, Span::One, u"analysts' EPS growth"},
    {line::SustainableGrowth, Span::One, u"sustainable growth"},
    {line::PreferredGrowthRate, Span::One, u"preferred growth rate"},
    {line::TotalScore, Span::One, u"total score"},
    {line::Beta, Span::One, u"beta"},
    {line::QuarterPretaxProfit, Span::Quarters, u"pretax profit"},
    {line::CurrentYield, Span::One, u"current yield"},
    {line::EPSGrowthRSquared, Span::One, u"R-squared of the EPS growth"},
    {line::SalesGrowthRSquared, Span::One, u"R-squared of the sales growth"},
    {line::OlderQuarterSales, Span::OlderQuarters, u"sales"},
    {line::OlderQuarterEPS, Span::OlderQuarters, u"EPS"},
    {line::OlderQuarterPretaxProfit, Span::OlderQuarters, u"pretax profit"},
    {line::MonthlyClosePrice, Span::Months, u"close price"},
};

// blockOf's binary search needs ascending first lines, so a block added out of order stops the
// build. Blocks must not overlap either: emptyNoFigures visits the lines block by block, and a
// line belonging to two blocks would be noted and cut twice.
static_assert(std::is_sorted(std::begin(kFigureBlocks), std::end(kFigureBlocks),
                             [](const FigureBlock &a, const FigureBlock &b) { return a.first < b.first; }));

// Gives the block holding line n, or null when n is no figure line. The pointer leads into the
// constant table, so nobody has to free it.
const FigureBlock *blockOf(int n)
{
    // The last block that starts at or before n.
    const auto after = std::upper_bound(std::begin(kFigureBlocks), std::end(kFigureBlocks), n,
                                        [](int line, const FigureBlock &block) { return line < block.first; });
    // Line n lies before the first block, and there is no previous element to step to.
    if (after == std::begin(kFigureBlocks))
        return nullptr;
    const FigureBlock *block = std::prev(after);
    // Starting at or before n is not enough, as there may be a gap after the block. A ten-year
    // block starting at line f holds f to f + 9; for f + 10 the answer is null unless another
    // block starts there.
    return n < block->first + lineCount(block->span) ? block : nullptr;
}

// "the EPS of the quarter 3 back", or "of the latest quarter".
QString periodsBack(QStringView what, QStringView period, int back)
{
    // The two texts are filled in together and the number afterwards, when %3 is the lowest place
    // left.
    return back == 0 ? QStringLiteral("the %1 of the latest %2").arg(what, period)
                     : QStringLiteral("the %1 of the %2 %3 back").arg(what, period).arg(back);
}

} // namespace

bool isFigureLine(int n)
{
    return blockOf(n) != nullptr;
}

QString figureName(const LineViews &lines, int n)
{
    const FigureBlock *block = blockOf(n);
    // A line outside the table still gets a name, so a caller can use the result in a message
    // without asking isFigureLine first.
    if (!block)
        return QStringLiteral("line %1").arg(n);
    const QStringView what(block->name);
    const int k = n - block->first; // 0 the oldest
    switch (block->span) {
    case Span::One:
        return QStringLiteral("the %1").arg(what);
    case Span::Years: {
        // Read from the lines passed in, which must therefore be those of the study that holds
        // line n.
        const qint64 latest = text::toWholeNumber(lines[line::LastFiscalYear]);
        // A year no calendar knows names none: the years are then counted back.
        if (latest < 1000 || latest > 9999)
            return periodsBack(what, u"year", kYears - 1 - k);
        // With 2024 as the latest year, the oldest line (k = 0) is 2024 - 9 = 2015 and the last
        // one (k = 9) is 2024 itself.
        return QStringLiteral("the %1 of %2").arg(what).arg(latest - (kYears - 1 - k));
    }
    case Span::Quarters:
        // Of the eight lines, k = 0 is the quarter 7 back and k = 7 the latest.
        return periodsBack(what, u"quarter", kQuarters - 1 - k);
    case Span::OlderQuarters:
        return periodsBack(what, u"quarter", 20 - k);
    case Span::Months:
        // Of the sixty lines, k = 0 is the month 59 back and k = 59 the latest.
        return periodsBack(what, u"month", kMonths - 1 - k);
    }
    return {};
}

// Changes the text in place and returns one entry for each line it emptied, with the line's
// number, name and former text. When there is none, the list is empty and the text stays as it
// was.
QList<NoFigure> emptyNoFigures(QString &text)
{
    QList<NoFigure> found;
    LineViews lines;
    // The views refer to the text's own characters, so the text must not change before the loop
    // below has finished with them.
    splitViews(text, lines);
    // Where each one stands in the text, to be cut from the last back.
    QList<std::pair<qsizetype, qsizetype>> spans;
    for (const FigureBlock &block : kFigureBlocks) {
        for (int n = block.first; n < block.first + lineCount(block.span); ++n) {
            const QStringView held = lines[size_t(n)];
            // An empty line is a figure not given and is left alone, so it is not reported.
            if (held.isEmpty() || !text::writesNoFiniteNumber(held))
                continue;
            // The name and the text are copied now, as the views no longer hold once cutting
            // begins.
            found.append({n, figureName(lines, n), held.toString()});
            // The distance between the two pointers is the line's offset in the text. constData is
            // used because data on a shared string could detach it and move the characters away
            // from the views.
            spans.append({held.data() - text.constData(), held.size()});
        }
    }
    // The places were noted in ascending order, since the table and the lines within a block
    // ascend. Cutting from the end keeps the earlier offsets right: with 3 characters to cut at 10
    // and 4 at 20, cutting at 10 first would shift the second place to 17.
    for (auto at = spans.crbegin(); at != spans.crend(); ++at)
        text.remove(at->first, at->second);
    return found;
}

} // namespace study
