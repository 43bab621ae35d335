#pragma once

#include "graph/DataSet.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// The arithmetic of the line chart: shared ranges, pixel mapping and tick labels.
namespace chart {

// What one repaint shares between all series.
struct SharedRanges {
    float minX = 0;
    float maxX = 0;
    float minY = 0;
    float maxY = 0;
    qint64 maxItems = 0; // the point count every series is laid out with
    qint64 lastIdx = 0;  // the series that draws the axes
};

// The union of the ranges of every series with two or more points. The ranges start at 0, so when
// the first series has fewer than two points they take in 0 too. The axes go to the series with the
// most points; `previousMaxItems` is the count kept from the chart's last repaint.
SharedRanges sharedRanges(const QList<std::shared_ptr<DataSet>> &sets, qint64 previousMaxItems);

// A range whose ends are equal is widened around its value by the value's size, at least 1, so
// the axis neither collapses nor runs backwards.
void widenEqualRange(float &min, float &max);

// Pixel of a value on an axis of `length` pixels whose minimum lies at `origin`: x grows to the
// right, y upwards (toward smaller pixel rows). A range without width puts every value at the origin.
qint64 mapx(float value, qint64 length, float min, float max, qint64 origin);
qint64 mapy(float value, qint64 length, float min, float max, qint64 origin);

// Every how many ticks a label is written: Ceil(count ÷ tickMarks), with tickMarks below 1 as 1.
qint64 labelStep(qint64 count, qint64 tickMarks);
// Ticks 1, 1 + step, 1 + 2·step, … and always the last one carry labels (c counts from 1).
bool isLabelledTick(qint64 c, qint64 count, qint64 step);

// The chart's title, centred over a chart `chartWidth` wide: moved right where it would come within
// `TitleGap` of the legend box that ends at `legendRight` (0 for none), and made a point smaller at a
// time, down to three quarters of `size`, while it would then run past the chart's right edge.
// `titleWidth` measures the title at a size.
struct TitlePlace {
    double x = 0;
    double size = 0;
};
inline constexpr double TitleGap = 10;
TitlePlace titlePlace(double chartWidth, double legendRight, double size,
                      const std::function<double(double size)> &titleWidth);

// The chart's own formats when the owner supplies none: two decimals at most ("-#.##") for
// y values, whole numbers ("-#") for x values.
QString defaultYText(double value);
QString defaultXText(double value);

} // namespace chart
