/*
 * Checks a chart widget by the texts it draws, by the pixels of its picture and by its state, and
 * then the node markers and a canvas that stretches an image. For the texts, the chart paints onto
 * a device that stores each string with its position instead of drawing it. Nodes and picture come
 * about only during a paint, so tests call grab() or record() before they read them. Changes to
 * sets or settings likewise show only after another paint.
 */
#include "controls/GraphCanvas.h"
#include "controls/ChartPicture.h"
#include "controls/ElasticCanvas.h"
#include "controls/GraphNode.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A paint device that keeps every text drawn on it with its baseline position, at the chart's
// 72 dots an inch.
class TextRecorder : public QPaintDevice {
public:
    struct Text {
        QPointF at;
        QString text;
    };

    TextRecorder(int width, int height) : m_width(width), m_height(height) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<Text> texts() const { return m_engine.texts; }

    // The texts drawn on the lowest baseline (the x-axis labels when there is no x-axis title), left to right.
    QStringList bottomRow() const
    {
        // Starts below any real coordinate. As y grows downwards, the lowest baseline is the
        // largest y.
        qreal lowest = -1e9;
        for (const Text &t : m_engine.texts)
            lowest = std::max(lowest, t.at.y());
        QList<Text> row;
        for (const Text &t : m_engine.texts) {
            // Exact comparison works because `lowest` was copied from one of these values; labels
            // of one row have to share the very same y.
            if (t.at.y() == lowest)
                row.append(t);
        }
        // The chart may draw its labels in any order, so the row is sorted by x.
        std::sort(row.begin(), row.end(), [](const Text &a, const Text &b) { return a.at.x() < b.at.x(); });
        QStringList result;
        for (const Text &t : row)
            result.append(t.text);
        return result;
    }

protected:
    // QPainter and the font code ask here for size and resolution. At 72 dots an inch one point is
    // one pixel, whatever screen the tests run on.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_width;
        case PdmHeight:
            return m_height;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmWidthMM:
            // Dots to millimetres in whole numbers: 25.4 / 72 is written as 254 / 720, so 380 dots
            // give 134.
            return m_width * 254 / 720;
        case PdmHeightMM:
            return m_height * 254 / 720;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            // The largest int, since the colour count of a 32-bit device does not fit in one.
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt divides this value by the same scale, which gives a ratio of 1; leaving it to the
            // 0 below would give a ratio of 0.
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    // Accepts everything QPainter sends and keeps only the texts; shapes and pictures are dropped.
    class Engine : public QPaintEngine {
    public:
        // Claims all features so that QPainter passes text on as text rather than working around a
        // missing feature.
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        QList<Text> texts;
        // Has to be true, or QPainter counts as not started and draws nothing.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override { texts.append({p, item.text()}); }
        Type type() const override { return QPaintEngine::User; }
    };
    int m_width;
    int m_height;
    // Mutable because paintEngine() is const but must return a pointer through which painting
    // appends texts.
    mutable Engine m_engine;
};

// Draws the chart as its paint handler would, onto a recorder of the chart's size.
void record(GraphCanvas &chart, TextRecorder &recorder)
{
    QPainter g(&recorder);
    // This paint also sets up the chart's nodes, so nodeCount() may be read after it without a
    // grab().
    chart.repaint(g);
}

// Builds a rising series with x from 1 to `points` and y one and a half times x: three points give
// (1, 1.5), (2, 3) and (3, 4.5).
std::shared_ptr<DataSet> counting(int points, Rgb colour = 0x007C00)
{
    auto set = std::make_shared<DataSet>(QStringLiteral("Series"), colour);
    for (int i = 1; i <= points; ++i)
        set->addValue(i, i * 1.5);
    return set;
}

bool near(QRgb pixel, Rgb colour)
{
    // The colour is split as 0xRRGGBB, so 0xC81E96 is 200, 30, 150. Each channel may be off by up
    // to 39, which leaves room for the softened edges of lines.
    return std::abs(qRed(pixel) - int((colour >> 16) & 0xFF)) < 40 &&
           std::abs(qGreen(pixel) - int((colour >> 8) & 0xFF)) < 40 && std::abs(qBlue(pixel) - int(colour & 0xFF)) < 40;
}

} // namespace

TEST(GraphCanvas, EmptyChartAsksForAGraph)
{
    GraphCanvas chart;
    chart.resize(380, 295);
    TextRecorder recorder(380, 295);
    record(chart, recorder);
    const auto texts = recorder.texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].text, "Select Graph for Display.");
    // The divisor is a double on purpose: the baseline lies at 147.5, where whole numbers would
    // give 147.
    EXPECT_EQ(texts[0].at.y(), 295 / 2.0);

    // A series of one point is listed in the legend but not drawn.
    auto single = std::make_shared<DataSet>(QStringLiteral("Lonely"), 0xFF0000);
    single->addValue(2010, 4);
    chart.addSet(single);
    chart.setGraphName(QStringLiteral("Title"));
    TextRecorder again(380, 295);
    record(chart, again);
    QStringList drawn;
    for (const auto &t : again.texts())
        drawn.append(t.text);
    // The list is in drawing order: legend, message, title.
    EXPECT_EQ(drawn, QStringList({"Lonely", "Select Graph for Display.", "Title"}));
    EXPECT_EQ(chart.nodeCount(), 0);
}

TEST(GraphCanvas, LabelsEveryStepAndTheLastTick)
{
    GraphCanvas chart;
    chart.resize(607, 435);
    chart.tickMarks = 10;
    chart.addSet(counting(16));
    TextRecorder recorder(607, 435);
    record(chart, recorder);
    // Sixteen points are more than ten ticks, so each second one is labelled, from 1 to 15. The 16
    // falls between steps and is added as the last tick.
    EXPECT_EQ(recorder.bottomRow(), QStringList({"1", "3", "5", "7", "9", "11", "13", "15", "16"}));
    EXPECT_EQ(chart.nodeCount(), 16);
    EXPECT_EQ(chart.maxCount(), 16);

    // An owner's format is used where it answers, the chart's own where it answers nothing.
    chart.FormatXvalue = [](double v, bool) { return v == 3 ? QString() : QStringLiteral("Y%1").arg(v); };
    // With no tick marks asked for, only the first and the last point are labelled.
    chart.tickMarks = 0;
    TextRecorder second(607, 435);
    record(chart, second);
    EXPECT_EQ(second.bottomRow(), QStringList({"Y1", "Y16"}));
}

TEST(GraphCanvas, PerformanceModeTakesItsLabelsFromThePeriodTexts)
{
    GraphCanvas chart;
    chart.resize(380, 295);
    chart.PRTgrapher = true;
    chart.tickMarks = 16;
    for (int i = 0; i < 17; ++i)
        chart.prtlabels[i] = QStringLiteral("P%1").arg(i);
    auto set = std::make_shared<DataSet>(QStringLiteral("EPS"), 0x007C00);
    for (int i = 0; i < 18; ++i) // one point more than there are period texts
        set->addValue(i, 1 + i * 0.1);
    chart.addSet(set);
    TextRecorder recorder(380, 295);
    record(chart, recorder);
    // Eighteen points against 16 ticks give a step of two, from P0 to P16. The last point, at x
    // 17, has no period text and so gets no label.
    EXPECT_EQ(recorder.bottomRow(), QStringList({"P0", "P2", "P4", "P6", "P8", "P10", "P12", "P14", "P16"}));
    EXPECT_EQ(chart.nodeCount(), 18);
}

// The performance charts append the latest period first and leave out periods without a figure:
// each tick still bears its own period.
TEST(GraphCanvas, PerformanceModeLabelsTheTicksOfTheLaterPeriodsAlone)
{
    GraphCanvas chart;
    chart.resize(380, 295);
    chart.PRTgrapher = true;
    chart.tickMarks = 16;
    for (int i = 0; i < 16; ++i)
        chart.prtlabels[i] = QStringLiteral("P%1").arg(i);
    auto set = std::make_shared<DataSet>(QStringLiteral("PTPsales"), 0x7E7E7E);
    // Added from 15 down to 12, so a label taken by position in the set would be wrong; the x
    // value has to choose the text.
    for (int x = 15; x >= 12; --x)
        set->addValue(x, 10 + x);
    chart.addSet(set);
    TextRecorder recorder(380, 295);
    record(chart, recorder);
    EXPECT_EQ(recorder.bottomRow(), QStringList({"P12", "P13", "P14", "P15"}));
}

TEST(GraphCanvas, SeriesColourAlongItsLine)
{
    constexpr Rgb colour = 0xC81E96;
    GraphCanvas chart;
    chart.resize(380, 295);
    auto set = std::make_shared<DataSet>(QStringLiteral("Rising"), colour);
    set->addValue(0, 0);
    set->addValue(10, 10);
    chart.addSet(set);
    const QImage image = chart.grab().toImage();
    EXPECT_EQ(chart.getPicture().size(), QSize(380, 295));

    // The line rises from the lowest tick to y 40; each row in between holds the colour, further
    // right the higher the row.
    int previous = -1;
    for (int y = 150; y >= 50; y -= 10) {
        int found = -1;
        // Stops at the leftmost match, so rows are compared along the same edge of the line.
        for (int x = 0; x < image.width() && found < 0; ++x) {
            if (near(image.pixel(x, y), colour))
                found = x;
        }
        ASSERT_GE(found, 0) << "row " << y;
        EXPECT_GT(found, previous) << "row " << y;
        previous = found;
    }
}

namespace {

// The longest horizontal run of pixels of exactly `colour` in the chart as it paints.
int longestRun(GraphCanvas &chart, QRgb colour)
{
    // The grabbed pixmap is not needed; the call makes the chart paint, and getPicture() then
    // returns what that paint left.
    chart.grab();
    const QImage image = chart.getPicture();
    int longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            // Any other pixel ends the run, softened edges included, so only a straight horizontal
            // line gives a long one. The callers ask for more than 100, which letters and small
            // marks do not reach.
            run = image.pixel(x, y) == colour ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

bool anyPixelNear(GraphCanvas &chart, Rgb colour)
{
    chart.grab();
    const QImage image = chart.getPicture();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (near(image.pixel(x, y), colour))
                return true;
        }
    }
    return false;
}

} // namespace

// The look an owner may set: each setting shows at the next paint. No window sets any of them.
TEST(GraphCanvas, TheLookSettingsChangeTheChartDrawn)
{
    const auto legendShown = [](GraphCanvas &chart) {
        TextRecorder recorder(380, 295);
        record(chart, recorder);
        const auto texts = recorder.texts();
        // The series name is drawn nowhere but in the legend, so finding it means that the legend
        // is shown.
        return std::any_of(texts.begin(), texts.end(), [](const auto &t) { return t.text == u"Series"; });
    };
    const struct {
        const char *what;
        // `set` applies one setting and `shows` paints the chart and looks for its effect.
        std::function<void(GraphCanvas &)> set;
        std::function<bool(GraphCanvas &)> shows;
        bool before;
    } cases[] = {
        {"axes in red", [](GraphCanvas &c) { c.setAxisColor(Qt::red); },
         [](GraphCanvas &c) { return longestRun(c, qRgb(255, 0, 0)) > 100; }, false},
        {"labels in blue", [](GraphCanvas &c) { c.setLabelColor(Qt::blue); },
         [](GraphCanvas &c) { return anyPixelNear(c, 0x0000FF); }, false},
        {"zero lines", [](GraphCanvas &c) { c.setShowZero(true); },
         [](GraphCanvas &c) { return longestRun(c, qRgb(0xDD, 0xDD, 0xDD)) > 100; }, false},
        {"no legend", [](GraphCanvas &c) { c.setShowCaptions(false); }, legendShown, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new chart for each case, so no setting carries over to the next.
        GraphCanvas chart;
        chart.resize(380, 295);
        chart.setXLabel(QStringLiteral("Year"));
        // Both axes span zero, so the zero lines cross the plot.
        auto set = std::make_shared<DataSet>(QStringLiteral("Series"), 0x007C00);
        for (int i = -5; i <= 5; ++i)
            set->addValue(i, i * 1.5);
        chart.addSet(set);
        // Checked before the setting as well: otherwise a colour that is there anyway would pass
        // for its effect.
        EXPECT_EQ(c.shows(chart), c.before);
        c.set(chart);
        EXPECT_EQ(c.shows(chart), !c.before);
    }
}

TEST(GraphCanvas, PictureChangesOnlyAtThePaint)
{
    GraphCanvas chart;
    chart.resize(200, 150);
    chart.addSet(counting(3));
    const QImage first = chart.grab().toImage();
    // A QImage copy keeps its pixels when the chart paints again, so it can serve as the
    // reference.
    const QImage before = chart.getPicture();
    chart.reset();
    EXPECT_TRUE(chart.getSets().isEmpty());
    EXPECT_EQ(chart.graphName(), "");
    chart.addSet(counting(5, 0x0000FF));
    // The sets have changed, but no paint has come since, so the picture is still the old one.
    EXPECT_EQ(chart.getPicture(), before);
    chart.grab();
    EXPECT_NE(chart.getPicture(), before);
}

namespace {

// The pointer moving over the chart, no button held.
void movePointer(GraphCanvas &chart, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
}

} // namespace

TEST(GraphCanvas, PointerPicksTheNodeUnderIt)
{
    GraphCanvas chart;
    chart.resize(300, 200);
    chart.addSet(counting(2));
    // Nodes get their places during the paint; without it the pointer would find none.
    chart.grab();
    ASSERT_EQ(chart.nodeCount(), 2);

    // Find a point over a node by moving across the chart.
    QPoint hit(-1, -1);
    // Goes row by row from the left, so the first hit is the left edge of a node and the pixel
    // before it was already tried without success. The step to the left below relies on that.
    for (int y = 0; y < 200 && hit.x() < 0; ++y) {
        for (int x = 0; x < 300 && hit.x() < 0; ++x) {
            movePointer(chart, {x, y});
            if (chart.hoveredNode())
                hit = QPoint(x, y);
        }
    }
    ASSERT_GE(hit.x(), 0);
    const GraphNode *node = chart.hoveredNode();
    movePointer(chart, hit - QPoint(1, 0));
    EXPECT_EQ(chart.hoveredNode(), nullptr);
    movePointer(chart, hit);
    // Compares addresses: coming back has to find the very same node, not an equal one.
    EXPECT_EQ(chart.hoveredNode(), node);
    // Leaving hides the cross-hair but keeps the node.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&chart, &leave);
    EXPECT_EQ(chart.hoveredNode(), node);
    // Paints with a node still picked but the cross-hair hidden, a state that only leaving
    // produces.
    EXPECT_NO_THROW(chart.grab());
}

TEST(GraphCanvas, SetsAndDictionary)
{
    GraphCanvas chart;
    // Removing from an empty chart throws, whereas adding a null set is quietly ignored.
    EXPECT_THROW(chart.removeSet(0), std::out_of_range);
    chart.addSet(nullptr);
    EXPECT_TRUE(chart.getSets().isEmpty());

    QVariantMap dict = chart.dictValue();
    // All eight entries are there even for a chart without sets.
    EXPECT_EQ(dict.size(), 8);
    EXPECT_EQ(dict.value(QStringLiteral("objType")).toString(), "graphCanvas");
    EXPECT_TRUE(dict.value(QStringLiteral("sets")).toMap().isEmpty());

    chart.addSet(counting(3));
    chart.addSet(counting(2, 0xFF0000));
    chart.setGraphName(QStringLiteral("ROE"));
    chart.tickMarks = 10;
    dict = chart.dictValue();
    EXPECT_EQ(dict.value(QStringLiteral("graphName")).toString(), "ROE");
    EXPECT_EQ(dict.value(QStringLiteral("tickMarks")).toLongLong(), 10);
    const QVariantMap sets = dict.value(QStringLiteral("sets")).toMap();
    ASSERT_EQ(sets.size(), 2);
    // The key is the index as text, so "1" is the second set added; building a DataSet from its
    // map gives back the colour.
    EXPECT_EQ(DataSet(sets.value(QStringLiteral("1")).toMap()).getColor(), 0xFF0000u);

    // No file format exists: save writes nothing, load reads nothing and changes nothing.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart"));
    chart.save(file);
    chart.save(QString());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_FALSE(chart.load(file));
    EXPECT_FALSE(chart.load(QString()));
    EXPECT_EQ(chart.getSets().size(), 2);
    EXPECT_EQ(chart.graphName(), "ROE");

    chart.removeSet(0);
    ASSERT_EQ(chart.getSets().size(), 1);
    // The second set has moved down to index 0.
    EXPECT_EQ(chart.getSets()[0]->getColor(), 0xFF0000u);
}

// A set drawn on its own takes its own range: a set of the same shape over another range draws the
// same line.
TEST(GraphCanvas, ASetDrawnOnItsOwnSpansItsOwnRange)
{
    GraphCanvas chart;
    chart.resize(200, 150);
    // Draws three points rising from `low` to `low` + 2 on a white image of the chart's size.
    const auto drawn = [&chart](double low) {
        DataSet set(QStringLiteral("s"), 0x0000FF);
        for (int i = 0; i < 3; ++i)
            set.addValue(i, low + i);
        QImage image(chart.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter g(&image);
        chart.drawSet(set, g, false);
        return image;
    };
    QImage blank(chart.size(), QImage::Format_ARGB32);
    blank.fill(Qt::white);
    const QImage low = drawn(1);
    // Without this, two images with nothing drawn on them would pass the comparison below.
    EXPECT_NE(low, blank);
    // The values 1 to 3 and 4 to 6 fill the height alike once each set is fitted to its own range.
    EXPECT_EQ(low, drawn(4));
}

TEST(GraphNode, HitTestIncludesTheEdges)
{
    GraphNode node(QStringLiteral("2010"), QStringLiteral("5.50"), 97, 47, 6, Qt::red);
    // A size of 6 from (97, 47) reaches to (103, 53) with both ends included, so 96 and 104 across
    // and 46 and 54 down are the first points outside.
    const struct {
        int x, y;
        bool over;
    } cases[] = {
        {97, 47, true},   {103, 53, true},  {100, 50, true},  {96, 50, false},
        {104, 50, false}, {100, 46, false}, {100, 54, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(node.over(c.x, c.y), c.over) << c.x << "," << c.y;
}

TEST(GraphNode, LabelPictureIsMadeOnce)
{
    GraphNode node(QStringLiteral("2010"), QStringLiteral("5.50"), 0, 0, 6, Qt::red);
    const QImage &label = node.composedLabel();
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    // Font metrics depend on the resolution of the device, so they are taken for a picture made
    // the same way as the chart's.
    const QImage scratch = chartPicture(2, 2);
    const QFontMetricsF metrics(font, &scratch);
    // The text is both values joined by a comma and a space, and its width is cut to a whole
    // number before 4 pixels are added.
    EXPECT_EQ(label.width(), int(metrics.horizontalAdvance(QStringLiteral("2010, 5.50"))) + 4);
    EXPECT_EQ(label.height(), int(metrics.ascent() + 4));
    // The corner is the black border, and one pixel further in the pale yellow ground begins.
    EXPECT_EQ(label.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(label.pixel(1, 1), qRgb(255, 255, 230));
    // The same address means that the second call returned the stored picture instead of making
    // another.
    EXPECT_EQ(&node.composedLabel(), &label);

    GraphNode empty(QString(), QString(), 0, 0, 6, Qt::red);
    // Even with both texts empty the separator takes some width, so the label is wider than its 4
    // extra pixels.
    EXPECT_GT(empty.composedLabel().width(), 4);
}

TEST(GraphNode, MarkerIsADiscInItsColourWithABlackRim)
{
    QImage image = chartPicture(20, 20);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter g(&image);
        GraphNode(QString(), QString(), 7, 7, 6, QColor(0x20, 0x40, 0xE0)).paint(g);
    }
    // The disc spans 7 to 13 both ways, so (10, 10) is its centre, (3, 3) is untouched background
    // and (7, 10) lies on the rim.
    EXPECT_EQ(image.pixel(10, 10), qRgb(0x20, 0x40, 0xE0));
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 255, 255));
    // Only asked to be dark, since smoothing may mix the black rim with its surroundings.
    EXPECT_LT(qGray(image.pixel(7, 10)), 128);
}

namespace {

// Paints a small green square each time and returns `takeOver`, which decides whether the canvas
// still draws its picture afterwards.
class HookCanvas : public ElasticCanvas {
public:
    bool takeOver = false;

protected:
    bool Paint(QPainter &g) override
    {
        g.fillRect(0, 0, 4, 4, Qt::green);
        return takeOver;
    }
};

} // namespace

TEST(ElasticCanvas, StretchesItsPictureUnlessTheHookPaints)
{
    QImage picture(100, 50, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // From 100 by 50 to 200 by 200 each pixel becomes 2 wide and 4 high, so this one fills x 198
    // to 199 and y 196 to 199. Its two opposite corners are read below, which shows that the
    // colours are not blended.
    picture.setPixel(99, 49, qRgb(0, 0, 255));
    HookCanvas canvas;
    canvas.resize(200, 200);
    EXPECT_TRUE(canvas.SourceImage().isNull());

    canvas.setSourceImage(picture);
    QImage shown = canvas.grab().toImage();
    EXPECT_EQ(shown.pixel(150, 10), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(199, 199), qRgb(0, 0, 255)); // the corner pixel, stretched 2 by 4
    EXPECT_EQ(shown.pixel(198, 196), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(1, 1), qRgb(255, 0, 0)); // drawn over the hook's drawing

    canvas.takeOver = true;
    shown = canvas.grab().toImage();
    EXPECT_EQ(shown.pixel(1, 1), qRgb(0, 255, 0));
    // The hook returned true, so the red picture is not drawn anywhere, not even away from the
    // green square.
    EXPECT_NE(shown.pixel(150, 10), qRgb(255, 0, 0));
}
