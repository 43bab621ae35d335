#include "worksheet/WorksheetBasics.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

using namespace worksheet;

TEST(WorksheetBasics, PlainTextAndNudge)
{
    struct Case {
        double value;
        const char *plain;
        double nudged;
    } cases[] = {
        {20, "20", 20},
        {12.25, "12.25", 12.26},
        {15.5, "15.5", 15.51},
        {12.3, "12.3", 12.3},
        {24.7 / 2.0, "12.35", 12.36},
        {-12.25, "-12.25", -12.25},
        {-0.0, "0", 0},
        {0.00001, "0.00001", 0.00001},
        {1e20, "100000000000000000000", 1e20},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(plainText(c.value), c.plain) << c.plain;
        EXPECT_DOUBLE_EQ(nudged(c.value), c.nudged) << c.plain;
    }
    EXPECT_EQ(plainText(std::numeric_limits<double>::quiet_NaN()), "");
    EXPECT_EQ(formatOrNmf(std::numeric_limits<double>::infinity(), u"-#.0"), "NMF");
    EXPECT_EQ(formatOrNmf(-1.25, u"-#.0"), "-1.3");
}

TEST(WorksheetBasics, LatestYearInUse)
{
    YearFlags flags{};
    EXPECT_EQ(latestYearInUse(flags), 10);
    flags[10] = flags[9] = true;
    EXPECT_EQ(latestYearInUse(flags), 8);
    flags.fill(true);
    EXPECT_EQ(latestYearInUse(flags), 0);
}
