#pragma once

#include "study/StudyLines.h"
#include "study/StudyText.h"

#include <QString>
#include <QVector>

#include <array>

// The portfolio review's table: one row per study with the figures a review compares, the marks
// of values outside the guidelines, the row order of a sort, and the sizes the window and its
// printout take from the number of studies and the window's height.
namespace review {

enum Column {
    Dividend,       // "Div"
    Name,           // "Name"
    Yield,          // "Yld"
    EstimatedEPS,   // "Est EPS"
    QuarterEPS,     // "EPS": latest quarter, the same quarter a year earlier, the change
    QuarterSales,   // "Sales"
    QuarterPretax,  // "Ptax Profit"
    TwelveMonthEPS, // "12mo EPS"
    CurrentPE,      // "Curr. PE"
    Price,          // "Price"
    RelativeValue,  // "RV"
    FiveYearPE,     // "5Yr Ave PE"
    EPSRate,        // "EPS Rate"
    PEOfGrowth,     // "PE %"
    UpDown,         // "US/DS"; empty while the analysis is incomplete
    Return,         // "% Rtn"
    LowPrice,       // "Low Pr"
    HighPrice,      // "High Pr"
    // Not shown: the changes of the four quarterly columns as plain numbers, or their markers.
    QuarterEPSChange,
    QuarterSalesChange,
    QuarterPretaxChange,
    TwelveMonthEPSChange,
};
constexpr int ColumnCount = 22;
constexpr int ShownColumns = 18;
constexpr int StudiesPerPage = 13;

// One study's row. Its cells' texts lie in one text of the row: a review of tens of thousands of
// studies would otherwise make, and on closing free, some twenty strings for each.
class Row {
public:
    // Cells of several lines hold them separated by "\n".
    QStringView cell(int column) const
    {
        const auto [start, size] = m_cells[size_t(column)];
        return QStringView(m_text).sliced(start, size);
    }
    void setCell(int column, QStringView text);

    // The name is emphasised while the study's analysis is incomplete.
    bool nameEmphasised = false;
    // The study's place in the order handed over, which a sort leaves with the row.
    int study = -1;

private:
    friend class CellWriter;

    QString m_text;
    // Where each cell's text starts in m_text, and its length.
    std::array<std::pair<int, int>, ColumnCount> m_cells{};
};

Row reviewRow(const study::StudyLines &lines);
// The same from views of the lines it reads; the others are never looked at.
Row reviewRow(const study::LineViews &lines);
// Every line reviewRow reads, ascending: a review of many stored studies reads only these.
inline constexpr int kLinesRead[] = {
    study::line::CurrentPrice,
    study::line::ProjectedPERatio,
    study::line::CurrentDividend,
    study::line::SelectedLowPrice,
    study::line::AverageHighPE,
    study::line::AverageLowPE,
    study::line::EstimatedEPSGrowth,
    study::line::AveragePERatio,
    study::line::UpDownRatio,
    study::line::ProjectedHighPrice,
    study::line::ProjectedAnnualReturn,
    study::line::QuarterSales + 3,
    study::line::QuarterSales + 7,
    study::line::QuarterEPS,
    study::line::QuarterEPS + 1,
    study::line::QuarterEPS + 2,
    study::line::QuarterEPS + 3,
    study::line::QuarterEPS + 4,
    study::line::QuarterEPS + 5,
    study::line::QuarterEPS + 6,
    study::line::QuarterEPS + 7,
    study::line::StudyCompanyName,
    study::line::QuarterEndDate,
    study::line::QuarterPretaxProfit + 3,
    study::line::QuarterPretaxProfit + 7,
};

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
// Strictly before in the column's order, ascending or descending: names as text, the quarterly
// columns by their changes, the others by the number the cell starts with. A cell without a
// figure (empty, "NMF", or a change's "NMF (P)" or "NMF (L)") comes after every figure either way.
bool rowLess(const Row &a, const Row &b, int column, bool descending = false);
// Stable: rows that compare equal keep their order, in either direction.
void sortRows(QVector<Row> &rows, int column, bool descending);

// Pages of the printout: 13 studies a page, at least one page.
int pageCount(int studies);
// A company name as the printout shows it: a shortened name without its "...".
QString printedName(QStringView nameCell);

// The table's row height for the window's height.
int rowHeight(int windowHeight);

// The printed heads of columns 3 to 17 (columns 0 to 2 print the list's own headings), shared by
// the review's printout and the comparison's report page.
struct PrintedHeading {
    int column;
    const char *text;
    int dx; // from the column's heading x
    int y;
};
// The blanks inside these texts line their parts up with the lines of the multi-line cells.
inline constexpr PrintedHeading kPrintedHeadings[] = {
    {3, "Est.", 2, 66},        {3, "EPS", 0, 80},           {4, "EPS", 15, 66},         {4, "Qtr         %", 0, 80},
    {4, "End  $  Chg", 0, 90}, {5, "Sales", 12, 66},        {5, "$M    %Chg", 0, 80},   {6, "Pretax", 8, 62},
    {6, "Profit", 10, 71},     {6, "Mil   %     %", 0, 80}, {6, " $ Sales Chg", 0, 90}, {7, "Trailing 12", 0, 62},
    {7, "Months EPS", 0, 71},  {7, "$      %Chg", 0, 90},   {8, "Curr", 0, 66},         {8, "PE", 3, 80},
    {9, "Price", 0, 80},       {10, "RV", 0, 80},           {11, "5Yr Ave PE", 0, 80},  {12, "    Est.", 0, 62},
    {12, "    EPS", 0, 71},    {12, "  Growth", 0, 80},     {12, "    Rate", 0, 89},    {13, "PE% of", 0, 66},
    {13, "Gr Rate", 0, 80},    {14, "US/DS", 0, 80},        {15, "Comp.", -1, 62},      {15, "Annual", -3, 71},
    {15, "% Rtn", 0, 80},      {16, " 5 Yr.", 0, 66},       {16, "Low Pr", 0, 80},      {17, "   5 Yr.", 0, 66},
    {17, " High Pr", 0, 80},
};

} // namespace review
