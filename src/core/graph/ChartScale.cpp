/*
 * Turns the series of a line chart into one shared pair of ranges, then turns values into pixels,
 * tick labels and a title position. sharedRanges runs first: its minimum and maximum are what mapx
 * and mapy expect, already widened so that the scale has a width to divide by. labelStep likewise
 * supplies the step that isLabelledTick tests. The functions keep no state; the point count of the
 * last repaint is passed in by the caller.
 */
#include "graph/ChartScale.h"

#include "text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace chart {

SharedRanges sharedRanges(const QList<std::shared_ptr<DataSet>> &sets, qint64 previousMaxItems)
{
    SharedRanges r;
    r.maxItems = previousMaxItems;
    // The leading run of drawable series sets the start values: the last of them wins.
    for (qsizetype i = 0; i < sets.size() && sets[i]->count() > 1; ++i) {
        const DataSet &s = *sets[i];
        r.maxY = float(s.maxy());
        r.minY = float(s.miny());
        r.maxX = float(s.maxx());
        r.minX = float(s.minx());
        r.maxItems = s.count();
        r.lastIdx = i;
    }
    for (qsizetype i = 0; i < sets.size(); ++i) {
        const DataSet &s = *sets[i];
        // Skipping these also keeps an empty series away from maxy and its siblings, which throw
        // without points.
        if (s.count() <= 1)
            continue;
        r.maxY = std::max(r.maxY, float(s.maxy()));
        r.minY = std::min(r.minY, float(s.miny()));
        r.maxX = std::max(r.maxX, float(s.maxx()));
        r.minX = std::min(r.minX, float(s.minx()));
        // Strictly less, so among series of equal length the axes stay with the one already
        // chosen.
        if (r.maxItems < s.count()) {
            r.maxItems = s.count();
            r.lastIdx = i;
        }
    }
    widenEqualRange(r.minX, r.maxX);
    widenEqualRange(r.minY, r.maxY);
    return r;
}

void widenEqualRange(float &min, float &max)
{
    if (min != max)
        return;
    // The margin grows with the value because adding 1 to a large float can be lost in rounding. A
    // range at 5 becomes 0 to 10, one at 0 becomes -1 to 1.
    const float margin = std::max(1.0f, std::fabs(min));
    const float value = min;
    min = value - margin;
    max = value + margin;
}

namespace {

// A pixel position; a value far off the picture is pinned well outside it (no undefined conversion).
qint64 toPixel(double position)
{
    // std::clamp would let NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(position))
        return 0;
    constexpr double limit = 1e9;
    return qint64(std::clamp(position, -limit, limit));
}

float scaleOf(qint64 length, float min, float max)
{
    const float span = max - min;
    if (!(span != 0.0f) || !std::isfinite(span))
        return 0.0f;
    return float(double(length) / double(span));
}

} // namespace

qint64 mapx(float value, qint64 length, float min, float max, qint64 origin)
{
    const float offset = (value - min) * scaleOf(length, min, max);
    return toPixel(double(origin) + double(offset));
}

qint64 mapy(float value, qint64 length, float min, float max, qint64 origin)
{
    // With 0 to 10 on 200 pixels and the origin at row 220, the value 5 has offset 100 and lands
    // on row 120.
    const float offset = (value - min) * scaleOf(length, min, max);
    return toPixel(double(origin) - double(offset));
}

qint64 labelStep(qint64 count, qint64 tickMarks)
{
    const qint64 marks = std::max<qint64>(1, tickMarks);
    // 26 points with 10 marks give ceil(2.6) = 3, so labels fall on 1, 4, up to 25, and on 26 as
    // the last. A count of 0 still gives 1, a usable divisor.
    return std::max<qint64>(1, qint64(std::ceil(double(count) / double(marks))));
}

bool isLabelledTick(qint64 c, qint64 count, qint64 step)
{
    return c == 1 || c == count || (c - 1) % std::max<qint64>(1, step) == 0;
}

TitlePlace titlePlace(double chartWidth, double legendRight, double size,
                      const std::function<double(double size)> &titleWidth)
{
    const double clear = legendRight > 0 ? legendRight + TitleGap : 0;
    const double smallest = size * 0.75;
    TitlePlace place;
    for (place.size = size;; place.size -= 1) {
        const double width = titleWidth(place.size);
        place.x = std::max(chartWidth / 2 - width / 2, clear);
        // The text must end half a gap before the right edge. From size 16 the sizes tried are 16
        // down to 12; the last one is returned even if the title still does not fit.
        if (place.x + width <= chartWidth - TitleGap / 2 || place.size - 1 < smallest)
            return place;
    }
}

QString defaultYText(double value)
{
    return text::format(value, u"-#.##");
}

QString defaultXText(double value)
{
    return text::format(value, u"-#");
}

} // namespace chart
