/*
 * Converts between the study lines, a flat run of texts, and the cells of the study window's
 * grids. For the annual and quarterly grids a stored text goes out as a number rounded by its
 * column's mask, and a cell comes back only if it differs from what its line would show, so
 * display rounding does not wear away stored digits. Figures from a reply are first checked
 * against the lines as they stood at the request, then pass through the same writers as an edit,
 * so derived lines follow in both cases. No state is kept here between calls: what persists is in
 * the StudyLines passed in.
 */
#include "study/StudyGrids.h"

#include "text/NumberText.h"
#include "worksheet/YearAgoChange.h"

#include <algorithm>
#include <tuple>

using text::format;
using text::sameWord;
using text::toNumber;

namespace study {

namespace {

// Row r of a column lives in line firstLine + r, so one number per column places the whole block.
struct AnnualColumnLayout {
    int firstLine;
    // Views a string literal, which lives as long as the program, so the table owns no text.
    QStringView mask;
};

// Column 0 is the year; its entry is unused.
constexpr AnnualColumnLayout kAnnualColumnLayout[kAnnualColumns] = {
    {line::LastFiscalYear, {}},        {line::AnnualHighPrice, u"-#.000"}, {line::AnnualLowPrice, u"-#.000"},
    {line::AnnualEPS, u"-#.00"},       {line::AnnualDividend, u"-#.000"},  {line::AnnualBookValue, u"-#.00"},
    {line::AnnualSales, u"-#.000"},    {line::AnnualNetProfit, u"-#.000"}, {line::AnnualTaxRate, u"-#.000"},
    {line::AnnualCashFlow, u"-#.000"},
};

// These four index kAnnualColumnLayout and must change with it if its columns are reordered;
// annualToLines uses them to derive pretax profit and to look for "NA".
constexpr int kEpsColumn = 3;
constexpr int kSalesColumn = 6;
constexpr int kNetProfitColumn = 7;
constexpr int kTaxColumn = 8;

// Years far outside any calendar are held within a range where adding one cannot overflow.
qint64 yearOf(QStringView text)
{
    // Months go through this function too, so sums such as fiscalMonth + 3 * i in quarterNames are
    // also kept from overflowing.
    constexpr qint64 limit = qint64(1) << 53;
    return std::clamp(text::toInteger(text), -limit, limit);
}

// A different marker from kNotAvailable ("n/a"), which belongs to the capital position grid.
const QString kMarkerNA = QStringLiteral("NA");

} // namespace

// The result is a view into the caller's text and must not outlive it. Without a line break the
// search ends at the end and the whole text comes back.
QStringView beforeLineBreak(QStringView text)
{
    const auto end = std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    return text.first(end - text.begin());
}

QString slashDate(QStringView date)
{
    QString shown = date.toString();
    shown.replace(u'-', u'/');
    return shown;
}

// ---- Annual grid

int annualColumnLine(int column)
{
    return kAnnualColumnLayout[column].firstLine;
}

QStringView annualColumnMask(int column)
{
    return kAnnualColumnLayout[column].mask;
}

// With a last fiscal year of 2020, row 0 gives 2011 and row 9 gives 2020. An empty year reads 0,
// so row 0 then gives -9. The 15 significant digits keep a year from turning into exponent form.
QString annualYearLabel(QStringView lastFiscalYear, int row)
{
    return QString::number(toNumber(lastFiscalYear) - (kYears - 1 - row), 'g', 15);
}

// A list shorter than ten leaves the remaining elements false, and items past the tenth are
// ignored: "1,0,1" sets elements 0 and 2 alone.
std::array<bool, 10> peExclusions(QStringView list)
{
    std::array<bool, 10> leftOut{};
    const QList<QStringView> items = list.split(u',');
    for (int i = 0; i < 10 && i < items.size(); ++i)
        leftOut[size_t(i)] = sameWord(items[i], u"1");
    return leftOut;
}

AnnualCells annualCellsShown(const StudyLines &lines)
{
    AnnualCells cells;
    for (int row = 0; row < kYears; ++row) {
        auto &rowCells = cells[size_t(row)];
        rowCells[0] = annualYearLabel(lines[line::LastFiscalYear], row);
        for (int column = 1; column < kAnnualColumns; ++column) {
            const QString &stored = lines[annualColumnLine(column) + row];
            // Without this test an empty line would read 0 and show as a zero figure.
            if (!stored.isEmpty())
                rowCells[size_t(column)] = format(toNumber(stored), annualColumnMask(column));
        }
    }
    return cells;
}

// This is a count, not the position of the last filled year, so gaps lower it. Ten filled lines
// give "9", none gives "-1", and a line holding "0" counts as filled.
QString epsYearIndex(const StudyLines &lines)
{
    int epsYears = 0;
    for (int n = 0; n < kYears; ++n)
        epsYears += lines[line::AnnualEPS + n].isEmpty() ? 0 : 1;
    return QString::number(epsYears - 1);
}

AnnualFill fillAnnual(StudyLines &lines)
{
    // Must run before annualCellsShown, or the cell would still show the zero that is being
    // removed from the line.
    if (toNumber(lines[line::AnnualHighPrice]) == 0 && lines[line::AnnualHighPrice + 1].isEmpty())
        lines[line::AnnualHighPrice].clear();

    AnnualFill fill;
    fill.cells = annualCellsShown(lines);

    lines[line::LastEPSYearIndex] = epsYearIndex(lines);

    // Years count from 1 while lines count from 0, hence the - 1. Element 0 of yearFlags belongs
    // to no year and stays Unset.
    for (int year = 1; year <= kYears; ++year) {
        const QString &flag = lines[line::YearExcludedFlag + year - 1];
        if (sameWord(flag, u"1"))
            fill.yearFlags[size_t(year)] = YearFlag::LeftOut;
        else if (sameWord(flag, u"0"))
            fill.yearFlags[size_t(year)] = YearFlag::Used;
    }
    fill.peLeftOut = peExclusions(lines[line::PEExclusionList]);
    return fill;
}

std::optional<QString> pretaxProfit(QStringView netProfit, QStringView taxRate)
{
    const double tax = toNumber(taxRate);
    if (tax < 0)
        return std::nullopt;
    // At exactly 100 the divisor below would be 0, and above it the sign would flip.
    if (tax >= 100)
        return QString();
    return format(toNumber(netProfit) / (1 - tax / 100), u"-#.00");
}

namespace {

// Writes a cell into its line unless the cell shows what the line holds, so that a line nobody
// edited keeps its own precision. True when the line was written.
bool keepCell(QString &stored, const QString &cell, QStringView mask)
{
    // A line holding 12.3456 under "-#.00" shows 12.35: a cell of 12.35 leaves the line alone,
    // 12.36 replaces it. The comparison with the stored text itself lets a caller pass unrounded
    // lines as cells, as the reply functions do.
    const QString shown = stored.isEmpty() ? QString() : format(toNumber(stored), mask);
    if (cell == shown || cell == stored)
        return false;
    stored = cell;
    return true;
}

} // namespace

std::array<bool, kYears + 1> annualToLines(const AnnualCells &cells, StudyLines &lines)
{
    // Written without keepCell, so a caller must put in row 9 exactly the text the line is to
    // hold.
    lines[line::LastFiscalYear] = cells[kYears - 1][0];
    std::array<bool, kYears + 1> flagged{};
    for (int row = 0; row < kYears; ++row) {
        const auto &rowCells = cells[size_t(row)];
        bool profitWritten = false;
        for (int column = 1; column < kAnnualColumns; ++column) {
            const bool written =
                keepCell(lines[annualColumnLine(column) + row], rowCells[size_t(column)], annualColumnMask(column));
            // Collects over the columns, so a change to either input is remembered until the row's
            // pretax profit is settled below.
            profitWritten |= written && (column == kNetProfitColumn || column == kTaxColumn);
        }
        // Works from the cells' texts, not the lines, so a net profit shown rounded enters the
        // division rounded.
        const auto pretax = pretaxProfit(rowCells[kNetProfitColumn], rowCells[kTaxColumn]);
        // Fills a pretax profit that was never derived even if nothing in the row was edited.
        // Asking for a net profit or tax rate keeps an untouched blank year from gaining a pretax
        // profit of zero.
        const bool missing = lines[line::AnnualPretaxProfit + row].isEmpty() &&
                             (!rowCells[kNetProfitColumn].isEmpty() || !rowCells[kTaxColumn].isEmpty());
        if (pretax && (profitWritten || missing))
            lines[line::AnnualPretaxProfit + row] = *pretax;
        // One "NA" is enough to leave the year out, so the search stops at the first. Row r is
        // fiscal year r + 1, which is why the flag's line uses row and the returned element row +
        // 1.
        for (int column : {kEpsColumn, kSalesColumn, kNetProfitColumn, 0}) {
            if (sameWord(rowCells[size_t(column)], kMarkerNA)) {
                lines[line::YearExcludedFlag + row] = QStringLiteral("1");
                flagged[size_t(row + 1)] = true;
                break;
            }
        }
    }
    return flagged;
}

// ---- Quarterly grid

namespace {

// The grid's row 0 sits three lines into each block, so its five rows cover offsets 3 to 7.
constexpr int kQuarterLine[3] = {line::QuarterSales + 3, line::QuarterEPS + 3, line::QuarterDividend + 3};
constexpr QStringView kQuarterMask[3] = {u"#.00", u"-#.00", u"#.000"};
// Element 0 is a filler that lets a quarter number index directly; the trailing blank separates
// the ordinal from the year.
constexpr QStringView kQuarterOrdinal[5] = {{}, u"1st Qtr ", u"2nd Qtr ", u"3rd Qtr ", u"4th Qtr "};

} // namespace

// ---- Figures a reply brings

bool lineFree(const StudyLines &lines, const StudyLines &asked, int n, const QString &fetched)
{
    // If the line held 1.20 at the request and 1.30 arrives, a typed 1.25 blocks it, while a typed
    // 1.30 counts as free and is reported as taken. The first comparison ignores surrounding
    // blanks, the second is exact.
    return lines[n].trimmed() == asked[n].trimmed() || lines[n] == fetched;
}

// Builds a whole grid from the lines, lays the free figures over it and hands it to annualToLines,
// so pretax profits and year flags follow as after an edit.
AnnualWritten fetchedAnnualToLines(const FetchedAnnual &fetched, const StudyLines &asked, StudyLines &lines)
{
    AnnualWritten written;
    // The cells as the lines hold them: annualToLines writes none of them again.
    AnnualCells cells;
    for (int row = 0; row < kYears; ++row) {
        auto &rowCells = cells[size_t(row)];
        // Row 9 takes the stored text as it is because annualToLines copies it back
        // unconditionally; a computed label would turn an empty year into "0".
        rowCells[0] =
            row == kYears - 1 ? lines[line::LastFiscalYear] : annualYearLabel(lines[line::LastFiscalYear], row);
        for (int column = 1; column < kAnnualColumns; ++column)
            rowCells[size_t(column)] = lines[annualColumnLine(column) + row];
    }
    const auto &lastYear = fetched[kYears - 1][0];
    // The ten years stand or fall together, since the lines store only the last. Without a fetched
    // year for row 9, no row's year is taken.
    const bool yearsFree = lastYear && lineFree(lines, asked, line::LastFiscalYear, *lastYear);
    for (int row = 0; row < kYears; ++row) {
        for (int column = 0; column < kAnnualColumns; ++column) {
            const auto &figure = fetched[size_t(row)][size_t(column)];
            if (!figure)
                continue;
            const bool free = column == 0 ? yearsFree : lineFree(lines, asked, annualColumnLine(column) + row, *figure);
            if (!free)
                continue;
            written.cells[size_t(row)][size_t(column)] = true;
            // Years of rows 0 to 8 are reported as taken but not copied: they have no line of
            // their own.
            if (column > 0 || row == kYears - 1)
                cells[size_t(row)][size_t(column)] = *figure;
        }
    }
    // Looks at the whole grid, so a missing pretax profit can also be filled in a year for which
    // the reply brought nothing.
    written.flagged = annualToLines(cells, lines);
    return written;
}

std::array<std::array<bool, 3>, kQuarterRows> fetchedQuartersToLines(const FetchedQuarters &fetched,
                                                                     const StudyLines &asked, StudyLines &lines)
{
    std::array<std::array<bool, 3>, kQuarterRows> written{};
    QuarterValues values;
    for (int row = 0; row < kQuarterRows; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int n = kQuarterLine[column] + row;
            const auto &figure = fetched[size_t(row)][size_t(column)];
            // The test for a figure comes first because an empty optional must not be
            // dereferenced. A cell that is not free gets its line's own text, which keepCell then
            // leaves unwritten.
            const bool free = figure && lineFree(lines, asked, n, *figure);
            written[size_t(row)][size_t(column)] = free;
            values[size_t(row)][size_t(column)] = free ? *figure : lines[n];
        }
    }
    // A current dividend typed while the request was out stays, as its field keeps it.
    const QString dividend = lines[line::CurrentDividend];
    // Recomputes the current dividend even if no dividend figure was taken, so the copy above has
    // to be made before this call.
    quarterlyToLines(values, lines);
    if (dividend.trimmed() != asked[line::CurrentDividend].trimmed())
        lines[line::CurrentDividend] = dividend;
    return written;
}

// `last` must be 1 to 4, as it ends up indexing kQuarterOrdinal. For 2 and 2020 the rows run 2nd,
// 3rd and 4th Qtr 2019, then 1st and 2nd Qtr 2020. The lowest value reached is 1 - 4 = -3, so
// adding 4 once is enough.
std::array<QString, kQuarterRows> quarterRun(int last, qint64 year)
{
    std::array<QString, kQuarterRows> rows;
    for (int back = 0; back < kQuarterRows; ++back) {
        int quarter = last - back;
        qint64 inYear = year;
        if (quarter <= 0) {
            quarter += 4;
            inYear -= 1;
        }
        rows[size_t(kQuarterRows - 1 - back)] = kQuarterOrdinal[quarter].toString() + QString::number(inYear);
    }
    return rows;
}

QuarterValues quarterValues(const StudyLines &lines)
{
    QuarterValues values;
    for (int row = 0; row < kQuarterRows; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QString &stored = lines[kQuarterLine[column] + row];
            if (!stored.isEmpty())
                values[size_t(row)][size_t(column)] = format(toNumber(stored), kQuarterMask[column]);
        }
    }
    return values;
}

void quarterlyToLines(const QuarterValues &values, StudyLines &lines)
{
    for (int row = 0; row < kQuarterRows; ++row) {
        for (int column = 0; column < 3; ++column)
            keepCell(lines[kQuarterLine[column] + row], values[size_t(row)][size_t(column)], kQuarterMask[column]);
    }
    // Taken from the cell, not the line: a latest dividend of 0.25 gives 1.00. An empty cell reads
    // 0, so the line then holds a formatted zero.
    lines[line::CurrentDividend] = format(4 * toNumber(values[kQuarterRows - 1][2]), u"-#.00");
}

QuarterNames quarterNames(QStringView quarterEnd, QStringView fiscalYearEnd, QStringView lastFiscalYear)
{
    QuarterNames names;
    // Rows named from a fiscal year need one to count from; without it they stay unnamed, as in
    // a new study, rather than count from year 0.
    const bool fiscalYearGiven = !fiscalYearEnd.trimmed().isEmpty() && !lastFiscalYear.trimmed().isEmpty();
    // Without a quarter end the rows are the quarters of the last fiscal year.
    if (beforeLineBreak(quarterEnd).isEmpty() && !beforeLineBreak(fiscalYearEnd).isEmpty()) {
        // Five rows hold one quarter more than a year, so row 0 is the 4th quarter of the year
        // before. numQtrs and plotqtrs stay unset on this path.
        if (fiscalYearGiven)
            names.rows = quarterRun(4, yearOf(lastFiscalYear));
        return names;
    }

    qint64 quarterMonth = 0;
    qint64 labelYear = 0;
    if (!quarterEnd.isEmpty()) {
        // "6/30/2020" gives month 6 and year 2020; a date with fewer than three fields gives year
        // 0. split returns at least one item, so fields[0] exists.
        const QList<QStringView> fields = quarterEnd.split(u'/');
        quarterMonth = yearOf(fields[0]);
        labelYear = fields.size() > 2 ? yearOf(fields[2]) : 0;
    }
    qint64 fiscalYear = 0;
    qint64 fiscalMonth = 0;
    if (!fiscalYearEnd.isEmpty()) {
        fiscalYear = yearOf(lastFiscalYear);
        fiscalMonth = yearOf(fiscalYearEnd);
    }

    bool plot = false;
    qint64 quarterEndMonth[5] = {};
    for (int i = 1; i <= 4; ++i) {
        // Lists the month in which each fiscal quarter ends; element 0 is unused. A fiscal year
        // ending in month 6 gives 9, 12, 3 and 6. For months 1 to 12 the sum is at most 24, so one
        // subtraction brings it back into the calendar.
        quarterEndMonth[i] = fiscalMonth + 3 * i;
        if (quarterEndMonth[i] > 12) {
            quarterEndMonth[i] -= 12;
            plot = true;
        }
    }
    // A September year end names its quarters after the calendar year in which the fiscal year ends.
    if (quarterEndMonth[1] > 3 && fiscalMonth > 8)
        labelYear += 1;
    if (sameWord(QString::number(labelYear), lastFiscalYear))
        plot = false;
    names.plotqtrs = plot;

    for (int k = 1; k <= 4; ++k) {
        // With a fiscal year ending in month 12, a quarter end of 6/30/2020 matches k = 2, and the
        // rows end with "2nd Qtr 2020".
        if (quarterMonth == quarterEndMonth[k]) {
            names.rows = quarterRun(k, labelYear);
            names.numQtrs = k;
            return names;
        }
    }
    // Reached when the quarter's month ends no fiscal quarter, such as month 5 with a fiscal year
    // ending in month 12. The rows fall back to the last fiscal year, numQtrs stays unset, but
    // plotqtrs has been set.
    if (fiscalYearGiven)
        names.rows = quarterRun(4, fiscalYear);
    return names;
}

// ---- Latest quarter

LatestQuarter latestQuarter(QStringView latestEps, QStringView yearAgoEps, QStringView latestSales,
                            QStringView yearAgoSales)
{
    const double eps = toNumber(latestEps);
    const double epsAgo = toNumber(yearAgoEps);
    const double sales = toNumber(latestSales);
    const double salesAgo = toNumber(yearAgoSales);
    // A quarter not filled shows nothing, and no change is made from it or to it.
    const auto given = [](QStringView text) { return !text.trimmed().isEmpty(); };
    const auto shown = [&given](QStringView text, double value) {
        return given(text) ? format(value, u"-#.00") : QString();
    };

    LatestQuarter q;
    q.cells[0] = {shown(latestEps, eps), shown(latestSales, sales)};
    q.cells[1] = {shown(yearAgoEps, epsAgo), shown(yearAgoSales, salesAgo)};

    // Gives the text for the line first and the text for the cell second: a percentage carries its
    // "%" only in the cell, a marker is the same in both.
    const auto changeTexts = [](const worksheet::YearAgoChange &change) {
        if (!change.isPercent())
            return std::pair{change.marker().toString(), change.marker().toString()};
        const QString percent = format(change.percent, u"-#.00");
        return std::pair{percent, percent + u'%'};
    };
    if (given(latestEps) && given(yearAgoEps))
        std::tie(q.epsChange, q.cells[2][0]) = changeTexts(worksheet::earningsChange(eps, epsAgo));
    if (given(latestSales) && given(yearAgoSales))
        std::tie(q.salesChange, q.cells[2][1]) = changeTexts(worksheet::salesChange(sales, salesAgo));
    return q;
}

// ---- Capital position grid

namespace {

// Offset of the item within both the current and the year-ago lines.
constexpr int kShortTermDebt = 4;

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// An empty line shows an empty cell, so that a cell left empty is no zero; short-term debt shows
// nothing at all as "n/a".
QString positionShown(int item, const QString &stored)
{
    QString text = isBlank(stored) ? QString() : format(toNumber(stored), u"0.0");
    // Tests the rounded text, so a debt of 0.04, shown as "0.0", also becomes "n/a", as does an
    // empty line.
    if (item == kShortTermDebt && toNumber(text) == 0)
        text = kNotAvailable;
    return text;
}

QString interestCoverageShown(const QString &stored)
{
    // The mask puts commas in, so both the stored text and the formatted one are read back with
    // commas removed.
    const QString text = format(text::toNumberWithoutCommas(stored), u"-0,.0");
    return text::toNumberWithoutCommas(text) == 0 ? kNotAvailable : text;
}

} // namespace

PositionFill fillPosition(const StudyLines &lines)
{
    PositionFill fill;
    for (int item = 0; item < kPositionItems; ++item) {
        auto &row = fill.grid.items[size_t(item)];
        row[0] = positionShown(item, lines[line::PositionCurrent + item]);
        row[1] = positionShown(item, lines[line::PositionYearAgo + item]);
        // Has to be settled before the division: "n/a" reads 0, and a current "n/a" against a real
        // figure would come out as -100%. Otherwise the change is made from the shown, rounded
        // cells: 120.0 against 100.0 gives 0.2, or 20.0%.
        const bool missing = sameWord(row[0], kNotAvailable) || sameWord(row[1], kNotAvailable);
        const double ago = toNumber(row[1]);
        if (missing)
            row[2] = kNotAvailable;
        else if (ago != 0 && !row[0].isEmpty())
            row[2] = format((toNumber(row[0]) - ago) / ago, u"-0.0%");
        else
            row[2].clear(); // no change from nothing, nor to it
    }

    fill.grid.interestCoverage = interestCoverageShown(lines[line::InterestCoverage]);
    if (isBlank(lines[line::TotalAssets]))
        fill.grid.totalAssets.clear();
    else
        fill.grid.totalAssets = format(text::toNumberWithoutCommas(lines[line::TotalAssets]), u"-0,.0");
    fill.sic = lines[line::SICCode];
    fill.beta = format(toNumber(lines[line::Beta]), u"-0.00");
    return fill;
}

void positionToLines(const PositionValues &grid, StudyLines &lines)
{
    // A cell left empty stores nothing, and the "n/a" an empty line shows keeps it empty: a zero
    // would read as a figure (a -100% change).
    const auto store = [](QString &stored, const QString &cell, const QString &shown, const auto &written) {
        // Unlike keepCell, this rewrites a filled line even when its cell is unchanged, so a
        // stored 12.34 shown as "12.3" becomes "12.3". `shown` matters only while the line is
        // blank.
        if (isBlank(cell))
            stored.clear();
        else if (!(isBlank(stored) && cell == shown))
            stored = written(cell);
    };
    for (int item = 0; item < kPositionItems; ++item) {
        const auto written = [item](const QString &cell) {
            // The stored zero shows as "n/a" again through positionShown, so the marker survives a
            // round trip.
            if (item == kShortTermDebt && sameWord(cell, kNotAvailable))
                return QStringLiteral("0.0");
            return format(toNumber(cell), u"0.0");
        };
        for (int column = 0; column < 2; ++column) {
            QString &stored = lines[(column == 0 ? line::PositionCurrent : line::PositionYearAgo) + item];
            store(stored, grid.items[size_t(item)][size_t(column)], positionShown(item, stored), written);
        }
    }
    store(lines[line::InterestCoverage], grid.interestCoverage, interestCoverageShown(lines[line::InterestCoverage]),
          [](const QString &cell) {
              return sameWord(cell, kNotAvailable) ? QStringLiteral("0.0")
                                                   : format(text::toNumberWithoutCommas(cell), u"-0,.0");
          });
    // An empty total assets line shows no placeholder, hence the empty `shown`: blank cells clear
    // the line and others are stored.
    store(lines[line::TotalAssets], grid.totalAssets, QString(),
          [](const QString &cell) { return format(text::toNumberWithoutCommas(cell), u"-0,.0"); });
}

// ---- Monthly closing prices

std::array<MonthlyRow, kMonthlyRows> monthlyRows(const StudyLines &lines, QDate today)
{
    // `month` and `year` are one running position that both lambdas share, so the two loops below
    // depend on their order. `today` must be a valid date, as stepBack changes the year only on
    // reaching month 1.
    int month = today.month();
    int year = today.year();
    const auto label = [&] { return QString::number(month) + u'-' + QString::number(year); };
    const auto stepBack = [&] {
        if (month == 1) {
            month = 12;
            --year;
        } else {
            --month;
        }
    };

    std::array<MonthlyRow, kMonthlyRows> rows;
    for (int r = 0; r < kMonthlyRows; ++r) {
        // Row 0 is the current month itself. From March 2025 this loop ends at "10-2022", and the
        // next one, stepping before each label, carries on at "9-2022".
        if (r > 0)
            stepBack();
        rows[size_t(r)].month = label();
    }
    for (int r = 0; r < kMonthlyRows; ++r) {
        stepBack();
        rows[size_t(r)].olderMonth = label();
    }
    // The last line of the block is the current month's price, and prices run backwards from it.
    // They are handed over as stored, without a mask.
    const int latest = line::MonthlyClosePrice + kMonths - 1;
    for (int r = 0; r < kMonthlyRows; ++r) {
        rows[size_t(r)].price = lines[latest - r];
        rows[size_t(r)].olderPrice = lines[latest - kMonthlyRows - r];
    }
    return rows;
}

} // namespace study
