/*
 * Checks the steps that turn the text lines of a ten-year study into what the graph draws: grid
 * rows, the third series and its symbol, year counts, clickable year labels and the limit on
 * removed cycles. The grid tests start from tenYears() and pass its lines with a grid of annual
 * cells to graphDataGrid. That call returns the rows and can also write derived pretax income back
 * into the lines, so the order of call and check matters. Rows are indexed from 0, leave-out flags
 * and click zones by graph year from 1.
 */
#include "graph/GraphPreparation.h"

#include <gtest/gtest.h>

using namespace semilog;
using namespace Qt::StringLiterals;
namespace line = study::line;

namespace {

using Annual = std::array<AnnualGraphCells, study::kYears>;

// Ten years ending in the fiscal year 2013, each with EPS, sales, prices and cash flow.
study::StudyLines tenYears()
{
    // Pretax income and tax rates stay empty. The tests rely on it: an empty pretax line shows
    // whether graphDataGrid wrote there, and empty tax rates leave net income as the third series.
    study::StudyLines lines;
    lines[line::LastFiscalYear] = u"2013"_s;
    for (int j = 0; j < study::kYears; ++j) {
        lines[line::AnnualEPS + j] = QString::number(1 + j);
        lines[line::AnnualSales + j] = QString::number(100 + j);
        lines[line::AnnualHighPrice + j] = QString::number(30 + j);
        lines[line::AnnualLowPrice + j] = QString::number(20 + j);
        lines[line::AnnualCashFlow + j] = QString::number(2 + j);
        lines[line::AnnualNetProfit + j] = QString::number(5 + j);
    }
    return lines;
}

Annual withCashFlow(const study::StudyLines &lines)
{
    // Tax rate and net profit cells stay empty until a test sets them. Without the cash flow cells
    // graphDataGrid would flag the years as left out.
    Annual annual;
    for (int j = 0; j < study::kYears; ++j)
        annual[size_t(j)].cashFlow = lines[line::AnnualCashFlow + j];
    return annual;
}

} // namespace

TEST(GraphDataGrid, CopiesTheYearsAndSeriesOfTheStudy)
{
    study::StudyLines lines = tenYears();
    // With 12.5 in year 10 alone, years 1 to 9 show empty pretax cells, not their net income of 5
    // to 13.
    lines[line::AnnualPretaxProfit + 9] = u"12.5"_s;
    const GraphGridFill fill = graphDataGrid(lines, withCashFlow(lines));
    for (int j = 0; j < study::kYears; ++j) {
        const GraphRow &row = fill.rows[size_t(j)];
        // 2013 - 10 + j, so the rows run from 2003 to 2012.
        EXPECT_EQ(row.year, QString::number(2003 + j)) << "one less than the row's fiscal year";
        EXPECT_EQ(row.eps, lines[line::AnnualEPS + j]);
        EXPECT_EQ(row.sales, lines[line::AnnualSales + j]);
        EXPECT_EQ(row.high, lines[line::AnnualHighPrice + j]);
        EXPECT_EQ(row.low, lines[line::AnnualLowPrice + j]);
        EXPECT_EQ(row.cashFlow, lines[line::AnnualCashFlow + j]);
        // Any pretax income makes the series pretax, empty years included.
        EXPECT_EQ(row.pretax, lines[line::AnnualPretaxProfit + j]);
        EXPECT_FALSE(fill.cashDontPlot[size_t(j + 1)]);
    }
    EXPECT_EQ(fill.PretaxPlotSymbol, u"P");

    // An empty fiscal year reads as 0, so the first row becomes 0 - 10 = -10.
    lines[line::LastFiscalYear].clear();
    EXPECT_EQ(graphDataGrid(lines, withCashFlow(lines)).rows[0].year, u"-10");
}

// Pretax income is net income / (1 - rate / 100) from the annual cells: 6.5 / 0.65 = 10.00. The
// study's tax-rate lines decide whether to derive at all, the cell gives the year's rate. With
// empty tax-rate lines the series is the net profit line, 5 for year 1 and 8 for year 4, although
// the cells hold 6.5.
TEST(GraphDataGrid, ThirdSeriesIsPretaxDerivedFromNetIncomeOrNetIncome)
{
    const struct Case {
        const char *name;
        QString taxLine;     // every year's tax-rate line
        QString taxCell;     // year 4's "% Tax" cell; the others are 35
        QString netCell;     // year 4's "Net Profit" cell; the others are 6.5
        QString pretaxYear4; // year 4's line 44 and grid cell afterwards
        QString pretaxYear1;
        // No value means that graphDataGrid leaves the symbol in use alone.
        std::optional<QString> symbol;
    } cases[] = {
        {"derived", u"35"_s, u"35"_s, u"6.5"_s, u"10.00"_s, u"10.00"_s, u"P"_s},
        {"empty tax cell reads 0", u"35"_s, QString(), u"6.5"_s, u"6.50"_s, u"10.00"_s, u"P"_s},
        {"negative rate keeps the line", u"35"_s, u"-5"_s, u"6.5"_s, QString(), u"10.00"_s, u"P"_s},
        {"rate of 100 has no pretax income", u"35"_s, u"100"_s, u"6.5"_s, QString(), u"10.00"_s, u"P"_s},
        {"rate above 100 has none either", u"35"_s, u"120"_s, u"6.5"_s, QString(), u"10.00"_s, u"P"_s},
        {"no tax rates: net income", QString(), u"35"_s, u"6.5"_s, u"8"_s, u"5"_s, u"N"_s},
    };
    for (const Case &c : cases) {
        study::StudyLines lines = tenYears();
        Annual annual = withCashFlow(lines);
        for (int j = 0; j < study::kYears; ++j) {
            lines[line::AnnualTaxRate + j] = c.taxLine;
            // Year 4 alone varies, so year 1 shows that an unusable rate in one year leaves the
            // others derived.
            annual[size_t(j)].taxRate = j == 3 ? c.taxCell : u"35"_s;
            annual[size_t(j)].netProfit = j == 3 ? c.netCell : u"6.5"_s;
        }
        const GraphGridFill fill = graphDataGrid(lines, annual);
        EXPECT_EQ(fill.rows[3].pretax, c.pretaxYear4) << c.name;
        EXPECT_EQ(fill.rows[0].pretax, c.pretaxYear1) << c.name;
        EXPECT_EQ(fill.PretaxPlotSymbol, c.symbol) << c.name;
        // Derived pretax income goes into the study lines as well as the row. A year with an
        // unusable rate keeps its line, empty here.
        if (c.symbol == u"P") {
            EXPECT_EQ(lines[line::AnnualPretaxProfit + 3], c.pretaxYear4) << c.name;
            EXPECT_EQ(lines[line::AnnualPretaxProfit], c.pretaxYear1) << c.name;
        } else {
            EXPECT_TRUE(lines[line::AnnualPretaxProfit].isEmpty()) << c.name << ": net income is not copied";
        }
    }

    // Tax rates in the study but none usable in the grid: the symbol in use stays.
    study::StudyLines lines = tenYears();
    Annual annual = withCashFlow(lines);
    for (int j = 0; j < study::kYears; ++j) {
        lines[line::AnnualTaxRate + j] = u"35"_s;
        annual[size_t(j)].taxRate = u"-1"_s;
    }
    EXPECT_EQ(graphDataGrid(lines, annual).PretaxPlotSymbol, std::nullopt);
}

// A tax rate of 0 is a rate, so pretax income equals net income; only empty rates are none.
TEST(GraphDataGrid, ATaxRateOfZeroGivesPretaxIncomeEqualToNetIncome)
{
    study::StudyLines lines = tenYears();
    Annual annual = withCashFlow(lines);
    for (int j = 0; j < study::kYears; ++j) {
        // Year 3 has no rate, which counts as 0 beside years that have one, so its net income of 7
        // becomes 7.00.
        lines[line::AnnualTaxRate + j] = j == 2 ? QString() : u"0.000"_s;
        annual[size_t(j)].netProfit = lines[line::AnnualNetProfit + j];
        annual[size_t(j)].taxRate = j == 2 ? QString() : u".000"_s;
    }
    const GraphGridFill fill = graphDataGrid(lines, annual);
    EXPECT_EQ(fill.PretaxPlotSymbol, u"P");
    for (int j = 0; j < study::kYears; ++j) {
        const QString net = QString::number(5 + j) + u".00"_s;
        EXPECT_EQ(lines[line::AnnualPretaxProfit + j], net) << "year " << j + 1;
        EXPECT_EQ(fill.rows[size_t(j)].pretax, net) << "year " << j + 1;
        // The fill above stored the derived values in the lines, so graphRows and
        // thirdSeriesSymbol, which get the lines alone, must agree with it.
        EXPECT_EQ(graphRows(lines)[size_t(j)].pretax, net) << "year " << j + 1;
    }
    EXPECT_EQ(thirdSeriesSymbol(lines), u"P");
}

// The flags follow the annual cells, not the study lines, which still hold figures for both years.
// A single space counts as empty. Cells 2 and 7 are graph years 3 and 8.
TEST(GraphDataGrid, AYearWithoutCashFlowIsLeftOutOfItsSeries)
{
    study::StudyLines lines = tenYears();
    Annual annual = withCashFlow(lines);
    annual[2].cashFlow.clear();
    annual[7].cashFlow = u" "_s;
    const GraphGridFill fill = graphDataGrid(lines, annual);
    for (int k = 1; k <= study::kYears; ++k)
        EXPECT_EQ(fill.cashDontPlot[size_t(k)], k == 3 || k == 8) << "year " << k;
}

TEST(GraphRecord, CountsTheYearsWithEpsAndSales)
{
    QList<GraphRow> rows;
    // Four blanks, one 0 and five times 1.5, so 1 + 5 = 6 years with EPS.
    for (int r = 0; r < 10; ++r)
        rows.append({u"2003"_s, r < 4 ? u" "_s : r == 4 ? u"0"_s : u"1.5"_s, u"100"_s, {}, {}, {}, {}});
    SSGgraph plot;
    const YearCounts counts = fillPlot(plot, rows);
    EXPECT_EQ(counts.eps, 6) << "a 0 counts, a blank does not";
    EXPECT_EQ(counts.sales, 10);

    // The form's grid before any fill: ten rows of blanks.
    const GraphRow blank{u" "_s, u" "_s, u" "_s, u" "_s, u" "_s, u" "_s, u" "_s};
    // Filling the same plot again must overwrite the earlier 1.5 values.
    const YearCounts none = fillPlot(plot, QList<GraphRow>(10, blank));
    EXPECT_EQ(none.eps, 0);
    EXPECT_EQ(none.sales, 0);
    EXPECT_EQ(plot.eYvalue, QList<double>(11, 0.0));
}

// At width 530 a column is 465 / 14 = 33.21 pixels, so year 4 is centred at 30 + 99.6, rounded to
// 130, and its zone spans 120 to 140. At width 400 a column is 23.93 pixels and labels stand two
// columns apart: the second is at 30 + 47.86, rounded to 78.
TEST(ClickZones, FollowTheYearLabels)
{
    SSGgraph plot;
    // hotzones takes its margins from the plot, so they must be set before the call; the two
    // horizontal ones use 30 + 35 = 65 of the width.
    plot.Xoffset = 30;
    plot.Xinset = 35;
    plot.Yinset = 31;
    const struct Case {
        int width, height;
        std::array<qint64, 10> centres;
    } cases[] = {
        {530, 527, {30, 63, 96, 130, 163, 196, 229, 263, 296, 329}},
        // Columns under 25 pixels: every other column carries a label.
        {400, 300, {30, 78, 126, 174, 221, 269, 317, 365, 413, 461}},
    };
    for (const Case &c : cases) {
        double Xscale = 0;
        const ClickZones zones = hotzones(c.width, c.height, plot, &Xscale);
        EXPECT_DOUBLE_EQ(Xscale, (c.width - 65) / 14.0);
        for (size_t i = 1; i <= 10; ++i) {
            EXPECT_EQ(zones.ClickZoneX1[i], c.centres[i - 1] - 10) << c.width << " year " << i;
            EXPECT_EQ(zones.ClickZoneX2[i], c.centres[i - 1] + 10) << c.width << " year " << i;
            EXPECT_EQ(zones.ClickZoneY1[i], c.height - 29);
            EXPECT_EQ(zones.ClickZoneY2[i], c.height - 14);
        }
    }

    const ClickZones zones = hotzones(530, 527, plot);
    // Year 4's zone spans x 120 to 140 and y 498 to 513. Its x edges count as inside, its y edges
    // as outside, and a point in no zone gives 0.
    const struct Point {
        int x, y, year;
    } points[] = {
        {130, 505, 4}, {120, 505, 4}, {140, 505, 4}, {141, 505, 0},  {130, 498, 0},
        {130, 499, 4}, {130, 512, 4}, {130, 513, 0}, {329, 505, 10}, {0, 0, 0},
    };
    for (const Point &p : points)
        EXPECT_EQ(yearAt(zones, p.x, p.y), p.year) << p.x << "," << p.y;
}

TEST(ClickZones, ACanvasWithNoRoomForTheYearsHasNone)
{
    SSGgraph plot;
    plot.Xoffset = 30;
    plot.Xinset = 35;
    plot.Yinset = 31;
    // Width 65 leaves a plot width of exactly 0, the others a negative one. The scan runs at y
    // 505, inside the zones' usual height, so a zone left near x 30 would be found.
    for (const int width : {65, 40, 0, -10}) {
        const ClickZones zones = hotzones(width, 527, plot);
        for (int x = -20; x < 80; ++x)
            EXPECT_EQ(yearAt(zones, x, 505), 0) << width << " at " << x;
    }
}

// The result is the lowest ExtraCycles that still leaves one decade, but not below -3. The range
// 0.5 to 50 needs an axis from 0.1 to 100, three decades, so -2; five decades would allow -4,
// which is cut to -3.
TEST(GraphScale, NeverLeavesTheValueAxisWithoutADecade)
{
    const struct Case {
        double min, max;
        qint64 fewest;
    } cases[] = {
        {1.5, 12, -1},   // two decades spanned: one extra cycle less leaves one
        {0.5, 2000, -3}, // five decades: the button's own limit
        {2, 8, 0},       // one decade: nothing to remove
        {0.05, 90, -3},  // exactly the button's limit
        {0.5, 50, -2},
    };
    for (const Case &c : cases) {
        Scales s;
        s.hasValues = true;
        s.MinValue = c.min;
        s.MaxValue = c.max;
        EXPECT_EQ(fewestExtraCycles(s), c.fewest) << c.min << " to " << c.max;
    }
    EXPECT_EQ(fewestExtraCycles(Scales()), -3) << "only a frame: the button's limit";
}
