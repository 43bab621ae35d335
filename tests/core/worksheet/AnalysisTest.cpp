#include "worksheet/Analysis.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace worksheet;

namespace {

// A forecast high of 80.0 (EPS 4.00 at a high P/E of 20) over a selected low of 20 in thirds, 10 %
// growth on four quarters that sum to 2.00, an average P/E of 15.
AnalysisInput withPrice(const QString &price)
{
    AnalysisInput in;
    in.entries.projectedEps = "4.00";
    in.entries.aveHighPE = "20.0";
    in.entries.aveLowPE = "10.0";
    in.entries.lowEps = "2.00";
    in.entries.lowPrice = "20";
    in.entries.growth = "10";
    in.entries.avePayout = "25.0";
    in.thirds = true;
    in.currentPrice = price;
    in.avePayoutLabel = "25.0";
    in.avePE = "15.0";
    in.currentDividend = "1.00";
    in.quarterEps = {"0.5", "0.5", "0.5", "0.5"};
    in.epsSeries[10] = 2.0;
    return in;
}

} // namespace

// Sections 4 and 5 in one run: the figures measured against the current price (the zone it is in,
// the up/down ratio, the P/E ratios and the PEG ratios on them) are claimed only with a price;
// what needs none stays.
TEST(Analysis, FiguresMeasuredAgainstThePriceNeedOne)
{
    struct Case {
        QString price;
        QString upDown, recommendation, line92, projectedRatio, projectedRV, currentPE, peg, projectedPeg;
    } cases[] = {
        // 38 / 22; 42 / 2.2 = 19.09; 42 / 2.00 = 21.0
        {"42", "1.7", "Current price of $42 is in the HOLD zone", "19.1",
         "Projected PE Ratio of [19.1] Based on Projected EPS [$2.2]", "Proj Rel Value = 127.3%", "21.0",
         "PEG Ratio = 2.10", "Proj PEG = 1.91"},
        {"", "", "Recommendation", "", "", "", "", "", ""},
        {"0", "", "Recommendation", "", "", "", "", "", ""},
        {"-42", "", "Recommendation", "", "", "", "", "", ""},
        {"n/a", "", "Recommendation", "", "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        const std::string what = "price \"" + c.price.toStdString() + '"';
        const Analysis a = analysis(withPrice(c.price));
        EXPECT_EQ(a.highPrice, "80.0") << what;
        ASSERT_TRUE(a.zones) << what;
        EXPECT_EQ(a.zones->zoning,
                  "Selected High of $80.00 minus Selected Low of $20.00 = $60.00 Range.   1/3 of Range = $20.000")
            << what;
        EXPECT_EQ(a.zones->buyZoneText, "Buy Zone= $20 to $40.0") << what;
        EXPECT_EQ(a.zones->holdZoneText, "Hold Zone= $40.0 to $60.0") << what;
        EXPECT_EQ(a.zones->upDown, c.upDown) << what;
        EXPECT_EQ(a.zones->recommendation, c.recommendation) << what;
        // Line 92 is stamped either way, so no ratio of an earlier price outlives it.
        EXPECT_EQ(a.section5.projectedPELine, std::optional<QString>(c.line92)) << what;
        EXPECT_EQ(a.section5.projectedRatio, c.projectedRatio) << what;
        EXPECT_EQ(a.section5.projectedRV, c.projectedRV) << what;
        EXPECT_EQ(a.relativeValue.currentPE, c.currentPE) << what;
        EXPECT_EQ(a.peg.peg, c.peg) << what;
        EXPECT_EQ(a.peg.projectedPeg, c.projectedPeg) << what;
        EXPECT_EQ(a.peg.pegRatio.isEmpty(), c.projectedPeg.isEmpty()) << what;
        EXPECT_EQ(a.section5.rv.isEmpty(), c.projectedRV.isEmpty()) << what;
    }
}

// The current and projected P/E rest on the latest four quarters' EPS: fewer quarters are no
// year's EPS, so neither P/E nor the relative values and PEG ratios on them are claimed.
TEST(Analysis, RatiosOnTheQuartersNeedAllFour)
{
    struct Case {
        const char *what;
        std::array<QString, 4> quarters;
        QString currentPE, relative, projectedRatio, peg, projectedPeg;
    } cases[] = {
        // 42 / 2.00 = 21.0; 42 / 2.2 = 19.09
        {"four quarters",
         {"0.5", "0.5", "0.5", "0.5"},
         "21.0",
         "Relative Value = 140.0%",
         "Projected PE Ratio of [19.1] Based on Projected EPS [$2.2]",
         "PEG Ratio = 2.10",
         "Proj PEG = 1.91"},
        {"three quarters", {"0.5", "", "0.5", "0.5"}, "", "", "", "", ""},
        {"no quarters", {"", "", "", ""}, "", "", "", "", ""},
        {"quarters summing to 0", {"0.5", "-0.5", "0", "0"}, "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        AnalysisInput in = withPrice("42");
        in.quarterEps = c.quarters;
        const Analysis a = analysis(in);
        EXPECT_EQ(a.relativeValue.currentPE, c.currentPE) << c.what;
        EXPECT_EQ(a.relativeValue.relativeValue, c.relative) << c.what;
        EXPECT_EQ(a.section5.projectedRatio, c.projectedRatio) << c.what;
        EXPECT_EQ(a.peg.peg, c.peg) << c.what;
        EXPECT_EQ(a.peg.projectedPeg, c.projectedPeg) << c.what;
        EXPECT_EQ(a.peg.pegRatio.isEmpty(), c.projectedPeg.isEmpty()) << c.what;
    }
}

// Without a projected EPS there is no forecast high price: nothing is zoned, whatever low price
// was chosen, and no appreciation or return is claimed.
TEST(Analysis, NoProjectionNoForecastHighPriceAndNoZones)
{
    AnalysisInput in = withPrice("42");
    in.entries.projectedEps.clear();
    const Analysis a = analysis(in);
    EXPECT_EQ(a.highPrice, "");
    EXPECT_FALSE(a.zones);
    EXPECT_EQ(a.section5.annualReturnLine, "");
    EXPECT_EQ(a.section5.totalReturn, "");
    EXPECT_EQ(a.calculatedLow, "20.00") << "the low price rests on no projection";
}
