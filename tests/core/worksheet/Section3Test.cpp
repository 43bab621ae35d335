/*
 * Checks the P/E history of section 3: five yearly rows of prices, EPS, dividend and their ratios,
 * then the totals, averages and candidate low prices drawn from them. Years supplies a regular
 * study, each case changes some of it, and run() computes everything afresh. Rounded figures feed
 * later ones: the yields shown lead to the dividend support, the totals shown to the price
 * variant. An empty text, NMF and a zero are distinct outcomes throughout, so the cases keep them
 * apart. The last two tests average P/E values without a study.
 */
#include "worksheet/Section3.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using namespace worksheet;
namespace line = study::line;

namespace {

// Fiscal years 2015 to 2019 in the last five elements of the ten-year blocks.
struct Years {
    study::StudyLines lines;
    // Flags count years from 1, so row r has flag r + 6: 2018 in row 3 is flag 9, but offset 8 in
    // a block.
    YearFlags leftOut{};
    // The 52-week prices and the latest dividend are passed beside the lines, so a case can empty
    // them without touching the yearly rows.
    QString yearLow = "11.0";
    QString yearHigh = "40";
    QString latestDividend = "0.60";

    Years()
    {
        const char *high[] = {"20", "22", "25", "24.7", "30"};
        const char *low[] = {"10", "11", "12.5", "10.2", "14.0"};
        const char *eps[] = {"1.0", "1.2", "1.5", "2.0", "2.0"};
        const char *dividend[] = {"0.2", "0.25", "0.3", "0.5", "0.50"};
        for (int r = 0; r < 5; ++r) {
            set(line::AnnualHighPrice, r, high[r]);
            set(line::AnnualLowPrice, r, low[r]);
            set(line::AnnualEPS, r, eps[r]);
            set(line::AnnualDividend, r, dividend[r]);
        }
        lines[line::LastFiscalYear] = "2019";
        // Counted from 0, so 9 is the last of the ten years and all five rows are processed.
        lines[line::LastEPSYearIndex] = "9";
    }
    // Row r of the grid is element r + 6 of a block.
    void set(int block, int row, const QString &value) { lines[block + 5 + row] = value; }
    PeHistory run() const { return peHistory(lines, leftOut, yearLow, yearHigh, latestDividend); }
};

QStringList row(const PeHistory &h, int r)
{
    QStringList cells;
    for (const QString &c : h.rows[size_t(r)].cells)
        cells << c;
    return cells;
}

} // namespace

TEST(PeHistory, FiveFullYears)
{
    const PeHistory h = Years().run();
    EXPECT_EQ(h.processedRows, 5);
    // After the year come high, low, EPS, high P/E, low P/E, dividend, payout and the yield on the
    // low price. For 2015 the payout is 0.2 / 1.00 = 20.0 % and the yield 0.2 / 10.0 = 2.0 %.
    EXPECT_EQ(row(h, 0), QStringList({"2015", "20.0", "10.0", "1.00", "20.0", "10.0", "0.2", "20.0", "2.0"}));
    EXPECT_EQ(row(h, 1), QStringList({"2016", "22.0", "11.0", "1.20", "18.3", "9.2", "0.25", "20.8", "2.3"}));
    EXPECT_EQ(row(h, 2), QStringList({"2017", "25.0", "12.5", "1.50", "16.7", "8.3", "0.3", "20.0", "2.4"}));
    // 24.7 / 2.0 = 12.35, nudged before rounding.
    EXPECT_EQ(row(h, 3), QStringList({"2018", "24.7", "10.2", "2.00", "12.4", "5.1", "0.5", "25.0", "4.9"}));
    // The dividend as stored.
    EXPECT_EQ(row(h, 4), QStringList({"2019", "30.0", "14.0", "2.00", "15.0", "7.0", "0.50", "25.0", "3.6"}));
    EXPECT_EQ(h.totalLow, "57.7");
    EXPECT_EQ(h.totalHigh, "121.7");
    EXPECT_EQ(h.aveLowPrice, "11.5");
    EXPECT_EQ(h.aveHighPrice, "24.3");
    EXPECT_EQ(h.avePayout, "22.2");
    EXPECT_EQ(h.avePayoutInUse, "22.2");
    EXPECT_FALSE(h.storedPayoutInUse);
    // The 10.0 of 2015 is lower but too old to be taken; 2018's 10.2 is below the 52-week low of
    // 11.0 and wins.
    EXPECT_EQ(h.severeLow, "10.2");
    // The divisor is the highest yield in the rows, here 2018's, which gives the lowest supported
    // price.
    EXPECT_EQ(h.divSupport, "12.2");   // 0.60 / 4.9 %
    EXPECT_EQ(h.priceVariant, "19.0"); // 57.7 / 121.7 x 40
    EXPECT_EQ(h.lowEps, "2.00");
    EXPECT_FALSE(h.storedLowEps);
}

TEST(PeHistory, RowsProcessedFollowTheLastEpsYear)
{
    // The index plus one is the number of rows processed, five at most, counted back from the
    // latest year: 2 fills 2017 to 2019. An empty index reads as 0 and leaves one row, while -1
    // leaves none. A row passed over still shows its year.
    struct Case {
        QString index;
        int processed;
        QStringList row1, row2;
    } cases[] = {
        {"9",
         5,
         {"2016", "22.0", "11.0", "1.20", "18.3", "9.2", "0.25", "20.8", "2.3"},
         {"2017", "25.0", "12.5", "1.50", "16.7", "8.3", "0.3", "20.0", "2.4"}},
        {"2",
         3,
         {"2016", "", "", "", "", "", "", "", ""},
         {"2017", "25.0", "12.5", "1.50", "16.7", "8.3", "0.3", "20.0", "2.4"}},
        {"-1", 0, {"2016", "", "", "", "", "", "", "", ""}, {"2017", "", "", "", "", "", "", "", ""}},
        {"", 1, {"2016", "", "", "", "", "", "", "", ""}, {"2017", "", "", "", "", "", "", "", ""}},
    };
    for (const auto &c : cases) {
        Years y;
        y.lines[line::LastEPSYearIndex] = c.index;
        const PeHistory h = y.run();
        EXPECT_EQ(h.processedRows, c.processed) << c.index.toStdString();
        EXPECT_EQ(row(h, 1), c.row1) << c.index.toStdString();
        EXPECT_EQ(row(h, 2), c.row2) << c.index.toStdString();
    }
    // Unprocessed years do not count: three years give totals of three.
    Years y;
    y.lines[line::LastEPSYearIndex] = "2";
    // 12.5 + 10.2 + 14.0, the lows of 2017 to 2019.
    EXPECT_EQ(y.run().totalLow, "36.7");
}

TEST(PeHistory, LeftOutYearShowsButDoesNotCount)
{
    Years y;
    y.leftOut[9] = true;
    const PeHistory h = y.run();
    EXPECT_TRUE(h.rows[3].yearLeftOut);
    EXPECT_EQ(row(h, 3), QStringList({"(2018)", "24.7", "10.2", "2.00", "12.4", "5.1", "0.5", "25.0", "4.9"}));
    // 57.7 - 10.2 = 47.5. The average then divides by four, not five: 11.875, shown as 11.9.
    EXPECT_EQ(h.totalLow, "47.5");
    EXPECT_EQ(h.totalHigh, "97.0");
    EXPECT_EQ(h.aveLowPrice, "11.9");
    EXPECT_EQ(h.avePayout, "21.5"); // (20 + 20.83 + 20 + 25) / 4
    // The left-out year's low still counts as a recent low, and its yield for dividend support.
    EXPECT_EQ(h.severeLow, "10.2");
    EXPECT_EQ(h.divSupport, "12.2");
}

TEST(PeHistory, CellsOfOneYear)
{
    // The case replaces the figures of the latest row. Ratios on a loss read NMF, on an EPS of 0
    // they stay empty, and a missing price makes its own P/E NMF. The yield needs just the
    // dividend and the low price, so a loss leaves it alone: 0.3 / 14 = 2.1 %.
    struct Case {
        const char *what;
        QString high, low, eps, dividend;
        QStringList cells; // columns 1 to 8
        // Set for a P/E that reads NMF, not for one that is empty.
        bool highNmf, lowNmf;
    } cases[] = {
        {"whole quotient",
         "30",
         "14",
         "2",
         "0.5",
         {"30.0", "14.0", "2.00", "15.0", "7.0", "0.5", "25.0", "3.6"},
         false,
         false},
        {"negative EPS",
         "30",
         "14",
         "-1.5",
         "0.3",
         {"30.0", "14.0", "-1.50", "NMF", "NMF", "0.3", "NMF", "2.1"},
         true,
         true},
        {"zero EPS leaves the ratios out",
         "30",
         "14",
         "0",
         "0.3",
         {"30.0", "14.0", ".00", "", "", "0.3", "", "2.1"},
         false,
         false},
        {"NA EPS is none", "30", "14", "NA", "0.3", {"30.0", "14.0", "", "", "", "0.3", "", "2.1"}, false, false},
        {"no high price", "", "14", "2", "0.3", {"", "14.0", "2.00", "NMF", "7.0", "0.3", "15.0", "2.1"}, true, false},
        {"NA high price", "NA", "14", "2", "", {".0", "14.0", "2.00", "NMF", "7.0", "", ".0", ".0"}, true, false},
        {"no low price", "30", "", "2", "0.3", {"30.0", "", "2.00", "15.0", "NMF", "0.3", "15.0", ""}, false, true},
        {"dividend 0.5 on EPS 2 and low 10",
         "20",
         "10",
         "2.0",
         "0.50",
         {"20.0", "10.0", "2.00", "10.0", "5.0", "0.50", "25.0", "5.0"},
         false,
         false},
        {"no EPS at all", "30", "14", "", "0.3", {"30.0", "14.0", "", "", "", "0.3", "", "2.1"}, false, false},
    };
    for (const auto &c : cases) {
        Years y;
        y.set(line::AnnualHighPrice, 4, c.high);
        y.set(line::AnnualLowPrice, 4, c.low);
        y.set(line::AnnualEPS, 4, c.eps);
        y.set(line::AnnualDividend, 4, c.dividend);
        const PeHistory h = y.run();
        EXPECT_EQ(row(h, 4).mid(1), c.cells) << c.what;
        EXPECT_EQ(h.rows[4].peHighNmf, c.highNmf) << c.what;
        EXPECT_EQ(h.rows[4].peLowNmf, c.lowNmf) << c.what;
    }
}

TEST(PeHistory, LossesKeepTheirSign)
{
    // The low EPS and the average payout are read back by section 4 and 5.
    Years y;
    y.set(line::AnnualEPS, 4, "-0.50");
    const PeHistory h = y.run();
    EXPECT_EQ(h.lowEps, "-.50");

    // No year pays out of a loss: no payout to average.
    Years payout;
    for (int r = 0; r < 5; ++r) {
        payout.set(line::AnnualEPS, r, "-2");
        // As plain numbers 0.03 / -2 would be a payout of -1.5 %, but five such years must leave
        // the average empty.
        payout.set(line::AnnualDividend, r, "0.03");
    }
    EXPECT_EQ(payout.run().avePayout, "");
}

TEST(PeHistory, Payout)
{
    // A dividend over a loss is no payout and takes no part in the average; a zero payout shows
    // but does not count either.
    Years y;
    y.set(line::AnnualEPS, 4, "-1.5");
    y.set(line::AnnualDividend, 4, "0.3");
    EXPECT_EQ(row(y.run(), 4)[ColPayout], "NMF");
    EXPECT_EQ(y.run().avePayout, "21.5"); // (20 + 20.83 + 20 + 25) / 4

    Years zero;
    // Counting this zero would pull the average down to 17.2; the other four years alone give
    // 21.5.
    zero.set(line::AnnualDividend, 4, "0");
    EXPECT_EQ(row(zero.run(), 4)[ColPayout], ".0");
    EXPECT_EQ(zero.run().avePayout, "21.5");

    Years none;
    for (int r = 0; r < 5; ++r)
        none.set(line::AnnualDividend, r, "");
    EXPECT_EQ(none.run().avePayout, "");
    // A dividend of 0 is paid: its payout of 0 is an average of 0.
    Years nothingPaid;
    for (int r = 0; r < 5; ++r)
        nothingPaid.set(line::AnnualDividend, r, "0");
    EXPECT_EQ(nothingPaid.run().avePayout, "0.0");
    // The latest dividend of 0.60 is present, but with no yearly dividend there is no yield to
    // divide it by.
    EXPECT_EQ(none.run().divSupport, "");

    // A stored payout is marked as in use only if it differs from the calculated 22.2 after
    // rounding to one decimal, so 22.15 is not. A stored 0 counts as an entry here, unlike a
    // stored low EPS of 0.
    struct Case {
        QString stored, inUse;
        bool red;
    } stored[] = {{"30", "30.0", true},
                  {"22.2", "22.2", false},
                  {"22.15", "22.2", false},
                  {"", "22.2", false},
                  {"0", ".0", true}};
    for (const auto &c : stored) {
        Years s;
        s.lines[line::AveragePayout] = c.stored;
        const PeHistory h = s.run();
        EXPECT_EQ(h.avePayout, "22.2");
        EXPECT_EQ(h.avePayoutInUse, c.inUse) << c.stored.toStdString();
        EXPECT_EQ(h.storedPayoutInUse, c.red) << c.stored.toStdString();
    }
}

TEST(PeHistory, LowPriceCandidates)
{
    // Each average takes its own price column, while the variant needs both prices of a year.
    // Emptying 2018's low also removes the highest yield: the next one shown is 3.6 %, and 0.60 /
    // 3.6 % = 16.7.
    struct Case {
        const char *what;
        std::function<void(Years &)> change;
        // With 2019's low or high at 0, the variant drops both its prices: 43.7 / 91.7 x 40 =
        // 19.1. The averages lose just the side concerned: 43.7 / 4 = 10.9 for the lows, 91.7 / 4
        // = 22.9 for the highs.
        QString severeLow, divSupport, priceVariant, aveLow, aveHigh;
    } cases[] = {
        {"52-week low below the annual lows", [](Years &y) { y.yearLow = "9.5"; }, "9.5", "12.2", "19.0", "11.5",
         "24.3"},
        // The price variant is of the years that give both prices: 47.5 / 97.0 x 40.
        {"an empty annual low is no low of 0", [](Years &y) { y.set(line::AnnualLowPrice, 3, ""); }, "11.0", "16.7",
         "19.6", "11.9", "24.3"},
        {"no 52-week low", [](Years &y) { y.yearLow = ""; }, "10.2", "12.2", "19.0", "11.5", "24.3"},
        {"no low at all",
         [](Years &y) {
             // The 52-week low has to go as well, or its 11.0 would still serve as the severe low.
             y.yearLow = "";
             for (int r = 0; r < 5; ++r)
                 y.set(line::AnnualLowPrice, r, "");
         },
         "", "", "", "NMF", "24.3"},
        {"no high prices",
         [](Years &y) {
             // Lows without highs make the variant NMF, whereas without lows it stays empty.
             for (int r = 0; r < 5; ++r)
                 y.set(line::AnnualHighPrice, r, "");
         },
         "10.2", "12.2", "NMF", "11.5", "NMF"},
        {"every year left out",
         [](Years &y) {
             for (int k = 6; k <= 10; ++k)
                 y.leftOut[size_t(k)] = true;
         },
         "10.2", "12.2", "", "NMF", "NMF"},
        {"no dividend in the annual grid", [](Years &y) { y.latestDividend = ""; }, "10.2", "", "19.0", "11.5", "24.3"},
        {"no 52-week high", [](Years &y) { y.yearHigh = ""; }, "10.2", "12.2", "", "11.5", "24.3"},
        {"a 52-week high of 0", [](Years &y) { y.yearHigh = "0"; }, "10.2", "12.2", "", "11.5", "24.3"},
        // A price not above 0 is no price, and no low price comes from one.
        {"a 52-week low of 0", [](Years &y) { y.yearLow = "0"; }, "10.2", "12.2", "19.0", "11.5", "24.3"},
        {"an annual low of 0", [](Years &y) { y.set(line::AnnualLowPrice, 4, "0"); }, "10.2", "12.2", "19.1", "10.9",
         "24.3"},
        {"an annual low below 0", [](Years &y) { y.set(line::AnnualLowPrice, 4, "-5"); }, "10.2", "12.2", "19.1",
         "10.9", "24.3"},
        {"an annual high of 0", [](Years &y) { y.set(line::AnnualHighPrice, 4, "0"); }, "10.2", "12.2", "19.1", "11.5",
         "22.9"},
        {"a 52-week high below 0", [](Years &y) { y.yearHigh = "-40"; }, "10.2", "12.2", "", "11.5", "24.3"},
        {"a dividend below 0", [](Years &y) { y.latestDividend = "-0.60"; }, "10.2", "", "19.0", "11.5", "24.3"},
    };
    for (const auto &c : cases) {
        Years y;
        c.change(y);
        const PeHistory h = y.run();
        EXPECT_EQ(h.severeLow, c.severeLow) << c.what;
        EXPECT_EQ(h.divSupport, c.divSupport) << c.what;
        EXPECT_EQ(h.priceVariant, c.priceVariant) << c.what;
        EXPECT_EQ(h.aveLowPrice, c.aveLow) << c.what;
        EXPECT_EQ(h.aveHighPrice, c.aveHigh) << c.what;
    }
    // The price variant reads the TOTAL row as shown: 50.0 / 80.0 x 40.
    Years t;
    for (int r = 0; r < 5; ++r) {
        t.set(line::AnnualLowPrice, r, "10");
        t.set(line::AnnualHighPrice, r, "16");
    }
    EXPECT_EQ(t.run().priceVariant, "25.0");
}

TEST(PeHistory, YearsAndLowEps)
{
    Years noYear;
    noYear.lines[line::LastFiscalYear] = "";
    const PeHistory h = noYear.run();
    // An empty last year counts as 0 here, so the years run from -4 to 0; section 2 leaves its
    // headings blank instead.
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(h.rows[size_t(r)].cells[ColYear], QString::number(r - 4));

    // The stored EPS is marked as shown when it is not 0 and differs from the latest year's; 2.50
    // against 2.5 is no difference. With nothing stored, an empty latest year gives an empty text,
    // while a real 0 gives .00.
    struct Case {
        QString last, stored, shown;
        bool storedShown;
    } cases[] = {
        {"2.5", "2.1", "2.10", true},
        {"2.5", "2.50", "2.50", false},
        {"2.5", "", "2.50", false},
        {"2.5", "0", "2.50", false},
        {"", "", "", false},
        {"", "2.1", "2.10", true},
        {"0", "", ".00", false},
        {"-.5", "", "-.50", false},
        // A last year of "NA" is left out: no EPS, as an empty one.
        {"NA", "", "", false},
        {"NA", "2.1", "2.10", true},
    };
    for (const auto &c : cases) {
        Years y;
        y.set(line::AnnualEPS, 4, c.last);
        y.lines[line::LowEPS] = c.stored;
        const PeHistory r = y.run();
        EXPECT_EQ(r.lowEps, c.shown) << c.stored.toStdString();
        EXPECT_EQ(r.storedLowEps, c.storedShown) << c.stored.toStdString();
    }
}

TEST(PeAverages, ColumnAverage)
{
    struct Case {
        const char *what;
        // The second member of a cell marks its value as left out.
        std::array<PeCell, 5> cells;
        // The average is nudged up before it is rounded to one decimal: 12.245 would round to 12.2
        // but shows 12.3, while 15.5 is not lifted to 15.6. With nothing to count the text is .0,
        // not NMF.
        QString text;
        // True only when all five values count, so a single empty, skipped or left-out cell clears
        // it.
        bool allFive;
    } cases[] = {
        {"five values", {{{"10.0"}, {"12.0"}, {"14.0"}, {"16.0"}, {"18.5"}}}, "14.1", true},
        {"12.25 nudged up", {{{"12.0"}, {"12.5"}, {""}, {""}, {""}}}, "12.3", false},
        {"15.5 stays", {{{"15.0"}, {"16.0"}, {""}, {""}, {""}}}, "15.5", false},
        {"12.245 nudged up", {{{"12.2"}, {"12.29"}, {""}, {""}, {""}}}, "12.3", false},
        {"NMF, negative and zero skipped", {{{"NMF"}, {"-4.0"}, {".0"}, {"abc"}, {"20.0"}}}, "20.0", false},
        {"a left-out value is skipped", {{{"10.0"}, {"12.0"}, {"14.0", true}, {"16.0"}, {"18.0"}}}, "14.0", false},
        {"nothing counts", {{{""}, {"NMF", true}, {""}, {""}, {""}}}, ".0", false},
    };
    for (const auto &c : cases) {
        const PeAverage a = averagePE(c.cells);
        EXPECT_EQ(a.text, c.text) << c.what;
        EXPECT_EQ(a.allFiveCount, c.allFive) << c.what;
    }
}

TEST(PeAverages, AveragePERatio)
{
    // The mean of the two averages as texts: (14.1 + 8.3) / 2 = 11.2.
    EXPECT_EQ(averagePERatio(u"14.1", u"8.3"), "11.2");
    EXPECT_EQ(averagePERatio(u"12.3", u"8.2"), "10.3"); // 10.25, no nudge here but half away
    // Texts that are no numbers count as 0, so two titles in place of averages give .0.
    EXPECT_EQ(averagePERatio(u"Ave High PE", u"Ave Low PE"), ".0");
}
