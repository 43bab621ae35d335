/*
 * Hit-tests and draws the round marker of one chart point, and builds the small text picture shown
 * beside the pointer. The box given to the constructor serves both the hit test and the drawing,
 * so the marker reacts where it is seen.
 */
#include "controls/GraphNode.h"

#include "controls/ChartPicture.h"

#include <QFontMetricsF>
#include <QPainter>

GraphNode::GraphNode(const QString &xLabel, const QString &yLabel, qint64 left, qint64 top, qint64 size,
                     const QColor &colour)
    : col(colour), labelx(xLabel), labely(yLabel), w(size), x(left), y(top)
{
}

bool GraphNode::over(qint64 px, qint64 py)
{
    isOver = x <= px && px <= x + w && y <= py && py <= y + w;
    return isOver;
}

void GraphNode::paint(QPainter &g) const
{
    const QRectF box{double(x), double(y), double(w), double(w)};
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(col);
    g.drawEllipse(box);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(Qt::black, 1));
    // Half a pixel inward on each side keeps the one-pixel outline within the box: a box 8 wide
    // gets an outline 7 wide.
    g.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
    g.restore();
    // The chart sets its own colour and pen again before its next line.
    g.setPen(QPen(Qt::black, 1));
}

const QImage &GraphNode::composedLabel()
{
    if (!composed.isNull())
        return composed;
    const QString text = labelx + QStringLiteral(", ") + labely;
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    // Only a device to measure against: it comes from the same function as the final picture, so
    // the text is measured as it will be drawn.
    const QImage scratch = chartPicture(2, 2);
    const QFontMetricsF metrics(font, &scratch);
    const int width = int(metrics.horizontalAdvance(text)) + 4;
    const int height = int(metrics.ascent() + 4);
    composed = chartPicture(width, height);
    composed.fill(QColor(255, 255, 230));
    QPainter g(&composed);
    g.setFont(font);
    g.setPen(Qt::black);
    g.drawText(QPointF(2, height - 2), text);
    g.drawRect(0, 0, width - 1, height - 1);
    return composed;
}
