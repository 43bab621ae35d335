#pragma once

#include "settings/Settings.h"
#include "study/StudyLines.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The Performance and Extended Data pages' contents, from the study's twenty-quarter history.
// A quarter is counted back from the latest (0, ending on QuarterEndDate) to the twentieth (19).
namespace performance {

constexpr int kHistory = 20;
constexpr int kShown = 16;

enum class Figure { Sales, Pretax, EPS };

// The study line that holds a quarter's figure.
int historyLine(Figure figure, int back);

// "m-yy" (or "m-yyyy" with the whole year) for `count` quarters back from the quarter-end date,
// three months apart; none when the date is empty.
std::optional<QStringList> periodLabels(const QString &quarterEndDate, int count, bool wholeYear);

// The quarterly table: Period, sales, % change, pretax, % of sales, % change, EPS, % change.
struct QuarterlyTable {
    std::array<std::array<QString, 8>, kShown> cells;
    bool labelled = false; // false: the Period column keeps what it showed
};
QuarterlyTable quarterlyTable(const study::StudyLines &lines);

// The trailing-four-quarter table: sales, pretax, % of sales, EPS, and the three % changes.
// Its twelve latest rows add the quarterly table's one-decimal texts.
using TrailingTable = std::array<std::array<QString, 7>, kShown>;
TrailingTable trailingTable(const study::StudyLines &lines, const QuarterlyTable &quarterly);

// The point a table cell gives a performance chart: the number its text begins with; none for
// an empty cell, a period without a figure.
std::optional<double> chartValue(const QString &cell);

// The colour of a change cell's text, from the change it shows.
Rgb changeColour(const QString &cell);

// The Extended Data page's quarterly history, latest quarter first: Period, Sales, Pretax, EPS.
enum class HistoryFill { Extended, Quarterly };
struct HistoryGrid {
    std::array<std::array<QString, 4>, kHistory> cells;
    bool labelled = false;
};
HistoryGrid historyGrid(const study::StudyLines &lines, HistoryFill fill);

// What the quarterly fill's variant, which nothing calls, writes; a cell it leaves as it was is
// none. Its periods run upwards, row 19 one quarter back to row 1 nineteen back, and the latest
// quarter's is for the Performance page's quarterly table. The eight latest sales go to rows 19
// to 12 before the older quarters' take rows 8 to 19, so only the older ones remain and rows 0 to
// 7 keep their sales. The rest is the quarterly fill's.
struct VariantHistoryGrid {
    std::array<std::array<std::optional<QString>, 4>, kHistory> cells;
    std::optional<QString> latestPeriod;
};
VariantHistoryGrid variantHistoryGrid(const study::StudyLines &lines);

// The quarter that follows the one ending on the quarter-end date: month and year as text.
struct NextQuarter {
    QString month;
    QString year;
};
std::optional<NextQuarter> nextQuarter(const QString &quarterEndDate);
// The quarter after it.
NextQuarter advanced(const NextQuarter &quarter);

// A history cell as an edit leaves it: the value columns through their masks; a Period cell,
// an empty one and a single blank as typed. Nothing for a value that is no number.
std::optional<QString> historyCellTidied(int column, const QString &typed);

// Where Tab, Shift+Tab, Return or Enter move the history grid's editor; none for another key,
// and for Tab past the last cell or Shift+Tab before the first, which leave the grid. Return
// wraps after the twentieth quarter.
struct Cell {
    int row;
    int column;
    bool operator==(const Cell &) const = default;
};
std::optional<Cell> historyNextCell(Cell from, const QString &key, int gridRows);

// The annual grid: year, long-term debt, shares outstanding, oldest year first.
std::array<std::array<QString, 3>, 10> extendedAnnual(const study::StudyLines &lines);

} // namespace performance
