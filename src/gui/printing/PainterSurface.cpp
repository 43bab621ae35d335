/*
 * Maps drawing in points onto a printer or PDF device through one scaled QPainter. The constructor
 * opens the job and takes the page size; the drawing calls then turn the inherited text and pen
 * fields into painter state at the moment of drawing, and finish or the destructor closes the job.
 */
#include "printing/PainterSurface.h"

#include <QPagedPaintDevice>
#include <QPen>
#include <QPrinter>

PainterSurface::PainterSurface(QPagedPaintDevice *target) : device(target)
{
    // After a failed begin the page stays 0 by 0 and isActive reports it.
    if (!painter.begin(device))
        return;
    scale = device->logicalDpiX() / 72.0;
    painter.scale(scale, device->logicalDpiY() / 72.0);
    // Device pixels back to points: 4500 pixels at 600 dots an inch are 540 points.
    pageWidth = device->width() / scale;
    pageHeight = device->height() * 72.0 / device->logicalDpiY();
    painter.setRenderHint(QPainter::Antialiasing);
}

PainterSurface::~PainterSurface()
{
    if (painter.isActive())
        painter.end();
}

bool PainterSurface::finish()
{
    // Once this has ended the painter, the destructor finds it inactive and does not end it again.
    return painter.isActive() && painter.end();
}

int PainterSurface::copies() const
{
    // A PDF file is one copy.
    const auto *printer = dynamic_cast<const QPrinter *>(device);
    return printer ? printer->copyCount() : 1;
}

void PainterSurface::nextPage()
{
    device->newPage();
}

void PainterSurface::applyState()
{
    // The device measures fonts at its own resolution; the painter's scale already maps points.
    QFont font = currentFont();
    // At 600 dots an inch 12 points become 1.44, which the device turns into 12 units and the
    // scale into 100 pixels.
    font.setPointSizeF(font.pointSizeF() * 72.0 / device->logicalDpiY());
    painter.setFont(font);
    QPen pen(foreColor);
    // A QPen has one width, so the larger of the two sizes serves lines in both directions.
    pen.setWidthF(std::max(penWidth, penHeight));
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
}

void PainterSurface::drawText(const QString &text, double x, double baseline, double wrapWidth)
{
    applyState();
    if (wrapWidth <= 0) {
        painter.drawText(QPointF(x, baseline), text);
        return;
    }
    const double step = lineHeight();
    for (const QString &line : wrapLines(text, wrapWidth)) {
        painter.drawText(QPointF(x, baseline), line);
        baseline += step;
    }
}

void PainterSurface::drawLine(double x1, double y1, double x2, double y2)
{
    applyState();
    painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PainterSurface::drawRect(double x, double y, double w, double h)
{
    applyState();
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(x, y, w, h));
}

void PainterSurface::fillRect(double x, double y, double w, double h)
{
    painter.fillRect(QRectF(x, y, w, h), foreColor);
}

void PainterSurface::drawOval(double x, double y, double w, double h)
{
    applyState();
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(x, y, w, h));
}

void PainterSurface::fillOval(double x, double y, double w, double h)
{
    // Without a pen the oval keeps its exact size; an outline would add half a pen width all
    // round.
    painter.setPen(Qt::NoPen);
    painter.setBrush(foreColor);
    painter.drawEllipse(QRectF(x, y, w, h));
    painter.setBrush(Qt::NoBrush);
}

void PainterSurface::drawPicture(const QImage &picture, const QRectF &target, const QRectF &source)
{
    painter.drawImage(target, picture, source);
}
