/*
 * Checks that a capped list joins generated names with commas up to its limit and sums up the
 * others as a count with grouped thousands.
 */
#include "text/NameList.h"

#include <gtest/gtest.h>

namespace {

QStringList tickers(int count)
{
    QStringList names;
    // Numbering starts at 1, so a count of 0 gives an empty list.
    for (int n = 1; n <= count; ++n)
        names.append(QStringLiteral("T%1").arg(n));
    return names;
}

TEST(NameList, ListsUpToTheLimitAndCountsTheRest)
{
    const struct {
        int count, listed;
        const char *expected;
    } cases[] = {
        {0, 3, ""},
        {1, 3, "T1"},
        {3, 3, "T1, T2, T3"},
        {4, 3, "T1, T2, T3 \u2026 and 1 more"},
        {5500, 2, "T1, T2 \u2026 and 5,498 more"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(text::cappedList(tickers(c.count), c.listed), QString::fromUtf8(c.expected));
    }
    // With no limit passed, 20 names are listed, which leaves 5500 - 20 = 5,480 to count.
    EXPECT_EQ(text::cappedList(tickers(5500)),
              tickers(20).join(QStringLiteral(", ")) + QStringLiteral(" \u2026 and 5,480 more"));
}

} // namespace
