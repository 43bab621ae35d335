#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class QPainter;

// One drawn point of a chart series: its round marker, the box the pointer must touch, and the
// label shown next to the pointer.
class GraphNode {
public:
    GraphNode(const QString &xLabel, const QString &yLabel, qint64 left, qint64 top, qint64 size, const QColor &colour);

    // Whether (px, py) lies in the node's box, edges included.
    bool over(qint64 px, qint64 py);
    void paint(QPainter &g) const;
    // Made at the first call and kept: the label's texts never change.
    const QImage &composedLabel();

protected:
    QColor col;
    QImage composed;
    bool isOver = false;
    QString labelx;
    QString labely;
    qint64 w = 0;
    qint64 x = 0;
    qint64 y = 0;
};
