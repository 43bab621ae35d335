#pragma once

#include "graph/DisplayList.h"

#include <QFontMetricsF>
#include <QImage>

#include <map>

// Renders the display lists of the semi-log graph into pictures, and measures their texts.
namespace semilog {

// Text measures of Arial on a 72-dot-an-inch picture, where a size of n points is n pixels.
class QtTextMetrics : public TextMetrics {
public:
    QtTextMetrics();
    double width(const QString &text, int size, bool bold) const override;
    int height(int size, bool bold) const override;

private:
    const QFontMetricsF &metricsFor(int size, bool bold) const;
    QImage m_device; // measured on a picture like the graph's, so points are pixels
    mutable std::map<std::pair<int, bool>, QFontMetricsF> m_cache;
};

// A new graph picture: 32 bits a pixel, 72 dots an inch, white.
QImage newPicture(int width, int height);

// Draws the list over the picture in order. A line is the track of a pen-width x pen-height
// rectangle whose top-left corner walks the line's pixels, so a 3 x 4 pen is 3 wide and 4 tall
// whatever the line's direction; nothing is smoothed. A scale above 1 draws the list enlarged,
// its texts at the larger size rather than as enlarged pixels.
void paint(QImage &picture, const DisplayList &list, double scale = 1);

} // namespace semilog
