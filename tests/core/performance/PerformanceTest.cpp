/*
 * Checks the tables, grids and small rules drawn from a study's twenty quarters of sales, pretax
 * profit and EPS. history builds the study through historyLine, where quarter 0 is the latest.
 * quarterlyTable lays out sixteen quarters with their changes on the year before, and
 * trailingTable, which needs that table as well as the study, sums four quarters at a time. Cells
 * are texts: an empty one has no figure, and a marker stands for a change without meaning. Later
 * tests cover the editable grids, their typed values and their keys.
 */
#include "performance/Performance.h"
#include "text/NumberText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

using namespace performance;
using text::format;
namespace line = study::line;

namespace {

// A study whose quarter n back has sales 100 + n, pretax 10 + n and EPS 1 + n / 100, for the
// quarters given.
study::StudyLines history(int quarters, const QString &quarterEnd = QStringLiteral("12/31/2023"))
{
    study::StudyLines lines;
    lines[line::QuarterEndDate] = quarterEnd;
    // Quarters past the count keep empty lines, which is how a test gets a short history.
    for (int back = 0; back < quarters; ++back) {
        lines[historyLine(Figure::Sales, back)] = QString::number(100 + back);
        lines[historyLine(Figure::Pretax, back)] = QString::number(10 + back);
        lines[historyLine(Figure::EPS, back)] = QString::number(1 + back / 100.0);
    }
    return lines;
}

} // namespace

TEST(Performance, QuartersMapToTheirStudyLines)
{
    const std::tuple<Figure, int, int> cases[] = {
        {Figure::Sales, 0, 209},  {Figure::Sales, 7, 202},  {Figure::Sales, 8, 413},  {Figure::Sales, 19, 402},
        {Figure::Pretax, 0, 322}, {Figure::Pretax, 7, 315}, {Figure::Pretax, 8, 437}, {Figure::Pretax, 19, 426},
        {Figure::EPS, 0, 217},    {Figure::EPS, 7, 210},    {Figure::EPS, 8, 425},    {Figure::EPS, 19, 414},
    };
    for (const auto &[figure, back, expected] : cases)
        EXPECT_EQ(historyLine(figure, back), expected) << int(figure) << " " << back;
}

// Three months before March is December of the year before. With wholeYear the year keeps the
// digits it was typed with, so "3/31/24" still gives "3-24".
TEST(Performance, PeriodLabelsStepBackThreeMonths)
{
    struct Case {
        const char *date;
        bool wholeYear;
        QStringList first;
    };
    const Case cases[] = {
        {"3/31/2024", false, {"3-24", "12-23", "9-23", "6-23", "3-23", "12-22"}},
        {"3/31/2024", true, {"3-2024", "12-2023", "9-2023"}},
        {"12/31/2023", false, {"12-23", "9-23", "6-23", "3-23", "12-22"}},
        {"4/30/2024", false, {"4-24", "1-24", "10-23", "7-23"}},
        {"11/30/2023", false, {"11-23", "8-23", "5-23", "2-23", "11-22"}},
        {"3/31/24", true, {"3-24"}},
    };
    for (const Case &c : cases) {
        const auto labels = periodLabels(QString::fromUtf8(c.date), 20, c.wholeYear);
        ASSERT_TRUE(labels.has_value());
        EXPECT_EQ(labels->mid(0, c.first.size()), c.first) << c.date;
    }
    // Nineteen steps are 57 months, or four years and nine months, which leads from 3-24 to 6-19.
    EXPECT_EQ(periodLabels(QStringLiteral("3/31/2024"), 20, false)->at(19), "6-19");
    EXPECT_EQ(periodLabels(QStringLiteral("12/31/2023"), 16, false)->at(15), "3-20");
    // Without a quarter end there is no list at all, rather than a list of empty labels.
    EXPECT_FALSE(periodLabels(QString(), 16, false).has_value());
}

TEST(Performance, AFullHistoryFillsTheQuarterlyTable)
{
    const QuarterlyTable t = quarterlyTable(history(20));
    ASSERT_TRUE(t.labelled);
    for (const auto &row : t.cells) {
        for (const QString &cell : row)
            EXPECT_FALSE(cell.isEmpty());
    }
    // Against the quarter four back, sales of 100 to 104 are -3.8%, pretax of 10 to 14 is -28.6%
    // and EPS of 1.00 to 1.04 is -3.8%. The margin is 10 / 100 = 10.0%.
    const QStringList row0 = {"12-23", "100.0", "-3.8%", "10.0", "10.0%", "-28.6%", "1.00", "-3.8%"};
    EXPECT_EQ(QStringList(t.cells[0].begin(), t.cells[0].end()), row0);
    // Row 15's change is against the twentieth quarter, which no row shows.
    EXPECT_EQ(t.cells[15][2], format(115.0 / 119.0 - 1, u"-#.0%"));
}

TEST(Performance, EightQuartersLeaveTheOlderRowsEmpty)
{
    const QuarterlyTable t = quarterlyTable(history(8));
    for (int r = 0; r < 16; ++r) {
        // The period is counted from the quarter end alone, so even rows without figures have one.
        EXPECT_FALSE(t.cells[size_t(r)][0].isEmpty());
        // Sales, pretax, margin and EPS need only the row's own quarter.
        for (int c : {1, 3, 4, 6})
            EXPECT_EQ(t.cells[size_t(r)][size_t(c)].isEmpty(), r >= 8) << r << "," << c;
        // A change also needs quarter r + 4, and with quarters 0 to 7 filled that ends at row 3.
        for (int c : {2, 5, 7})
            EXPECT_EQ(t.cells[size_t(r)][size_t(c)].isEmpty(), r >= 4) << r << "," << c;
    }
}

TEST(Performance, MissingAndTinyQuartersLeaveChangesOut)
{
    study::StudyLines lines = history(20);
    lines[historyLine(Figure::Sales, 5)] = QString();
    lines[historyLine(Figure::EPS, 6)] = QStringLiteral(" "); // a blank typed is no figure either
    lines[historyLine(Figure::Sales, 10)] = "0.04";
    lines[historyLine(Figure::Sales, 17)] = "0.04";
    const QuarterlyTable t = quarterlyTable(lines);
    // One missing sales figure empties four cells: the figure, its change and its margin in row 5,
    // and the change of row 1, which is measured against it.
    EXPECT_EQ(t.cells[5][1], "");
    EXPECT_EQ(t.cells[5][2], "");
    EXPECT_EQ(t.cells[5][4], "");
    EXPECT_EQ(t.cells[1][2], ""); // a year after the missing quarter
    EXPECT_EQ(t.cells[6][6], "");
    EXPECT_EQ(t.cells[6][7], "");
    EXPECT_EQ(t.cells[2][7], "");
    // 0.04 shows as .0, and the changes of the twelve latest rows use the shown texts ...
    EXPECT_EQ(t.cells[10][1], ".0");
    EXPECT_EQ(t.cells[6][2], "NMF");
    // ... while the four oldest rows use the study lines.
    EXPECT_EQ(t.cells[13][2], format(113.0 / 0.04 - 1, u"-#.0%"));
}

TEST(Performance, ChangesOfLossesAndNonNumbers)
{
    // "NA" is read as 0: it shows as .0, its change has no meaning, and no margin can be divided
    // by it. Pretax falls from 10 to -5, a turn to a loss.
    study::StudyLines lines = history(20);
    lines[historyLine(Figure::Pretax, 0)] = "-5";
    lines[historyLine(Figure::Pretax, 4)] = "10";
    lines[historyLine(Figure::Sales, 1)] = "NA";
    const QuarterlyTable t = quarterlyTable(lines);
    EXPECT_EQ(t.cells[0][5], "NMF (L)");
    EXPECT_EQ(t.cells[1][1], ".0");
    EXPECT_EQ(t.cells[1][2], "NMF");
    EXPECT_EQ(t.cells[1][4], "");
}

// A change means something only between two figures above 0. From a loss, or across a zero, it
// is the study's marker ("NMF (P)" turned to a profit, "NMF (L)" to a loss), never a fall in red.
TEST(Performance, AChangeFromALossOrAcrossZeroIsTheStudysMarker)
{
    struct Case {
        const char *what;
        Figure figure;
        // Quarters not listed keep the figures of history, so "EPS profit to loss" sets -0.10
        // against the 1.04 of quarter 4.
        std::vector<std::pair<int, const char *>> quarters; // quarters back and their figures
        bool trailing;
        int row;
        int column;
        const char *change;
    };
    // Fills quarters 4 to 7, the twelve months that row 0 of the trailing table is compared with.
    const auto year = [](const char *q0, const char *q1, const char *q2, const char *q3) {
        return std::vector<std::pair<int, const char *>>{{4, q0}, {5, q1}, {6, q2}, {7, q3}};
    };
    // Rows 13 and 14 are compared with quarters 17 and 18. These lie past the sixteen rows, so
    // their losses have to be found in the study lines.
    const Case cases[] = {
        {"EPS loss to profit", Figure::EPS, {{4, "-0.20"}, {0, "0.10"}}, false, 0, 7, "NMF (P)"},
        {"EPS loss to smaller loss", Figure::EPS, {{4, "-0.30"}, {0, "-0.20"}}, false, 0, 7, "NMF"},
        {"EPS profit to loss", Figure::EPS, {{0, "-0.10"}}, false, 0, 7, "NMF (L)"},
        {"EPS from 0", Figure::EPS, {{4, "0"}}, false, 0, 7, "NMF"},
        {"EPS from a loss no row shows", Figure::EPS, {{17, "-0.50"}}, false, 13, 7, "NMF (P)"},
        {"pretax loss to profit", Figure::Pretax, {{4, "-20"}, {0, "15"}}, false, 0, 5, "NMF (P)"},
        {"pretax loss to smaller loss", Figure::Pretax, {{4, "-20"}, {0, "-15"}}, false, 0, 5, "NMF"},
        {"pretax from a loss no row shows", Figure::Pretax, {{18, "-2"}}, false, 14, 5, "NMF (P)"},
        {"sales from 0", Figure::Sales, {{4, "0"}}, false, 0, 2, "NMF"},
        {"twelve months' EPS loss to profit", Figure::EPS, year("-0.30", "-0.25", "-0.20", "-0.20"), true, 0, 6,
         "NMF (P)"},
        {"twelve months' EPS from 0", Figure::EPS, year("0.10", "-0.10", "0", "0"), true, 0, 6, "NMF"},
        {"twelve months' pretax loss to profit", Figure::Pretax, year("-20", "-20", "-20", "-20"), true, 0, 5,
         "NMF (P)"},
        {"twelve months' sales from 0", Figure::Sales, year("0", "0", "0", "0"), true, 0, 4, "NMF"},
    };
    for (const Case &c : cases) {
        study::StudyLines lines = history(20);
        for (const auto &[back, figure] : c.quarters)
            lines[historyLine(c.figure, back)] = QString::fromLatin1(figure);
        const QuarterlyTable quarterly = quarterlyTable(lines);
        const QString change = c.trailing ? trailingTable(lines, quarterly)[size_t(c.row)][size_t(c.column)]
                                          : quarterly.cells[size_t(c.row)][size_t(c.column)];
        EXPECT_EQ(change, QString::fromLatin1(c.change)) << c.what;
        // A marker is black. Read as a number of 0 or as an empty cell it would come out red.
        EXPECT_EQ(changeColour(change), 0x000000u) << c.what;
    }
}

// Above 15 is green, 10 to 15 with both ends is black, and 9.9 is already blue. Zero, a fall and
// an empty cell are red.
TEST(Performance, ChangeColoursFollowTheValue)
{
    const std::pair<const char *, Rgb> cases[] = {
        {"10.0%", 0x000000}, {"15.0%", 0x000000}, {"15.1%", 0x009900}, {"9.9%", 0x0000FF},
        {".0%", 0xFF0000},   {"-3.2%", 0xFF0000}, {"", 0xFF0000},
    };
    for (const auto &[cell, colour] : cases)
        EXPECT_EQ(changeColour(QString::fromUtf8(cell)), colour) << cell;
}

// A change of 0 is a point at 0.0, while empty, blank and marker cells give no point, so that a
// gap can be told from a zero.
TEST(Performance, AChartPointNeedsAFigure)
{
    const std::pair<const char *, std::optional<double>> cases[] = {
        {"12.3%", 12.3},           {"-4.0%", -4.0},       {".0%", 0.0},
        {"", std::nullopt},        {" ", std::nullopt},   {"NMF (P)", std::nullopt},
        {"NMF (L)", std::nullopt}, {"NMF", std::nullopt},
    };
    for (const auto &[cell, point] : cases)
        EXPECT_EQ(chartValue(QString::fromUtf8(cell)), point) << cell;
}

// Row m sums quarters m to m + 3. Row 0 has sales of 100 + 101 + 102 + 103 = 406, pretax of 46 and
// EPS of 4.06.
TEST(Performance, TrailingTotalsOfAFullHistory)
{
    const study::StudyLines lines = history(20);
    const TrailingTable t = trailingTable(lines, quarterlyTable(lines));
    for (int m = 0; m < 16; ++m) {
        for (int c : {0, 1, 2, 3})
            EXPECT_FALSE(t[size_t(m)][size_t(c)].isEmpty()) << m << "," << c;
        // Changes compare row m with row m + 4 of this same table, so row 11 is the last to have
        // one. Row 12 would need a row 16, although the study does hold quarters 16 to 19.
        for (int c : {4, 5, 6})
            EXPECT_EQ(t[size_t(m)][size_t(c)].isEmpty(), m >= 12) << m << "," << c;
    }
    EXPECT_EQ(t[0][0], "406.0");
    EXPECT_EQ(t[0][1], "46.0");
    EXPECT_EQ(t[0][3], "4.06");
    EXPECT_EQ(t[15][0], "466.0"); // quarters 15 to 18; the twentieth enters no row
    // The year before is 104 + 105 + 106 + 107 = 422.
    EXPECT_EQ(t[0][4], format(406.0 / 422.0 - 1, u"-#.0%"));
}

// The last four filled quarters are 4 to 7, so the totals end at row 4. Row 0 alone has a total
// four rows below it and therefore a change.
TEST(Performance, TrailingTotalsOfEightQuarters)
{
    const study::StudyLines lines = history(8);
    const TrailingTable t = trailingTable(lines, quarterlyTable(lines));
    for (int m = 0; m < 16; ++m) {
        EXPECT_EQ(t[size_t(m)][0].isEmpty(), m > 4) << m;
        EXPECT_EQ(t[size_t(m)][2].isEmpty(), m > 4) << m;
        EXPECT_EQ(t[size_t(m)][3].isEmpty(), m > 4) << m; // no quarter not filled counts as 0
        EXPECT_EQ(t[size_t(m)][4].isEmpty(), m > 0) << m;
        EXPECT_EQ(t[size_t(m)][6].isEmpty(), m > 0) << m;
    }
    // 1.04 + 1.05 + 1.06 + 1.07.
    EXPECT_EQ(t[4][3], "4.22");
}

TEST(Performance, TrailingRowsRoundLikeTheirSources)
{
    study::StudyLines lines = history(20);
    lines[historyLine(Figure::Sales, 2)] = "100.26";
    lines[historyLine(Figure::Sales, 15)] = "100.26";
    lines[historyLine(Figure::Sales, 10)] = QString();
    const TrailingTable t = trailingTable(lines, quarterlyTable(lines));
    EXPECT_EQ(t[0][0], "404.3"); // 100 + 101 + 100.3 + 103
    // Row 12 reaches quarter 15: 112 + 113 + 114 + 100.26 = 439.26, shown with one decimal.
    EXPECT_EQ(t[12][0], format(112 + 113 + 114 + 100.26, u"-#.0"));
    // These four rows each take in the missing quarter 10, and one missing quarter leaves no
    // total.
    for (int m = 7; m <= 10; ++m)
        EXPECT_EQ(t[size_t(m)][0], "") << m;
    // Rows 3 and 6 have totals of their own, but rows 7 and 10, which they are compared with, have
    // none.
    EXPECT_EQ(t[3][4], "");
    EXPECT_EQ(t[6][4], "");
}

// Empty quarters must not add up to a total of 0: the EPS total and its change both stay empty.
TEST(Performance, NoEarningsLeavesTheEpsColumnsEmpty)
{
    study::StudyLines lines = history(20);
    for (int back = 0; back < 20; ++back)
        lines[historyLine(Figure::EPS, back)] = QString();
    const TrailingTable t = trailingTable(lines, quarterlyTable(lines));
    for (const auto &row : t) {
        EXPECT_EQ(row[3], "");
        EXPECT_EQ(row[6], "");
    }
}

// The two fills differ in their masks. Extended shows sales with two decimals and the year with
// two digits, Quarterly shows one decimal and the year as typed.
TEST(Performance, TheHistoryGridShowsEachLineThroughItsFillsMasks)
{
    study::StudyLines lines = history(20, QStringLiteral("3/31/2024"));
    lines[historyLine(Figure::Pretax, 0)] = "-2.5";
    lines[historyLine(Figure::Sales, 16)] = QString();
    lines[historyLine(Figure::Sales, 17)] = "NA";

    const HistoryGrid extended = historyGrid(lines, HistoryFill::Extended);
    EXPECT_EQ(QStringList(extended.cells[0].begin(), extended.cells[0].end()),
              QStringList({"3-24", "100.00", "-2.5", "1.00"}));
    // An empty line leaves its cell empty, while a text that is no number, such as "NA", shows as
    // 0.
    EXPECT_EQ(extended.cells[16][1], "");
    EXPECT_EQ(extended.cells[17][1], ".00");
    EXPECT_EQ(extended.cells[19][0], "6-19");

    const HistoryGrid quarterly = historyGrid(lines, HistoryFill::Quarterly);
    EXPECT_EQ(QStringList(quarterly.cells[0].begin(), quarterly.cells[0].end()),
              QStringList({"3-2024", "100.0", "-2.5", "1.00"}));
    EXPECT_EQ(quarterly.cells[19][0], "6-2019");

    lines[line::QuarterEndDate] = QString();
    // Without a quarter end the periods cannot be counted, and the grid says so through labelled.
    EXPECT_FALSE(historyGrid(lines, HistoryFill::Extended).labelled);
}

// An empty optional leaves a cell as it stands, while an empty text clears it. Row r gets the
// period of 20 - r quarters back beside the figures of quarter r: row 1 shows 6-2019, nineteen
// back, and row 19 shows 12-2023, one back.
TEST(Performance, TheVariantHistoryGridRunsItsPeriodsUpwardsAndKeepsTheLatestSales)
{
    study::StudyLines lines = history(20, QStringLiteral("3/31/2024"));
    lines[historyLine(Figure::Sales, 9)] = QString();
    const HistoryGrid quarterly = historyGrid(lines, HistoryFill::Quarterly);
    const VariantHistoryGrid variant = variantHistoryGrid(lines);

    EXPECT_EQ(variant.latestPeriod, u"3-2024");
    EXPECT_FALSE(variant.cells[0][0].has_value()) << "the top row keeps its period";
    EXPECT_EQ(variant.cells[1][0], u"6-2019");
    EXPECT_EQ(variant.cells[19][0], u"12-2023");
    for (int row = 0; row < kHistory; ++row) {
        // The eight top rows give no sales at all, so whatever the grid holds there stays. Pretax
        // and EPS are given in every row.
        if (row < 8)
            EXPECT_FALSE(variant.cells[size_t(row)][1].has_value()) << row;
        else
            EXPECT_EQ(variant.cells[size_t(row)][1], quarterly.cells[size_t(row)][1]) << row;
        for (int column = 2; column < 4; ++column)
            EXPECT_EQ(variant.cells[size_t(row)][size_t(column)], quarterly.cells[size_t(row)][size_t(column)]) << row;
    }
    EXPECT_EQ(variant.cells[9][1], u"") << "an empty line empties its cell";
    EXPECT_EQ(variant.cells[19][1], u"119.0");

    lines[line::QuarterEndDate] = QString();
    // Losing the quarter end costs the periods alone; the figures are still filled in.
    const VariantHistoryGrid undated = variantHistoryGrid(lines);
    EXPECT_FALSE(undated.latestPeriod.has_value());
    EXPECT_FALSE(undated.cells[19][0].has_value()) << "without a quarter end the periods stay";
    EXPECT_EQ(undated.cells[19][1], u"119.0");
}

// Three months after December is March of the next year. The year keeps its number of digits, so
// "10/31/23" leads to "24".
TEST(Performance, TheNextQuarterFollowsTheQuarterEnd)
{
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"3/31/2024", "6", "2024"}, {"12/31/2023", "3", "2024"}, {"9/30/2023", "12", "2023"}, {"10/31/23", "1", "24"}};
    for (const auto &[date, month, year] : cases) {
        const auto next = nextQuarter(QString::fromUtf8(date));
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->month, month) << date;
        EXPECT_EQ(next->year, year) << date;
    }
    EXPECT_FALSE(nextQuarter(QString()).has_value());

    // Each press steps on from the previous result, so the fifth entry shows the year turning
    // after month 12.
    NextQuarter q{"3", "2024"};
    QStringList quarters;
    for (int press = 0; press < 5; ++press) {
        quarters << q.month + u'/' + q.year;
        q = advanced(q);
    }
    EXPECT_EQ(quarters, QStringList({"3/2024", "6/2024", "9/2024", "12/2024", "3/2025"}));
}

// A value that is no number, or one past the double range, is refused (nullptr).
TEST(Performance, TypedHistoryCellsAreTidiedByColumnOrRefused)
{
    // 1 followed by 401 zeros, far above the largest double of about 1.8e308.
    const QString pastTheRange = u'1' + QString(401, u'0');
    // Columns 1 and 2 are rounded to one decimal and column 3 to two; column 0, the period, is
    // kept as typed. A blank or empty text is kept and not refused, so a cell can be emptied.
    const std::tuple<int, QString, const char *> cases[] = {
        {1, "12.34", "12.3"}, {2, "-7.06", "-7.1"},      {3, "1.276", "1.28"},       {3, "-2", "-2.00"},
        {1, "abc", nullptr},  {3, "1.2x", nullptr},      {2, pastTheRange, nullptr}, {1, " ", " "},
        {2, "", ""},          {0, "3-2024x", "3-2024x"},
    };
    for (const auto &[column, typed, kept] : cases) {
        // The null pointer is turned into an empty optional here, since a QString made from it
        // would count as an accepted empty text.
        const std::optional<QString> expected = kept ? std::optional<QString>(kept) : std::nullopt;
        EXPECT_EQ(historyCellTidied(column, typed), expected) << column << " " << typed.left(8).toStdString();
    }
}

// Tab past the last cell and Shift+Tab (25) before the first walk nowhere: they leave the grid.
TEST(Performance, TabAndReturnWalkTheHistoryGrid)
{
    // Tab goes right and then to the start of the next row, and Shift+Tab does the reverse. Return
    // and "\x03" go down; from row 19 Return goes to the top of the next column, and from the last
    // column to the first. Tab does reach row 20 of the 21 and leaves the grid after its last
    // cell. Other keys move nothing.
    const std::tuple<Cell, const char *, std::optional<Cell>> cases[] = {
        {{0, 0}, "\t", Cell{0, 1}},     {{19, 3}, "\t", Cell{20, 0}}, {{20, 3}, "\t", std::nullopt},
        {{0, 1}, "\r", Cell{1, 1}},     {{19, 3}, "\r", Cell{0, 0}},  {{19, 1}, "\r", Cell{0, 2}},
        {{4, 2}, "\x03", Cell{5, 2}},   {{5, 2}, "\x19", Cell{5, 1}}, {{5, 0}, "\x19", Cell{4, 3}},
        {{0, 0}, "\x19", std::nullopt}, {{0, 0}, "a", std::nullopt},
    };
    for (const auto &[from, key, to] : cases)
        EXPECT_EQ(historyNextCell(from, QString::fromLatin1(key), 21), to)
            << from.row << "," << from.column << " " << int(key[0]);
}

// Ten years end with the last fiscal year, so the top row is 2023 - 9 = 2014. The offset from the
// first debt or shares line is the row number: +0 is the oldest year and +9 the latest.
TEST(Performance, TheAnnualGridRunsFromTheOldestYear)
{
    study::StudyLines lines;
    lines[line::LastFiscalYear] = "2023";
    lines[line::AnnualLongTermDebt] = "12.34";
    lines[line::AnnualSharesOutstanding + 9] = "88";
    const auto rows = extendedAnnual(lines);
    EXPECT_EQ(rows[0][0], "2014");
    EXPECT_EQ(rows[9][0], "2023");
    EXPECT_EQ(rows[0][1], "12.3");
    EXPECT_EQ(rows[9][2], "88.0");
    EXPECT_EQ(rows[5][1], "") << "a year without debt shows none";
    EXPECT_EQ(rows[9][1], "");
    EXPECT_EQ(rows[0][2], "") << "nor shares it does not give";

    lines[line::AnnualLongTermDebt + 5] = "0";
    lines[line::AnnualSharesOutstanding + 5] = " ";
    const auto typed = extendedAnnual(lines);
    EXPECT_EQ(typed[5][1], ".0") << "a debt of 0 typed is a figure";
    EXPECT_EQ(typed[5][2], "");

    lines[line::LastFiscalYear].clear();
    EXPECT_EQ(extendedAnnual(lines)[9][0], "") << "no year to count from";
}
