#pragma once

#include "printing/PageSurface.h"

#include <QPainter>

class QPagedPaintDevice;

// A page surface over a printer or a PDF writer. The painter is scaled so that one unit is one
// point whatever the device's resolution.
class PainterSurface : public PageSurface {
public:
    explicit PainterSurface(QPagedPaintDevice *device);
    ~PainterSurface() override;

    // False when the device could not be opened (no printer, unwritable file).
    bool isActive() const { return painter.isActive(); }
    // Ends the job; false when the device reported a failure.
    bool finish();

    double width() const override { return pageWidth; }
    double height() const override { return pageHeight; }
    void nextPage() override;
    int copies() const override;

    void drawText(const QString &text, double x, double baseline, double wrapWidth = 0) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawRect(double x, double y, double w, double h) override;
    void fillRect(double x, double y, double w, double h) override;
    void drawOval(double x, double y, double w, double h) override;
    void fillOval(double x, double y, double w, double h) override;
    void drawPicture(const QImage &picture, const QRectF &target, const QRectF &source) override;

private:
    void applyState();

    QPagedPaintDevice *device;
    QPainter painter;
    double scale = 1;
    double pageWidth = 0;
    double pageHeight = 0;
};
