#pragma once

#include "printing/PrintLayout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

// One print job's drawing surface, in points: origin at the top left of the printable area, y
// downward, a text's y its baseline. The page functions set the text and pen state as fields and
// then draw, as the printouts are described; the surface maps the points to the device.
class PageSurface {
public:
    virtual ~PageSurface() = default;

    QString textFont = QStringLiteral("Arial");
    double textSize = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor foreColor = Qt::black;
    double penWidth = 1;
    double penHeight = 1;

    virtual double width() const = 0;
    virtual double height() const = 0;
    virtual void nextPage() = 0;
    // The copies the job is to print, as the print dialog set them; the printer makes them.
    virtual int copies() const { return 1; }

    // A wrap width above 0 breaks the text into lines at word boundaries, each a line height lower.
    virtual void drawText(const QString &text, double x, double baseline, double wrapWidth = 0) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void drawRect(double x, double y, double w, double h) = 0;
    virtual void fillRect(double x, double y, double w, double h) = 0;
    virtual void drawOval(double x, double y, double w, double h) = 0;
    virtual void fillOval(double x, double y, double w, double h) = 0;
    virtual void drawPicture(const QImage &picture, const QRectF &target, const QRectF &source) = 0;

    // Measured at 72 dots an inch, so one point is one unit on every surface.
    double textWidth(const QString &text) const;
    double lineHeight() const;
    // How far the current font reaches below a baseline.
    double descent() const;

    // The text fitted to a column `width` wide at the current font (printout::fitText).
    printout::FittedText fitted(const QString &text, double width) const;
    // Draws the text fitted to the column from `left`, `width` wide: flush left, or flush right
    // against the column's right end. The text size stays as it was.
    void drawFitted(const QString &text, double left, double baseline, double width, bool flushRight = false);

    // The font of the current text state; its size is in points at 72 dots an inch.
    QFont currentFont() const;
    // The lines `text` breaks into within `wrapWidth` at the current font.
    QStringList wrapLines(const QString &text, double wrapWidth) const;
};
