/*
 * Checks the worksheet's number helpers against tables of values: the plain text of a figure, the
 * small step some figures gain, mask formatting that can answer NMF, and the newest year not left
 * out. The last test ties the rounding of shown figures to the text functions, so a change to
 * either side must keep the two in agreement.
 */
#include "worksheet/WorksheetBasics.h"

#include "QtPrinters.h"
#include "text/NumberText.h"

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
        {15, "15", 15.01},
        {150, "150", 150},
        {0.00005, "0.00005", 0.01005},
        {1.5e20, "150000000000000000000", 1.5e20},
    };
    // In these cases a positive figure whose plain text ends in 5 gains 0.01: 12.25 becomes 12.26
    // and 15 becomes 15.01, while 150, 12.3 and -12.25 stay as they are.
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
    // A set flag leaves its year out, so with 10 and 9 out the answer is 8; 0 means no year
    // remains.
    flags[10] = flags[9] = true;
    EXPECT_EQ(latestYearInUse(flags), 8);
    flags.fill(true);
    EXPECT_EQ(latestYearInUse(flags), 0);
}

// A figure taken as shown reads the same number as its text would give back.
TEST(WorksheetBasics, ShownValuesReadAsTheirTexts)
{
    const double values[] = {12.25,
                             -12.25,
                             0.05,
                             -0.04,
                             1.005,
                             -99.95,
                             0,
                             123456.789,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    const struct {
        int decimals;
        const char16_t *signedMask;
        const char16_t *unsignedMask;
    } masks[] = {{1, u"-#.0", u"#.0"}, {2, u"-#.00", u"#.00"}};
    for (const auto &m : masks) {
        for (const double value : values) {
            // EXPECT_EQ compares with ==, which fails for NaN, so even the NaN row needs a real
            // number from both sides.
            EXPECT_EQ(shown(value, m.decimals), text::toNumber(text::format(value, QString::fromUtf16(m.signedMask))))
                << value;
            EXPECT_EQ(shownWithoutSign(value, m.decimals),
                      text::toNumber(text::format(value, QString::fromUtf16(m.unsignedMask))))
                << value;
        }
    }
}
