/*
 * Draws a display list into a QImage and measures text with the same fonts. paint() takes the
 * primitives in list order, so later ones cover earlier ones, and sends lines and frame edges
 * through sweep(), which fills whole rectangles instead of stroking. Measuring and drawing both
 * get their font from arial(), so the two must keep sharing it for measured widths to fit the
 * drawn text.
 */
#include "graph/SemiLogPainter.h"
#include "controls/ChartPicture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace semilog {

namespace {

QFont arial(int size, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    // QFont does not accept a point size of 0 or less, so 1 is the smallest used.
    font.setPointSize(std::max(1, size));
    font.setBold(bold);
    return font;
}

QColor colourOf(Rgb rgb)
{
    // Red is the high byte: 0x336699 gives 51, 102, 153.
    return QColor(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
}

// Sweeps the pen along the line's pixels, one rectangle per run of pixels in a row (or column).
void sweep(QPainter &g, const QColor &colour, int x1, int y1, int x2, int y2, int penWidth, int penHeight)
{
    if (penWidth < 1 || penHeight < 1)
        return;
    // Bresenham's line method, with dy kept negative so that one error term serves both axes and
    // all directions.
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    const bool byRow = dx >= -dy;
    int err = dx + dy;
    int x = x1, y = y1;
    int runStartX = x, runStartY = y;
    const auto flush = [&](int endX, int endY) {
        const int left = std::min(runStartX, endX), top = std::min(runStartY, endY);
        // The distance between the run's ends plus the pen: from (0,0) to (4,0) with a 3 x 4 pen,
        // one rectangle 7 x 4.
        const int w = std::abs(endX - runStartX) + penWidth, h = std::abs(endY - runStartY) + penHeight;
        g.fillRect(left, top, w, h, colour);
    };
    for (;;) {
        if (x == x2 && y == y2) {
            flush(x, y);
            return;
        }
        const int e2 = 2 * err;
        int nx = x, ny = y;
        if (e2 >= dy) {
            err += dy;
            nx += sx;
        }
        if (e2 <= dx) {
            err += dx;
            ny += sy;
        }
        // A run ends when the line leaves its row, or its column if steep. From (0,0) to (4,2) the
        // runs are 1, 2 and 2 pixels long.
        if ((byRow && ny != y) || (!byRow && nx != x)) {
            flush(x, y);
            runStartX = nx;
            runStartY = ny;
        }
        x = nx;
        y = ny;
    }
}

} // namespace

// Only the picture's resolution matters for measuring, so one pixel is enough.
QtTextMetrics::QtTextMetrics() : m_device(newPicture(1, 1)) {}

const QFontMetricsF &QtTextMetrics::metricsFor(int size, bool bold) const
{
    const auto key = std::pair{size, bold};
    auto found = m_cache.find(key);
    if (found == m_cache.end())
        found = m_cache.emplace(key, QFontMetricsF(arial(size, bold), &m_device)).first;
    // References into a std::map survive later insertions, so the result stays valid as the cache
    // grows.
    return found->second;
}

double QtTextMetrics::width(const QString &text, int size, bool bold) const
{
    return metricsFor(size, bold).horizontalAdvance(text);
}

int QtTextMetrics::height(int size, bool bold) const
{
    // Rounded up, so that a height of 13.2 reserves 14 pixels.
    return int(std::ceil(metricsFor(size, bold).height()));
}

QImage newPicture(int width, int height)
{
    return chartPicture(width, height);
}

void paint(QImage &picture, const DisplayList &list, double scale)
{
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing, false);
    if (scale != 1)
        g.scale(scale, scale);
    for (const Primitive &p : list) {
        const QColor colour = colourOf(p.colour);
        // x2 and y2 are the end point for a line, but the width and height for rectangles and
        // ovals.
        switch (p.kind) {
        case Primitive::Kind::Line:
            sweep(g, colour, p.x1, p.y1, p.x2, p.y2, p.penWidth, p.penHeight);
            break;
        case Primitive::Kind::FillRect:
            g.fillRect(p.x1, p.y1, p.x2, p.y2, colour);
            break;
        case Primitive::Kind::FrameRect: {
            // The last pixel inside the frame: x1 = 10 and width 5 give 14. The pen's top-left
            // corner walks there, so a thicker pen reaches further right and down.
            const int right = p.x1 + p.x2 - 1, bottom = p.y1 + p.y2 - 1;
            sweep(g, colour, p.x1, p.y1, right, p.y1, p.penWidth, p.penHeight);
            sweep(g, colour, right, p.y1, right, bottom, p.penWidth, p.penHeight);
            sweep(g, colour, right, bottom, p.x1, bottom, p.penWidth, p.penHeight);
            sweep(g, colour, p.x1, bottom, p.x1, p.y1, p.penWidth, p.penHeight);
            break;
        }
        case Primitive::Kind::FillOval:
            g.setPen(Qt::NoPen);
            g.setBrush(colour);
            g.drawEllipse(QRect(p.x1, p.y1, p.x2, p.y2));
            break;
        case Primitive::Kind::Text:
            g.setFont(arial(p.textSize, p.bold));
            g.setPen(colour);
            // The point is the left end of the text's baseline, not its top-left corner.
            g.drawText(QPoint(p.x1, p.y1), p.text);
            break;
        }
    }
}

} // namespace semilog
