/*
 * Checks what is charted and what the panel lists for a study, from its text lines and the rows
 * passed in as Section2Rows. Most tests start from linesFor2015, so that the ten columns stand for
 * 2006 to 2015, fill blocks of lines with setBlock and then call chartContent, panelFigures or
 * both. chartContent hands back titles and series of points, panelFigures the ten text cells with
 * the average of the last five. Where a loss or a missing figure matters, the same lines go
 * through both, because the panel may print a text for a year that the chart must leave out. The
 * geometry tests need no study: panelGeometry's result is passed on to nameLayout.
 */
#include "datagraphs/DataCharts.h"

#include <gtest/gtest.h>

#include "text/NumberText.h"

#include <QStringList>

using namespace datagraphs;
namespace line = study::line;

namespace {

// A ten-year block of study lines from a list of texts, oldest first.
void setBlock(study::StudyLines &lines, int first, const QStringList &texts)
{
    // Writes only as many lines as there are texts. Lines after a short list keep what they held,
    // which in a fresh study is nothing, so {"5"} means a figure for the first year alone. A list
    // of more than ten would run on into the lines behind the block.
    for (int k = 0; k < texts.size(); ++k)
        lines[first + k] = texts[k];
}

// The last fiscal year gives each column its year: with 2015, column 0 is 2006 and column 9 is
// 2015. The years expected in the tests rest on this.
study::StudyLines linesFor2015()
{
    study::StudyLines lines;
    lines[line::LastFiscalYear] = QStringLiteral("2015");
    return lines;
}

// Joins year and shown text, as in "2008=12.5", so that one comparison covers which years have a
// point, their order and their text.
QStringList texts(const Series &s)
{
    QStringList out;
    for (const ValueRow &r : s.points)
        out << r.year + u'=' + r.value;
    return out;
}

// The plotted numbers, compared apart from the texts because a point carries both and they can
// differ in form: "-3.0" is plotted at -3.
QList<double> ys(const Series &s)
{
    QList<double> out;
    for (const ValueRow &r : s.points)
        out << r.y;
    return out;
}

// Cells past the end of the list stay empty, which stands for a year not filled; texts after the
// tenth are dropped.
std::array<QString, 10> row(const QStringList &t)
{
    std::array<QString, 10> a;
    for (int i = 0; i < 10 && i < t.size(); ++i)
        a[size_t(i)] = t[i];
    return a;
}

} // namespace

TEST(DataChartsTest, ChartsNameTheirSeriesAndTitles)
{
    study::StudyLines lines = linesFor2015();
    // One debt keeps both debt charts on their usual titles; with none they would be headed "No
    // Long Term Debt to Plot". Equity stays empty here, so the title of the ratio chart hangs on
    // the debt and not on whether a ratio can be worked out.
    setBlock(lines, line::AnnualLongTermDebt, {"5"});
    struct Case {
        int chart;
        QString title, yLabel;
        // The row text and the series name are separate texts and may differ: "%Pretax Profit"
        // against "% Pretax Profit", "Long-Term Debt" against "Total Debt".
        QStringList rows, names;
        QList<Rgb> colours;
    };
    const QList<Case> cases = {
        {ReturnOnEquity, "Return On Equity", "Percent", {"ROE"}, {"ROE"}, {0x0000CC}},
        {PretaxProfit,
         "Percent Pretax Income to Sales",
         "Percent",
         {"%Pretax Profit"},
         {"% Pretax Profit"},
         {0xF5781E}},
        {LongTermDebt, "Total Long-Term Debt", "$ Millions", {"Long-Term Debt"}, {"Total Debt"}, {0xCC0000}},
        {DebtToEquity,
         "Long Term Debt to Shareholders' Equity",
         "Percent",
         {"Debt to Equity"},
         {"Debt to Equity"},
         {0xCC0011}},
        {PERatios,
         "High and Low PE Ratios",
         "PE Ratio",
         {"High PE Ratio", "Low PE Ratio"},
         {"High PE", "Low PE"},
         {0xCC0011, 0x00CC11}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chart);
        const ChartContent content = chartContent(c.chart, lines, {});
        EXPECT_EQ(content.title, c.title);
        EXPECT_EQ(content.xLabel, "Year");
        EXPECT_EQ(content.yLabel, c.yLabel);
        // A wrong number of series has to end the test here, since the loop below indexes them by
        // the expected count.
        ASSERT_EQ(content.series.size(), c.rows.size());
        for (int i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(content.series[i].rowText, c.rows[i]);
            EXPECT_EQ(content.series[i].name, c.names[i]);
            EXPECT_EQ(content.series[i].colour, c.colours[i]);
        }
    }
    EXPECT_TRUE(chartContent(NoChart, lines, {}).series.isEmpty());
}

TEST(DataChartsTest, SectionTwoRowsLeaveOutNmfAndYearsNotFilled)
{
    const study::StudyLines lines = linesFor2015();
    Section2Rows s2;
    // 12.5 stands in column 2 and so belongs to 2008. The single space in the last column counts
    // as not filled, just as the empty text of 2007 does.
    s2.returnOnEquity = row({"NMF", "", "12.5", "-3.0", "NMF", "8", "9", "10", "11", " "});
    s2.pretax = row({"1", "NMF"});
    const ChartContent roe = chartContent(ReturnOnEquity, lines, s2);
    EXPECT_EQ(texts(roe.series[0]), QStringList({"2008=12.5", "2009=-3.0", "2011=8", "2012=9", "2013=10", "2014=11"}));
    EXPECT_EQ(ys(roe.series[0]).mid(0, 2), QList<double>({12.5, -3}));
    // x is the year itself, not the position among the points: the first point comes from column 2
    // because 2006 and 2007 are left out.
    EXPECT_EQ(roe.series[0].points[0].x, 2008);
    const ChartContent pretax = chartContent(PretaxProfit, lines, s2);
    EXPECT_EQ(texts(pretax.series[0]), QStringList({"2006=1"}));
}

TEST(DataChartsTest, DebtChartsTakeFilledYearsAndSayWhenThereIsNoDebt)
{
    struct Case {
        const char *what;
        QStringList debt;
        QStringList debtRows;
        // Differs from debtRows in how 2009 is read: the debt chart shows the text NA, while the
        // ratio takes it as 0 and gives 0 over an equity of 100.
        QStringList ratioRows;
        bool noDebt;
    };
    // Debts that add up to 0 count as no debt: 10 and -10 leave both charts empty, as ten zeros
    // do. A 0 beside a debt of 50 is a figure and gets its point.
    const QList<Case> cases = {
        {"a zero year beside debt is charted at 0",
         {"0", "", "50", "NA"},
         {"2006=0", "2008=50", "2009=NA"},
         {"2006=0", "2008=50", "2009=0"},
         false},
        {"all ten empty", {}, {}, {}, true},
        {"all zero", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}, {}, {}, true},
        {"cancelling out", {"10", "-10"}, {}, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        study::StudyLines lines = linesFor2015();
        setBlock(lines, line::AnnualLongTermDebt, c.debt);
        // Equity 100 in every year but the third, which has no book value.
        setBlock(lines, line::AnnualSharesOutstanding, {"10", "10", "10", "10"});
        // Equity is shares times book value, here 10 × 10 = 100, so the ratio in percent equals
        // the debt: 50 gives 50.
        setBlock(lines, line::AnnualBookValue, {"10", "10", "10", "10"});
        // Column 1 is 2007. Without a book value it has no equity to divide by.
        lines[line::AnnualBookValue + 1] = QString();
        const ChartContent debt = chartContent(LongTermDebt, lines, {});
        const ChartContent ratio = chartContent(DebtToEquity, lines, {});
        EXPECT_EQ(texts(debt.series[0]), c.debtRows);
        EXPECT_EQ(texts(ratio.series[0]), c.ratioRows);
        const QString none = QStringLiteral("No Long Term Debt to Plot");
        // Checks both directions: the notice must be the title when there is no debt and must not
        // be when there is some.
        EXPECT_EQ(debt.title == none, c.noDebt);
        EXPECT_EQ(ratio.title == none, c.noDebt);
    }
}

// Debt 1 over equity 3 × 1 is 33.333… percent. The point keeps the full quotient, whereas a P/E
// point is plotted at the two decimals shown, so the two charts must not share one rounding step.
TEST(DataChartsTest, DebtToEquityKeepsTheUnroundedRatio)
{
    study::StudyLines lines = linesFor2015();
    setBlock(lines, line::AnnualLongTermDebt, {"1"});
    setBlock(lines, line::AnnualSharesOutstanding, {"3"});
    setBlock(lines, line::AnnualBookValue, {"1"});
    const Series s = chartContent(DebtToEquity, lines, {}).series[0];
    ASSERT_EQ(s.points.size(), 1);
    EXPECT_DOUBLE_EQ(s.points[0].y, 100.0 / 3);
}

TEST(DataChartsTest, PeChartListsHighThenLowAndSkipsYearsWithoutEps)
{
    study::StudyLines lines = linesFor2015();
    // Prices rise by 1 a year over an EPS of 2. Column 1 has the high 31 and 31 / 2 = 15.50;
    // column 0 has the low 20 and 20 / 2 = 10.00.
    for (int k = 0; k < 10; ++k) {
        lines[line::AnnualHighPrice + k] = QString::number(30 + k);
        lines[line::AnnualLowPrice + k] = QString::number(20 + k);
        lines[line::AnnualEPS + k] = QStringLiteral("2");
    }
    ChartContent pe = chartContent(PERatios, lines, {});
    ASSERT_EQ(pe.series.size(), 2);
    EXPECT_EQ(pe.series[0].points.size() + pe.series[1].points.size(), 20);
    EXPECT_EQ(pe.series[0].points[1].value, "15.50");
    EXPECT_EQ(pe.series[0].points[1].y, 15.5);
    EXPECT_EQ(pe.series[1].points[0].value, "10.00");

    lines[line::AnnualEPS] = QStringLiteral("NA"); // reads as 0: no division
    lines[line::AnnualHighPrice + 1] = QString();  // no high price: no P/E
    lines[line::AnnualEPS + 2] = QStringLiteral("3");
    lines[line::AnnualHighPrice + 2] = QStringLiteral("10");
    pe = chartContent(PERatios, lines, {});
    // The two series are filled independently. The high one loses 2006 for its EPS and 2007 for
    // its price, the low one only 2006, so a year may have a low point without a high one.
    EXPECT_EQ(pe.series[0].points.size(), 8);
    EXPECT_EQ(pe.series[1].points.size(), 9);
    // With the first two years gone, the first high point is column 2, where 10 / 3 is shown as
    // 3.33.
    EXPECT_EQ(pe.series[0].points[0].year, "2008");
    EXPECT_EQ(pe.series[0].points[0].value, "3.33"); // the point carries the ratio as shown
    EXPECT_EQ(pe.series[0].points[0].y, 3.33);
}

TEST(DataChartsTest, ALossGivesNoPeRatio)
{
    study::StudyLines lines = linesFor2015();
    setBlock(lines, line::AnnualHighPrice, {"30", "30", "30", "", "0"});
    setBlock(lines, line::AnnualLowPrice, {"20", "20", "20", "", "0"});
    setBlock(lines, line::AnnualEPS, {"2", "-0.40", "", "1", "1"});
    struct Case {
        const char *what;
        // The column from 0 to 4, not a calendar year; 2006 is added below to find its point.
        int year;
        QString high, low;
        bool charted;
    };
    const QList<Case> cases = {
        {"a price over earnings", 0, "15.00", "10.00", true},
        {"a loss", 1, "NMF", "NMF", false},
        {"a price without EPS", 2, "", "", false},
        {"earnings without a price", 3, "", "", false},
        {"a price of 0 typed, which is none", 4, "", "", false},
    };
    // Both come from the same lines: for a loss the panel writes NMF, and the chart has to leave
    // the year out instead of plotting a ratio below 0.
    const PanelFigures f = panelFigures(PERatios, lines, {});
    const ChartContent pe = chartContent(PERatios, lines, {});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(f.highPE[size_t(c.year)], c.high);
        EXPECT_EQ(f.lowPE[size_t(c.year)], c.low);
        const QString year = QString::number(2006 + c.year);
        for (const Series &s : pe.series) {
            // The year is searched for by its text because years left out shift the positions of
            // the points after them.
            bool found = false;
            for (const ValueRow &r : s.points)
                found = found || r.year == year;
            EXPECT_EQ(found, c.charted) << s.name.toStdString();
        }
    }
}

TEST(DataChartsTest, PanelGeometryFollowsTheCanvas)
{
    const PanelGeometry g = panelGeometry(759, 90);
    EXPECT_EQ(g.column, 47);
    EXPECT_EQ(g.titleBand, 27);
    EXPECT_EQ(g.valueTop, 50);
    EXPECT_EQ(g.step, 9);
    EXPECT_EQ(g.baseline, 73);
    const PanelGeometry big = panelGeometry(1140, 135);
    EXPECT_EQ(big.column, 71);
    // The height less 13 and 8 gives 114. The smaller canvas fits the same form with its step of
    // 9: 90 - 9 - 8 = 73.
    EXPECT_EQ(big.baseline, 135 - 13 - 8);
}

// The change falls between 19 and 20 characters: the size drops from 16 to 12, the baseline rises
// from 73 to 68 and the wrap width grows by one. Length 40 gives the same as 20, so there is no
// further step between them.
TEST(DataChartsTest, LongCompanyNamesAreSmallerAndHigher)
{
    const PanelGeometry g = panelGeometry(759, 90);
    struct Case {
        int length, size, baseline, wrap;
    };
    for (const Case &c : {Case{0, 16, 73, 129}, Case{19, 16, 73, 129}, Case{20, 12, 68, 130}, Case{40, 12, 68, 130}}) {
        const NameLayout n = nameLayout(QString(c.length, u'x'), g);
        EXPECT_EQ(n.size, c.size) << c.length;
        EXPECT_EQ(n.baseline, c.baseline) << c.length;
        EXPECT_EQ(n.wrapWidth, c.wrap) << c.length;
    }
}

TEST(DataChartsTest, PanelYearsAndNoBlockBeforeAChoice)
{
    study::StudyLines lines;
    PanelFigures f = panelFigures(NoChart, lines, {});
    EXPECT_TRUE(f.title.isEmpty());
    EXPECT_FALSE(f.hasAverage);
    EXPECT_EQ(f.years[0], "") << "no year to count from";
    EXPECT_EQ(f.years[9], "");
    // The fraction is cut off and not rounded, so 2015.7 still ends the columns at 2015.
    lines[line::LastFiscalYear] = QStringLiteral("2015.7");
    // The number 7 gets no title, as NoChart does, yet the years are filled: they come from the
    // study and not from the chart chosen.
    f = panelFigures(7, lines, {});
    EXPECT_TRUE(f.title.isEmpty());
    EXPECT_EQ(f.years[0], "2006");
    EXPECT_EQ(f.years[9], "2015");
}

TEST(DataChartsTest, SectionTwoAveragesDivideByTheYearsThatCount)
{
    struct Case {
        const char *what;
        // Goes into columns 5 to 9, the years 2011 to 2015, which are the ones averaged.
        QStringList lastFive;
        bool hasAverage;
        QString average;
        int years;
        // Names the count only when it is from one to four; an average over the full five years
        // needs no note.
        QString note;
    };
    // NMF and empty cells drop out of both the sum and the count. 10, 20 and 30 beside two NMF
    // give 60 / 3 = 20.00, and 10, 10, 10 and 16 beside an empty cell give 46 / 4 = 11.50.
    // Dividing by five would give 12.00 and 9.20.
    const QList<Case> cases = {
        {"all five count", {"10", "20", "30", "40", "50"}, true, "30.00", 5, ""},
        {"two left out", {"NMF", "NMF", "10.0", "20.0", "30.0"}, true, "20.00", 3, "over 3 years"},
        {"one counts", {"NMF", "NMF", "NMF", "NMF", "-7"}, true, "-7.00", 1, "over 1 year"},
        {"none counts", {"NMF", "NMF", "NMF", "NMF", "NMF"}, false, "", 0, ""},
        {"a year not filled counts in none", {"", "10", "10", "10", "16"}, true, "11.50", 4, "over 4 years"},
        {"no year filled", {"", "", "", "", ""}, false, "", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Section2Rows s2;
        for (int i = 0; i < 5; ++i) {
            s2.returnOnEquity[size_t(5 + i)] = c.lastFive[i];
            s2.pretax[size_t(5 + i)] = c.lastFive[i];
        }
        // Lies outside the last five years, so it must not alter the average or its note, but the
        // panel still has to show it.
        s2.returnOnEquity[0] = QStringLiteral("NMF");
        for (int chart : {ReturnOnEquity, PretaxProfit}) {
            const PanelFigures f = panelFigures(chart, linesFor2015(), s2);
            EXPECT_EQ(f.hasAverage, c.hasAverage);
            // Text and count of the average are compared only when there is one; the "" and 0 in
            // the other cases are fillers.
            if (c.hasAverage) {
                EXPECT_EQ(f.average.text, c.average);
                EXPECT_EQ(f.averageYears, c.years);
                EXPECT_EQ(averageNote(f.averageYears), c.note);
            }
            // The cell keeps the text as typed, so "-7" stays "-7" although the average is written
            // "-7.00".
            EXPECT_EQ(f.values[9].text, c.lastFive[4]);
        }
        EXPECT_EQ(panelFigures(ReturnOnEquity, linesFor2015(), s2).values[0].text, "NMF");
    }
    EXPECT_EQ(panelFigures(ReturnOnEquity, linesFor2015(), {}).title,
              "Return on Equity (%)  -  (Percent Earned on Capital)");
    EXPECT_EQ(panelFigures(PretaxProfit, linesFor2015(), {}).title, "Percent Pretax Profit (%)");
}

TEST(DataChartsTest, DebtTextSizesFollowTheLongestTexts)
{
    struct Case {
        const char *what;
        QStringList debt;
        QList<int> sizes;
    };
    // Lengths count after formatting to one decimal. Up to five characters, as in 999.9, keep size
    // 16; one text of six or seven brings the whole row to 14. Eight characters bring 13, but only
    // from their own column on: 123456.7 in column 3 leaves columns 0 to 2 at 14.
    const QList<Case> cases = {
        {"all short", {"1", "22.5", "999.9", "", "0"}, {16, 16, 16, 16, 16, 16, 16, 16, 16, 16}},
        {"one of six characters", {"1", "1234.5"}, {14, 14, 14, 14, 14, 14, 14, 14, 14, 14}},
        {"one of seven characters",
         {"1", "", "", "", "", "", "", "", "", "12345.6"},
         {14, 14, 14, 14, 14, 14, 14, 14, 14, 14}},
        {"eight characters in the fourth year",
         {"1", "2", "3", "123456.7", "5"},
         {14, 14, 14, 13, 13, 13, 13, 13, 13, 13}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        study::StudyLines lines = linesFor2015();
        setBlock(lines, line::AnnualLongTermDebt, c.debt);
        const PanelFigures f = panelFigures(LongTermDebt, lines, {});
        QList<int> sizes;
        for (const PanelText &t : f.values)
            sizes << t.size;
        EXPECT_EQ(sizes, c.sizes);
        // The average keeps its size however long the yearly texts are.
        EXPECT_EQ(f.average.size, 16);
        // Only the seven-character case has a debt in the last five years.
        EXPECT_EQ(f.hasAverage, c.debt.size() > 5);
    }
    study::StudyLines lines = linesFor2015();
    // The average uses the debts as typed, not as shown: 150.04 / 5 = 30.008 gives 30.01, while
    // the cells, with 50.0 in the last one, would give 30.00.
    setBlock(lines, line::AnnualLongTermDebt, {"", "", "", "", "", "10", "20", "30", "40", "50.04"});
    const PanelFigures f = panelFigures(LongTermDebt, lines, {});
    EXPECT_EQ(f.values[9].text, "50.0");
    EXPECT_EQ(f.average.text, "30.01");
    EXPECT_EQ(f.averageYears, 5);
}

TEST(DataChartsTest, DebtToEquityPanelLeavesYearsWithoutEquityEmpty)
{
    study::StudyLines lines = linesFor2015();
    setBlock(lines, line::AnnualLongTermDebt, {"", "", "", "", "", "", "10", "20", "30", "40"});
    // Column 5 has equity but no debt, and column 7 has a debt but no shares. Each lacks one side
    // of the ratio, and both cells must stay empty.
    setBlock(lines, line::AnnualSharesOutstanding, {"", "", "", "", "", "10", "10", "0", "10", "10"});
    setBlock(lines, line::AnnualBookValue, {"", "", "", "", "", "10", "10", "10", "10", "10"});
    PanelFigures f = panelFigures(DebtToEquity, lines, {});
    EXPECT_EQ(f.title, "Long Term Debt to Shareholders' Equity (%)");
    EXPECT_EQ(f.values[5].text, ""); // no debt line
    EXPECT_EQ(f.values[6].text, "10.00");
    EXPECT_EQ(f.values[7].text, ""); // no equity
    EXPECT_EQ(f.values[9].text, "40.00");
    EXPECT_EQ(f.average.text, "26.67"); // 80 over three years
    EXPECT_EQ(f.averageYears, 3);

    // Equity below zero is a base of a loss: no ratio with meaning, no point, not averaged.
    lines[line::AnnualBookValue + 8] = QStringLiteral("-10");
    // Equity in column 8 is now 10 × -10 = -100, so its 30 % drops out and 10 and 40 are left to
    // average.
    f = panelFigures(DebtToEquity, lines, {});
    EXPECT_EQ(f.values[8].text, "NMF");
    EXPECT_EQ(f.average.text, "25.00"); // 50 over two years
    EXPECT_EQ(f.averageYears, 2);
    // The chart skips 2013 for its missing equity and 2014 for its negative one, leaving columns 6
    // and 9.
    const ChartContent ratios = chartContent(DebtToEquity, lines, {});
    QStringList charted;
    for (const ValueRow &r : ratios.series[0].points)
        charted << r.year;
    EXPECT_EQ(charted, QStringList({"2012", "2015"}));

    study::StudyLines none = linesFor2015();
    f = panelFigures(DebtToEquity, none, {});
    EXPECT_FALSE(f.hasAverage) << "no ratio, no average";
}

TEST(DataChartsTest, DebtPanelShowsNothingForYearsWithoutDebt)
{
    struct Case {
        const char *what;
        QStringList debt;
        QStringList shown;
        bool hasAverage;
        QString average;
        int years;
    };
    // An empty year counts in nothing: 10, 20, 30 and 40 average to 100 / 4 = 25.00. A typed 0
    // does count, so 0 and 3 give 1.50 over two years, and it is shown as ".0", without a leading
    // zero. A debt in 2006 alone is shown but lies outside the last five years, so there is no
    // average.
    const QList<Case> cases = {
        {"the last year not filled",
         {"", "", "", "", "", "10", "20", "30", "40", ""},
         {"", "", "", "", "", "10.0", "20.0", "30.0", "40.0", ""},
         true,
         "25.00",
         4},
        {"no debt typed", {}, {"", "", "", "", "", "", "", "", "", ""}, false, "", 0},
        {"no debt in the last five years",
         {"5", "", "", "", "", "", "", "", "", ""},
         {"5.0", "", "", "", "", "", "", "", "", ""},
         false,
         "",
         0},
        {"a debt of 0 is a figure",
         {"", "", "", "", "", "0", "", "", "", "3"},
         {"", "", "", "", "", ".0", "", "", "", "3.0"},
         true,
         "1.50",
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        study::StudyLines lines = linesFor2015();
        setBlock(lines, line::AnnualLongTermDebt, c.debt);
        const PanelFigures f = panelFigures(LongTermDebt, lines, {});
        QStringList shown;
        for (const PanelText &t : f.values)
            shown << t.text;
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(f.hasAverage, c.hasAverage);
        if (c.hasAverage) {
            EXPECT_EQ(f.average.text, c.average);
            EXPECT_EQ(f.averageYears, c.years);
        }
    }
}

TEST(DataChartsTest, PePanelShowsBothRowsAndNaWithoutFigures)
{
    study::StudyLines lines = linesFor2015();
    setBlock(lines, line::AnnualHighPrice, {"30", "", "12"});
    setBlock(lines, line::AnnualLowPrice, {"20", "", "0"});
    // The three columns stand for a usual year, a year not filled and a year whose EPS is typed as
    // 0.
    setBlock(lines, line::AnnualEPS, {"2", "", "0"});
    const PanelFigures f = panelFigures(PERatios, lines, {});
    EXPECT_EQ(f.title, "High PE Ratios & Low PE Ratios");
    EXPECT_FALSE(f.hasAverage);
    EXPECT_EQ(f.highPE[0], "15.00");
    EXPECT_EQ(f.lowPE[0], "10.00");
    EXPECT_EQ(f.highPE[1], "") << "a year not filled shows nothing";
    EXPECT_EQ(f.lowPE[1], "");
    EXPECT_EQ(f.highPE[2], ""); // a price over no EPS has no ratio
    // NA needs both price and EPS typed as 0. A price of 0 over an EPS of 1 gives an empty cell,
    // as the test on losses shows, and so do two empty lines.
    EXPECT_EQ(f.lowPE[2], "NA");
}
