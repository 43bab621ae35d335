#include "comparison/ComparisonTable.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace comparison;
namespace line = study::line;

namespace {

// Five latest years of one value on a ten-year block.
void setFiveYears(study::StudyLines &lines, int block, const QStringList &values)
{
    for (int i = 0; i < 5; ++i)
        lines[block + 5 + i] = values.value(i);
}

std::array<QString, kRows> rowOnly(int row, const QString &text)
{
    std::array<QString, kRows> cells;
    cells[row] = text;
    return cells;
}

// The study columns marked in `row` when the studies show `texts` there.
QList<int> markedColumns(int row, const QStringList &texts)
{
    std::vector<std::array<QString, kRows>> columns;
    for (const QString &t : texts)
        columns.push_back(rowOnly(row, t));
    const Marks marks = bestValues(columns);
    QList<int> marked;
    for (size_t c = 0; c < marks.size(); ++c) {
        if (marks[c][row])
            marked.append(int(c) + 1);
    }
    return marked;
}

} // namespace

TEST(ComparisonTable, GrowthMarginsAndFiveYearEstimates)
{
    study::StudyLines lines;
    lines[line::TickerSymbol] = "AU:XYZ";
    lines[line::HistoricalSalesGrowth] = "12.3";
    lines[line::EstimatedSalesGrowth] = "0.085";
    lines[line::HistoricalEPSGrowth] = "-4.2";
    lines[line::EstimatedEPSGrowth] = "0.10";
    setFiveYears(lines, line::AnnualSales, {"1000", "1000", "1000", "1000", "1000"});
    setFiveYears(lines, line::AnnualPretaxProfit, {"100", "100", "100", "100", "100"});
    setFiveYears(lines, line::AnnualEPS, {"1", "1.5", "1", "2", "2.00"});
    setFiveYears(lines, line::AnnualBookValue, {"10", "10", "10", "10", "20"});

    const StudyColumn column = studyColumn(lines);
    EXPECT_EQ(column.heading, "   AU:XYZ");
    EXPECT_EQ(column.cells[2], "   12.3");
    EXPECT_EQ(column.cells[3], "   8.50");
    EXPECT_EQ(column.cells[4], "   -4.2");
    EXPECT_EQ(column.cells[5], "   10.00");
    EXPECT_EQ(column.cells[8], "   10.00");
    EXPECT_EQ(column.cells[9], "   13.00");
    EXPECT_EQ(column.cells[10], QString()) << "management ownership is the user's to type";
    EXPECT_EQ(column.cells[13], "   13.43");
}

TEST(ComparisonTable, PricesAndFiveYearPriceEarningsRatios)
{
    study::StudyLines lines;
    setFiveYears(lines, line::AnnualHighPrice, {"20", "30", "24", "40", "33"});
    setFiveYears(lines, line::AnnualLowPrice, {"10", "12", "9", "", "15"});
    setFiveYears(lines, line::AnnualEPS, {"2", "0", "1.5", "", "2.5"});
    lines[line::CurrentPrice] = "41.5";
    lines[line::AverageHighPE] = "18.4";
    lines[line::AverageLowPE] = "9.1";
    lines[line::ProjectedPERatio] = "14";

    const StudyColumn column = studyColumn(lines);
    EXPECT_EQ(column.cells[14], "$9.00 - $40.00") << "an empty year takes no part";
    EXPECT_EQ(column.cells[15], "   $41.50");
    EXPECT_EQ(column.cells[18], "16.00") << "years without EPS are skipped";
    EXPECT_EQ(column.cells[19], "18.40");
    EXPECT_EQ(column.cells[20], "13.75");
    EXPECT_EQ(column.cells[21], "9.10");
    EXPECT_EQ(column.cells[22], "5.00");
    EXPECT_EQ(column.cells[24], "14.00");

    // A year without EPS gives no P/E and a loss year one without meaning: the highest and lowest
    // are of the other years, and with none left there is no figure to show.
    const struct {
        const char *what;
        QStringList eps;
        const char *highest;
        const char *lowest;
    } cases[] = {
        {"no EPS at all", {"", "", "", "", ""}, "", ""},
        {"losses only", {"-1", "-0.5", "-2", "-1", "-0.1"}, "", ""},
        {"a loss among earnings", {"2", "-0.5", "1.5", "", "2.5"}, "16.00", "5.00"},
        {"a loss the only other year", {"", "", "-1", "", "2.5"}, "13.20", "6.00"},
    };
    for (const auto &c : cases) {
        study::StudyLines changed = lines;
        setFiveYears(changed, line::AnnualEPS, c.eps);
        const StudyColumn shown = studyColumn(changed);
        EXPECT_EQ(shown.cells[18], QString::fromUtf8(c.highest)) << c.what;
        EXPECT_EQ(shown.cells[22], QString::fromUtf8(c.lowest)) << c.what;
    }
    const StudyColumn noEarnings = studyColumn(study::StudyLines());
    EXPECT_EQ(noEarnings.cells[18], QString());
    EXPECT_EQ(noEarnings.cells[22], QString());
}

// An empty year is no figure, not 0: the five-year range, highest and lowest P/E and averages are
// of the years given, and nothing without any. A loss is a figure.
TEST(ComparisonTable, FiveYearFiguresTakeOnlyTheYearsGiven)
{
    struct Case {
        const char *what;
        QStringList high, low, eps, sales, pretax, bookValue;
        const char *range, *highestPE, *lowestPE, *margin, *earned;
    };
    const Case cases[] = {
        {"one year of prices",
         {"", "", "", "", "60"},
         {"", "", "", "", "40"},
         {"", "", "", "", "4"},
         {"", "", "", "", "1000"},
         {"", "", "", "", "120"},
         {"", "", "", "", "20"},
         "$40.00 - $60.00",
         "15.00",
         "10.00",
         "   12.00",
         "   20.00"},
        {"years with gaps",
         {"50", "", "45", "", "60"},
         {"30", "", "", "20", "40"},
         {"2", "2", "", "4", "4"},
         {"1000", "", "1000", "1000", ""},
         {"100", "50", "", "150", "80"},
         {"10", "10", "", "10", "10"},
         "$20.00 - $60.00",
         "25.00",
         "5.00",
         "   12.50",
         "   30.00"},
        {"no prices at all",
         {"", "", "", "", ""},
         {"", "", "", "", ""},
         {"2", "2", "2", "2", "2"},
         {"", "", "", "", ""},
         {"", "", "", "", ""},
         {"", "", "", "", ""},
         "",
         "",
         "",
         "",
         ""},
        {"a loss year",
         {"30", "40", "20", "50", "60"},
         {"5", "20", "10", "25", "30"},
         {"-1", "2", "2", "", "2"},
         {"1000", "1000", "1000", "1000", "1000"},
         {"-50", "100", "", "100", "100"},
         {"10", "10", "10", "10", "10"},
         "$5.00 - $60.00",
         "30.00",
         "5.00",
         "   6.25",
         "   12.50"},
        // A low of 0 is no price: no range from it, nor a lowest P/E of 0.
        {"a low price of 0",
         {"30", "40", "20", "50", "60"},
         {"0", "20", "10", "25", "30"},
         {"2", "2", "2", "2", "2"},
         {"1000", "1000", "1000", "1000", "1000"},
         {"100", "100", "100", "100", "100"},
         {"10", "10", "10", "10", "10"},
         "$10.00 - $60.00",
         "30.00",
         "5.00",
         "   10.00",
         "   20.00"},
    };
    for (const Case &c : cases) {
        study::StudyLines lines;
        setFiveYears(lines, line::AnnualHighPrice, c.high);
        setFiveYears(lines, line::AnnualLowPrice, c.low);
        setFiveYears(lines, line::AnnualEPS, c.eps);
        setFiveYears(lines, line::AnnualSales, c.sales);
        setFiveYears(lines, line::AnnualPretaxProfit, c.pretax);
        setFiveYears(lines, line::AnnualBookValue, c.bookValue);
        const StudyColumn column = studyColumn(lines);
        EXPECT_EQ(column.cells[14], QString::fromLatin1(c.range)) << c.what;
        EXPECT_EQ(column.cells[18], QString::fromLatin1(c.highestPE)) << c.what;
        EXPECT_EQ(column.cells[22], QString::fromLatin1(c.lowestPE)) << c.what;
        EXPECT_EQ(column.cells[8], QString::fromLatin1(c.margin)) << c.what;
        EXPECT_EQ(column.cells[9], QString::fromLatin1(c.earned)) << c.what;
    }
}

// The average pretax margin, return on book value and payout are the Analysis page's five-year
// averages: of the one-decimal ratios it shows, over the years in use, passing over a year without a
// divisor ("NMF" there); the payout one the user stored over it where there is one.
TEST(ComparisonTable, FiveYearAveragesAreTheAnalysisPages)
{
    struct Case {
        const char *what;
        QStringList sales, pretax, eps, bookValue, dividend;
        int leftOut;              // a fiscal year left out, 0 for none
        const char *storedPayout; // line 148
        const char *margin, *earned, *payout;
    };
    const Case cases[] = {
        // 33.3, 33.3, 33.3, 12.5, 12.5; 11.1, 11.1, 11.1, 20.0, 20.0; 50, 50, 50, 25, 25
        {"ratios as shown",
         {"300", "300", "300", "800", "800"},
         {"100", "100", "100", "100", "100"},
         {"1", "1", "1", "2", "2"},
         {"9", "9", "9", "10", "10"},
         {".5", ".5", ".5", ".5", ".5"},
         0,
         "",
         "   24.98",
         "   14.66",
         "40.0"},
        {"the last year left out",
         {"1000", "1000", "1000", "1000", "1000"},
         {"100", "100", "100", "100", "500"},
         {"1", "1", "1", "1", "5"},
         {"10", "10", "10", "10", "10"},
         {".2", ".2", ".2", ".2", ".2"},
         10,
         "",
         "   10.00",
         "   10.00",
         "20.0"},
        {"a year without a divisor, and a payout stored",
         {"1000", "0", "1000", "1000", "1000"},
         {"100", "100", "100", "100", "100"},
         {"1", "1", "1", "1", "1"},
         {"10", "10", "0", "10", "10"},
         {".2", ".2", ".2", ".2", ".2"},
         0,
         "33.33",
         "   10.00",
         "   10.00",
         "33.3"},
        {"no year with a divisor",
         {"0", "0", "", "", ""},
         {"100", "100", "", "", ""},
         {"1", "", "", "", ""},
         {"0", "", "", "", ""},
         {"", "", "", "", ""},
         0,
         "",
         "",
         "",
         ""},
    };
    for (const Case &c : cases) {
        study::StudyLines lines;
        setFiveYears(lines, line::AnnualSales, c.sales);
        setFiveYears(lines, line::AnnualPretaxProfit, c.pretax);
        setFiveYears(lines, line::AnnualEPS, c.eps);
        setFiveYears(lines, line::AnnualBookValue, c.bookValue);
        setFiveYears(lines, line::AnnualDividend, c.dividend);
        lines[line::AveragePayout] = QString::fromLatin1(c.storedPayout);
        if (c.leftOut > 0)
            lines[line::YearExcludedFlag + c.leftOut - 1] = "1";
        const StudyColumn column = studyColumn(lines);
        EXPECT_EQ(column.cells[8], QString::fromLatin1(c.margin)) << c.what;
        EXPECT_EQ(column.cells[9], QString::fromLatin1(c.earned)) << c.what;
        EXPECT_EQ(column.cells[38], QString::fromLatin1(c.payout)) << c.what;
    }
}

TEST(ComparisonTable, ZonesAndThePriceInThem)
{
    struct Case {
        const char *price;
        const char *range;
        const char *upDown;
    };
    const Case cases[] = {
        {"35", "BUY", "5.0"},
        {"40", "BUY", "2.0"}, // the top of the buy zone
        {"45", "HOLD", "1.0"},
        {"50", "HOLD", ".5"},
        {"55", "SELL", ".2"},
        // Not above the selected low: the ratio as the Analysis page shows it.
        {"30", "BUY", "99.9+"},
        {"25", "BUY", "99.9+"},
    };
    for (const Case &c : cases) {
        study::StudyLines lines;
        lines[line::SelectedLowPrice] = "30";
        lines[line::ProjectedHighPrice] = "60";
        lines[line::CurrentPrice] = QString::fromLatin1(c.price);
        const StudyColumn column = studyColumn(lines);
        EXPECT_EQ(column.cells[26], "$30.00 - $40.00");
        EXPECT_EQ(column.cells[27], "$40.00 - $50.00");
        EXPECT_EQ(column.cells[28], "$50.00 - $60.00");
        EXPECT_EQ(column.cells[30], QString::fromLatin1(c.range)) << c.price;
        EXPECT_EQ(column.cells[31], QString::fromLatin1(c.upDown)) << c.price;
    }
}

TEST(ComparisonTable, YieldReturnsAndOtherFigures)
{
    study::StudyLines lines;
    lines[line::CurrentPrice] = "40";
    lines[line::CurrentDividend] = "1.20";
    lines[line::ProjectedHighPrice] = "70.0";
    lines[line::ProjectedAnnualReturn] = "12.34";
    lines[line::CommonSharesIssued] = "150.25";
    lines[line::PotentialDilution] = "2";
    lines[line::AveragePayout] = "33.33";
    lines[line::ProjectedEPSShown] = "5";
    lines[line::AveragePERatio] = "16";
    lines[line::ProjectedPERatio] = "24";
    lines[line::AnalystEPSGrowth] = "0.12";
    lines[line::DataDate] = "3/14/2026";
    lines[line::ExchangeCode] = "NYSE";

    const StudyColumn column = studyColumn(lines);
    EXPECT_EQ(column.cells[32], "3.00%");
    EXPECT_EQ(column.cells[33], "12.3%");
    EXPECT_EQ(column.cells[36], "150.3");
    EXPECT_EQ(column.cells[37], "2.0");
    EXPECT_EQ(column.cells[38], "33.3");
    // 80 / 40 = 2: 2 ^ 0.2 - 1 = 14.87 % a year, plus the 3 % yield of criterion 22.
    EXPECT_EQ(column.cells[39], "17.9");
    EXPECT_EQ(column.cells[40], "2.0");
    EXPECT_EQ(column.cells[41], "3/14/2026");
    EXPECT_EQ(column.cells[42], "NYSE");

    // Without analysts' growth the PEG ratio divides by the projected EPS growth as shown.
    lines[line::AnalystEPSGrowth].clear();
    lines[line::EstimatedEPSGrowth] = "0.08";
    EXPECT_EQ(studyColumn(lines).cells[40], "3.0");
}

TEST(ComparisonTable, NothingToDivideByLeavesTheCellEmpty)
{
    struct Case {
        const char *what;
        std::vector<std::pair<int, QString>> lines;
        std::vector<int> emptyRows;
    };
    const Case cases[] = {
        {"zero price",
         {{line::CurrentDividend, "1"}, {line::ProjectedEPSShown, "5"}, {line::AveragePERatio, "16"}},
         {32, 39}},
        {"no return", {{line::CurrentPrice, "30"}}, {33}},
        {"no current P/E", {{line::CurrentPrice, "30"}, {line::AnalystEPSGrowth, "0.1"}}, {40}},
        {"no growth", {{line::ProjectedPERatio, "20"}, {line::EstimatedEPSGrowth, "0"}}, {40}},
        {"no sales or book value", {{line::CurrentPrice, "30"}}, {8, 9}},
        {"projection below zero",
         {{line::CurrentPrice, "30"}, {line::ProjectedEPSShown, "-2"}, {line::AveragePERatio, "10"}},
         {39}},
    };
    for (const Case &c : cases) {
        study::StudyLines lines;
        for (const auto &[n, value] : c.lines)
            lines[n] = value;
        const StudyColumn column = studyColumn(lines);
        for (int row : c.emptyRows)
            EXPECT_EQ(column.cells[row], QString()) << c.what << " row " << row;
    }
}

TEST(ComparisonTable, BestValuesFollowEachRowsRule)
{
    struct Case {
        int row;
        QStringList texts;
        QList<int> marked;
    };
    const Case cases[] = {
        {2, {"   10.00", "   12.00", "   9.00", "   11.00", "   15.00"}, {5}},
        {13, {"   4.10", "   5.20", "   3.00", "   5.00", "   4.90"}, {2}},
        {24, {"18.20", "12.40", "15.00", "12.90", "20.10"}, {2}},
        // Equal values as shown: the first keeps the mark, whatever their binary rounding.
        {3, {"   12.50", "   12.50", "   9.00", "   8.00", "   7.00"}, {1}},
        {3, {"   12.70", "   12.70", "   9.00", "   8.00", "   7.00"}, {1}},
        {24, {"12.34", "12.34", "15.00", "16.00", "17.00"}, {1}},
        {24, {"12.50", "12.50"}, {1}},
        // Empty cells take no part: the best study among the others is marked.
        {2, {"   -3.00", "", "   -1.50"}, {3}},
        {24, {"", "14.00", "11.00"}, {3}},
        {10, {"", "", ""}, {}},
        {32, {"1.50%", "", "2.25%"}, {3}},
        // A price not above its low has the most to gain for what it can lose.
        {31, {"5.0", "99.9+", "-1.0"}, {2}},
        // Every study in its buy zone, letter case ignored.
        {30, {"BUY", "HOLD", "BUY", "SELL", "buy"}, {1, 3, 5}},
        {30, {"HOLD", "SELL"}, {}},
        // Rows not compared.
        {15, {"   $10.00", "   $20.00"}, {}},
        {40, {"1.0", "2.0"}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(markedColumns(c.row, c.texts), c.marked)
            << "row " << c.row << ": " << c.texts.join('|').toStdString();
}

TEST(ComparisonTable, NoStudiesNoMarks)
{
    EXPECT_TRUE(bestValues({}).empty());
}

// A study without a price shows no figure measured against one, so it wins no mark on such a row,
// whatever its lines kept from an earlier price; the zones, which need none, stay.
TEST(ComparisonTable, AStudyWithoutAPriceIsNeverBestOnAFigureThatNeedsOne)
{
    study::StudyLines priced;
    priced[line::CurrentPrice] = "35";
    priced[line::SelectedLowPrice] = "30";
    priced[line::ProjectedHighPrice] = "60";
    priced[line::ProjectedPERatio] = "18.4";
    priced[line::CurrentDividend] = "0.90";
    priced[line::ProjectedAnnualReturn] = "9.5";
    priced[line::AnalystEPSGrowth] = "0.10";
    priced[line::ProjectedEPSShown] = "5";
    priced[line::AveragePERatio] = "16";
    const int needPrice[] = {15, 24, 30, 31, 32, 33, 39, 40};

    for (const QString price : {"", "0", "-35"}) {
        const std::string what = "price \"" + price.toStdString() + '"';
        study::StudyLines unpriced = priced;
        unpriced[line::CurrentPrice] = price;
        unpriced[line::ProjectedPERatio] = ".0";
        unpriced[line::ProjectedAnnualReturn] = "12.0";
        const StudyColumn column = studyColumn(unpriced);
        for (int row : needPrice)
            EXPECT_EQ(column.cells[row], QString()) << what << " row " << row;
        EXPECT_EQ(column.cells[26], "$30.00 - $40.00") << what;
        EXPECT_EQ(column.cells[28], "$50.00 - $60.00") << what;

        const StudyColumn other = studyColumn(priced);
        EXPECT_EQ(other.cells[24], "18.40");
        EXPECT_EQ(other.cells[30], "BUY");
        const Marks marks = bestValues({column.cells, other.cells});
        for (int row : needPrice) {
            EXPECT_FALSE(marks[0][row]) << what << " row " << row;
            if (ruleOf(row) != Rule::None) {
                EXPECT_TRUE(marks[1][row]) << what << " row " << row;
            }
        }
    }
}

// Zones need a selected low price and a projected high price, the return a projected high price,
// the return at the average P/E a projected EPS, and the current P/E and the PEG a P/E stored: a
// study without one, or with a price at or below 0 (a projection from a loss), shows, and wins,
// none of them, whatever its lines kept.
TEST(ComparisonTable, AStudyWithoutALowPriceOrAProjectionShowsNoZonesOrReturnOnIt)
{
    study::StudyLines full;
    full[line::CurrentPrice] = "35";
    full[line::SelectedLowPrice] = "30";
    full[line::ProjectedHighPrice] = "60";
    full[line::ProjectedAnnualReturn] = "9.5";
    full[line::CurrentDividend] = "0.90";
    full[line::ProjectedEPSShown] = "5";
    full[line::AveragePERatio] = "16";
    full[line::ProjectedPERatio] = "18.4";
    full[line::AnalystEPSGrowth] = "0.10";
    const struct {
        int line;
        const char *text;
        std::vector<int> emptyRows;
    } cases[] = {
        {line::SelectedLowPrice, "", {26, 27, 28, 30, 31}},
        {line::SelectedLowPrice, "0", {26, 27, 28, 30, 31}},
        {line::SelectedLowPrice, "-6.0", {26, 27, 28, 30, 31}},
        {line::ProjectedHighPrice, "", {26, 27, 28, 30, 31, 33}},
        {line::ProjectedHighPrice, ".0", {26, 27, 28, 30, 31, 33}},
        {line::ProjectedHighPrice, "-15.7", {26, 27, 28, 30, 31, 33}},
        {line::ProjectedHighPrice, "NMF", {26, 27, 28, 30, 31, 33}},
        {line::ProjectedEPSShown, "", {39}},
        {line::ProjectedEPSShown, "0", {39}},
        {line::ProjectedEPSShown, "-.64", {39}},
        {line::ProjectedPERatio, "", {24, 40}},
    };
    for (const auto &c : cases) {
        study::StudyLines without = full;
        without[c.line] = QString::fromLatin1(c.text);
        const std::string what = "line " + std::to_string(c.line) + " \"" + c.text + "\", row ";
        const StudyColumn column = studyColumn(without);
        const StudyColumn other = studyColumn(full);
        const Marks marks = bestValues({column.cells, other.cells});
        for (int row : c.emptyRows) {
            EXPECT_EQ(column.cells[row], QString()) << what << row;
            EXPECT_FALSE(other.cells[row].isEmpty()) << "row " << row;
            EXPECT_FALSE(marks[0][row]) << what << row;
        }
    }
}

// A growth estimate or an average P/E the study does not give is shown as none, not as 0, and
// neither is what rests on it: the five years' EPS projected from the growth estimate, the mean of
// the two averages. Such a study wins no mark there; an estimate of 0 is a figure.
TEST(ComparisonTable, AnEstimateOrAverageNotGivenShowsAndWinsNothing)
{
    study::StudyLines full;
    full[line::EstimatedSalesGrowth] = "-0.02";
    full[line::EstimatedEPSGrowth] = "-0.05";
    full[line::AnnualEPS + 9] = "2";
    full[line::AverageHighPE] = "24.5";
    full[line::AverageLowPE] = "12.5";
    const struct {
        int line;
        std::vector<int> emptyRows;
    } cases[] = {
        {line::EstimatedSalesGrowth, {3}},
        {line::EstimatedEPSGrowth, {5, 13}},
        // No EPS to project the five years from.
        {line::AnnualEPS + 9, {13}},
        {line::AverageHighPE, {19, 20}},
        {line::AverageLowPE, {20, 21}},
    };
    for (const auto &c : cases) {
        for (const QString &none : {QString(), QStringLiteral(" ")}) {
            study::StudyLines without = full;
            without[c.line] = none;
            const StudyColumn column = studyColumn(without);
            const StudyColumn other = studyColumn(full);
            const Marks marks = bestValues({column.cells, other.cells});
            for (int row : c.emptyRows) {
                EXPECT_EQ(column.cells[row], QString()) << "line " << c.line << " empty, row " << row;
                EXPECT_FALSE(other.cells[row].isEmpty()) << "row " << row;
                EXPECT_FALSE(marks[0][row]) << "line " << c.line << " empty, row " << row;
                EXPECT_EQ(marks[1][row], ruleOf(row) != Rule::None) << "line " << c.line << " empty, row " << row;
            }
        }
    }

    study::StudyLines zero;
    for (const int n : {line::EstimatedSalesGrowth, line::EstimatedEPSGrowth, line::AverageHighPE, line::AverageLowPE})
        zero[n] = "0";
    zero[line::AnnualEPS + 9] = "2";
    const StudyColumn column = studyColumn(zero);
    EXPECT_EQ(column.cells[3], "   .00");
    EXPECT_EQ(column.cells[5], "   .00");
    EXPECT_EQ(column.cells[13], "   10.00");
    for (const int row : {19, 20, 21})
        EXPECT_EQ(column.cells[row], ".00") << "row " << row;

    // Nor from a loss, which no projection starts from.
    study::StudyLines loss = full;
    loss[line::AnnualEPS + 9] = "-1";
    EXPECT_EQ(studyColumn(loss).cells[13], QString());
}

// A loss gives a P/E below zero, no next year's EPS a P/E of "NMF": neither is a low price for
// the earnings, so neither wins the lowest P/E; the loss still shows its figure. A PEG from a
// loss or from shrinking earnings has no meaning either.
TEST(ComparisonTable, APEBelowZeroOrWithoutMeaningWinsNoMark)
{
    const auto studyWithPE = [](const QString &pe, const char *growth) {
        study::StudyLines lines;
        lines[line::CurrentPrice] = "30";
        lines[line::AnalystEPSGrowth] = QString::fromLatin1(growth);
        lines[line::ProjectedPERatio] = pe;
        return lines;
    };
    struct Case {
        QStringList pes; // line 92 of each study
        QStringList shown;
        QStringList pegs;
        QList<int> marked;
        const char *growth = "0.10"; // the analysts' EPS growth of each study
    };
    const Case cases[] = {
        {{"-95.2", "14.1", "19.4", "28.2"}, {"-95.20", "14.10", "19.40", "28.20"}, {"NMF", "1.4", "1.9", "2.8"}, {2}},
        {{"NMF", "19.4"}, {"NMF", "19.40"}, {"", "1.9"}, {2}},
        {{" nmf ", "-3.0", "0"}, {"NMF", "-3.00", ".00"}, {"", "NMF", ""}, {}},
        {{"", "-2.0", "40"}, {"", "-2.00", "40.00"}, {"", "NMF", "4.0"}, {3}},
        {{"20", "NMF", "-2.0"}, {"20.00", "NMF", "-2.00"}, {"NMF", "", "NMF"}, {1}, "-0.05"},
    };
    for (const Case &c : cases) {
        std::vector<std::array<QString, kRows>> columns;
        for (int k = 0; k < c.pes.size(); ++k) {
            const StudyColumn column = studyColumn(studyWithPE(c.pes[k], c.growth));
            EXPECT_EQ(column.cells[24], c.shown[k]) << "P/E " << c.pes[k].toStdString();
            EXPECT_EQ(column.cells[40], c.pegs[k]) << "P/E " << c.pes[k].toStdString();
            columns.push_back(column.cells);
        }
        const Marks marks = bestValues(columns);
        QList<int> marked;
        for (size_t k = 0; k < marks.size(); ++k) {
            if (marks[k][24])
                marked.append(int(k) + 1);
        }
        EXPECT_EQ(marked, c.marked) << c.pes.join('|').toStdString();
    }
}

// A line the study does not fill shows as no figure, not as 0, and wins nothing; 0 given is a figure.
TEST(ComparisonTable, ALineNotFilledShowsNoFigure)
{
    study::StudyLines full;
    full[line::CurrentPrice] = "40";
    full[line::CurrentDividend] = "0";
    full[line::CommonSharesIssued] = "0";
    full[line::PotentialDilution] = "0";
    full[line::AveragePayout] = "0";
    const struct {
        int line;
        int row;
        const char *given;
    } cases[] = {
        {line::CurrentDividend, 32, ".00%"},
        {line::CommonSharesIssued, 36, ".0"},
        {line::PotentialDilution, 37, ".0"},
        {line::AveragePayout, 38, ".0"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(studyColumn(full).cells[c.row], c.given) << "row " << c.row;
        for (const QString &none : {QString(), QStringLiteral("  ")}) {
            study::StudyLines without = full;
            without[c.line] = none;
            const StudyColumn column = studyColumn(without);
            EXPECT_EQ(column.cells[c.row], QString()) << "row " << c.row;
            const Marks marks = bestValues({column.cells, studyColumn(full).cells});
            EXPECT_FALSE(marks[0][c.row]) << "row " << c.row;
        }
    }
}

// Of the rows where the highest wins, a cell without a figure takes no part, and a value below
// zero is a figure: the least loss is the best of losses.
TEST(ComparisonTable, OnlyFiguresTakePartInTheHighest)
{
    struct Case {
        int row;
        QStringList texts;
        QList<int> marked;
    };
    const Case cases[] = {
        {2, {"   NMF", "   -3.00", "   -1.50"}, {3}},
        {10, {"nmf", ""}, {}},
        {33, {"NMF", "-2.0%"}, {2}},
        {13, {"   -4.10", "   -5.20"}, {1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(markedColumns(c.row, c.texts), c.marked)
            << "row " << c.row << ": " << c.texts.join('|').toStdString();
}
