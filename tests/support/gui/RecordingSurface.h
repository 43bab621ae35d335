/*
 * Turns each drawing call into an entry in a list, so a printout can be run without a printer and
 * then queried. The entry copies the font, pen and colour settings inherited from PageSurface as
 * they stand at the call, so later changes to them leave it alone. Text goes to one list; lines,
 * shapes and pictures share another through mark(). The look-ups scan these lists in drawing
 * order.
 */
#pragma once

#include "printing/PageSurface.h"

#include <QList>

// A page surface that keeps every text, line, shape and picture with its page and position, so a
// test asserts where a printout puts things. Letter size unless told otherwise.
class RecordingSurface : public PageSurface {
public:
    struct Text {
        int page;
        QString text;
        double x;
        double y;
        QString font;
        double size;
        bool bold;
        bool italic;
        bool underline;
        QColor colour;
        double wrapWidth;
    };
    enum class Shape { Line, Rect, FilledRect, Oval, FilledOval, Picture };
    struct Mark {
        // Counts from 1, as `pages` does, so a mark made after two nextPage() calls bears page 3.
        int page;
        Shape shape;
        double x1, y1, x2, y2; // a line's ends; otherwise the rectangle's corner and size
        QColor colour;
        double penWidth;
    };

    explicit RecordingSurface(double width = 612, double height = 792) : pageWidth(width), pageHeight(height) {}

    QList<Text> texts;
    QList<Mark> marks;
    QList<QImage> pictures; // in the order drawn
    int pages = 1;
    int copyCount = 1;

    double width() const override { return pageWidth; }
    double height() const override { return pageHeight; }
    void nextPage() override { ++pages; }
    int copies() const override { return copyCount; }

    void drawText(const QString &text, double x, double baseline, double wrapWidth = 0) override
    {
        texts.append({pages, text, x, baseline, textFont, textSize, bold, italic, underline, foreColor, wrapWidth});
    }
    void drawLine(double x1, double y1, double x2, double y2) override { mark(Shape::Line, x1, y1, x2, y2); }
    void drawRect(double x, double y, double w, double h) override { mark(Shape::Rect, x, y, w, h); }
    void fillRect(double x, double y, double w, double h) override { mark(Shape::FilledRect, x, y, w, h); }
    void drawOval(double x, double y, double w, double h) override { mark(Shape::Oval, x, y, w, h); }
    void fillOval(double x, double y, double w, double h) override { mark(Shape::FilledOval, x, y, w, h); }
    // The source rectangle is left out of the record. Each call adds one image and one Picture
    // mark, so the n-th entry of `pictures` belongs to the n-th mark that marksOf(Shape::Picture)
    // returns.
    void drawPicture(const QImage &picture, const QRectF &target, const QRectF &) override
    {
        pictures.append(picture);
        mark(Shape::Picture, target.x(), target.y(), target.width(), target.height());
    }

    // The first text drawn exactly as `text`, or nullptr.
    const Text *find(const QString &text) const
    {
        for (const Text &t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
    QList<Text> textsOnPage(int page) const
    {
        QList<Text> found;
        for (const Text &t : texts)
            if (t.page == page)
                found.append(t);
        return found;
    }
    QList<Mark> marksOf(Shape shape) const
    {
        QList<Mark> found;
        for (const Mark &m : marks)
            if (m.shape == shape)
                found.append(m);
        return found;
    }

private:
    void mark(Shape shape, double a, double b, double c, double d)
    {
        // The pen has a width and a height but a mark keeps one figure, the larger: a 1 by 3 pen
        // is recorded as 3.
        marks.append({pages, shape, a, b, c, d, foreColor, std::max(penWidth, penHeight)});
    }

    double pageWidth;
    double pageHeight;
};
