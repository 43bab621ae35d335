#include "graph/ChartScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace chart;

namespace {

std::shared_ptr<DataSet> series(std::initializer_list<std::pair<double, double>> points)
{
    auto set = std::make_shared<DataSet>(QStringLiteral("s"), 0);
    for (const auto &[x, y] : points)
        set->addValue(x, y);
    return set;
}

} // namespace

TEST(ChartScale, LabelledTicks)
{
    struct Case {
        qint64 count, tickMarks;
        QList<qint64> labelled;
    } cases[] = {
        {10, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {16, 10, {1, 3, 5, 7, 9, 11, 13, 15, 16}},
        {16, 16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {16, 0, {1, 16}}, // fewer than one labelled tick counts as one
        {16, -4, {1, 16}},
        {7, 3, {1, 4, 7}},
    };
    for (const auto &c : cases) {
        const qint64 step = labelStep(c.count, c.tickMarks);
        QList<qint64> labelled;
        for (qint64 tick = 1; tick <= c.count; ++tick) {
            if (isLabelledTick(tick, c.count, step))
                labelled.append(tick);
        }
        EXPECT_EQ(labelled, c.labelled) << c.count << " points, tickMarks " << c.tickMarks;
    }
}

TEST(ChartScale, SharedRangesUniteTheDrawableSeries)
{
    // The axes go to the series with the most points; of equally long ones the first found keeps
    // them, unless the last series of the leading run is already that long.
    const auto two = series({{2000, 5}, {2001, 8}});
    const auto three = series({{1999, -2}, {2000, 3}, {2003, 4}});
    const auto otherThree = series({{1, 1}, {2, 2}, {3, 3}});
    auto r = sharedRanges({three, otherThree, two}, 0);
    EXPECT_EQ(r.minX, 1);
    EXPECT_EQ(r.maxX, 2003);
    EXPECT_EQ(r.minY, -2);
    EXPECT_EQ(r.maxY, 8);
    EXPECT_EQ(r.maxItems, 3);
    EXPECT_EQ(r.lastIdx, 0);
    EXPECT_EQ(sharedRanges({two, three, otherThree}, 0).lastIdx, 2);

    // A first series of fewer than two points leaves the ranges starting at 0, and the kept count.
    r = sharedRanges({series({{2000, 5}}), series({{2001, 6}, {2002, 9}})}, 12);
    EXPECT_EQ(r.minX, 0);
    EXPECT_EQ(r.maxX, 2002);
    EXPECT_EQ(r.minY, 0);
    EXPECT_EQ(r.maxY, 9);
    EXPECT_EQ(r.maxItems, 12);
    EXPECT_EQ(r.lastIdx, 0);
}

TEST(ChartScale, EqualEndsAreWidenedAroundTheValue)
{
    struct Case {
        float value, min, max;
    } cases[] = {{5, 0, 10}, {-5, -10, 0}, {0, -1, 1}, {0.25f, -0.75f, 1.25f}, {2020, 0, 4040}};
    for (const auto &c : cases) {
        const auto r = sharedRanges({series({{1, c.value}, {2, c.value}})}, 0);
        EXPECT_EQ(r.minY, c.min) << c.value;
        EXPECT_EQ(r.maxY, c.max) << c.value;
        EXPECT_LT(r.minY, r.maxY);
    }
    const auto r = sharedRanges({series({{2020, 1}, {2020, 2}})}, 0);
    EXPECT_EQ(r.minX, 0);
    EXPECT_EQ(r.maxX, 4040);
}

TEST(ChartScale, Mapping)
{
    EXPECT_EQ(mapx(2000, 500, 2000, 2010, 60), 60);
    EXPECT_EQ(mapx(2010, 500, 2000, 2010, 60), 560);
    EXPECT_EQ(mapx(2005, 500, 2000, 2010, 60), 310);
    EXPECT_EQ(mapy(0, 300, 0, 30, 340), 340);
    EXPECT_EQ(mapy(30, 300, 0, 30, 340), 40);
    EXPECT_EQ(mapy(10, 300, 0, 30, 340), 240);
    EXPECT_EQ(mapy(0.5f, 7, 0, 1, 10), 6); // 10 − 3.5, truncated
    // No range to spread the values over, and values without a number: at the origin, no overflow.
    EXPECT_EQ(mapx(3, 100, 0, 0, 50), 50);
    EXPECT_EQ(mapy(std::numeric_limits<float>::quiet_NaN(), 100, 0, 1, 50), 0);
    EXPECT_EQ(mapx(1e30f, 100, 0, 1, 50), 1000000000);
}

// A title 150 wide at size 16 over a chart 380 wide, its width in step with its size.
TEST(ChartScale, TheTitleKeepsClearOfTheLegendAndInsideTheChart)
{
    const auto width = [](double size) { return 150 * size / 16; };
    struct Case {
        double legendRight;
        double x, size;
    } cases[] = {
        {0, 115, 16},   // no legend: centred
        {90, 115, 16},  // centred, clear of the legend
        {120, 130, 16}, // moved right of the legend
        {240, 250, 13}, // moved, and smaller until it ends inside the chart
        {300, 310, 12}, // no smaller than three quarters
    };
    for (const Case &c : cases) {
        const TitlePlace place = titlePlace(380, c.legendRight, 16, width);
        EXPECT_EQ(place.x, c.x) << c.legendRight;
        EXPECT_EQ(place.size, c.size) << c.legendRight;
        if (c.legendRight > 0) {
            EXPECT_GE(place.x, c.legendRight + TitleGap) << c.legendRight;
        }
    }
}

TEST(ChartScale, OwnFormats)
{
    struct Case {
        double value;
        const char *y, *x;
    } cases[] = {
        {5.5, "5.5", "6"},      {12.25, "12.25", "12"}, {12.256, "12.26", "12"}, {-3.1, "-3.1", "-3"},
        {2015, "2015", "2015"}, {0, "0", "0"},          {0.5, ".5", "1"},        {-0.001, "0", "0"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(defaultYText(c.value), c.y) << c.value;
        EXPECT_EQ(defaultXText(c.value), c.x) << c.value;
    }
}
