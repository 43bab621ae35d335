/*
 * Checks three calculations: an EPS worked out from projected sales, margin, tax, preferred
 * dividend and share count; the yearly growth needed to reach such an EPS; and the growth implied
 * by a projected EPS. For the first two, each case alters a fresh copy of one sample input. The
 * latest year is number 10 and the projection ends at 15, so a start in year 10 leaves five years
 * of growth. Inputs that allow no answer give an empty optional or an Undefined label, and the
 * cases pin down which.
 */
#include "worksheet/PreferredProcedure.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace worksheet;

namespace {

PreferredInput sample()
{
    PreferredInput in;
    in.sharesIssued = "20";
    in.preferredDividend = "4";
    in.projectedSales = 1000;
    in.yearInUse = 10;
    in.taxRate = "40";
    in.averageMargin = "10.0";
    return in;
}

} // namespace

TEST(PreferredProcedure, FromProjectedSales)
{
    const auto p = preferredProcedure(sample());
    ASSERT_TRUE(p);
    // 1000 at a margin of 10 % is an income of 100; less 40 tax and the dividend of 4 that leaves
    // 56, and 56 / 20 shares = 2.80.
    EXPECT_DOUBLE_EQ(*p->eps, 2.8);
    EXPECT_EQ(p->label, "Preferred Method EPS = $2.80");
    EXPECT_EQ(p->line, "2.80");
    EXPECT_EQ(p->steps.sales, "1000.00");
    EXPECT_EQ(p->steps.expenses, "900.00");
    EXPECT_EQ(p->steps.taxes, "40.00");
    // Dividend and shares come back as entered, while the tax rate is given one decimal.
    EXPECT_EQ(p->steps.preferredDividend, "4");
    EXPECT_EQ(p->steps.shares, "20");
    EXPECT_EQ(p->steps.taxRate, "40.0");
    EXPECT_EQ(p->steps.earnings, "56.00");
    EXPECT_EQ(p->steps.total, "2.80");
    EXPECT_DOUBLE_EQ(p->steps.income, 100);
}

TEST(PreferredProcedure, SharesYearsAndMargin)
{
    // An NMF margin leaves no income and no tax, so the dividend alone makes a loss: -4 / 20 =
    // -.20.
    struct Case {
        const char *what;
        std::function<void(PreferredInput &)> change;
        QString label, line, shares, total;
    } cases[] = {
        {"issued shares rather than authorized", [](PreferredInput &in) { in.sharesAuthorized = "50"; },
         "Preferred Method EPS = $2.80", "2.80", "20", "2.80"},
        {"authorized only without an issued count",
         [](PreferredInput &in) {
             in.sharesAuthorized = "50";
             // Once emptied, the issued count gives way to the authorized one: 56 / 50 = 1.12.
             in.sharesIssued = "";
         },
         "Preferred Method EPS = $1.12", "1.12", "50", "1.12"},
        {"an issued count that is no number",
         [](PreferredInput &in) {
             in.sharesAuthorized = "50";
             // Text that is no number still counts as an entry and reads as 0, so the authorized
             // 50 does not step in.
             in.sharesIssued = "n/a";
         },
         "Preferred Method EPS   = Undefined", ".00", "0", ".00"},
        {"no share count", [](PreferredInput &in) { in.sharesIssued = ""; }, "Preferred Method EPS   = Undefined",
         ".00", "0", ".00"},
        {"every year left out",
         [](PreferredInput &in) {
             in.yearInUse = 0;
             in.taxRate = "99";
         },
         "Preferred Method EPS   = Undefined", ".00", "20", ".00"},
        {"no average margin keeps the sign", [](PreferredInput &in) { in.averageMargin = "NMF"; },
         "Preferred Method EPS = $-.20", "-.20", "20", "-.20"},
        {"fractional shares", [](PreferredInput &in) { in.sharesIssued = "12.5"; }, "Preferred Method EPS = $4.48",
         "4.48", "12.5", "4.48"},
    };
    for (const auto &c : cases) {
        PreferredInput in = sample();
        c.change(in);
        const auto p = preferredProcedure(in);
        ASSERT_TRUE(p) << c.what;
        EXPECT_EQ(p->label, c.label) << c.what;
        EXPECT_EQ(p->line, c.line) << c.what;
        EXPECT_EQ(p->steps.shares, c.shares) << c.what;
        EXPECT_EQ(p->steps.total, c.total) << c.what;
    }

    PreferredInput allOut = sample();
    allOut.yearInUse = 0;
    // With no year in use, the entered rate of 40 is not shown either.
    EXPECT_EQ(preferredProcedure(allOut)->steps.taxRate, ".0");

    PreferredInput noSales = sample();
    noSales.projectedSales = 0;
    // Sales of 0 give no result at all, not an Undefined one.
    EXPECT_FALSE(preferredProcedure(noSales));
}

TEST(PreferredProcedure, GrowthRate)
{
    PreferredRateInput annual;
    annual.preferred = 2.8f;
    annual.preferredYear = 10;
    annual.epsSeries[10] = 2.0;
    annual.epsSeries[8] = 1.4;
    // Indexed by quarter number, so the second quarter's 2.2 stands at index 2.
    annual.quarterlyEps = {0, 2.0, 2.2, 2.4, 2.6};
    annual.quarters = 2;

    struct Case {
        const char *what;
        std::function<void(PreferredRateInput &)> change;
        // Each reported quarter adds a quarter of a year: 10 + 2 / 4 = 10.5.
        float startYear;
        // Filled only when the start is a quarter; a start from an annual figure leaves it empty.
        std::optional<double> startEps;
        std::optional<double> rate;
    } cases[] = {
        {"from the last year", [](PreferredRateInput &) {}, 10, std::nullopt, (std::pow(1.4, 0.2) - 1) * 100},
        {"years 9 and 10 left out",
         [](PreferredRateInput &in) {
             in.leftOut[9] = in.leftOut[10] = true;
             // Year 8 leaves 15 - 8 = 7 years to grow from 1.4 to 2.8, about 10.4 % a year.
             in.preferredYear = 8;
         },
         8, std::nullopt, (std::pow(2.0, 1.0 / 7) - 1) * 100},
        {"from the second quarter, over the years from the year in use",
         [](PreferredRateInput &in) { in.projectionType = 1; }, 10.5, 2.2, (std::pow(2.8 / 2.2, 0.2) - 1) * 100},
        {"projection from four quarters is annual", [](PreferredRateInput &in) { in.projectionType = 3; }, 10,
         std::nullopt, (std::pow(1.4, 0.2) - 1) * 100},
        {"no quarters reported",
         [](PreferredRateInput &in) {
             in.projectionType = 1;
             in.quarters = 0;
         },
         10, std::nullopt, (std::pow(1.4, 0.2) - 1) * 100},
        {"a start of 0", [](PreferredRateInput &in) { in.epsSeries[10] = 0; }, 10, std::nullopt, std::nullopt},
        {"a loss to start from", [](PreferredRateInput &in) { in.epsSeries[10] = -1; }, 10, std::nullopt, std::nullopt},
        {"a preferred loss", [](PreferredRateInput &in) { in.preferred = -1; }, 10, std::nullopt, std::nullopt},
        {"every year left out",
         [](PreferredRateInput &in) {
             in.leftOut.fill(true);
             in.preferredYear = 0;
         },
         0, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        PreferredRateInput in = annual;
        c.change(in);
        const PreferredRate r = preferredRate(in);
        EXPECT_FLOAT_EQ(r.startYear, c.startYear) << c.what;
        EXPECT_EQ(r.startEps, c.startEps) << c.what;
        ASSERT_EQ(r.rate.has_value(), c.rate.has_value()) << c.what;
        if (c.rate) {
            // The tolerance leaves room for 2.8f, which differs slightly from the double 2.8 in
            // the expected rates.
            EXPECT_NEAR(*r.rate, *c.rate, 1e-4) << c.what;
        }
    }
}

TEST(PreferredProcedure, ImpliedGrowthRate)
{
    // Here the years run from the start year itself, so 10.5 leaves 4.5 years where preferredRate
    // keeps 5. Year 15 leaves none and gives no rate, while equal figures give a rate of 0.
    struct Case {
        double projected, start, year;
        std::optional<double> rate;
    } cases[] = {
        {4.00, 2.00, 10, (std::pow(2.0, 0.2) - 1) * 100}, // 14.87
        {4.00, 2.00, 10.5, (std::pow(2.0, 1 / 4.5) - 1) * 100},
        {2.00, 2.00, 10, 0.0},
        {1.00, 2.00, 8, (std::pow(0.5, 1.0 / 7) - 1) * 100},
        {4.00, 0, 10, std::nullopt},
        {0, 2.00, 10, std::nullopt},
        {-4.00, 2.00, 10, std::nullopt},
        {4.00, -2.00, 10, std::nullopt},
        {4.00, 2.00, 15, std::nullopt},
    };
    for (const auto &c : cases) {
        const auto r = impliedGrowthRate(c.projected, c.start, c.year);
        ASSERT_EQ(r.has_value(), c.rate.has_value()) << c.projected << " from " << c.start;
        if (c.rate) {
            EXPECT_NEAR(*r, *c.rate, 1e-9) << c.projected << " from " << c.start;
        }
    }
    EXPECT_NEAR(*impliedGrowthRate(4, 2, 10), 14.87, 0.005);
}
