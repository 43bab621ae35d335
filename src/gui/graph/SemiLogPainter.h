#pragma once

#include "graph/DisplayList.h"

#include <QImage>

// Renders the display lists of the semi-log graph into pictures, and measures their texts.
namespace semilog {

// Text measures of Arial on a 72-dot-an-inch picture, where a size of n points is n pixels.
class QtTextMetrics : public TextMetrics {
public:
    double width(const QString &text, int size, bool bold) const override;
    int height(int size, bool bold) const override;
};

// A new graph picture: 32 bits a pixel, 72 dots an inch, white.
QImage newPicture(int width, int height);

// Draws the list over the picture in order. A line is the track of a pen-width x pen-height
// rectangle whose top-left corner walks the line's pixels, so a 3 x 4 pen is 3 wide and 4 tall
// whatever the line's direction; nothing is smoothed.
void paint(QImage &picture, const DisplayList &list);

} // namespace semilog
