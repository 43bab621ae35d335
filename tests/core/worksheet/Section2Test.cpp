/*
 * Checks section 2's grid: ten yearly columns, an average and a trend for pretax profit on sales,
 * EPS on book value, and debt on equity. Study fills the text lines with regular figures, each
 * case changes a few lines or flags, and run() computes the section afresh. Results flow from cell
 * to average to trend: the average is taken from the rounded cells of the last five years, and the
 * trend weighs the latest cell against it. Sustainable growth rests on the latest year alone.
 */
#include "worksheet/Section2.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using namespace worksheet;
namespace line = study::line;

namespace {

// Ten years ending 2023: sales 100, pretax profit 10 to 19, EPS 1.00 to 1.90 on a book value of
// 10, dividends of 0.50, 5 million shares and long-term debt of 10 (20 % of equity).
struct Study {
    study::StudyLines lines;
    // Indexed by year number from 1, one more than the offset in a block: 2019 is offset 5 but
    // flag 6, and flag 10 is the latest year.
    YearFlags leftOut{};

    Study()
    {
        lines[line::LastFiscalYear] = "2023";
        for (int k = 0; k < 10; ++k) {
            lines[line::AnnualSales + k] = "100";
            lines[line::AnnualPretaxProfit + k] = QString::number(10 + k);
            lines[line::AnnualEPS + k] = QString::number(1 + k / 10.0);
            lines[line::AnnualBookValue + k] = "10";
            lines[line::AnnualDividend + k] = "0.50";
            lines[line::AnnualSharesOutstanding + k] = "5";
            // 5 shares at a book value of 10 make an equity of 50, and 10 / 50 = 20 %.
            lines[line::AnnualLongTermDebt + k] = "10";
        }
    }
    Section2 run() const { return section2(lines, leftOut); }
};

QStringList rowOf(const Section2 &s, int r)
{
    QStringList cells;
    for (const QString &c : s.cells[size_t(r)])
        cells << c;
    return cells;
}

} // namespace

TEST(Section2, TenYears)
{
    Study st;
    st.leftOut[6] = true; // 2019
    const Section2 s = st.run();
    QStringList headings;
    for (const QString &h : s.headings)
        headings << h;
    EXPECT_EQ(headings, QStringList({"2014", "2015", "2016", "2017", "2018", "(2019)", "2020", "2021", "2022", "2023",
                                     "5 Yr Ave", "Trend"}));
    // The left-out 2019 keeps its cell but has no share in the average: (16 + 17 + 18 + 19) / 4 =
    // 17.5. The trend is UP because 19 lies above 105 % of that, 18.375.
    EXPECT_EQ(rowOf(s, 0), QStringList({"10.0", "11.0", "12.0", "13.0", "14.0", "15.0", "16.0", "17.0", "18.0", "19.0",
                                        "17.5", "UP"}));
    EXPECT_EQ(rowOf(s, 1), QStringList({"10.0", "11.0", "12.0", "13.0", "14.0", "15.0", "16.0", "17.0", "18.0", "19.0",
                                        "17.5", "UP"}));
    EXPECT_EQ(rowOf(s, 2), QStringList({"20.0", "20.0", "20.0", "20.0", "20.0", "20.0", "20.0", "20.0", "20.0", "20.0",
                                        "20.0", "FLAT"}));
    EXPECT_DOUBLE_EQ(s.averages[0], 17.5);
    EXPECT_EQ(s.trends[0], "UP");
    EXPECT_EQ(s.trends[2], "FLAT");
    // (1 - 0.50 / 1.90) x 19 %
    EXPECT_EQ(s.sustainableGrowth, "Sustainable Growth = 14.0");
    // The stored line holds the same growth as a fraction with three decimals.
    EXPECT_EQ(s.sustainableGrowthLine, ".140");
}

TEST(Section2, YearCells)
{
    // Each change hits offset 9, the latest year, which is also column 9 of the grid. Sales or a
    // book value of 0 give NMF, while a missing profit or EPS leaves the cell empty.
    struct Case {
        const char *what;
        std::function<void(Study &)> change;
        int row;
        QString cell;
    } cases[] = {
        {"sales of 0", [](Study &s) { s.lines[line::AnnualSales + 9] = "0"; }, 0, "NMF"},
        {"sales NA", [](Study &s) { s.lines[line::AnnualSales + 9] = "NA"; }, 0, "NMF"},
        {"no pretax profit", [](Study &s) { s.lines[line::AnnualPretaxProfit + 9] = ""; }, 0, ""},
        {"book value of 0", [](Study &s) { s.lines[line::AnnualBookValue + 9] = "0"; }, 1, "NMF"},
        {"no EPS", [](Study &s) { s.lines[line::AnnualEPS + 9] = ""; }, 1, ""},
        {"negative book value: negative return", [](Study &s) { s.lines[line::AnnualBookValue + 9] = "-10"; }, 1,
         "-19.0"},
        {"negative book value: debt ratio NMF", [](Study &s) { s.lines[line::AnnualBookValue + 9] = "-10"; }, 2, "NMF"},
        {"no shares: no debt ratio", [](Study &s) { s.lines[line::AnnualSharesOutstanding + 9] = ""; }, 2, ""},
        {"no debt line", [](Study &s) { s.lines[line::AnnualLongTermDebt + 9] = ""; }, 2, ""},
        {"no debt", [](Study &s) { s.lines[line::AnnualLongTermDebt + 9] = "0"; }, 2, ".0"},
    };
    for (const auto &c : cases) {
        Study st;
        c.change(st);
        EXPECT_EQ(st.run().cells[size_t(c.row)][9], c.cell) << c.what;
    }
}

TEST(Section2, AveragesAndTrends)
{
    // A trend needs the latest value and at least one other among the last five years; otherwise
    // the word stays empty, even where an average is shown.
    struct Case {
        const char *what;
        std::function<void(Study &)> change;
        int row;
        QString average, trend;
        double value;
    } cases[] = {
        {"an NMF year is not counted",
         [](Study &s) {
             const char *pretax[] = {"10", "12", "5", "14", "16"};
             for (int k = 5; k < 10; ++k)
                 s.lines[line::AnnualPretaxProfit + k] = pretax[k - 5];
             // Offset 7 becomes NMF and takes its 5 out of the average: (10 + 12 + 14 + 16) / 4 =
             // 13.0, where counting it would give 11.4.
             s.lines[line::AnnualSales + 7] = "0";
         },
         0, "13.0", "UP", 13.0},
        {"a latest NMF: no trend", [](Study &s) { s.lines[line::AnnualSales + 9] = "0"; }, 0, "16.5", "", 16.5},
        {"averaged from the one-decimal cells",
         [](Study &s) {
             // Every cell shows 10.0, so the average must be exactly 10.0 and not 10.04.
             for (int k = 5; k < 10; ++k)
                 s.lines[line::AnnualPretaxProfit + k] = "10.04";
         },
         0, "10.0", "FLAT", 10.0},
        {"a left-out year is not counted", [](Study &s) { s.leftOut[10] = true; }, 0, "16.5", "UP", 16.5},
        {"no latest value: no trend", [](Study &s) { s.lines[line::AnnualEPS + 9] = ""; }, 1, "16.5", "", 16.5},
        {"every recent year left out",
         [](Study &s) {
             // Flags 6 to 10 are the five years averaged. Their cells have values but none counts,
             // which reads NMF; a row without any input stays empty instead.
             for (int y = 6; y <= 10; ++y)
                 s.leftOut[size_t(y)] = true;
         },
         0, "NMF", "", 0},
        {"no debt on average is falling debt",
         [](Study &s) {
             // A debt of 0 throughout reads DOWN here, though trendWord(0, 0) by itself says FLAT,
             // so the debt row needs its own rule for this case.
             for (int k = 0; k < 10; ++k)
                 s.lines[line::AnnualLongTermDebt + k] = "0";
         },
         2, ".0", "DOWN", 0},
        {"debt with no average",
         [](Study &s) {
             for (int y = 6; y <= 10; ++y)
                 s.leftOut[size_t(y)] = true;
         },
         2, "NMF", "", 0},
        {"no debt lines",
         [](Study &s) {
             for (int k = 0; k < 10; ++k)
                 s.lines[line::AnnualLongTermDebt + k] = "";
         },
         2, "", "", 0},
        {"rising debt", [](Study &s) { s.lines[line::AnnualLongTermDebt + 9] = "15"; }, 2, "22.0", "UP", 22.0},
        {"no sales at all: nothing",
         [](Study &s) {
             for (int k = 0; k < 10; ++k)
                 s.lines[line::AnnualSales + k] = "";
         },
         0, "", "", 0},
        {"no EPS at all: nothing",
         [](Study &s) {
             for (int k = 0; k < 10; ++k)
                 s.lines[line::AnnualEPS + k] = "";
         },
         1, "", "", 0},
        {"the latest year alone: no trend",
         [](Study &s) {
             for (int k = 0; k < 9; ++k)
                 s.lines[line::AnnualSales + k] = "";
         },
         0, "19.0", "", 19.0},
        {"the latest year alone of the five: no trend",
         [](Study &s) {
             // Offsets 0 to 4 still hold EPS, but they lie outside the five years averaged and
             // cannot support a trend.
             for (int k = 5; k < 9; ++k)
                 s.lines[line::AnnualEPS + k] = "";
         },
         1, "19.0", "", 19.0},
        {"two years: a trend",
         [](Study &s) {
             for (int k = 0; k < 8; ++k)
                 s.lines[line::AnnualSales + k] = "";
             // Offsets 8 and 9 now give 10.0 and 19.0, so the average is 14.5, and 19 is above 105
             // % of it, 15.225.
             s.lines[line::AnnualPretaxProfit + 8] = "10";
         },
         0, "14.5", "UP", 14.5},
        {"the latest year left out against one other",
         [](Study &s) {
             for (int k = 0; k < 8; ++k)
                 s.lines[line::AnnualSales + k] = "";
             // The average is then 2022's 18.0 alone, yet the left-out 19.0 is still the value
             // compared. It just passes 105 % of 18, which is 18.9.
             s.leftOut[10] = true;
         },
         0, "18.0", "UP", 18.0},
        {"the latest debt alone: no trend",
         [](Study &s) {
             for (int k = 0; k < 9; ++k)
                 s.lines[line::AnnualLongTermDebt + k] = "";
         },
         2, "20.0", "", 20.0},
    };
    for (const auto &c : cases) {
        Study st;
        c.change(st);
        const Section2 s = st.run();
        EXPECT_EQ(s.cells[size_t(c.row)][kAverageColumn], c.average) << c.what;
        EXPECT_EQ(s.cells[size_t(c.row)][kTrendColumn], c.trend) << c.what;
        // The trend is given twice, in the grid and by itself, and both must agree.
        EXPECT_EQ(s.trends[size_t(c.row)], c.trend) << c.what;
        EXPECT_DOUBLE_EQ(s.averages[size_t(c.row)], c.value) << c.what;
    }
}

TEST(Section2, TrendWord)
{
    // The bounds lie at 95 % and 105 % of the average, and a value on a bound reads FLAT. For an
    // average of -10 they become -9.5 and -10.5, so a latest -10 is both below the first and above
    // the second; it reads DOWN only if that bound is tested first.
    struct Case {
        double latest, average;
        const char *word;
    } cases[] = {
        {18.9, 20, "DOWN"},
        {19.0, 20, "FLAT"},
        {20, 20, "FLAT"},
        {21.0, 20, "FLAT"},
        {21.1, 20, "UP"},
        {0, 20, "DOWN"},
        {1, 0, "UP"},
        {0, 0, "FLAT"},
        // The factors scale a negative average with its sign: the average itself reads DOWN.
        {-10, -10, "DOWN"},
        {-9, -10, "UP"},
        {-11, -10, "DOWN"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(trendWord(c.latest, c.average), c.word) << c.latest << " against " << c.average;
}

TEST(Section2, HeadingsAndSustainableGrowth)
{
    Study noYear;
    noYear.lines[line::LastFiscalYear] = "";
    // Without a last year the whole heading row is blank, the average and trend titles included.
    for (const QString &h : noYear.run().headings)
        EXPECT_EQ(h, "");

    // Growth is (1 - dividend / EPS) x EPS / book value: (1 - 0.50 / 2.00) x 20 % = 15.0. An empty
    // dividend counts as 0 and keeps the full 20 %; a dividend above the EPS turns the growth
    // negative, (1 - 1.5) x 20 % = -10.0.
    struct Case {
        QString eps, dividend, bookValue, label, line233;
    } cases[] = {
        {"2.00", "0.50", "10.00", "Sustainable Growth = 15.0", ".150"},
        {"2.00", "3.00", "10.00", "Sustainable Growth = -10.0", "-.100"},
        {"2.00", "", "10.00", "Sustainable Growth = 20.0", ".200"},
        // None from a loss, from no earnings, or without a return on equity; the line is emptied.
        {"-0.40", "0.50", "10.00", "", ""},
        {"-0.40", "", "10.00", "", ""},
        {"0", "0.50", "10.00", "", ""},
        {"", "0.50", "10.00", "", ""},
        {"2.00", "0.50", "0", "", ""},
        {"2.00", "0.50", "", "", ""},
    };
    for (const auto &c : cases) {
        Study st;
        st.lines[line::AnnualEPS + 9] = c.eps;
        st.lines[line::AnnualDividend + 9] = c.dividend;
        st.lines[line::AnnualBookValue + 9] = c.bookValue;
        const Section2 s = st.run();
        EXPECT_EQ(s.sustainableGrowth, c.label) << c.eps.toStdString() << " " << c.dividend.toStdString();
        EXPECT_EQ(s.sustainableGrowthLine, c.line233) << c.eps.toStdString() << " " << c.dividend.toStdString();
    }
}

TEST(Section2, HeadingYearsFromAnyLastYearText)
{
    // The year is the number's whole part; a damaged study's huge year must not wrap around.
    const struct {
        // The first heading lies nine years before the last: -2.5 is cut towards zero to -2, and
        // -2 - 9 = -11. Near -1e20 a double cannot resolve a step of nine, so both ends print the
        // same number.
        QString lastYear, first, last;
    } cases[] = {
        {"2023.9", "2014", "2023"},
        {"-2.5", "-11", "-2"},
        {"-99999999999999999999", "-100000000000000000000", "-100000000000000000000"},
    };
    for (const auto &c : cases) {
        Study st;
        st.lines[line::LastFiscalYear] = c.lastYear;
        const Section2 s = st.run();
        EXPECT_EQ(s.headings[0], c.first) << c.lastYear.toStdString();
        EXPECT_EQ(s.headings[9], c.last) << c.lastYear.toStdString();
    }
}
