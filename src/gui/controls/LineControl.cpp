/*
 * Shows a line in a widget fitted to its bounding box, converting the parent's coordinates to the
 * widget's own when painting. Mouse events pass through to what lies beneath.
 */
#include "controls/LineControl.h"

#include <QPainter>

#include <cmath>

LineControl::LineControl(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::setPoints(double x1, double y1, double x2, double y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    // One pixel more each way so the pen's end pixels lie inside the widget.
    const int left = int(std::floor(std::min(x1, x2)));
    const int top = int(std::floor(std::min(y1, y2)));
    const int right = int(std::ceil(std::max(x1, x2)));
    const int bottom = int(std::ceil(std::max(y1, y2)));
    // From (10, 20) to (50.5, 20) the box is 42 by 1, so a level line still has a height.
    setGeometry(left, top, right - left + 1, bottom - top + 1);
    // Swapping diagonals leaves the box unchanged, so the repaint is requested explicitly.
    update();
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QPointF origin = pos();
    p.drawLine(QPointF(m_x1, m_y1) - origin, QPointF(m_x2, m_y2) - origin);
}
