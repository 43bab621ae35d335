#pragma once

#include "study/StudyLines.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// What the study window's grids show of the study lines, and how their cells go back into lines.
// Texts are read as numbers with text::toNumber; an empty or non-numeric text reads 0.
namespace study {

// The text of a line up to its first line break; readers of line 232 and 255 judge only that.
QStringView beforeLineBreak(QStringView text);

// A date with every "-" rewritten as "/", as the dates of lines 240 and 255 are shown.
QString slashDate(QStringView date);

// ---- Annual grid: the ten fiscal years, row 0 the oldest, row 9 line 94's year.

constexpr int kAnnualColumns = 10;                                           // 0 the year, 1 to 9 the figures
using AnnualCells = std::array<std::array<QString, kAnnualColumns>, kYears>; // [row][column]

// First line of the ten-year block a figure column shows (columns 1 to 9), and its display mask.
int annualColumnLine(int column);
QStringView annualColumnMask(int column);

// A stored year flag (line 113 + n): "1" leaves the year out, "0" takes it in, anything else
// says nothing.
enum class YearFlag { Unset, LeftOut, Used };

struct AnnualFill {
    AnnualCells cells;
    std::array<YearFlag, kYears + 1> yearFlags{}; // element n for fiscal year n
    std::array<bool, 10> peLeftOut{};             // items 1 to 10 of line 252, from element 0
};

// The annual grid's cells as it shows the lines: each figure rounded to its column's places.
AnnualCells annualCellsShown(const StudyLines &lines);

// Line 95 as the lines give it: the number of EPS lines that hold something, minus 1.
QString epsYearIndex(const StudyLines &lines);

// The annual grid as the lines give it. On the way it empties line 1 when it reads 0 while line 2
// is empty, and writes line 95 (epsYearIndex).
AnnualFill fillAnnual(StudyLines &lines);

// The year of row `row`: line 94's value minus (9 - row), as a plain number.
QString annualYearLabel(QStringView lastFiscalYear, int row);

// The items of line 252 that are "1", from item 1.
std::array<bool, 10> peExclusions(QStringView list);

// Net profit / (1 - tax rate / 100) with "-#.00". Nothing for a negative rate (the line keeps
// what it holds); empty for a rate of 100 or more, which has no pretax profit to give.
std::optional<QString> pretaxProfit(QStringView netProfit, QStringView taxRate);

// Copies every cell unchanged into its line (the year of row 9 into line 94), except a cell that
// shows what its line holds: that line keeps its own text. Derives a year's pretax profit when its
// net profit or tax rate was written, or that has none and a net profit or tax rate, and writes "1" into line 113 + n
// for every year n whose EPS, sales, net profit or year cell holds "NA". Returns the years so flagged (element n for
// year n); never clears a flag.
std::array<bool, kYears + 1> annualToLines(const AnnualCells &cells, StudyLines &lines);

// ---- Quarterly grid: the five latest quarters, row 4 the latest, row 0 a year before it.

constexpr int kQuarterRows = 5;
// Columns 1 to 3 (sales, earnings, dividend) as element [row][column - 1].
using QuarterValues = std::array<std::array<QString, 3>, kQuarterRows>;

// The cells as the lines give them; an empty line gives an empty cell.
QuarterValues quarterValues(const StudyLines &lines);

// Copies the cells unchanged into their lines, except a cell that shows what its line holds;
// line 93 becomes four times the latest dividend.
void quarterlyToLines(const QuarterValues &values, StudyLines &lines);

// ---- Figures a reply brings for the grids' cells. Each goes into its line only while the line
// holds what it held when the request went out (`asked`; blanks aside), or already holds the figure: a figure the
// user typed meanwhile stays. Then what an edit of the grid derives follows, as above.

// Line `n` is free for a reply's `fetched` figure: it holds what it held when the request went out
// (`asked`) or the figure itself. A blank a grid wrote back over an empty line is nothing typed.
bool lineFree(const StudyLines &lines, const StudyLines &asked, int n, const QString &fetched);

// By annual cell; in column 0 only row 9's year is stored (line 94), the other rows' follow it.
using FetchedAnnual = std::array<std::array<std::optional<QString>, kAnnualColumns>, kYears>;
struct AnnualWritten {
    std::array<std::array<bool, kAnnualColumns>, kYears> cells{}; // the cells whose figures were taken
    std::array<bool, kYears + 1> flagged{};                       // as annualToLines returns
};
AnnualWritten fetchedAnnualToLines(const FetchedAnnual &fetched, const StudyLines &asked, StudyLines &lines);

// By quarterly value cell, element [row][column - 1]; returns the cells whose figures were taken.
using FetchedQuarters = std::array<std::array<std::optional<QString>, 3>, kQuarterRows>;
std::array<std::array<bool, 3>, kQuarterRows> fetchedQuartersToLines(const FetchedQuarters &fetched,
                                                                     const StudyLines &asked, StudyLines &lines);

// Five quarters ending with quarter `last` (1 to 4) of `year`, the oldest first: "1st Qtr 2020" ...
std::array<QString, kQuarterRows> quarterRun(int last, qint64 year);

struct QuarterNames {
    std::array<QString, kQuarterRows> rows; // "1st Qtr 2020" ...
    std::optional<int> numQtrs;             // the latest quarter's place in its fiscal year; nothing keeps it
    std::optional<bool> plotqtrs;           // quarters after the last fiscal year; nothing keeps it
};

// Names the rows by fiscal quarter from the latest quarter's end date (line 255, with "/"
// separators), the fiscal year end (line 232) and the last fiscal year (line 94). Rows that would
// take their year from a fiscal year end or a last fiscal year not given are empty.
QuarterNames quarterNames(QStringView quarterEnd, QStringView fiscalYearEnd, QStringView lastFiscalYear);

// ---- Latest quarter against the same quarter a year before.

struct LatestQuarter {
    // Rows: latest, year ago, change; columns: earnings, sales.
    std::array<std::array<QString, 2>, 3> cells;
    QString epsChange;   // line 125
    QString salesChange; // line 127
};

// From the texts the quarterly grid shows. A quarter not filled shows nothing and gives no change.
LatestQuarter latestQuarter(QStringView latestEps, QStringView yearAgoEps, QStringView latestSales,
                            QStringView yearAgoSales);

// ---- Capital position grid: six items now and a year ago, then interest coverage (row 6) and
// total assets (row 8).

constexpr int kPositionRows = 9;
constexpr int kInterestCoverageRow = 6;
constexpr int kTotalAssetsRow = 8;
inline const QString kNotAvailable = QStringLiteral("n/a");

struct PositionValues {
    std::array<std::array<QString, 3>, kPositionItems> items; // current, year ago, % change
    QString interestCoverage;
    QString totalAssets;
};

struct PositionFill {
    PositionValues grid;
    QString beta; // "-0.00"
    QString sic;  // as stored
};

// An empty line shows an empty cell ("n/a" for short-term debt and interest coverage) and no change.
PositionFill fillPosition(const StudyLines &lines);

// Stores the current and year-ago cells, interest coverage and total assets; "n/a" is stored as
// "0.0", except over an empty line, which stays empty as does the line of a cell left empty.
// The % change cells are not read.
void positionToLines(const PositionValues &grid, StudyLines &lines);

// ---- Monthly closing prices: thirty rows of two months, counted back from the current month.

constexpr int kMonthlyRows = 30;

struct MonthlyRow {
    QString month;      // r months back, "3-2025"
    QString price;      // line 537 - r
    QString olderMonth; // 30 + r months back
    QString olderPrice; // line 507 - r
};

std::array<MonthlyRow, kMonthlyRows> monthlyRows(const StudyLines &lines, QDate today);

} // namespace study
