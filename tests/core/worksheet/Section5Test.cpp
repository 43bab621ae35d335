/*
 * Checks section5(), relativeValue() and pegRatios() against worked figures, comparing display
 * texts as well as plain numbers. The section5() tests start from one shared study built by
 * base(), which holds its prices and ratios as text, change a few fields and run the function on
 * the result. base() returns a new study on each call, so a table row cannot affect the next one.
 * relativeValue() and pegRatios() take their inputs directly. Many rows settle whether a figure
 * that cannot be worked out is shown as an empty text, as NMF or as zero, which are separate
 * results here.
 */
#include "worksheet/Section5.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace worksheet;

namespace {

// A study with a forecast high of 80.0 at a price of 40, projected EPS 4.00, payout 25, a dividend
// of 1.00, 10 % growth from a last-year EPS of 2.00 and four quarters summing to 2.00.
Section5Input base()
{
    // Many expected values below are worked out from these figures, so changing one here means
    // recalculating rows in several tests.
    Section5Input in;
    in.currentPrice = "40";
    // The forecast high is an input of its own: it is not 4.00 x 24.0 = 96. Rows that change only
    // the projected EPS therefore leave the price appreciation at 20.0 %.
    in.highPrice = "80.0";
    in.projectedEps = "4.00";
    in.growth = "10";
    // Two payout texts are set alike here. They are separate inputs: a label of 0.0 overrides an
    // avePayout of 25.0 in the 5-year yield.
    in.avePayoutLabel = "25.0";
    in.avePayout = "25.0";
    in.aveHighPE = "24.0";
    in.aveLowPE = "16.0";
    in.avePE = "20.0";
    in.currentDividend = "1.00";
    // The quarters sum to 2.00, the same as the last year's EPS below. The projected P/E follows
    // the quarters and the 5-year yield follows the yearly series, so a row that changes one
    // leaves the other's result alone.
    in.quarterEps = {"0.5", "0.5", "0.6", "0.4"};
    // Index 10 is the last year. The two years before it differ, so the 5-year yield shows which
    // year it grew from.
    in.epsSeries[10] = 2.0;
    in.epsSeries[9] = 1.8;
    in.epsSeries[8] = 1.6;
    return in;
}

} // namespace

TEST(Section5, FullRun)
{
    const Section5 s = section5(base());
    // 2.00 x 1.1^3 = 2.662; 25 x 2.662 / 40 = 1.66375
    EXPECT_EQ(s.fiveYearYield,
              "Ave. 5 Yr. Yield = (Ave. EPS(5Yr) * Ave. Payout)÷Current Price = (2.66 * 25.0)/40.0 = 1.7%");
    // The value keeps full precision, 1.66375, while the text above rounds it to 1.7%.
    EXPECT_DOUBLE_EQ(s.fiveYearYieldValue, 25 * 2.0 * std::pow(1.1, 3) / 40);
    // A simple yearly share without compounding: (100 x 80 / 40 - 100) / 5 = 20. The appreciation
    // field further down compounds instead.
    EXPECT_EQ(s.priceTarget, "Price Appreciation = ((100*Projected High Price÷Current Price)-100)÷5 = 20.0 %");
    // 20 + 1.66 = 21.66, shown as 21.7.
    EXPECT_EQ(s.aveTotalReturn, "Average Total Return = Price Appreciation+Ave. 5 Yr. Yield = 21.7 %");
    EXPECT_EQ(s.aveYield, "1.3%"); // 25 / 20 = 1.25
    EXPECT_EQ(s.currentYield, "Current Yield = (100 * Current Dividend)÷Current Price = 100 * 1.00 / 40.0 = 2.5%");
    // The same 2.5% yield as a fraction, because yieldAsPercent is not set in base().
    EXPECT_EQ(s.currentYieldLine, ".025");
    EXPECT_EQ(s.aveYieldTotal, "1.3%"); // 4 x 25 / 80 = 1.25
    // Compounded over five years: (80 / 40)^0.2 = 1.1487, so 14.87% a year.
    EXPECT_EQ(s.appreciation, "14.9%");
    EXPECT_EQ(s.totalReturn, "16.1%"); // 14.87 + 1.25
    // The total return again, without the percent sign.
    EXPECT_EQ(s.annualReturnLine, "16.1");
    EXPECT_FALSE(s.totalReturnBelow15);
    EXPECT_EQ(s.parAppreciation, "14.9%"); // (4 x 20 / 40)^0.2
    // The yield goes in as rounded for display: 1.3 + 14.87 = 16.17 gives 16.2%. With the
    // unrounded 1.25 it would be 16.12 and show 16.1%, as the total return does.
    EXPECT_EQ(s.par, "16.2%");             // 1.3 as shown + 14.87
    EXPECT_FALSE(s.parBelow15);
    // 1.1 x 2.00 = 2.2; 40 / 2.2 = 18.18
    EXPECT_EQ(s.projectedRatio, "Projected PE Ratio of [18.2] Based on Projected EPS [$2.2]");
    EXPECT_EQ(s.projectedPELine, "18.2");
    // Taken from the unrounded P/E: 18.1818 / 20 = 90.9%. The displayed 18.2 would give 91.0%.
    // relativeValue() does the opposite and divides the P/E as shown.
    EXPECT_EQ(s.projectedRV, "Proj Rel Value = 90.9%");
    EXPECT_EQ(s.rv, "90.91");
    EXPECT_DOUBLE_EQ(s.projectedPE, 40 / 2.2);
}

// The yield grows the latest year that is not left out by three years of the growth rate. Leaving
// years out moves the start back, here to 1.6 x 1.331 = 2.13, but a last year with zero or
// negative EPS is not skipped for an earlier one: the result is then empty. A zero payout has its
// own text, and a missing price takes precedence over it.
TEST(Section5, FiveYearYield)
{
    struct Case {
        const char *what;
        std::function<void(Section5Input &)> change;
        QString text;
        double value;
    } cases[] = {
        {"from the last year",
         [](Section5Input &in) {
             // 30 x 2.662 / 40 = 1.9965. Both payout texts change together so that the label and
             // the figure agree.
             in.avePayout = "30";
             in.avePayoutLabel = "30";
         },
         "Ave. 5 Yr. Yield = (Ave. EPS(5Yr) * Ave. Payout)÷Current Price = (2.66 * 30)/40.0 = 2.0%", 1.9965},
        {"years 9 and 10 left out", [](Section5Input &in) { in.leftOut[9] = in.leftOut[10] = true; },
         "Ave. 5 Yr. Yield = (Ave. EPS(5Yr) * Ave. Payout)÷Current Price = (2.13 * 25.0)/40.0 = 1.3%",
         25 * 1.6 * 1.331 / 40},
        {"every year left out", [](Section5Input &in) { in.leftOut.fill(true); }, "", 0},
        {"a last year without EPS", [](Section5Input &in) { in.epsSeries[10] = 0; }, "", 0},
        {"a loss in the last year", [](Section5Input &in) { in.epsSeries[10] = -1.2; }, "", 0},
        {"the section-3 payout decides", [](Section5Input &in) { in.avePayoutLabel = "0.0"; }, "5 Yr. Yield = 0.0%", 0},
        {"no price", [](Section5Input &in) { in.currentPrice = ""; }, "", 0},
        {"a price of 0", [](Section5Input &in) { in.currentPrice = "0"; }, "", 0},
        {"a price below 0", [](Section5Input &in) { in.currentPrice = "-40"; }, "", 0},
        {"no price and no payout",
         [](Section5Input &in) {
             // Either condition alone gives a different text, so this row fixes their order:
             // without a price the line is empty, not 0.0%.
             in.currentPrice = "";
             in.avePayoutLabel = "0.0";
         },
         "", 0},
        {"no growth rate", [](Section5Input &in) { in.growth = ""; }, "", 0},
    };
    for (const auto &c : cases) {
        Section5Input in = base();
        c.change(in);
        const Section5 s = section5(in);
        EXPECT_EQ(s.fiveYearYield, c.text) << c.what;
        // A tolerance is used because the expected values are written as short decimals or
        // multiplied in a different form, which may differ in the last bits.
        EXPECT_NEAR(s.fiveYearYieldValue, c.value, 1e-9) << c.what;
    }
}

TEST(Section5, ReturnsAndYields)
{
    struct Case {
        const char *what;
        std::function<void(Section5Input &)> change;
        QString aveTotalReturn, aveYield, totalReturn, line197, par;
        bool totalLow, parLow;
    } cases[] = {
        {"projected EPS 2.00", [](Section5Input &in) { in.projectedEps = "2.00"; }, "21.7", "1.3%", "15.5%", "15.5",
         "1.3%", false, true},
        {"high 70.0 on EPS 2.00",
         [](Section5Input &in) {
             // Simple appreciation is (175 - 100) / 5 = 15, plus 1.66 = 16.7. The total return is
             // 1.75^0.2, or 11.84%, plus a yield of 2 x 25 / 70 = 0.71, giving 12.6%.
             in.projectedEps = "2.00";
             in.highPrice = "70.0";
         },
         "16.7", "1.3%", "12.6%", "12.6", "1.3%", true, true},
        {"return exactly 15 is not low",
         [](Section5Input &in) {
             // A high equal to the price leaves no appreciation, so the return is the yield alone:
             // 24 x 25 / 40 = 15 exactly. The limit itself does not count as low.
             in.highPrice = "40.0";
             in.projectedEps = "24";
         },
         "1.7", "1.3%", "15.0%", "15.0", "65.7%", false, false},
        {"return just below 15",
         [](Section5Input &in) {
             // 23.984 x 25 / 40 = 14.99, which is displayed as 15.0% yet still flagged. The flag
             // must be tested on the unrounded return, not on the text.
             in.highPrice = "40.0";
             in.projectedEps = "23.984";
         },
         "1.7", "1.3%", "15.0%", "15.0", "65.7%", true, false},
        {"no dividend: no yield in the P.A.R column", [](Section5Input &in) { in.currentDividend = ""; }, "21.7",
         "1.3%", "16.1%", "16.1", "14.9%", false, true},
        {"no growth rate: no 5-year EPS, so no P.A.R yield", [](Section5Input &in) { in.growth = ""; }, "20.0", "",
         "16.1%", "16.1", "14.9%", false, true},
        {"a last year without EPS: no 5-year EPS, so no P.A.R yield", [](Section5Input &in) { in.epsSeries[10] = 0; },
         "20.0", "", "16.1%", "16.1", "14.9%", false, true},
    };
    for (const auto &c : cases) {
        Section5Input in = base();
        c.change(in);
        const Section5 s = section5(in);
        EXPECT_EQ(s.aveTotalReturn,
                  "Average Total Return = Price Appreciation+Ave. 5 Yr. Yield = " + c.aveTotalReturn + " %")
            << c.what;
        EXPECT_EQ(s.aveYield, c.aveYield) << c.what;
        EXPECT_EQ(s.totalReturn, c.totalReturn) << c.what;
        EXPECT_EQ(s.annualReturnLine, c.line197) << c.what;
        EXPECT_EQ(s.par, c.par) << c.what;
        // The P.A.R flag follows its own column: with no dividend it loses the yield, and the
        // remaining 14.87% is below 15 although the total return stays at 16.1%.
        EXPECT_EQ(s.totalReturnBelow15, c.totalLow) << c.what;
        EXPECT_EQ(s.parBelow15, c.parLow) << c.what;
    }
}

// The returns are measured from the current price: a price text that gives none claims no
// appreciation or return, in either column or in line 197, and the formulas stand without a figure.
// The yields at the forecast high and at the average P/E need no price.
TEST(Section5, NoReturnWithoutAPrice)
{
    // Rows without a usable price expect these formulas exactly, with no equals sign or figure
    // after them.
    const QString appreciationFormula = "Price Appreciation = ((100*Projected High Price÷Current Price)-100)÷5";
    const QString totalFormula = "Average Total Return = Price Appreciation+Ave. 5 Yr. Yield";
    struct Case {
        QString price, dividend;
        QString priceTarget, aveTotalReturn, appreciation, totalReturn, line197, parAppreciation, par;
    } cases[] = {
        {"40", "1.00", appreciationFormula + " = 20.0 %", totalFormula + " = 21.7 %", "14.9%", "16.1%", "16.1", "14.9%",
         "16.2%"},
        {"", "1.00", appreciationFormula, totalFormula, "", "", "", "", ""},
        {"", "", appreciationFormula, totalFormula, "", "", "", "", ""},
        {"0", "0", appreciationFormula, totalFormula, "", "", "", "", ""},
        {".00", "1.00", appreciationFormula, totalFormula, "", "", "", "", ""},
        {"-40", "", appreciationFormula, totalFormula, "", "", "", "", ""},
        {"n/a", "1.00", appreciationFormula, totalFormula, "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        Section5Input in = base();
        in.currentPrice = c.price;
        in.currentDividend = c.dividend;
        const std::string what =
            "price \"" + c.price.toStdString() + "\", dividend \"" + c.dividend.toStdString() + '"';
        const Section5 s = section5(in);
        EXPECT_EQ(s.priceTarget, c.priceTarget) << what;
        EXPECT_EQ(s.aveTotalReturn, c.aveTotalReturn) << what;
        EXPECT_EQ(s.appreciation, c.appreciation) << what;
        EXPECT_EQ(s.totalReturn, c.totalReturn) << what;
        EXPECT_EQ(s.annualReturnLine, c.line197) << what;
        EXPECT_EQ(s.parAppreciation, c.parAppreciation) << what;
        EXPECT_EQ(s.par, c.par) << what;
        EXPECT_EQ(s.aveYield, "1.3%") << what;      // 25 / 20
        EXPECT_EQ(s.aveYieldTotal, "1.3%") << what; // 4 x 25 / 80
        // A return that could not be worked out is not a low one, so both flags must stay false
        // when the text is empty.
        if (c.line197.isEmpty()) {
            EXPECT_FALSE(s.totalReturnBelow15) << what;
            EXPECT_FALSE(s.parBelow15) << what;
        }
    }
    // Without a forecast high either, line 197 stays empty all the same.
    Section5Input in = base();
    in.currentPrice = "";
    in.highPrice = ".0";
    EXPECT_EQ(section5(in).totalReturn, "");
}

// The appreciation and the Tot. Ret. column rest on the forecast high price, the P.A.R column on
// the projected EPS at the average P/E: without a projection, or where either is a price at or
// below 0 (a projected loss), they claim nothing, and the formulas stand alone. The yield at the
// average P/E needs no projection.
TEST(Section5, NoReturnWithoutAProjection)
{
    // A row holds only the values that vary. Those that must be empty in every row are checked in
    // the loop.
    struct Case {
        QString projectedEps, highPrice;
        QString aveYieldTotal, parAppreciation, par; // at a price of 40
    } cases[] = {
        {"", "", "", "", ""},
        {"-.64", "", "", "", ""},
        {"0", "", "", "", ""},
        {"NMF", "", "", "", ""},
        // A forecast high at or below 0 from an average high P/E typed so: the P.A.R stands.
        {"4.00", ".0", "", "14.9%", "16.2%"},
        {"4.00", "-15.7", "", "14.9%", "16.2%"},
    };
    for (const Case &c : cases) {
        // Each row runs with and without a price, to show that the yield at the forecast high
        // depends on the projection alone while the P.A.R figures need the price too.
        for (const QString price : {"40", ""}) {
            Section5Input in = base();
            in.currentPrice = price;
            in.projectedEps = c.projectedEps;
            in.highPrice = c.highPrice;
            const std::string what = "price \"" + price.toStdString() + "\", projected EPS \"" +
                                     c.projectedEps.toStdString() + "\", high \"" + c.highPrice.toStdString() + '"';
            const Section5 s = section5(in);
            EXPECT_EQ(s.priceTarget, "Price Appreciation = ((100*Projected High Price÷Current Price)-100)÷5") << what;
            EXPECT_EQ(s.aveTotalReturn, "Average Total Return = Price Appreciation+Ave. 5 Yr. Yield") << what;
            for (const QString &figure : {s.appreciation, s.totalReturn, s.annualReturnLine})
                EXPECT_EQ(figure, "") << what;
            EXPECT_EQ(s.aveYieldTotal, c.aveYieldTotal) << what;
            // The row's figure applies at the price of 40 only. 4.00 x 20 = 80 gives the same
            // 14.9% even where the forecast high is unusable.
            EXPECT_EQ(s.parAppreciation, price.isEmpty() ? QString() : c.parAppreciation) << what;
            EXPECT_EQ(s.par, price.isEmpty() ? QString() : c.par) << what;
            EXPECT_FALSE(s.totalReturnBelow15) << what;
            EXPECT_FALSE(s.parBelow15) << what;
            EXPECT_EQ(s.aveYield, "1.3%") << what;
        }
    }
}

// A missing dividend and a missing price are told apart in the stored line: a blank dividend gives
// nullopt, whatever the price, while a dividend without a usable price gives an empty string. A
// dividend of 0 is a real value and yields .000, with a shorter text.
TEST(Section5, CurrentYield)
{
    struct Case {
        QString dividend, price;
        bool percent;
        QString text;
        std::optional<QString> line354;
    } cases[] = {
        {"1.00", "40", false, "Current Yield = (100 * Current Dividend)÷Current Price = 100 * 1.00 / 40.0 = 2.5%",
         ".025"},
        {"1.00", "40", true, "Current Yield = (100 * Current Dividend)÷Current Price = 100 * 1.00 / 40.0 = 2.5%",
         "2.500"},
        {"0", "40", false, "Current Yield = 0.00%", ".000"},
        // No current dividend, no current yield; a dividend of 0 is one.
        {"", "40", false, "", std::nullopt},
        {"  ", "40", false, "", std::nullopt},
        {"1.00", "", false, "", ""},
        {"1.00", "-40", false, "", ""},
        {"0", "", false, "", ""},
        {"", "", false, "", std::nullopt},
    };
    for (const auto &c : cases) {
        Section5Input in = base();
        in.currentDividend = c.dividend;
        in.currentPrice = c.price;
        // Affects the stored line only: 2.500 when set and .025 when not, with the same display
        // text.
        in.yieldAsPercent = c.percent;
        const Section5 s = section5(in);
        EXPECT_EQ(s.currentYield, c.text) << c.dividend.toStdString() << " " << c.price.toStdString();
        EXPECT_EQ(s.currentYieldLine, c.line354) << c.dividend.toStdString() << " " << c.price.toStdString();
    }
}

// The projected EPS is the sum of the four quarters grown by one year. If that sum, the growth
// rate or the price is unusable, all four results are empty. If the projected EPS comes to 0, as
// with growth of -100 %, the line still appears and reads NMF.
TEST(Section5, ProjectedPE)
{
    struct Case {
        const char *what;
        std::function<void(Section5Input &)> change;
        QString ratio;
        std::optional<QString> line92;
        QString relative, rv;
    } cases[] = {
        {"price 44 on 2.2",
         [](Section5Input &in) {
             // 44 / 2.2 = 20.0, and 20 / 16 = 125%.
             in.currentPrice = "44";
             in.avePE = "16.0";
         },
         "Projected PE Ratio of [20.0] Based on Projected EPS [$2.2]", "20.0", "Proj Rel Value = 125.0%", "125.00"},
        {"quarters summing to 0",
         [](Section5Input &in) {
             // The yearly series still holds 2.00 here, so the empty result shows that it does not
             // stand in for the quarters.
             in.quarterEps = {"0.1", "-0.1", "0", "0"};
         },
         "", QString(), "", ""},
        // Three quarters are no year's EPS to project from.
        {"three quarters",
         [](Section5Input &in) {
             in.currentPrice = "44";
             in.quarterEps = {"0.5", "0.5", "", "0.6"};
         },
         "", QString(), "", ""},
        // Without a next year's EPS or a price the line goes empty: a ratio stored for an earlier
        // projection or price is not kept.
        {"no growth rate", [](Section5Input &in) { in.growth = ""; }, "", QString(), "", ""},
        {"no price", [](Section5Input &in) { in.currentPrice = ""; }, "", QString(), "", ""},
        {"no growth rate or price",
         [](Section5Input &in) {
             in.growth = "";
             in.currentPrice = "";
         },
         "", QString(), "", ""},
        {"growth of -100 %", [](Section5Input &in) { in.growth = "-100"; },
         "Projected PE Ratio of [NMF] Based on Projected EPS [$.0]", "NMF", "Proj Rel Value = NMF", "NMF"},
        {"average P/E of 0", [](Section5Input &in) { in.avePE = "Ave PE"; },
         "Projected PE Ratio of [18.2] Based on Projected EPS [$2.2]", "18.2", "Proj Rel Value = NMF", "NMF"},
    };
    for (const auto &c : cases) {
        Section5Input in = base();
        c.change(in);
        const Section5 s = section5(in);
        EXPECT_EQ(s.projectedRatio, c.ratio) << c.what;
        // The empty rows expect an optional that holds an empty string. QString() compares equal
        // to "" but not to nullopt, so a missing value would fail here.
        EXPECT_EQ(s.projectedPELine, c.line92) << c.what;
        EXPECT_EQ(s.projectedRV, c.relative) << c.what;
        EXPECT_EQ(s.rv, c.rv) << c.what;
    }
}

// The current P/E is the price over the sum of four quarters. An unusable price, a blank quarter
// or a sum of 0 empties all three texts, whereas an unusable average P/E turns only the relative
// value into NMF. A loss is kept with its sign: 10 / -2.00 = -5.0, and -5.0 / 20 = -25.0%.
TEST(RelativeValue, CurrentPEAgainstTheAverage)
{
    struct Case {
        const char *what;
        QString price;
        std::array<QString, 4> quarters;
        QString avePE, currentPE, ratio, relative;
    } cases[] = {
        {"current P/E above the average",
         "50",
         {"0.40", "0.45", "0.55", "0.60"},
         "20.0",
         "25.0",
         "Current PE Ratio Based on Current EPS [$2.00]",
         "Relative Value = 125.0%"},
        {"from the P/E as shown",
         "10",
         {"1", "1", "0.5", "0.5"},
         "20.0",
         "3.3",
         "Current PE Ratio Based on Current EPS [$3.00]",
         "Relative Value = 16.5%"},
        {"loss",
         "10",
         {"-1", "-1", "0", "0"},
         "20.0",
         "-5.0",
         "Current PE Ratio Based on Current EPS [$-2.00]",
         "Relative Value = -25.0%"},
        {"no price", "", {"1", "1", "0", "0"}, "20.0", "", "", ""},
        {"price not a number", "n/a", {"1", "1", "0", "0"}, "20.0", "", "", ""},
        {"price of 0", "0", {"1", "1", "0", "0"}, "20.0", "", "", ""},
        {"quarters summing to 0", "50", {"0.10", "-0.10", "0", "0"}, "20.0", "", "", ""},
        {"three quarters", "50", {"1", "1", "", "1"}, "20.0", "", "", ""},
        {"a quarter of blanks", "50", {"1", "1", "1", " "}, "20.0", "", "", ""},
        {"average P/E of 0",
         "50",
         {"0.5", "0.5", "0.5", "0.5"},
         ".0",
         "25.0",
         "Current PE Ratio Based on Current EPS [$2.00]",
         "Relative Value = NMF"},
        {"average P/E not computed",
         "50",
         {"0.5", "0.5", "0.5", "0.5"},
         "Ave PE",
         "25.0",
         "Current PE Ratio Based on Current EPS [$2.00]",
         "Relative Value = NMF"},
    };
    for (const auto &c : cases) {
        // The ratio uses the P/E after rounding: 10 / 3.00 is shown as 3.3, and 3.3 / 20 = 16.5%.
        // The unrounded 3.333 would give 16.7%.
        const RelativeValue r = relativeValue(c.price, c.quarters, c.avePE);
        EXPECT_EQ(r.currentPE, c.currentPE) << c.what;
        EXPECT_EQ(r.currentRatio, c.ratio) << c.what;
        EXPECT_EQ(r.relativeValue, c.relative) << c.what;
    }
}

// Each PEG is a P/E divided by the growth rate in percent: 25.0 / 10 for the current one and 20 /
// 10 for the projected one.
TEST(PegRatios, CurrentAndProjected)
{
    const PegRatios p = pegRatios(u"25.0", 20, u"10");
    EXPECT_EQ(p.peg, "PEG Ratio = 2.50");
    EXPECT_EQ(p.projectedPeg, "Proj PEG = 2.00");
    // The plain figure is the projected PEG, not the current one, which would be 2.50.
    EXPECT_EQ(p.pegRatio, "2.00");
    // A projected P/E of 0 is still a number and is shown as .00, unlike the NaN below.
    EXPECT_EQ(pegRatios(u"25.0", 0, u"12.5").projectedPeg, "Proj PEG = .00");
    // NaN stands for a projected P/E that has no meaning, and it has to come out as NMF rather
    // than as a number.
    EXPECT_EQ(pegRatios(u"25.0", NAN, u"-100").projectedPeg, "Proj PEG = NMF");
    // Without a growth rate, or with a rate of 0, there is nothing to divide by, so the text is
    // empty rather than NMF.
    EXPECT_EQ(pegRatios(u"25.0", 20, u"").peg, "");
    EXPECT_EQ(pegRatios(u"25.0", 20, u"0").pegRatio, "");
    // Shrinking earnings give a negative PEG, never a positive one.
    const PegRatios shrinking = pegRatios(u"20.0", 20, u"-1");
    // 20 / -1 = -20.00. The sign of the growth rate must survive the division.
    EXPECT_EQ(shrinking.peg, "PEG Ratio = -20.00");
    EXPECT_EQ(shrinking.pegRatio, "-20.00");
}
