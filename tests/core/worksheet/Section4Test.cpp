#include "worksheet/Section4.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

using namespace worksheet;

TEST(Section4, ForecastHighAndCalculatedLow)
{
    struct Case {
        QString a, b, high, low;
    } cases[] = {
        {"2.50", "20", "50.0", "50.00"},
        {"1.333", "15", "20.0", "20.00"}, // 19.995 to one decimal
        {"1.20", "12.5", "15.0", "15.00"},
        // No projected EPS, no forecast high price; no low EPS, no calculated low price.
        {"", "20", "", ""},
        {" ", "20", "", ""},
        // A price at or below 0, as shown, is none: nothing is zoned or measured against one from a
        // loss.
        {"NMF", "14.1", "", ""},
        {"-.64", "24.5", "", ""},
        {"-.50", "11.2", "", ""},
        {"-.40", "15", "", ""},
        {"0", "15", "", ""},
        {".0001", "15", "", ""},
        {".004", "15", ".1", ".06"},
        {"2.00", "0", "", ""},
        {"2.00", "-3", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(forecastHighPrice(c.a, c.b), c.high) << c.a.toStdString() << " x " << c.b.toStdString();
        EXPECT_EQ(calculatedLowPrice(c.a, c.b), c.low) << c.a.toStdString() << " x " << c.b.toStdString();
    }
}

// A stored study's up/down ratio rests on its forecast high and selected low, its return on the
// high: where one of them is no price (at or below 0, no number; a high not given) what rests on it
// is none. A ratio kept while no low price is chosen stays.
TEST(Section4, StoredZoningRestsOnPricesAboveZero)
{
    struct Case {
        QString high, low;
        std::optional<double> highPrice, lowPrice;
        QString upDown, annualReturn;
    } cases[] = {
        {"90", "30", 90, 30, "3.2", "16.4"}, {" 90.0", "30.0 ", 90, 30, "3.2", "16.4"},
        {"", "30", {}, 30, "", ""},          {".0", "30", {}, 30, "", ""},
        {"-15.7", "30", {}, 30, "", ""},     {"NMF", "30", {}, 30, "", ""},
        {"90", "", 90, {}, "3.2", "16.4"},   {"90", "0", 90, {}, "", "16.4"},
        {"90", "-6.0", 90, {}, "", "16.4"},  {"-15.7", "0", {}, {}, "", ""},
    };
    for (const auto &c : cases) {
        const std::string what = '"' + c.high.toStdString() + "\", \"" + c.low.toStdString() + '"';
        const StoredZoning z = storedZoning(c.high, c.low, u"3.2", u"16.4");
        EXPECT_EQ(z.high, c.highPrice) << what;
        EXPECT_EQ(z.low, c.lowPrice) << what;
        EXPECT_EQ(z.zoned(), c.highPrice && c.lowPrice) << what;
        EXPECT_EQ(z.upDown.toString(), c.upDown) << what;
        EXPECT_EQ(z.annualReturn.toString(), c.annualReturn) << what;
    }
}

TEST(Section4, ZoneLinesShowThePricesAsTyped)
{
    const Zones thirds = zones("50.0", "20", "35", true);
    EXPECT_EQ(thirds.zoning,
              "Selected High of $50.00 minus Selected Low of $20.00 = $30.00 Range.   1/3 of Range = $10.000");
    EXPECT_EQ(thirds.buyZoneText, "Buy Zone= $20 to $30.0");
    EXPECT_EQ(thirds.holdZoneText, "Hold Zone= $30.0 to $40.0");
    EXPECT_EQ(thirds.sellZoneText, "Sell Zone= $40.0 to $50.0");

    const Zones quarters = zones("50.0", "20", "35", false);
    EXPECT_EQ(quarters.zoning,
              "Selected High of $50.00 minus Selected Low of $20.00 = $30.00 Range.   1/4 of Range = $7.500");
    EXPECT_DOUBLE_EQ(quarters.buyZone, 27.5);
    EXPECT_DOUBLE_EQ(quarters.holdZone, 42.5);
    EXPECT_EQ(quarters.buyZoneText, "Buy Zone= $20 to $27.5");
    EXPECT_EQ(quarters.holdZoneText, "Hold Zone= $27.5 to $42.5");
}

TEST(Section4, ZonesUpDownAndRecommendation)
{
    struct Case {
        QString high, low, price;
        bool thirds;
        double buy, hold;
        QString upDown, zone;
    } cases[] = {
        {"50.0", "20", "30", true, 30, 40, "2.0", "BUY"}, // on the buy bound
        {"50.0", "20", "40", true, 30, 40, ".5", "HOLD"}, // on the hold bound
        {"50.0", "20", "40.01", true, 30, 40, ".5", "SELL"},
        {"50.0", "20", "35", true, 30, 40, "1.0", "HOLD"},
        {"50.0", "20", "25", true, 30, 40, "5.0", "BUY"},
        {"50.0", "20", "20", true, 30, 40, "99.9+", "BUY"}, // price on the low
        {"50.0", "20", "15", true, 30, 40, "99.9+", "BUY"}, // below the low
        {"50.0", "20", "60", true, 30, 40, "-.3", "SELL"},  // above the forecast high
        {"50.0", "20", "27.5", false, 27.5, 42.5, "3.0", "BUY"},
        {"50.0", "20", "42.5", false, 27.5, 42.5, ".3", "HOLD"},
        {"30.0", "30", "40", true, 30, 30, "-1.0", "SELL"}, // high equal to low
        {"", "", "1", false, 0, 0, "-1.0", "SELL"},         // a price and nothing to zone it against
    };
    for (const auto &c : cases) {
        const Zones z = zones(c.high, c.low, c.price, c.thirds);
        const std::string what = c.high.toStdString() + "/" + c.low.toStdString() + " at " + c.price.toStdString();
        EXPECT_DOUBLE_EQ(z.buyZone, c.buy) << what;
        EXPECT_DOUBLE_EQ(z.holdZone, c.hold) << what;
        EXPECT_EQ(z.upDown, c.upDown) << what;
        EXPECT_EQ(z.recommendation, "Current price of $" + c.price + " is in the " + c.zone + " zone") << what;
    }
}

// The zones rest on the high and low prices alone; the ratio and the zone of the price are not
// claimed without a price, and the recommendation keeps the form's text.
TEST(Section4, WithoutAPriceNoRatioAndNoZoneOfThePrice)
{
    for (const QString price : {"", "0", "-35", "n/a", "0.00"}) {
        const Zones z = zones("50.0", "20", price, true);
        const std::string what = "price \"" + price.toStdString() + '"';
        EXPECT_EQ(z.zoning,
                  "Selected High of $50.00 minus Selected Low of $20.00 = $30.00 Range.   1/3 of Range = $10.000")
            << what;
        EXPECT_EQ(z.buyZoneText, "Buy Zone= $20 to $30.0") << what;
        EXPECT_EQ(z.sellZoneText, "Sell Zone= $40.0 to $50.0") << what;
        EXPECT_DOUBLE_EQ(z.buyZone, 30) << what;
        EXPECT_DOUBLE_EQ(z.holdZone, 40) << what;
        EXPECT_EQ(z.upDown, "") << what;
        EXPECT_EQ(z.recommendation, "Recommendation") << what;
    }
}
