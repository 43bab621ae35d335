/*
 * Records drawing calls as a list of primitives instead of painting them. Each call on Graphics is
 * first held against the clip, then stored by add together with the colour and pen in force at
 * that moment, so settings must be made before the call they are meant for. DottedLine breaks a
 * line into strokes by the runs that SetPattern finds and sends each through DrawLine, so dotted
 * lines are clipped like solid ones.
 */
#include "graph/DisplayList.h"
#include "text/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace semilog {

void Graphics::add(Primitive::Kind kind, int x1, int y1, int x2, int y2)
{
    Primitive p;
    p.kind = kind;
    p.colour = ForeColor;
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    p.penWidth = PenWidth;
    p.penHeight = PenHeight;
    m_list.append(p);
}

namespace {

// The part of the line from (x1, y1) to (x2, y2) inside `r`, by its parameters along the line.
std::optional<std::array<int, 4>> clipped(const QRect &r, int x1, int y1, int x2, int y2)
{
    // A point on the line is start + t * (dx, dy), with t from 0 to 1; each edge narrows that
    // interval.
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    // Each edge as p * t <= q for the points inside it.
    const double edges[4][2] = {{-dx, double(x1 - r.left())},
                                {dx, double(r.right() - x1)},
                                {-dy, double(y1 - r.top())},
                                {dy, double(r.bottom() - y1)}};
    for (const auto &[p, q] : edges) {
        // The line runs parallel to this edge, so it is wholly inside or wholly outside it. A
        // single point has p = 0 at all four edges and is kept or dropped whole.
        if (p == 0) {
            if (q < 0)
                return std::nullopt;
        } else if (p < 0) {
            // For x from -50 to 50 and a left edge at 0, p = -100 and q = -50, so t0 becomes 0.5
            // and the line starts at x = 0. Negative p means the line is entering, positive p that
            // it is leaving.
            t0 = std::max(t0, q / p);
        } else {
            t1 = std::min(t1, q / p);
        }
    }
    // The line would leave across one edge before entering across another, so it misses the
    // rectangle.
    if (t0 > t1)
        return std::nullopt;
    const auto at = [](int from, double d, double t) { return int(std::lround(from + d * t)); };
    return std::array<int, 4>{at(x1, dx, t0), at(y1, dy, t0), at(x1, dx, t1), at(y1, dy, t1)};
}

} // namespace

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    if (Clip) {
        const auto inside = clipped(*Clip, x1, y1, x2, y2);
        if (!inside)
            return;
        x1 = (*inside)[0], y1 = (*inside)[1], x2 = (*inside)[2], y2 = (*inside)[3];
    }
    add(Primitive::Kind::Line, x1, y1, x2, y2);
}

bool Graphics::keeps(int x, int y, int width, int height) const
{
    // Sizes below 1 count as one pixel, so an empty text or a flat shape is still tested at its
    // own position.
    return !Clip || Clip->contains(QRect(x, y, std::max(width, 1), std::max(height, 1)));
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    if (keeps(x, y, width, height))
        add(Primitive::Kind::FillRect, x, y, width, height);
}

void Graphics::DrawRect(int x, int y, int width, int height)
{
    if (keeps(x, y, width, height))
        add(Primitive::Kind::FrameRect, x, y, width, height);
}

void Graphics::FillOval(int x, int y, int width, int height)
{
    if (keeps(x, y, width, height))
        add(Primitive::Kind::FillOval, x, y, width, height);
}

void Graphics::DrawString(const QString &text, int x, int baseline)
{
    // The width is rounded up so that a partly covered last pixel counts: 40.2 needs 41 pixels
    // inside the clip.
    if (!keeps(x, baseline, int(std::ceil(StringWidth(text))), 1))
        return;
    add(Primitive::Kind::Text, x, baseline, 0, 0);
    // add has just appended this entry, and it fills only the fields common to all kinds; the text
    // fields are set here.
    Primitive &p = m_list.last();
    p.text = text;
    p.textSize = TextSize;
    p.bold = Bold;
}

// Walks the pattern once, noting where ink starts and where it stops. "1101" gives 1, 2, 4, 4: a
// run of one character has equal ends.
QList<qint64> SetPattern(const QString &pattern)
{
    QList<qint64> runs;
    bool open = false;
    const qint64 length = pattern.size();
    for (qint64 i = 1; i <= length; ++i) {
        const bool ink = pattern[i - 1] == u'1';
        if (ink && !open) {
            runs.append(i);
            open = true;
        } else if (!ink && open) {
            runs.append(i - 1);
            open = false;
        }
    }
    // A run that reaches the end of the pattern has no skip after it to close it; without this the
    // pairs would be incomplete.
    if (open)
        runs.append(length);
    return runs;
}

void DottedLine(Graphics &g, qint64 x1, qint64 y1, qint64 x2, qint64 y2, const QString &pattern)
{
    if (pattern.isEmpty()) {
        g.DrawLine(int(x1), int(y1), int(x2), int(y2));
        return;
    }
    const QList<qint64> runs = SetPattern(pattern);
    const double dx = double(x2 - x1);
    const double dy = double(y2 - y1);
    // Truncated to whole pixels, so a diagonal of 10, 10 (about 14.14) is walked as 14.
    const qint64 length = qint64(std::sqrt(dx * dx + dy * dy));
    // A zero length has no direction to divide out below. A pattern without any "1" draws nothing,
    // unlike an empty one.
    if (length == 0 || runs.isEmpty())
        return;
    // Unit steps along the line; the same walk as the angle-and-sign form, vertical lines included.
    const double ux = dx / std::sqrt(dx * dx + dy * dy);
    const double uy = dy / std::sqrt(dx * dx + dy * dy);
    // Rounds each position from the start point afresh, so rounding errors do not add up along the
    // line.
    const auto at = [&](qint64 t, int &x, int &y) {
        x = int(text::roundHalfAway(double(x1) + double(t) * ux, 0));
        y = int(text::roundHalfAway(double(y1) + double(t) * uy, 0));
    };
    const qint64 p = pattern.size();
    // A length of 10 with the pattern "1101" gives 2 whole repeats and 2 pixels over: strokes at 1
    // to 2, 4, 5 to 6 and 8, then the rest.
    const qint64 whole = length / p;
    int ax, ay, bx, by;
    for (qint64 i = 0; i < whole; ++i) {
        const qint64 o = p * i;
        for (qsizetype r = 0; r + 1 < runs.size(); r += 2) {
            at(runs[r + 1] + o, ax, ay);
            at(runs[r] + o, bx, by);
            g.DrawLine(ax, ay, bx, by);
        }
    }
    // The remainder is inked pixel by pixel, because a run may be cut off by the end of the line.
    // In that example it adds pixels 9 and 10.
    for (qint64 j = 1; j <= length - p * whole; ++j) {
        if (pattern[j - 1] == u'1') {
            at(p * whole + j, ax, ay);
            g.DrawLine(ax, ay, ax, ay);
        }
    }
}

} // namespace semilog
