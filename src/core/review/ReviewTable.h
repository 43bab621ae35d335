#pragma once

#include "study/StudyLines.h"

#include <QString>
#include <QVector>

#include <array>

// The portfolio review's table: one row per study with the figures a review compares, the marks
// of values outside the guidelines, the row order of a sort, and the sizes the window and its
// printout take from the number of studies and the window's height.
namespace review {

enum Column {
    Dividend,         // "Div"
    Name,             // "Name"
    Yield,            // "Yld"
    EstimatedEPS,     // "Est EPS"
    QuarterEPS,       // "EPS": latest quarter, the same quarter a year earlier, the change
    QuarterSales,     // "Sales"
    QuarterPretax,    // "Ptax Profit"
    TwelveMonthEPS,   // "12mo EPS"
    CurrentPE,        // "Curr. PE"
    Price,            // "Price"
    RelativeValue,    // "RV"
    FiveYearPE,       // "5Yr Ave PE"
    EPSRate,          // "EPS Rate"
    PEOfGrowth,       // "PE %"
    UpDown,           // "US/DS"; empty while the analysis is incomplete
    Return,           // "% Rtn"
    LowPrice,         // "Low Pr"
    HighPrice,        // "High Pr"
    // Not shown: the changes of the four quarterly columns as plain numbers.
    QuarterEPSChange,
    QuarterSalesChange,
    QuarterPretaxChange,
    TwelveMonthEPSChange,
};
constexpr int ColumnCount = 22;
constexpr int ShownColumns = 18;
constexpr int StudiesPerPage = 13;

struct Row {
    // Cells of several lines hold them separated by "\n".
    std::array<QString, ColumnCount> cells;
    // The name is emphasised while the study's analysis is incomplete.
    bool nameEmphasised = false;
    // The study's place in the order handed over, which a sort leaves with the row.
    int study = -1;
};

Row reviewRow(const study::StudyLines &lines);

// The labels of the latest quarter and of the same quarter a year earlier ("12/23", "12/22")
// from a quarter-end date month/day/year; empty when the date is no such date.
std::pair<QString, QString> quarterLabels(const QString &quarterEndDate);

// A row is complete once its study has an up/down ratio.
bool isComplete(const Row &row);

enum class Mark { Normal, Outside, Incomplete };
// Outside: the value is outside the guideline (shown red, italic); Incomplete: any value of a row
// whose analysis is incomplete (grey).
Mark cellMark(const Row &row, int column);

// Whether a heading press sorts by the column.
bool sorts(int column);
// Strictly less in the column's order: names as text, the quarterly columns by their changes,
// the others by the number the cell starts with (an empty cell as 0).
bool rowLess(const Row &a, const Row &b, int column);
// Stable: rows that compare equal keep their order, in either direction.
void sortRows(QVector<Row> &rows, int column, bool descending);

// Pages of the printout: 13 studies a page, at least one page.
int pageCount(int studies);
// A company name as the printout shows it: a shortened name without its "...".
QString printedName(const QString &nameCell);

// The table's row height for the window's height.
int rowHeight(int windowHeight);

} // namespace review
