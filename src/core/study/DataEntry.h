#pragma once

#include "study/StudyGrids.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// How typed values of the study window's fields and grids become study lines.
namespace study {

// A date or cell the user has entered: neither empty nor a single blank.
bool isEntered(QStringView text);

// A price field once left: commas removed, two decimals ("1,234.5" becomes "1234.50").
QString tidiedPrice(QStringView text);

// A price line as the Company Data page shows the study's: two decimals.
QString priceShown(QStringView line);
// A price or an amount as a field that writes its line back shows it: two decimals, and a figure
// never given stays empty, as a 0 shown would be stored as a figure.
QString fieldAmountShown(QStringView line);

// Today's date as the study shows it: "03/07/2026".
QString dateShown(QDate date);

// Lines 232 (the fiscal year end) and 94 (the last fiscal year) from the fiscal-year field.
struct FiscalYearLines {
    QString fiscalYearEnd;
    QString lastFiscalYear;
};
// Leaving the field keeps the whole date; the year is its third "/" field.
FiscalYearLines fiscalYearOnLeaving(QStringView field);
// Return or Enter keeps only the month; "-" counts as "/".
FiscalYearLines fiscalYearOnReturn(QStringView field);

// Line 227 (thousands of shares) from the field, which shows millions with separators.
QString institutionalSharesLine(QStringView field);

// The popup rows a study's codes choose as the window opens: the exchange falls back to NASDAQ;
// a data source that no row names chooses nothing.
int exchangeRowOnOpen(QStringView code);
std::optional<int> dataSourceRowOnOpen(QStringView code);

// Line 95: the rows whose EPS and sales cells both hold something, minus 1.
QString lastEpsYearIndex(const AnnualCells &cells);

// A typed cell as the grid keeps it: the quarterly sales and earnings with two decimals and the
// dividend with three; every annual figure with three; the annual year as typed. Nothing when a
// figure's text is not a number.
std::optional<QString> quarterlyCellShown(int column, QStringView typed);
std::optional<QString> annualCellShown(int column, QStringView typed);
// A typed year cell: "NA" in any row, which leaves that year out, and in the last row also a year
// of four digits, which the years above it follow. Nothing for anything else: no figure becomes a
// year, and the earlier rows' years are only ever counted back from the last one.
std::optional<QString> annualYearShown(bool lastRow, QStringView typed);
// Line 232 once the last fiscal year is another: a whole date takes the year, a month stays.
QString fiscalYearEndInYear(QStringView fiscalYearEnd, QStringView year);

// The key text of Shift+Tab in a grid's editing walk.
inline constexpr QChar kBackTabKey(25);

// The cell an editing walk moves to: Tab along the row, going on at the start of the next row, and
// Shift+Tab (kBackTabKey) back along it; nothing after the last cell or before the first, where the
// walk leaves the grid. Return or Enter go down the column, on at the top of the next one and after
// the last cell at the first.
struct GridWalk {
    int rows;
    int firstColumn;
    int lastColumn;
};
struct GridCell {
    int row;
    int column;
    bool operator==(const GridCell &) const = default;
};
std::optional<GridCell> nextCell(const GridWalk &grid, GridCell from, QStringView key);

} // namespace study
