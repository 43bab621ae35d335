/*
 * Draws series of points as a line chart with axes, legend and title, and lets the mouse read off
 * single points. A paint runs from paintEvent through Event_Paint and pictureAsShown to repaint,
 * which works out ranges shared by the series and calls drawSet for those with more than one
 * point. drawSet leaves a GraphNode per point in nodes, and Event_MouseMove searches these to
 * choose overNode. Event_Paint then lays the crosshair and that node's label over the finished
 * picture. Layout is in unscaled form units while mouse positions are in widget pixels, so the two
 * meet only through drawScale.
 */
#include "controls/GraphCanvas.h"

#include "controls/ChartPicture.h"
#include "controls/ElasticWindow.h"
#include "controls/GraphNode.h"
#include "graph/ChartScale.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <stdexcept>

namespace {

constexpr int kPrtLabelCount = 17;
const QString kEmptyChart = QStringLiteral("Select Graph for Display.");

// The size the chart is laid out in: a picture drawn enlarged counts its pixels at the form's scale.
int drawnWidth(const QPainter &g)
{
    // Dividing by the pixel ratio gives back layout units: a picture 1200 pixels wide with ratio
    // 1.5 is laid out as 800.
    return qRound(g.device()->width() / g.device()->devicePixelRatioF());
}

int drawnHeight(const QPainter &g)
{
    return qRound(g.device()->height() / g.device()->devicePixelRatioF());
}

// The drawing state the chart works with, kept on the painter: colour (pen and fill), pen size,
// text size and bold.
void setColour(QPainter &g, const QColor &colour)
{
    // Only the colour changes, so a pen width set earlier stays in force. fillCircle takes its
    // fill from this pen too.
    QPen pen = g.pen();
    pen.setColor(colour);
    g.setPen(pen);
}

void setPenSize(QPainter &g, int size)
{
    QPen pen = g.pen();
    pen.setWidth(size);
    g.setPen(pen);
}

void setTextSize(QPainter &g, qreal points)
{
    QFont font = g.font();
    font.setPointSizeF(points);
    g.setFont(font);
}

void setBold(QPainter &g, bool bold)
{
    QFont font = g.font();
    font.setBold(bold);
    g.setFont(font);
}

qreal ascent(const QPainter &g)
{
    // Measuring against the painter's device gives the metrics the text is drawn with there, so
    // the layout also fits an enlarged picture.
    return QFontMetricsF(g.font(), g.device()).ascent();
}

qreal textWidth(const QPainter &g, const QString &text)
{
    return QFontMetricsF(g.font(), g.device()).horizontalAdvance(text);
}

void line(QPainter &g, double x1, double y1, double x2, double y2)
{
    g.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void fillCircle(QPainter &g, const QRectF &box)
{
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    // The brush has to be set first: Qt::NoPen replaces the pen, and its colour is lost until
    // restore.
    g.setBrush(g.pen().color());
    g.setPen(Qt::NoPen);
    g.drawEllipse(box);
    g.restore();
}

void outlineCircle(QPainter &g, const QRectF &box)
{
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(Qt::NoBrush);
    QPen pen = g.pen();
    pen.setWidth(1);
    g.setPen(pen);
    // The inset of half a pixel keeps the 1-wide stroke inside the box, so the outline covers the
    // same area as fillCircle does for that box.
    g.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
    g.restore();
}

// The font of the performance charts' period labels.
QFont periodFont(const QPainter &g)
{
    // drawSet sets the same size and weight before it draws these labels. A change here must be
    // made there as well, or the height kept by periodRise no longer fits the text.
    QFont font = g.font();
    font.setPointSizeF(9);
    font.setBold(false);
    return font;
}

} // namespace

GraphCanvas::GraphCanvas(QWidget *parent) : QWidget(parent)
{
    // Positions 0 to 16 exist from the start, holding empty labels.
    for (int i = 0; i < kPrtLabelCount; ++i)
        prtlabels.append(QString());
    // Without tracking, Qt reports moves only while a button is held, and the crosshair would not
    // follow the pointer.
    setMouseTracking(true);
    // Qt does not clear the background first; the picture has to cover the whole widget, which
    // repaint ensures by filling it with white.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Event_Open();
}

GraphCanvas::~GraphCanvas() = default;

// Also puts captions and zero lines back to their defaults, so a later call overrides what
// setShowCaptions and setShowZero have set.
void GraphCanvas::Event_Open()
{
    buffer = chartPicture(width(), height());
    shouldRepaint = true;
    ox = -1;
    oy = -1;
    _showCaptions = true;
    _showZero = false;
    update();
}

// A null set is ignored. The canvas shares ownership of the series and reads it anew at each
// paint, so later changes to its points appear with the next one.
void GraphCanvas::addSet(const std::shared_ptr<DataSet> &set)
{
    if (!set)
        return;
    data.append(set);
    shouldRepaint = true;
}

void GraphCanvas::removeSet(qint64 index)
{
    // The index is checked here because QList::removeAt requires a valid one.
    if (index < 0 || index >= data.size())
        throw std::out_of_range("no series at index " + std::to_string(index));
    data.removeAt(index);
    forceUpdate();
}

// Colours and period labels are kept. Each setter asks for an update, but Qt merges these requests
// into one paint.
void GraphCanvas::reset()
{
    data.clear();
    setXLabel(QString());
    setYLabel(QString());
    setGraphName(QString());
    forceUpdate();
}

void GraphCanvas::forceUpdate()
{
    shouldRepaint = true;
    update();
}

void GraphCanvas::setGraphName(const QString &name)
{
    _graphName = name;
    forceUpdate();
}

void GraphCanvas::setXLabel(const QString &label)
{
    _xLabel = label;
    forceUpdate();
}

void GraphCanvas::setYLabel(const QString &label)
{
    _yLabel = label;
    forceUpdate();
}

void GraphCanvas::setAxisColor(const QColor &colour)
{
    _axisColor = colour;
    forceUpdate();
}

void GraphCanvas::setLabelColor(const QColor &colour)
{
    _labelColor = colour;
    forceUpdate();
}

void GraphCanvas::setShowCaptions(bool show)
{
    _showCaptions = show;
    forceUpdate();
}

void GraphCanvas::setShowZero(bool show)
{
    _showZero = show;
    forceUpdate();
}

qint64 GraphCanvas::mapx(float value, qint64 length, float min, float max, qint64 origin) const
{
    return chart::mapx(value, length, min, max, origin);
}

qint64 GraphCanvas::mapy(float value, qint64 length, float min, float max, qint64 origin) const
{
    return chart::mapy(value, length, min, max, origin);
}

// The handler's text wins; without a handler, or when it returns an empty text, the default format
// is used. xText follows the same rule.
QString GraphCanvas::yText(double value) const
{
    const QString text = FormatValue ? FormatValue(value, true) : QString();
    return text.isEmpty() ? chart::defaultYText(value) : text;
}

QString GraphCanvas::xText(double value) const
{
    const QString text = FormatXvalue ? FormatXvalue(value, false) : QString();
    return text.isEmpty() ? chart::defaultXText(value) : text;
}

QString GraphCanvas::prtlabel(qint64 index) const
{
    // A position without a label shows none.
    return index >= 0 && index < prtlabels.size() ? prtlabels[index] : QString();
}

void GraphCanvas::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Event_Paint(g);
}

double GraphCanvas::drawScale() const
{
    return ElasticWindow::textScaleOf(this);
}

// Besides returning the picture this rebuilds nodes, yposition and the other layout state, because
// it draws through repaint.
QImage GraphCanvas::pictureAsShown()
{
    return enlargedChartPicture(width(), height(), drawScale(), [this](QPainter &g) { repaint(g); });
}

void GraphCanvas::Event_Paint(QPainter &g)
{
    shouldRepaint = true;
    buffer = pictureAsShown();
    shouldRepaint = false;
    g.drawImage(0, 0, buffer);

    const int w = width();
    const int h = height();
    g.setPen(QPen(QColor(0xCC, 0xCC, 0xCC), 1));
    // With ox and oy at -1, as after the mouse has left, both lines fall outside the widget.
    line(g, double(ox), 0, double(ox), h);
    line(g, 0, double(oy), w, double(oy));

    if (overNode) {
        const QImage &label = overNode->composedLabel();
        const qreal a = ascent(g);
        // Near the right edge the label moves further left to stay visible: in a widget 400 wide,
        // ox 380 gives 320, while ox 200 gives 196.
        const qint64 left = ox > w - 30 ? ox - 60 : ox - 4;
        g.drawImage(QPointF(double(left), double(oy) - a - 3), label);
    }
    emit Paint(g);
}

void GraphCanvas::repaint(QPainter &g)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    font.setBold(false);
    g.setFont(font);
    // Hit areas belong to one layout and are collected again below. overNode shares ownership of
    // its node, so it stays valid after this.
    nodes.clear();
    const int W = drawnWidth(g);
    const int H = drawnHeight(g);
    g.fillRect(0, 0, W, H, Qt::white);
    setColour(g, Qt::black);

    bool drawn = false;
    qreal legendRight = 0;
    if (!data.isEmpty()) {
        // maxItems is both input and result, so the count carries over from one paint to the next.
        const chart::SharedRanges ranges = chart::sharedRanges(data, maxItems);
        maxItems = ranges.maxItems;
        // Must be known before the first drawSet, which subtracts it from the plot height.
        m_periodRise = PRTgrapher ? periodRise(g, W, ranges.minY, ranges.maxY, maxItems) : 0;
        qreal legendW = 0;
        for (const auto &set : data)
            legendW = std::max(legendW, textWidth(g, set->name()));
        qreal legendTop = 0;
        if (!_xLabel.trimmed().isEmpty())
            legendTop = std::floor(ascent(g) + 4);

        for (qsizetype j = 0; j < data.size(); ++j) {
            const DataSet &set = *data[j];
            // One point makes no line. Such a series still gets its caption, and if no series has
            // two points the empty-chart text appears.
            if (set.count() > 1) {
                drawSet(set, g, ranges.minY, ranges.maxY, ranges.minX, ranges.maxX, maxItems, j == ranges.lastIdx);
                drawn = true;
            }
            // Comes after drawSet, which sets yposition, the plot's left edge that the legend is
            // placed from. The text size is set again because drawSet may have changed it.
            if (_showCaptions) {
                setTextSize(g, 10);
                const qreal a = ascent(g);
                const QRectF box(double(yposition + 8), a * j - 3 + legendTop, 6, 6);
                setColour(g, QColor::fromRgb(set.getColor()));
                fillCircle(g, box);
                setColour(g, Qt::black);
                outlineCircle(g, box);
                g.drawText(QPointF(double(yposition + 16), a * j - 5 + a + legendTop), set.name());
            }
        }
        if (_showCaptions) {
            setColour(g, Qt::black);
            const qreal a = ascent(g);
            g.save();
            g.setPen(QPen(Qt::black, 1));
            g.setBrush(Qt::NoBrush);
            // Names start 16 right of yposition and the box 5 right of it, so a width of legendW +
            // 15 leaves about 4 free after the longest name. The halves centre the 1-wide line on
            // pixels.
            const QRectF box(double(yposition + 5) + 0.5, legendTop - 10 + 0.5, legendW + 15 - 1,
                             a * data.size() + 10 - 1);
            g.drawRect(box);
            g.restore();
            legendRight = box.right();
        }
    }

    if (!drawn) {
        setColour(g, Qt::black);
        setBold(g, true);
        g.drawText(QPointF(W / 2.0 - textWidth(g, kEmptyChart) / 2, H / 2.0), kEmptyChart);
        setBold(g, false);
    }

    if (!_graphName.isEmpty()) {
        setBold(g, true);
        setTextSize(g, 16);
        // Taken at size 16 and kept, so a title that has to shrink still stands on the same
        // baseline.
        const qreal baseline = ascent(g) + 5;
        const chart::TitlePlace place = chart::titlePlace(W, legendRight, 16, [&g, this](double size) {
            setTextSize(g, size);
            return textWidth(g, _graphName);
        });
        // The measuring callback changes the painter's font as it tries sizes, so the chosen size
        // has to be set again.
        setTextSize(g, place.size);
        setColour(g, Qt::black);
        g.drawText(QPointF(place.x, baseline), _graphName);
        setBold(g, false);
        setTextSize(g, 10);
    }
}

// Scales the series to its own ranges and count instead of those shared by all series.
void GraphCanvas::drawSet(const DataSet &set, QPainter &g, bool axes)
{
    drawSet(set, g, set.miny(), set.maxy(), set.minx(), set.maxx(), set.count(), axes);
}

// The left margin holds 15 of padding, the wider of the two end values and, if there is a y title,
// its strip. With a value width of 30 and an ascent of 13 that is 45, or 66 with a title.
qreal GraphCanvas::plotLeftOf(const QPainter &g, double minY, double maxY) const
{
    const qreal yls = _yLabel.trimmed().isEmpty() ? 0 : std::floor(ascent(g) + 8);
    const qreal lw = std::max(textWidth(g, chart::defaultYText(minY)), textWidth(g, chart::defaultYText(maxY)));
    return 15 + lw + yls;
}

// Returns the extra height upright period labels need, or 0 when they can lie flat. With a widest
// label of 60 and xstep 50, labelling every tick needs 64 and fails, so an ascent of 10 gives 50;
// labelling every second tick offers 100 and gives 0.
qreal GraphCanvas::periodRise(const QPainter &g, int W, double minY, double maxY, qint64 count) const
{
    if (count < 1)
        return 0;
    const QFontMetricsF metrics(periodFont(g), g.device());
    const qint64 step = chart::labelStep(count, tickMarks);
    qreal widest = 0;
    for (qint64 i = 0; i < count; ++i) {
        if (chart::isLabelledTick(i + 1, count, step))
            widest = std::max(widest, metrics.horizontalAdvance(prtlabel(i)));
    }
    const qreal xstep = (W - plotLeftOf(g, minY, maxY) - 20) / double(count);
    // Lying flat, neighbouring labels would run into each other: they stand upright, and the plot
    // gives up the height they need beyond a flat label's line.
    if (widest + 4 <= xstep * double(std::max<qint64>(1, step)))
        return 0;
    return std::ceil(std::max<qreal>(0, widest - metrics.ascent()));
}

// n is this series' own number of points; count is the number of tick positions the plot is
// divided into, which may be larger. Sets yposition and appends to nodes, so repaint clears nodes
// beforehand.
void GraphCanvas::drawSet(const DataSet &set, QPainter &g, double minY, double maxY, double minX, double maxX,
                          qint64 count, bool axes)
{
    const qint64 n = set.count();
    if (n < 1 || count < 1)
        return;
    const int W = drawnWidth(g);
    const int H = drawnHeight(g);
    const qint64 N = count;
    const QColor colour = QColor::fromRgb(set.getColor());

    // Layout, measured in the font the call starts with.
    qreal a = ascent(g);
    const qreal xls = (_xLabel.trimmed().isEmpty() ? 0 : std::floor(a + 2)) + m_periodRise;
    const qreal yls = _yLabel.trimmed().isEmpty() ? 0 : std::floor(a + 8);
    const qreal plotLeft = plotLeftOf(g, minY, maxY);
    yposition = qint64(plotLeft);
    // The plot ends 20 short of the right edge and the first tick stands one step in. With W 620,
    // plotLeft 100 and N 5, xstep is 100, and ticks run from 200 to 600, the same span given to
    // mapx.
    const qreal xstep = (W - plotLeft - 20) / double(N);
    const qreal x0 = plotLeft + xstep;
    qreal xpos = x0;
    const qint64 step = chart::labelStep(N, tickMarks);

    if (axes) {
        setColour(g, _axisColor);
        setTextSize(g, 12);
        setBold(g, true);
        setPenSize(g, 2);
        a = ascent(g);
        const qreal axisY = H - 2 * a - xls;
        line(g, plotLeft, 0, plotLeft, axisY);
        line(g, plotLeft, axisY, W, axisY);
        const QString xTitle = _xLabel.trimmed();
        if (!xTitle.isEmpty()) {
            setColour(g, _labelColor);
            g.drawText(QPointF(W / 2.0 - textWidth(g, _xLabel) / 2, H - a + 7), _xLabel);
        }
        if (!_yLabel.trimmed().isEmpty()) {
            // Reads from bottom to top, centred on its anchor.
            QFont font = g.font();
            font.setPointSizeF(12);
            font.setBold(true);
            QPainterPath shape;
            shape.addText(0, 0, font, _yLabel);
            const QFontMetricsF metrics(font, g.device());
            g.save();
            g.setRenderHint(QPainter::Antialiasing);
            // The order matters: move to the anchor, turn, then shift back by half the text's size
            // along the turned axes, which puts the text's middle on the anchor.
            g.translate(7 + a / 2, H / 2.0);
            g.rotate(-90);
            g.translate(-metrics.horizontalAdvance(_yLabel) / 2, (metrics.ascent() - metrics.descent()) / 2);
            g.fillPath(shape, _labelColor);
            g.restore();
        }
        setBold(g, false);
        setTextSize(g, 12);
    }

    a = ascent(g);
    // The top tick lands at 40. With H 480, a 15, xls 10 and N 5, the axis is at 440, ystep is 80,
    // y0 is 360 and four steps up reach 40.
    const qreal ystep = (H - 2 * a - 40 - xls) / double(N);
    const qreal y0 = H - 2 * a - ystep - xls;
    qreal ycur = y0;
    // N ticks have N - 1 gaps, so 0 to 100 over 5 ticks rises by 25. A single tick has no gap, and
    // the test avoids dividing by zero.
    const double yRise = N > 1 ? (maxY - minY) / double(N - 1) : 0.0;
    const double xRise = N > 1 ? (maxX - minX) / double(N - 1) : 0.0;
    double yv = minY;
    double xv = minX;
    const qreal R = W - 20;
    const qint64 yLength = qint64(y0 - 40);
    const qint64 yOrigin = qint64(y0);
    const qint64 xLength = qint64(R - x0);
    const qint64 xOrigin = qint64(x0);

    if (_showZero) {
        setColour(g, QColor(0xDD, 0xDD, 0xDD));
        const qint64 zy = mapy(0, yLength, float(minY), float(maxY), yOrigin);
        line(g, plotLeft, double(zy), W, double(zy));
        const qint64 zx = mapx(0, xLength, float(minX), float(maxX), xOrigin);
        line(g, double(zx), 0, double(zx), H - 2 * a - xls);
    }

    QPointF previous;
    // Ticks and points share this loop but not their places: xpos, ycur, xv and yv advance evenly,
    // while the points are mapped from their values. Ticks therefore end with this series' last
    // point, even when N is larger.
    for (qint64 i = 0; i < n; ++i) {
        if (axes) {
            const qint64 c = i + 1;
            QString label;
            if (PRTgrapher) {
                // The tick's own period: a period without a point leaves no tick to count.
                label = prtlabel(qint64(std::llround(xv)));
                setTextSize(g, 9);
                setBold(g, false);
            } else {
                label = xText(xv);
                setBold(g, true);
            }
            const qreal la = ascent(g);
            const bool labelled = chart::isLabelledTick(c, N, step);
            setColour(g, _axisColor);
            line(g, xpos, H - 2 * la - 2 - xls, xpos, H - 2 * la - xls);
            setColour(g, _labelColor);
            if (labelled && m_periodRise > 0) {
                // Read from bottom to top, ending under the tick.
                const QFontMetricsF metrics(g.font(), g.device());
                g.save();
                // After the turn the text runs upward from its origin, so the origin lies a full
                // text width lower: a label 60 long starts 62 below the tick's foot and ends 2
                // below it.
                g.translate(xpos + (metrics.ascent() - metrics.descent()) / 2,
                            H - 2 * la - xls + 2 + metrics.horizontalAdvance(label));
                g.rotate(-90);
                g.drawText(QPointF(0, 0), label);
                g.restore();
            } else if (labelled) {
                g.drawText(QPointF(xpos - textWidth(g, label) / 2, H - la + 2 - xls), label);
            }
            const QString yLabelText = yText(yv);
            setColour(g, _axisColor);
            line(g, plotLeft, ycur, plotLeft + 2, ycur);
            setColour(g, _labelColor);
            if (labelled) {
                // Centres the value between the title strip and the axis. With plotLeft 66, yls 21
                // and a text 30 wide it starts at 28.5, leaving 7.5 on both sides.
                g.drawText(QPointF((plotLeft - yls) / 2 - textWidth(g, yLabelText) / 2 + yls, la / 2 + ycur),
                           yLabelText);
            }
            setBold(g, false);
        }

        setPenSize(g, 2);
        const double x = set.xvalue(i);
        const double y = set.yvalue(i);
        const qint64 py = mapy(float(y), yLength, float(minY), float(maxY), yOrigin);
        const qint64 px = mapx(float(x), xLength, float(minX), float(maxX), xOrigin);
        const QPointF point{double(px), double(py)};
        setColour(g, colour);
        if (i > 0) {
            g.save();
            g.setRenderHint(QPainter::Antialiasing);
            QPen pen = g.pen();
            pen.setCapStyle(Qt::RoundCap);
            g.setPen(pen);
            g.drawLine(previous, point);
            g.restore();
        }
        previous = point;

        const QString pointY = yText(y);
        // Here x serves as a position in prtlabels and its fraction is dropped, so 3.9 reads label
        // 3.
        const QString pointX = PRTgrapher ? prtlabel(qint64(std::trunc(x))) : xText(x);
        // The 6-wide node is centred on its point: px 203 gives a left edge of 200.
        auto node = std::make_shared<GraphNode>(pointX, pointY, qint64(std::trunc(px - 3.0)),
                                                qint64(std::trunc(py - 3.0)), 6, colour);
        nodes.append(node);
        xpos += xstep;
        ycur -= ystep;
        xv += xRise;
        yv += yRise;
        node->paint(g);
    }
}

// Nodes lie in layout units, so the position is divided by the scale: 300 at scale 1.5 looks for a
// node at 200. The search does not stop at a hit, so where nodes overlap the one drawn last wins.
void GraphCanvas::Event_MouseMove(int x, int y)
{
    overNode.reset();
    const double scale = drawScale();
    for (const auto &node : nodes) {
        if (node->over(qRound(x / scale), qRound(y / scale)))
            overNode = node;
    }
    ox = x;
    oy = y;
    update();
}

void GraphCanvas::Event_MouseExit()
{
    ox = -1;
    oy = -1;
    update();
}

void GraphCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    Event_MouseMove(p.x(), p.y());
}

void GraphCanvas::leaveEvent(QEvent *)
{
    Event_MouseExit();
}

QVariantMap GraphCanvas::dictValue() const
{
    QVariantMap dict;
    dict.insert(QStringLiteral("objType"), QStringLiteral("graphCanvas"));
    // The mask drops the alpha byte that QColor::rgb sets: 0xFF336699 is stored as 0x336699.
    dict.insert(QStringLiteral("axesColor"), QVariant::fromValue(Rgb(axisColor().rgb() & 0xFFFFFF)));
    dict.insert(QStringLiteral("labelColor"), QVariant::fromValue(Rgb(labelColor().rgb() & 0xFFFFFF)));
    dict.insert(QStringLiteral("graphName"), graphName());
    dict.insert(QStringLiteral("xlabel"), xLabel());
    dict.insert(QStringLiteral("ylabel"), yLabel());
    dict.insert(QStringLiteral("tickMarks"), tickMarks);
    // Keys are positions written as text, and QVariantMap sorts them as text, so "10" comes before
    // "2". Read the sets by key, not in map order.
    QVariantMap sets;
    for (qsizetype i = 0; i < data.size(); ++i)
        sets.insert(QString::number(i), data[i]->dictValue());
    dict.insert(QStringLiteral("sets"), sets);
    return dict;
}

void GraphCanvas::save(const QString &file) const
{
    if (file.isEmpty())
        return;
    (void)dictValue();
}

bool GraphCanvas::load(const QString &)
{
    return false;
}
