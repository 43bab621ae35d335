#pragma once

#include "settings/Settings.h"

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace semilog {

// What a drawing pass draws, in whole pixels of the picture (origin top left, y downwards), in
// the order drawn. The face of every text is Arial.
struct Primitive {
    enum class Kind { Line, FillRect, FrameRect, FillOval, Text };
    Kind kind = Kind::Line;
    Rgb colour = 0;
    // Line: from (x1, y1) to (x2, y2). Rectangles and ovals: left, top, width, height.
    // Text: left edge x1 and baseline y1.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Lines and frames are drawn by sweeping a penWidth x penHeight rectangle, its top-left corner
    // on each pixel of the line.
    int penWidth = 1, penHeight = 1;
    QString text;
    int textSize = 0;
    bool bold = false;

    bool operator==(const Primitive &) const = default;
};

using DisplayList = QList<Primitive>;

// Text measures of the surface the list is meant for, in pixels.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual double width(const QString &text, int size, bool bold) const = 0;
    virtual int height(int size, bool bold) const = 0;
};

// A drawing surface that records: its settings keep their values from one call to the next.
class Graphics {
public:
    Graphics(DisplayList &list, const TextMetrics &metrics) : m_list(list), m_metrics(metrics) {}

    Rgb ForeColor = 0;
    int PenWidth = 1;
    int PenHeight = 1;
    int TextSize = 12;
    bool Bold = false;
    // While set, the drawing keeps inside it, as a picture keeps inside its edges: a line is cut
    // where it crosses the edge; a text is drawn only where its baseline runs inside, and a shape
    // only where it lies inside whole.
    std::optional<QRect> Clip;

    void DrawLine(int x1, int y1, int x2, int y2);
    void FillRect(int x, int y, int width, int height);
    void DrawRect(int x, int y, int width, int height);
    void FillOval(int x, int y, int width, int height);
    void DrawString(const QString &text, int x, int baseline);
    double StringWidth(const QString &text) const { return m_metrics.width(text, TextSize, Bold); }
    int TextHeight() const { return m_metrics.height(TextSize, Bold); }
    const TextMetrics &metrics() const { return m_metrics; }

private:
    void add(Primitive::Kind kind, int x1, int y1, int x2, int y2);
    // The rectangle lies inside the clip, or there is none.
    bool keeps(int x, int y, int width, int height) const;
    DisplayList &m_list;
    const TextMetrics &m_metrics;
};

// Draws the line from (x1, y1) towards (x2, y2) as strokes that follow a pattern of "1" (ink) and
// other characters (skip), one character per pixel of length, laid from the start point, which is
// never inked. An empty pattern draws the line solid.
void DottedLine(Graphics &g, qint64 x1, qint64 y1, qint64 x2, qint64 y2, const QString &pattern);
// The runs of "1" in a pattern as pairs of first and last 1-based positions.
QList<qint64> SetPattern(const QString &pattern);

} // namespace semilog
