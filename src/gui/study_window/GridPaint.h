#pragma once

#include <QColor>
#include <QPainter>

// The study window's fixed cell colours: the lists' alternate rows and the bands they draw.
namespace gridpaint {

inline const QColor LightBlue(237, 243, 254);
inline const QColor White(255, 255, 255);

// Fills the cell being drawn; false lets the list draw its text on it.
inline bool fillCell(QPainter &g, const QColor &colour)
{
    g.fillRect(g.clipBoundingRect(), colour);
    return false;
}

// Alternate rows light blue and white.
inline bool stripe(QPainter &g, int row)
{
    return fillCell(g, row % 2 == 0 ? LightBlue : White);
}

} // namespace gridpaint
