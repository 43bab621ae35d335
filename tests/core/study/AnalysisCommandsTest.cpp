#include "study/AnalysisCommands.h"
#include "text/NumberText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace study;

namespace {

// The column from the latest year back, as the P/E history grid holds it (row 4 the latest).
std::array<QString, 5> latestFirst(std::initializer_list<const char *> values)
{
    std::array<QString, 5> column;
    int row = 4;
    for (const char *value : values)
        column[size_t(row--)] = QLatin1String(value);
    return column;
}

QString shown(std::optional<double> average)
{
    return average ? text::format(*average, u"-#.0") : QStringLiteral("none");
}

} // namespace

TEST(WeightedPE, RecentYearsCountMore)
{
    const auto column = latestFirst({"20.0", "18.0", "16.0", "14.0", "12.0"});
    const std::array<bool, 5> noneLeftOut{};
    EXPECT_EQ(shown(weightedPE(column, noneLeftOut, u"9")), "17.3");

    std::array<bool, 5> latestLeftOut{};
    latestLeftOut[4] = true;
    EXPECT_EQ(shown(weightedPE(column, latestLeftOut, u"9")), "16.0");

    // Four years with an EPS weigh the three latest rows only: (5 x 20 + 4 x 18 + 3 x 16) / 12.
    EXPECT_EQ(shown(weightedPE(column, noneLeftOut, u"3")), "18.3");

    // "NMF" and empty cells drop out with their weights.
    EXPECT_EQ(shown(weightedPE(latestFirst({"NMF", "18.0", "", "14.0", "12.0"}), noneLeftOut, u"9")), "16.0");
    EXPECT_EQ(shown(weightedPE(latestFirst({"NMF", "NMF", "", "", ""}), noneLeftOut, u"9")), "none");
    EXPECT_EQ(shown(weightedPE(column, noneLeftOut, u"-1")), "none");
}

// Section 3's two P/E columns, latest year first; a year left out is left out of both.
TEST(WeightedPE, BothColumnsFromTheHistory)
{
    worksheet::PeHistory history;
    const auto high = latestFirst({"20.0", "18.0", "16.0", "14.0", "12.0"});
    const auto low = latestFirst({"10.0", "9.0", "NMF", "7.0", "6.0"});
    for (size_t row = 0; row < 5; ++row) {
        history.rows[row].cells[worksheet::ColPeHigh] = high[row];
        history.rows[row].cells[worksheet::ColPeLow] = low[row];
    }
    // Low: (5 x 10 + 4 x 9 + 2 x 7 + 1 x 6) / 12 = 8.83; the average P/E from the unrounded two.
    const WeightedAverages all = weightedAverages(history, u"9");
    EXPECT_EQ(all.high, "17.3");
    EXPECT_EQ(all.low, "8.8");
    EXPECT_EQ(all.ratio, "13.1");

    history.rows[4].yearLeftOut = true;
    const WeightedAverages latestOut = weightedAverages(history, u"9");
    EXPECT_EQ(latestOut.high, "16.0");
    EXPECT_EQ(latestOut.low, "8.0");

    const WeightedAverages none = weightedAverages(worksheet::PeHistory{}, u"9");
    EXPECT_EQ(none.high, ".0");
    EXPECT_EQ(none.ratio, ".0");
}

TEST(Zoning, TheItemOffersTheOtherZoning)
{
    const ZoningChoice thirds = zoningFromSetting(u"Normal");
    EXPECT_EQ(thirds.type, "Normal");
    EXPECT_EQ(thirds.menuText, "Use 25/50/25 Zoning");
    EXPECT_EQ(thirds.note, "");
    for (const char16_t *setting : {u"", u"25", u"normal"}) {
        const ZoningChoice quarters = zoningFromSetting(setting);
        EXPECT_EQ(quarters.type, "25");
        EXPECT_EQ(quarters.menuText, "Use 33/33/33 Zoning");
        EXPECT_EQ(quarters.note, "25%/50%/25% Zoning");
    }
    EXPECT_EQ(otherZoning(u"Normal").type, "25");
    EXPECT_EQ(otherZoning(u"25").type, "Normal");
}

TEST(PreferredDialog, EarningsAndTotalFollowTheFigures)
{
    PreferredFigures f{"1000.00", "800.00", "70.00", "10", "12"};
    EXPECT_EQ(preferredEarnings(f), "120");
    EXPECT_EQ(preferredTotal(f), "10");
    f.shares = QStringLiteral("3.456");
    EXPECT_EQ(preferredTotalShown(preferredTotal(f)), "34.72");
    f.shares.clear();
    EXPECT_EQ(preferredTotal(f), "NMF");
    EXPECT_EQ(preferredTotalShown(u"NMF"), "NMF");
    EXPECT_EQ(preferredTotalShown(u"abc"), ".00");

    // Nothing is worked out from no figure: no earnings, total or total shown.
    const PreferredFigures none[] = {{}, {"", "", "", "", "12"}, {" ", "", "", "", ""}};
    for (const PreferredFigures &empty : none) {
        EXPECT_EQ(preferredEarnings(empty), "") << empty.shares.toStdString();
        EXPECT_EQ(preferredTotal(empty), "") << empty.shares.toStdString();
    }
    EXPECT_EQ(preferredEarnings({"", "", "", "10", ""}), "-10");
    EXPECT_EQ(preferredTotalShown(u""), "");

    EXPECT_EQ(preferredTaxes(u"35", 200), "70.00");
}

TEST(PreferredDialog, UseGivesTheProjectedEpsAndItsGrowth)
{
    // Doubling in five years.
    PreferredUse use = *preferredUse(u"4.00", 2.0, 10);
    EXPECT_EQ(use.projectedEps, "4.00");
    EXPECT_EQ(use.growthShown, "14.87");
    EXPECT_EQ(use.growthLine, ".15");

    // Two quarters after the fiscal year: the root of 4.5 years.
    use = *preferredUse(u"4.00", 2.0, 10.5);
    EXPECT_EQ(use.growthShown, text::format((std::pow(2.0, 1 / 4.5) - 1) * 100, u"-#.00"));

    // No start, or a ratio without a real root: the rate stays as it was.
    EXPECT_FALSE(preferredUse(u"4.00", 0, 10)->growthShown.has_value());
    EXPECT_FALSE(preferredUse(u"-4.00", 2.0, 10)->growthShown.has_value());
    // No total, or one without meaning, is no projected EPS.
    for (const char16_t *total : {u"", u"  ", u"NMF"})
        EXPECT_FALSE(preferredUse(total, 2.0, 10).has_value());

    EXPECT_EQ(preferredRateLabel(12.345), "Preferred EPS Growth Rate = 12.35");
    EXPECT_EQ(preferredRateLine(12.345), ".1235");
}
