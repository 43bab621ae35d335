/*
 * Draws whole graph pages from made-up ten-year studies into a display list and checks the
 * recorded lines, texts and boxes against expected positions and figures. A Study becomes text
 * rows, fillPlot loads them into an SSGgraph, and drawGraphPage draws that with an Input and fixed
 * text metrics. The tests then search the list by text, colour and pen, so an element drawn in a
 * colour already used here can change their counts. Some tests call the geometry, scale factor,
 * title and study-text functions directly, without drawing. Each test builds its own data, so they
 * can run in any order.
 */
#include "printing/GraphPage.h"

#include <QRectF>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace graphpage;
using semilog::DisplayList;
using semilog::Primitive;
using Kind = Primitive::Kind;
using namespace Qt::StringLiterals;

namespace {

// Every character half as wide as the text size, lines two points taller than it.
class FixedMetrics : public semilog::TextMetrics {
public:
    // Widths that follow from the character count alone keep expected positions computable without
    // a real font: four characters at size 11 are 4 x 11 x 0.5 = 22 wide.
    double width(const QString &text, int size, bool) const override { return text.size() * size * 0.5; }
    int height(int size, bool) const override { return size + 2; }
};

// The pen colours by which the tests tell one series' lines from another's.
constexpr Rgb kEps = 0x007C00, kSales = 0x092BD5, kPretax = 0xF5781E, kCash = 0x7E7E7E;

// Ten fiscal years ending in 2023, oldest first; NAN leaves a figure empty.
struct Study {
    std::array<double, 10> eps{}, sales{}, pretax{}, high{}, low{}, cash{};
};

// Goes through text because the plot is loaded from rows of strings, as a study's entries are. The
// columns must stay in this order: year, EPS, sales, pretax, high, low, cash.
SSGgraph filled(const Study &study)
{
    // Six decimals change a value by at most half a millionth, which is why comparisons with
    // computed study values allow 1e-6.
    const auto text = [](double v) { return std::isnan(v) ? QString() : QString::number(v, 'f', 6); };
    QList<semilog::GraphRow> rows;
    // Row k carries the year 2013 + k, so study year 1 is 2013 and study year 10 is 2022. XPos is
    // given years on this same count.
    for (size_t k = 0; k < 10; ++k)
        rows.append({QString::number(2013 + int(k)), text(study.eps[k]), text(study.sales[k]), text(study.pretax[k]),
                     text(study.high[k]), text(study.low[k]), text(study.cash[k])});
    SSGgraph plot;
    semilog::fillPlot(plot, rows);
    return plot;
}

// EPS growing 10% a year to 2.00, sales 8% to 1000, pretax 9% to 150, prices around them.
Study growing()
{
    Study s;
    for (size_t k = 0; k < 10; ++k) {
        // Counting back from the last year makes the final figures exact: at k = 9 the divisor is
        // 1 and EPS is 2.00, while at k = 0 it is 2 / 1.1^9, about 0.848.
        const double back = double(9 - k);
        s.eps[k] = 2.0 / std::pow(1.10, back);
        s.sales[k] = 1000 / std::pow(1.08, back);
        s.pretax[k] = 150 / std::pow(1.09, back);
        s.high[k] = 30 + 2 * double(k);
        s.low[k] = 20 + double(k);
        s.cash[k] = 2.5 + 0.1 * double(k);
    }
    return s;
}

// The common starting point, which each test then alters. A width of 612 gives the full layout
// with a column for each year.
Input input(double width = 612)
{
    Input in;
    in.width = width;
    in.height = 792;
    // An index n takes in the last n + 1 study years, so 9 covers all ten and 0 leaves a single
    // year.
    in.graph.lastEpsYearIndex = QStringLiteral("9");
    // Sales and pretax are divided by 100 before they are plotted, so sales of 1000 stand at 10 on
    // the value scale; cash flow keeps its own value.
    in.graph.sScaleFactor = 100;
    in.graph.pScaleFactor = 100;
    in.graph.cScaleFactor = 1;
    // Takes one decade off the range the values span, so figures from 0.35 to 900, four decades
    // from 0.1 to 1000, are drawn on three.
    in.graph.ExtraCycles = -1;
    in.graph.PretaxPlotSymbol = QStringLiteral("P");
    in.aceEstimate = QStringLiteral("ACE Estimate =");
    return in;
}

struct Drawn {
    Result result;
    DisplayList list;
};

// Returns the list together with the result, because the expected positions are worked out from
// the geometry that the same drawing produced.
Drawn draw(const Study &study, const Input &in)
{
    Drawn d;
    FixedMetrics metrics;
    d.result = drawGraphPage(filled(study), in, metrics, d.list);
    return d;
}

// Matches the whole text, inner and trailing spaces included, and gives the first one drawn or
// null. The pointer leads into the list, so the Drawn that owns it must outlive the pointer and
// stay unchanged.
const Primitive *findText(const DisplayList &list, const QString &text)
{
    for (const Primitive &p : list)
        if (p.kind == Kind::Text && p.text == text)
            return &p;
    return nullptr;
}

// Keeps drawing order, which lets callers index the growth guides from 5% upward or compare
// segments from left to right.
QList<Primitive> linesIn(const DisplayList &list, Rgb colour)
{
    QList<Primitive> found;
    for (const Primitive &p : list)
        if (p.kind == Kind::Line && p.colour == colour)
            found.append(p);
    return found;
}

// The parts of a line that the tests compare as a whole. The pen's width is not among them, so a
// test that cares about it has to look at the Primitive.
struct Seg {
    int x1, y1, x2, y2, penHeight;
    bool operator==(const Seg &) const = default;
};

QList<Seg> segments(const DisplayList &list, Rgb colour)
{
    QList<Seg> found;
    for (const Primitive &p : linesIn(list, colour))
        found.append({p.x1, p.y1, p.x2, p.y2, p.penHeight});
    return found;
}

// Lets a failed comparison print coordinates instead of raw bytes.
std::ostream &operator<<(std::ostream &os, const Seg &s)
{
    return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ") h" << s.penHeight;
}

} // namespace

// The graph is 20 narrower than the page, and 14 year steps share what is left after another 90.
// At 612 that is (592 - 90) / 14 = 35.857 a year, so the second column stands at 55 + 35.857,
// rounded to 91.
TEST(GraphPage, ColumnsFollowThePageWidth)
{
    struct Case {
        double width;
        int graphWidth;
        double xscale, yearStep;
        QList<int> columns;
    } cases[] = {
        {612, 592, 35.857, 1, {55, 91, 127, 163, 198, 234, 270, 306, 342, 378, 414, 449, 485, 521, 557}},
        {595, 575, 34.643, 1, {55, 90, 124, 159, 194, 228, 263, 298, 332, 367, 401, 436, 471, 505, 540}},
        // A plot 300 wide: columns two years apart.
        {410, 390, 21.429, 2, {55, 98, 141, 184, 226, 269, 312, 355}},
    };
    for (const Case &c : cases) {
        const Geometry g = pageGeometry(c.width);
        EXPECT_EQ(g.GraphWidth, c.graphWidth) << c.width;
        EXPECT_NEAR(g.Xscale, c.xscale, 0.001) << c.width;
        EXPECT_EQ(g.YearStep, c.yearStep) << c.width;
        QList<int> columns;
        // With two years to a step the same 14 years need 8 columns instead of 15, and the last
        // one still lands on the plot's right edge: 55 + 300 = 355.
        for (int i = 0; i < g.columnCount(); ++i)
            columns.append(g.columnX(i));
        EXPECT_EQ(columns, c.columns) << c.width;
    }
}

TEST(GraphPage, YearColumnsAndTheirLabels)
{
    // DontPlot is indexed by study year counted from 1, unlike the Study arrays, which count from
    // 0.
    Input in = input(410);
    in.graph.DontPlot[3] = true; // 2016, the column of study year 3 at this width
    in.graph.DontPlot[2] = true; // 2015 has no column two years apart
    const Drawn d = draw(growing(), in);
    // Years labelled 2013 + 1 + 2i; one left out in red within parentheses.
    const QStringList labels = {u"2014"_qs, u"(2016)"_qs, u"2018"_qs, u"2020"_qs,
                                u"2022"_qs, u"2024"_qs,   u"2026"_qs, u"2028"_qs};
    for (int i = 0; i < labels.size(); ++i) {
        const Primitive *label = findText(d.list, labels[i]);
        ASSERT_TRUE(label) << labels[i].toStdString();
        const int x = d.result.geometry.columnX(i);
        // The label is centred on its column and then moved one point right. "2014" is 22 wide, so
        // it starts 11 - 1 = 10 left of the column; "(2016)" is 33 wide, and its half, 16.5,
        // rounds to 17 and gives 16.
        EXPECT_EQ(label->x1, x - (int(std::round(label->text.size() * 11 * 0.5 / 2)) - 1)) << i;
        // The baseline lies two points plus one text line under the plot's bottom at 659;
        // FixedMetrics makes a line of size 11 text 13 high.
        EXPECT_EQ(label->y1, 659 + 2 + 13) << i;
        EXPECT_EQ(label->colour, i == 1 ? Rgb(0xD20000) : Rgb(0)) << i;
    }
    EXPECT_FALSE(findText(d.list, u"(2015)"_qs));

    // At full width: column 9 (the last fiscal year) green and two wide; 1 to 6 stop under the box.
    const Drawn full = draw(growing(), input());
    const QList<Primitive> green = linesIn(full.list, 0x00C800);
    ASSERT_EQ(green.size(), 1);
    // Nine steps from the first column: 55 + 9 x 35.857 = 377.7, rounded to 378. This is the last
    // fiscal year's position in every test at the full width.
    EXPECT_EQ(green[0].x1, 378);
    EXPECT_EQ(green[0].penWidth, 2);
    EXPECT_EQ(green[0].y2, 160);
    int shortColumns = 0;
    // A line from 659 up to 315 stops at the results box's lower edge, since the box starts at 160
    // and is 155 high. Other vertical lines run to a different height and are not counted.
    for (const Primitive &p : linesIn(full.list, 0xA0A0A0))
        if (p.x1 == p.x2 && p.y1 == 659 && p.y2 == 315)
            ++shortColumns;
    EXPECT_EQ(shortColumns, 6);
}

// The decades are set by the figures before scaling. The large study runs from 12 to 50000, that
// is from 10 to 100000, four decades less the one that ExtraCycles takes away.
TEST(GraphPage, ValueScaleLabelsAndGuides)
{
    const double nan = std::nan("");
    Study small;
    small.eps = {0.35, 0.42, 0.5, 0.61, 0.75, 0.9, 1.1, 1.4, 1.9, 2.40};
    small.sales = {300, 330, 380, 420, 480, 540, 620, 700, 800, 900};
    small.pretax = {30, 33, 38, 42, 48, 54, 62, 70, 80, 90};
    Study large;
    large.eps = {12, 13, 14, 16, 18, 20, 22, 25, 28, 30};
    large.sales = {20000, 22000, 24000, 27000, 30000, 33000, 37000, 41000, 45000, 50000};
    // Empty pretax figures must leave the range to EPS and sales.
    large.pretax.fill(nan);

    struct Label {
        const char *text;
        int baseline;
    };
    struct Case {
        const char *name;
        Study study;
        // The bottom decade is a power of ten: -1 puts 0.1 on the bottom line, 1 puts 10 there.
        int bottomDecade, decades;
        QList<Label> labels;
    } cases[] = {
        {"small", small, -1, 3, {{"0.1", 663}, {"1", 497}, {"10", 330}, {"100", 164}}},
        {"large", large, 1, 3, {{"10", 663}, {"100", 497}, {"1K", 330}, {"10K", 164}}},
    };
    for (const Case &c : cases) {
        const Drawn d = draw(c.study, input());
        const Geometry &g = d.result.geometry;
        ASSERT_TRUE(g.hasValues) << c.name;
        EXPECT_EQ(g.BottomDecade, c.bottomDecade) << c.name;
        EXPECT_EQ(g.DecadeCount, c.decades) << c.name;
        // The plot is 659 - 160 = 499 high, and three decades share it.
        EXPECT_NEAR(g.Yscale, 166.33, 0.01) << c.name;
        for (const Label &l : c.labels) {
            const Primitive *p = findText(d.list, QLatin1String(l.text));
            // Stops the test here, since the lines below read through the pointer.
            ASSERT_TRUE(p) << c.name << " " << l.text;
            // Baselines sit four points under their scale lines: the bottom at 659 gives 663, and
            // one decade up, 659 - 166.33 + 4 gives 497 after rounding.
            EXPECT_EQ(p->y1, l.baseline) << c.name << " " << l.text;
            // Longer labels start further left so that all end at the same distance from the axis:
            // "0.1" starts at 55 - (3 x 5 + 7) = 33.
            EXPECT_EQ(p->x1, int(55 - (std::strlen(l.text) * 5 + 7))) << c.name << " " << l.text;
        }
        // The guides start on the bottom line whatever the decade: 5% ends at 610, 30% at 394.
        const QList<Primitive> guides = linesIn(d.list, 0x937EAF);
        ASSERT_EQ(guides.size(), 6) << c.name;
        // Over the 14 years 5% growth climbs 14 x log10(1.05) = 0.297 decades, or 49 points, from
        // 659 to 610. At 30% it is 1.595 decades, or 265 points, which ends at 394.
        EXPECT_EQ(guides.first().y2, 610) << c.name;
        EXPECT_EQ(guides.last().y2, 394) << c.name;
        EXPECT_EQ(findText(d.list, u"30%"_qs)->y1, 394) << c.name;
    }
}

// Checks which figures may widen the scale: cash flow counts when it is plotted, and negative
// figures count at neither end.
TEST(GraphPage, ValueRangeScans)
{
    Study base = growing(); // EPS from 0.85, sales to 1000, cash from 2.5
    Study lowCash = base;
    lowCash.cash[0] = 0.05;
    Study losses = base;
    losses.pretax[9] = -90000; // a loss never raises the top
    losses.eps[0] = -3;        // nor a loss lowers the bottom

    struct Case {
        const char *name;
        Study study;
        bool plotCash;
        double max, min;
    } cases[] = {
        {"cash not plotted", lowCash, false, 1000, base.eps[0]},
        {"cash plotted counts", lowCash, true, 1000, 0.05},
        {"losses", losses, false, 1000, base.eps[1]},
    };
    for (const Case &c : cases) {
        Input in = input();
        in.graph.PlotCashFlow = c.plotCash;
        const Geometry g = draw(c.study, in).result.geometry;
        // The top is the sales figure as entered, 1000, not the 10 at which it is plotted after
        // the scale factor.
        EXPECT_NEAR(g.MaxPlotValue, c.max, 1e-6) << c.name;
        // In the losses case the first year's EPS is passed over, so the smallest positive figure
        // is the second year's, 2 / 1.1^8 = 0.933.
        EXPECT_NEAR(g.MinPlotValue, c.min, 1e-6) << c.name;
    }
}

// A page must still come out whole when there is nothing to scale or the scale collapses. Growth
// estimates and cash flow are switched on so that projections and the extra series meet these
// inputs too.
TEST(GraphPage, DegenerateStudiesPrintFrameAndTexts)
{
    const double nan = std::nan("");
    Study empty;
    empty.eps.fill(nan);
    empty.sales.fill(nan);
    empty.pretax.fill(nan);
    Study losses;
    losses.eps.fill(-1);
    losses.sales.fill(-5);
    losses.pretax.fill(-2);
    Study flat;
    flat.eps.fill(1);
    flat.sales.fill(1);
    flat.pretax.fill(1);
    Study oneYear = growing();

    struct Case {
        const char *name;
        Study study;
        const char *lastEpsYearIndex;
        qint64 extraCycles;
        bool hasValues;
    } cases[] = {
        {"nothing entered", empty, "", -1, false},
        {"no positive value", losses, "9", -1, false},
        {"every value equal: the range cancels", flat, "9", -1, true},
        {"cycles removed past the range", growing(), "9", -8, true},
        {"one year", oneYear, "0", -1, true},
    };
    for (const Case &c : cases) {
        Input in = input();
        in.graph.lastEpsYearIndex = QLatin1String(c.lastEpsYearIndex);
        in.graph.ExtraCycles = c.extraCycles;
        in.graph.EstEPSGrowth = QStringLiteral("10");
        in.graph.EstSalesGrowth = QStringLiteral("8");
        in.graph.PlotCashFlow = true;
        const Drawn d = draw(c.study, in);
        const Geometry &g = d.result.geometry;
        EXPECT_EQ(g.hasValues, c.hasValues) << c.name;
        if (g.hasValues) {
            // The scale divides the plot's height by the number of decades, so a count of zero
            // would make it infinite. The flat study spans no decade at all, and taking 8 away
            // from the growing one's range would go below zero.
            EXPECT_GE(g.DecadeCount, 1) << c.name;
            EXPECT_TRUE(std::isfinite(g.Yscale) && g.Yscale > 0) << c.name;
        }
        // The axes, the box and every text; no position far off the page, no non-number text.
        EXPECT_EQ(d.list.first().kind, Kind::Text) << c.name; // the date
        EXPECT_TRUE(findText(d.list, u"ACE Estimate ="_qs)) << c.name;
        EXPECT_TRUE(findText(d.list, u"Recent Quarterly Results"_qs)) << c.name;
        EXPECT_TRUE(findText(d.list, u"2014"_qs)) << c.name;
        bool box = false;
        for (const Primitive &p : d.list) {
            // For a box the last two numbers are its width and height, not a corner: it covers 55
            // to 256 across and 160 to 315 down.
            box = box || (p.kind == Kind::FrameRect && p.x1 == 55 && p.y1 == 160 && p.x2 == 201 && p.y2 == 155);
            // A bound far beyond the page catches positions computed from an infinite or undefined
            // value and then turned into an integer.
            for (int v : {p.x1, p.y1, p.x2, p.y2})
                EXPECT_LT(std::abs(v), 100000) << c.name << " " << p.text.toStdString();
            // The search looks inside words and ignores case, so a new fixed text such as
            // "Finance" or "Info" would fail here without any bad number.
            EXPECT_FALSE(p.text.contains(u"nan", Qt::CaseInsensitive) || p.text.contains(u"inf", Qt::CaseInsensitive))
                << c.name << " " << p.text.toStdString();
        }
        EXPECT_TRUE(box) << c.name;
    }
}

TEST(GraphPage, SeriesSegments)
{
    // Stands in for the drawn geometry before anything is drawn. It needs the first year set for
    // XPos and has no value scale, so heights are taken from the drawn page's geometry instead.
    const Geometry g = [] {
        Geometry geometry = pageGeometry(612);
        geometry.FirstYear = 2013;
        return geometry;
    }();
    // Takes a study year from 1 to 10 and a shift in fractions of a year: x(10) is XPos(2022), or
    // 378.
    const auto x = [&](int year, double shift = 0) { return g.XPos(2013 + year - 1 + shift); };

    // Years 8, 9 and 10 become gain, loss, gain, so the EPS line has to break off and start again
    // around year 9.
    Study loss = growing();
    loss.eps[7] = 1.20;
    loss.eps[8] = -0.50;
    loss.eps[9] = 0.80;

    struct Case {
        const char *name;
        Study study;
        const char *n;
        QList<int> excluded;
        // Expected numbers of line segments, one fewer than the years drawn. A year left out is
        // bridged rather than leaving a gap: with year 8 out, years 7, 9 and 10 are joined by two
        // segments.
        int eps, sales, pretax;
    } cases[] = {
        {"four years", growing(), "3", {}, 3, 3, 3},
        {"year 8 left out: 7 to 9 and 9 to 10", growing(), "3", {8}, 2, 2, 2},
        {"first year left out", growing(), "3", {7}, 2, 2, 2},
        {"one year draws nothing", growing(), "0", {}, 0, 0, 0},
        {"every year left out", growing(), "9", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 0, 0},
    };
    for (const Case &c : cases) {
        Input in = input();
        in.graph.lastEpsYearIndex = QLatin1String(c.n);
        for (int year : c.excluded)
            in.graph.DontPlot[size_t(year)] = true;
        const Drawn d = draw(c.study, in);
        EXPECT_EQ(linesIn(d.list, kEps).size(), c.eps) << c.name;
        EXPECT_EQ(linesIn(d.list, kSales).size(), c.sales) << c.name;
        EXPECT_EQ(linesIn(d.list, kPretax).size(), c.pretax) << c.name;
    }

    // A loss sinks to the bottom edge 0.2 year before its column and leaves 0.4 after it.
    Input in = input();
    // Limits the drawing to years 8 to 10, the three changed above.
    in.graph.lastEpsYearIndex = QStringLiteral("2");
    const Drawn d = draw(loss, in);
    const Geometry &drawn = d.result.geometry;
    // The line falls to the bottom at year 8.8, x = 335, with a pen one high, and starts again
    // from the bottom at year 9.4, x = 356, with the normal pen three high. No value is drawn at
    // the loss itself.
    const QList<Seg> expected = {
        {x(8), *drawn.YPos(1.20), x(9, -0.2), 659, 1},
        {x(9, 0.4), 659, x(10), *drawn.YPos(0.80), 3},
    };
    EXPECT_EQ(segments(d.list, kEps), expected);

    // Scaled series: sales / 100 and pretax / 100 on the scale, cash flow when plotted.
    in.graph.lastEpsYearIndex = QStringLiteral("1");
    in.graph.PlotCashFlow = true;
    const Drawn scaled = draw(growing(), in);
    const Study s = growing();
    EXPECT_EQ(segments(scaled.list, kSales),
              QList<Seg>({{x(9), *drawn.YPos(s.sales[8] / 100), x(10), *drawn.YPos(s.sales[9] / 100), 3}}));
    EXPECT_EQ(segments(scaled.list, kPretax),
              QList<Seg>({{x(9), *drawn.YPos(s.pretax[8] / 100), x(10), *drawn.YPos(s.pretax[9] / 100), 3}}));
    EXPECT_EQ(segments(scaled.list, kCash),
              QList<Seg>({{x(9), *drawn.YPos(s.cash[8]), x(10), *drawn.YPos(s.cash[9]), 3}}));
    // Series pens are one wide and three high; Seg leaves the width out, so it is checked here.
    for (const Primitive &p : linesIn(scaled.list, kEps))
        EXPECT_EQ(p.penWidth, 1);
}

TEST(GraphPage, ValueLabels)
{
    Study plain = growing();
    // Losses in the last year turn the plain figures into labels that name the series, and with
    // both pretax and EPS negative the cash-flow figure is expected to be missing.
    Study bothLosses = growing();
    bothLosses.eps[9] = -0.75;
    bothLosses.pretax[9] = -40;
    // A negative cash flow takes the pretax and EPS figures off the page even when cash flow
    // itself is not plotted; the sales figure stays.
    Study cashLoss = growing();
    cashLoss.cash[9] = -1.25;

    struct Case {
        const char *name;
        Study study;
        bool plotCash;
        QStringList shown;
        QStringList absent;
    } cases[] = {
        {"plain", plain, true, {u"1000"_qs, u"150"_qs, u"2.00"_qs, u"3.40"_qs}, {}},
        {"pretax and EPS losses", bothLosses, true, {u"1000"_qs, u"-40 Pretax Inc"_qs, u"-.75 EPS"_qs}, {u"3.40"_qs}},
        {"cash-flow loss", cashLoss, true, {u"1000"_qs, u"-1.25  Cash Flow"_qs}, {u"150"_qs, u"2.00"_qs}},
        {"cash-flow loss, cash not plotted",
         cashLoss,
         false,
         {u"1000"_qs},
         {u"150"_qs, u"2.00"_qs, u"-1.25  Cash Flow"_qs}},
    };
    for (const Case &c : cases) {
        Input in = input();
        in.graph.PlotCashFlow = c.plotCash;
        const Drawn d = draw(c.study, in);
        for (const QString &text : c.shown)
            EXPECT_TRUE(findText(d.list, text)) << c.name << " " << text.toStdString();
        // Absence is checked over the whole page, so the same figure printed by any other block
        // would fail the case.
        for (const QString &text : c.absent)
            EXPECT_FALSE(findText(d.list, text)) << c.name << " " << text.toStdString();
    }

    // Beside the last points: sales 12 right and 12 up, EPS 14 right and 12 up.
    const Drawn d = draw(plain, input());
    const Geometry &g = d.result.geometry;
    const Primitive *sales = findText(d.list, u"1000"_qs);
    const Primitive *eps = findText(d.list, u"2.00"_qs);
    ASSERT_TRUE(sales && eps);
    EXPECT_EQ(sales->x1, 378 + 12);
    // The height is taken at 10 because sales of 1000 are plotted after division by 100, while the
    // label prints the full figure.
    EXPECT_EQ(sales->y1, *g.YPos(10) - 12);
    EXPECT_EQ(eps->x1, 378 + 14);
    EXPECT_EQ(eps->y1, *g.YPos(2.0) - 12);
}

TEST(GraphPage, QuartersLettersAndPriceBars)
{
    Input in = input();
    in.graph.plotqtrs = true;
    in.graph.numQtrs = 2;
    // Quarters count from 1, so the first entry is a filler and the two quarters in use hold 2.1
    // and 2.2.
    in.graph.QTRdata = {0, 2.1, 2.2, 0, 0};
    in.graph.yearHighField = QStringLiteral("50");
    in.graph.yearLowField = QStringLiteral("40");
    in.graph.yearHigh = QStringLiteral("50");
    in.graph.yearLow = QStringLiteral("40");
    in.graph.currentPrice = QStringLiteral("45");
    in.graph.lastEpsYearIndex = QStringLiteral("2");
    const Drawn d = draw(growing(), in);
    const Geometry &g = d.result.geometry;

    const QList<Seg> quarters = segments(d.list, 0x65C849);
    ASSERT_EQ(quarters.size(), 2);
    // Quarterly EPS goes on from the last fiscal year's own point, 2.00 at 378, and moves a
    // quarter of a year right for each quarter.
    EXPECT_EQ(quarters[0], (Seg{378, *g.YPos(2.0), g.XPos(2022.25), *g.YPos(2.1), 3}));
    EXPECT_EQ(quarters[1], (Seg{g.XPos(2022.25), *g.YPos(2.1), g.XPos(2022.5), *g.YPos(2.2), 3}));

    // Letters: three years of e, s, p and two quarterly e; no c with cash flow off.
    int letters[128] = {};
    // Single characters at size 12 are the series letters; the size keeps other one-character
    // texts, such as a scale label, out of the count.
    for (const Primitive &p : d.list)
        if (p.kind == Kind::Text && p.text.size() == 1 && p.textSize == 12)
            ++letters[p.text[0].unicode() & 127];
    EXPECT_EQ(letters['e'], 5);
    EXPECT_EQ(letters['s'], 3);
    EXPECT_EQ(letters['p'], 3);
    EXPECT_EQ(letters['c'], 0);

    // Price bars: three years and the 52-week range one year right, each with two ticks; the dot.
    int bars = 0;
    // Looking for vertical lines two wide counts each bar once and leaves out its horizontal
    // ticks.
    for (const Primitive &p : linesIn(d.list, 0))
        if (p.penWidth == 2 && p.x1 == p.x2)
            ++bars;
    EXPECT_EQ(bars, 4);
    QList<Primitive> dots;
    for (const Primitive &p : d.list)
        if (p.kind == Kind::FillOval)
            dots.append(p);
    ASSERT_EQ(dots.size(), 1);
    // The dot belongs to the 52-week bar, one year right of the last fiscal year: 55 + 10 x 35.857
    // rounds to 414. An oval is placed by its upper left corner, two points from the price's
    // position both ways.
    EXPECT_EQ(dots[0].x1, 414 - 2);
    EXPECT_EQ(dots[0].y1, *g.YPos(45) - 2);
    EXPECT_EQ(dots[0].colour, Rgb(0xFF0000));

    // Year 10 left out: no quarterly segments, the letters still.
    in.graph.DontPlot[10] = true;
    const Drawn out = draw(growing(), in);
    EXPECT_TRUE(segments(out.list, 0x65C849).isEmpty());
    const QString e = u"e"_qs;
    int quarterLetters = 0;
    // A letter at size 12 is 6 wide, so it starts 3 left of its quarter's position. The earlier
    // drawing's geometry still serves, as leaving a year out does not move the columns.
    for (const Primitive &p : out.list)
        if (p.kind == Kind::Text && p.text == e && (p.x1 == g.XPos(2022.25) - 3 || p.x1 == g.XPos(2022.5) - 3))
            ++quarterLetters;
    EXPECT_EQ(quarterLetters, 2);
}

TEST(GraphPage, TrendsAndProjections)
{
    struct Case {
        const char *name;
        int projectionType;
        int numQtrs;
        QList<int> excluded;
        // The figure reached at the plot's right edge, year 2027 on this count, at 10% a year.
        // From the last fiscal year it is 2.00 x 1.1^5 = 3.22; from the second quarter it is 2.2 x
        // 1.1^4.5 = 3.38; the four-quarter case starts with 2.2 at the fiscal year's column, so
        // 2.2 x 1.1^5 = 3.54.
        const char *projected;
        // The second quarter lies at 55 + 9.5 x 35.857, rounded to 396, and year 9 at 342.
        // Starting from year 9 still gives 3.22, because the study itself grows by 10% a year.
        int startX;
    } cases[] = {
        {"last fiscal year", 0, 2, {}, "3.22", 378},
        {"last quarter", 1, 2, {}, "3.38", 396},
        {"trend line", 2, 2, {}, "3.22", 378},
        {"last four quarters", 3, 2, {}, "3.54", 378},
        {"last quarter without quarters: last fiscal year", 1, 0, {}, "3.22", 378},
        {"last four quarters without quarters: last fiscal year", 3, 0, {}, "3.22", 378},
        {"year 10 left out: from year 9", 0, 0, {10}, "3.22", 342},
    };
    for (const Case &c : cases) {
        Input in = input();
        in.graph.ProjectionType = c.projectionType;
        in.graph.numQtrs = c.numQtrs;
        in.graph.plotqtrs = c.numQtrs > 0;
        in.graph.QTRdata = {0, 2.1, 2.2, 0, 0};
        in.graph.EstEPSGrowth = QStringLiteral("10");
        for (int year : c.excluded)
            in.graph.DontPlot[size_t(year)] = true;
        const Drawn d = draw(growing(), in);
        ASSERT_TRUE(d.result.projectedEps) << c.name;
        EXPECT_EQ(*d.result.projectedEps, QLatin1String(c.projected)) << c.name;
        // The projection: red, 1 x 2, from its base to the plot's right edge, labelled there.
        QList<Primitive> projection;
        // The pen height separates projections from other lines in the same red, such as those
        // with a different pen.
        for (const Primitive &p : linesIn(d.list, 0xFF0000))
            if (p.penHeight == 2)
                projection.append(p);
        ASSERT_EQ(projection.size(), 1) << c.name;
        EXPECT_EQ(projection[0].x1, c.startX) << c.name;
        EXPECT_EQ(projection[0].x2, 557) << c.name;
        const Primitive *label = findText(d.list, QLatin1String(c.projected));
        ASSERT_TRUE(label) << c.name;
        // FixedMetrics makes four characters at size 10 20 wide, so the figure ends one point
        // inside the right edge.
        EXPECT_EQ(label->x1, 557 - 20 - 1) << c.name;
        EXPECT_EQ(label->y1, projection[0].y2) << c.name;
    }

    Input in = input();
    // With a sales estimate alone, the strokes counted below all belong to the sales projection.
    in.graph.EstSalesGrowth = QStringLiteral("8");
    in.graph.UseDottedLine = true;
    const Drawn d = draw(growing(), in);
    EXPECT_EQ(d.result.HistoricalEPS, u"(3) Historical EPS Growth = 10.00%");
    EXPECT_EQ(d.result.HistoricalSales, u"(1) Historical Sales Growth = 8.00%");
    EXPECT_FALSE(d.result.projectedEps) << "no EPS estimate, no projection";
    // 1000 x 1.08^5 = 1469.33, printed to one place.
    EXPECT_EQ(d.result.projectedSales, u"1469.3");
    // Patterned: many short strokes instead of one line.
    int strokes = 0;
    // The pattern breaks the projection up but each stroke keeps the pen two high, so the same
    // filter finds them.
    for (const Primitive &p : linesIn(d.list, 0xFF0000))
        strokes += p.penHeight == 2 ? 1 : 0;
    EXPECT_GT(strokes, 10);
    // The two trend lines span years 1 to 10.
    const QList<Primitive> epsTrend = linesIn(d.list, 0xDC0000);
    ASSERT_EQ(epsTrend.size(), 1);
    EXPECT_EQ(epsTrend[0].x1, 55);
    EXPECT_EQ(epsTrend[0].x2, 378);
}

// A projection and guides that climb far over the plot stop at the chart's frame, as the
// Graph page's picture stops them at its edge, clear of the header's date and share data.
TEST(GraphPage, SteepLinesStopAtTheChartsFrame)
{
    Study flat;
    // All figures equal to 1 leave a single decade over the whole height, the steepest scale there
    // is, and put every starting point on the bottom line. The scale factors of 1 below keep sales
    // and pretax there too.
    flat.eps.fill(1);
    flat.sales.fill(1);
    flat.pretax.fill(1);
    flat.high.fill(NAN);
    flat.low.fill(NAN);
    flat.cash.fill(NAN);
    Input in = input();
    in.graph.sScaleFactor = 1;
    in.graph.pScaleFactor = 1;
    in.graph.EstEPSGrowth = QStringLiteral("100");
    in.graph.EstSalesGrowth = QStringLiteral("100");
    const Drawn d = draw(flat, in);
    const QRect frame = chartFrame(d.result.geometry);
    // The frame reaches 5 above the plot's top and 25 below its bottom. A QRect built from two
    // points includes both of them, so a line ending exactly at 155 counts as inside.
    EXPECT_EQ(frame, QRect(QPoint(0, 155), QPoint(592, 684)));

    for (const Primitive &p : d.list) {
        // Black and grey are left out because parts of the page outside the chart are drawn in
        // them, such as the share grid above the frame.
        if (p.kind == Kind::Line && p.colour != semilog::kBlack && p.colour != semilog::kGrey) {
            EXPECT_TRUE(frame.contains(p.x1, p.y1) && frame.contains(p.x2, p.y2))
                << Seg{p.x1, p.y1, p.x2, p.y2, p.penHeight};
        }
        if (p.kind == Kind::Text && p.colour == 0x937EAF) {
            EXPECT_TRUE(frame.contains(p.x1, p.y1)) << p.text.toStdString();
        }
    }
    // The guides up to 15% end on the plot's right edge; the steeper ones at the frame's top,
    // with no label in the header.
    const QList<Seg> guides = segments(d.list, 0x937EAF);
    ASSERT_EQ(guides.size(), 6);
    // On one decade 15% growth climbs 14 x log10(1.15) x 499 = 424 points and ends at 235. At 20%
    // it would climb 553 and pass the frame's top.
    EXPECT_EQ(guides[2], (Seg{55, 659, 557, 235, 1}));
    for (int k = 3; k < 6; ++k) {
        EXPECT_EQ(guides[k].y2, 155) << k;
        // A steep guide must be cut where it crosses the top, not bent down to it at the right
        // edge: the 20% line gets there after about 12.8 years, near x = 512.
        EXPECT_LT(guides[k].x2, 557) << k;
    }
    EXPECT_TRUE(findText(d.list, u"15%"_s));
    for (const char *label : {"20%", "25%", "30%"})
        EXPECT_FALSE(findText(d.list, QLatin1String(label))) << label;
    // Both projections rise out through the frame's top, and their figures stay off the page.
    ASSERT_TRUE(d.result.projectedEps);
    // Doubling for five years from 1 gives 32. The result still reports the figure although the
    // page, checked below, does not print it.
    EXPECT_EQ(*d.result.projectedEps, u"32.00");
    QList<Primitive> projections;
    for (const Primitive &p : linesIn(d.list, 0xFF0000))
        if (p.penHeight == 2)
            projections.append(p);
    ASSERT_EQ(projections.size(), 2);
    for (const Primitive &p : projections) {
        EXPECT_EQ(p.x1, 378);
        EXPECT_EQ(p.y2, 155);
    }
    EXPECT_FALSE(findText(d.list, u"32.00"_s));
    // The page's own texts around the chart are all still there.
    for (const QString &text : {u"Date: "_s, u"Share Data"_s, u"Recent Quarterly Results"_s, u"ACE Estimate ="_s})
        EXPECT_TRUE(findText(d.list, text)) << text.toStdString();
}

TEST(GraphPage, TextBlocks)
{
    // This width gives a graph 556 wide, the number behind the date's position and the plot's
    // right edge further down.
    Input in = input(576);
    in.date = QStringLiteral("03/14/2024");
    // The labels end in a space and the drawing adds "=" and the estimate. With no EPS estimate
    // set, the expected text ends right after the sign.
    in.estimatedSalesLabel = QStringLiteral("(2) Estimated Sales Growth ");
    in.estimatedEpsLabel = QStringLiteral("(4) Estimated EPS Growth ");
    in.graph.EstSalesGrowth = QStringLiteral("12");
    // Rows of earnings and sales: the latest quarter, the one it is compared with, and the
    // percentage change.
    in.graph.lastQuarter = {{{u"1.10"_qs, u"250.00"_qs}, {u"1.00"_qs, u"230.00"_qs}, {u"NMF (P)"_qs, u"8.70%"_qs}}};
    in.graph.quarterEnds = QStringLiteral("3/31/2024");
    in.currentPriceField = QStringLiteral("45.5");
    in.graph.yearHighField = QStringLiteral("50");
    // A field that is not a number is expected to print as $.00, unlike an empty one, which prints
    // nothing.
    in.graph.yearLowField = QStringLiteral("x");
    in.exchange = QStringLiteral("NYSE");
    in.industry = QStringLiteral("Instruments");
    in.debt = QStringLiteral("120");
    in.capital = QStringLiteral("15");
    in.diluted = QStringLiteral("2");
    in.prefDiv = QStringLiteral("0");
    in.preparer = QStringLiteral("Ann");
    in.time = QStringLiteral("9:05 AM");
    in.height = 700;
    const Drawn d = draw(growing(), in);

    // Figures in the results box are aligned on their right ends, at 190 for sales and 245 for
    // earnings. "250.00" at size 9 is 27 wide and starts at 163; "NMF (P)" is 31.5 wide and starts
    // at 213.5, cut to 213.
    struct Expected {
        const char *text;
        int x, y, size;
        bool bold;
    } expected[] = {
        {"Date: 03/14/2024", int(55 + 556 * 0.78 - 50), 40, 10, false},
        {"(1) Historical Sales Growth = 8.00%", 70, 693, 9, false},
        {"(3) Historical EPS Growth = 10.00%", 300, 693, 9, false},
        {"(2) Estimated Sales Growth = 12%", 70, 703, 9, false},
        {"(4) Estimated EPS Growth =", 300, 703, 9, false},
        {"ACE Estimate =", 300, 717, 9, false},
        {"Recent Quarterly Results", 105, 175, 9, true},
        {"Earnings", 213, 200, 9, false},
        {"Sales          Per Share", 163, 210, 9, false},
        {" ($M)                ($)   ", 163, 220, 9, false},
        {"Latest Quarter", 60, 240, 9, false},
        {"Percentage Change", 60, 280, 9, false},
        {"250.00", 190 - 27, 240, 9, false},
        {"NMF (P)", int(245 - 31.5), 280, 9, false},
        {"Latest Quarter: 3/31/2024", 60, 305, 9, false},
        {"Stock Prices", 70, 50, 9, true},
        {"Current Price = $45.50", 70, 60, 9, false},
        {"52 Week Range = $.00 to $50.00", 200, 60, 9, false},
        {"Exchange: NYSE", 70, 70, 9, false},
        {"Industry: Instruments", 70, 80, 9, false},
        {"Share Data", 70, 110, 9, true},
        {"Authorized", 150, 110, 9, false},
        {"Issued", 220, 110, 9, false},
        {"Preferred:", 70, 122, 9, false},
        {"Common:", 70, 135, 9, false},
        {"Dilution: 2", 280, 150, 9, false},
        {"Preferred Stock Dividend: 0", 70, 150, 9, false},
        {"Debt ($M): 120", 316, 100, 9, false},
        {"% Total Cap.: 15%", 316, 110, 9, false},
        {"Printed: 03/14/2024   9:05 AM      Prepared by: Ann", 15, 697, 8, false},
    };
    for (const Expected &e : expected) {
        const Primitive *p = findText(d.list, QString::fromUtf8(e.text));
        ASSERT_TRUE(p) << e.text;
        EXPECT_EQ(p->x1, e.x) << e.text;
        EXPECT_EQ(p->y1, e.y) << e.text;
        EXPECT_EQ(p->textSize, e.size) << e.text;
        EXPECT_EQ(p->bold, e.bold) << e.text;
        EXPECT_EQ(p->colour, Rgb(0)) << e.text;
    }

    // The share grid in grey, the plot edges last in black.
    int grid = 0;
    for (const Primitive &p : linesIn(d.list, 0xA0A0A0))
        if ((p.x1 == 65 && p.x2 == 400) || ((p.x1 == 65 || p.x1 == 400) && p.x1 == p.x2 && p.y1 == 112 && p.y2 == 154))
            ++grid;
    EXPECT_EQ(grid, 6);
    // These two checks depend on the order of the list: anything drawn after the plot's edges
    // would take their place here.
    const Primitive &bottom = d.list.last();
    const Primitive &left = d.list[d.list.size() - 2];
    EXPECT_EQ((QList<int>{left.x1, left.y1, left.x2, left.y2}), (QList<int>{55, 160, 55, 659}));
    // The bottom edge ends at the last column, 55 + (556 - 90) = 521, which is the same as 556 -
    // 35.
    EXPECT_EQ((QList<int>{bottom.x1, bottom.y1, bottom.x2, bottom.y2}), (QList<int>{55, 659, 556 - 35, 659}));
    EXPECT_EQ(bottom.colour, Rgb(0));
    EXPECT_EQ(bottom.penHeight, 1);
}

// A price or range never given prints nothing after its label; one given as 0 prints as one.
TEST(GraphPage, EmptyPriceFieldsPrintEmpty)
{
    struct Case {
        QString price, yearLow, yearHigh;
        // With a low but no high, the range keeps "to " and its trailing space. Since findText
        // compares whole texts, that space is part of what is checked.
        const char *priceText, *rangeText;
    } cases[] = {
        {"", "", "", "Current Price =", "52 Week Range ="},
        {"", "79.25", "", "Current Price =", "52 Week Range = $79.25 to "},
        {".00", ".00", "104.1", "Current Price = $.00", "52 Week Range = $.00 to $104.10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.priceText);
        Input in = input(576);
        in.currentPriceField = c.price;
        in.graph.yearLowField = c.yearLow;
        in.graph.yearHighField = c.yearHigh;
        const Drawn d = draw(growing(), in);
        EXPECT_TRUE(findText(d.list, QString::fromUtf8(c.priceText)));
        EXPECT_TRUE(findText(d.list, QString::fromUtf8(c.rangeText)));
    }
}

// The results box's underlines, drawn with a pen the page centres on the line, pass under the
// figures above them rather than through them.
TEST(GraphPage, ResultsRulesClearTheFigures)
{
    // Quarters plotted leave the graph's pen three points high.
    for (const bool quarters : {false, true}) {
        Input in = input(576);
        // The graph is drawn with and without quarters because a pen left over from it would make
        // the box's rules thicker and bring them closer to the figures.
        in.graph.plotqtrs = quarters;
        in.graph.numQtrs = 2;
        in.graph.QTRdata = {0, 2.1, 2.2, 0, 0};
        in.graph.lastQuarter = {{{u"1.10"_qs, u"250.00"_qs}, {u"1.00"_qs, u"230.00"_qs}, {u"NMF (P)"_qs, u"8.70%"_qs}}};
        const Drawn d = draw(growing(), in);
        const QStringList figures{"1.10", "250.00", "1.00", "230.00", "NMF (P)", "8.70%"};
        int checked = 0;
        for (const QString &figure : figures) {
            const Primitive *text = findText(d.list, figure);
            ASSERT_TRUE(text) << figure.toStdString();
            // Digits stand on the baseline; a point under it stays clear, so no rule touches them.
            const QRectF shown(text->x1, text->y1 - text->textSize, figure.size() * text->textSize * 0.5,
                               text->textSize + 1);
            for (const Primitive &p : d.list) {
                // Keeps horizontal lines that overlap the figure sideways and lie within six
                // points of its baseline; this relies on lines running from left to right.
                if (p.kind != Primitive::Kind::Line || p.y1 != p.y2 || p.x2 < shown.left() || p.x1 > shown.right() ||
                    std::abs(p.y1 - text->y1) > 6)
                    continue;
                // Half of the larger pen side reaches above and below the line. With a pen three
                // high, a rule two under the baseline would start 0.5 below it and overlap the
                // kept point; one three under starts at 1.5 and clears it.
                const double half = std::max(p.penWidth, p.penHeight) / 2.0;
                const QRectF rule(QPointF(p.x1, p.y1 - half), QPointF(p.x2, p.y1 + half));
                EXPECT_FALSE(rule.intersects(shown)) << figure.toStdString() << " rule at " << p.y1 << " pen "
                                                     << p.penHeight << ", baseline " << text->y1;
                ++checked;
            }
        }
        // Without a lower bound the test would pass when the filter matched no rule at all; six is
        // one for each figure on average.
        EXPECT_GE(checked, 6) << quarters;
    }
}

TEST(GraphPage, ScaleFactorDefaultsAndTitle)
{
    // A factor of 0 means it was not set and gives way to its default: 100 for sales and pretax, 1
    // for cash flow.
    const ScaleFactors unset = printScaleFactors(0, 0, 0);
    EXPECT_EQ((QList<qint64>{unset.sales, unset.pretax, unset.cash}), (QList<qint64>{100, 100, 1}));
    const ScaleFactors set = printScaleFactors(1000, 10, 100);
    EXPECT_EQ((QList<qint64>{set.sales, set.pretax, set.cash}), (QList<qint64>{1000, 10, 100}));
    // Centred on 55 + 592 x 0.78 / 2 = 285.88, long or short.
    EXPECT_EQ(titleX(592, 100), 235);
    EXPECT_EQ(titleX(592, 700), -64);
}

// The header's and footer's texts come from the study's lines as the Company Data fields show
// them: prices to two places and empty when never given, the exchange by its popup's name, the
// debt's share of the capitalization only when there is one.
TEST(GraphPage, StudyTextsFromTheLines)
{
    namespace line = study::line;
    struct Case {
        const char *name;
        // Line numbers with their texts. A line not listed is missing from the study, and the last
        // case shows the exchange that is printed when no code was entered.
        std::vector<std::pair<int, QString>> lines;
        // Capital is debt as a percentage of total capitalization: 640 / 11657.6 gives 5.49. It
        // stays empty when the capitalization is missing or 0, where there is nothing to divide
        // by, while a debt of 0 prints as .00.
        QString exchange, price, debt, capital, ace, preparer;
    } cases[] = {
        {"a loaded study",
         {{line::ExchangeCode, u"NYSE"_s},
          {line::CurrentPrice, u"98.4"_s},
          {line::Debt, u"640"_s},
          {line::TotalCapitalization, u"11657.6"_s},
          {line::AnalystEPSGrowth, u"0.100"_s},
          {line::PreparedBy, u"SAMPLE"_s}},
         u"NYSE"_s,
         u"98.40"_s,
         u"640.00"_s,
         u"5.49"_s,
         u"ACE 5-year EPS Growth Estimate: 10.0%"_s,
         u"SAMPLE"_s},
        {"the American exchange's code",
         {{line::ExchangeCode, u"ASE"_s}},
         u"AMEX"_s,
         QString(),
         QString(),
         QString(),
         u"ACE Estimate ="_s,
         QString()},
        {"another exchange",
         {{line::ExchangeCode, u"Other"_s}, {line::CurrentPrice, u"0"_s}, {line::Debt, u"0"_s}},
         u"Other"_s,
         u".00"_s,
         u".00"_s,
         QString(),
         u"ACE Estimate ="_s,
         QString()},
        {"a capitalization of nothing",
         {{line::Debt, u"5"_s}, {line::TotalCapitalization, u"0"_s}},
         u"NASDAQ"_s,
         QString(),
         u"5.00"_s,
         QString(),
         u"ACE Estimate ="_s,
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        study::StudyLines lines;
        for (const auto &[n, text] : c.lines)
            lines[n] = text;
        // Starts from a bare Input rather than input(), so the estimate text checked below can
        // come from takeStudyTexts alone.
        Input in;
        takeStudyTexts(in, lines, QDate(2024, 3, 5));
        EXPECT_EQ(in.date, u"03/05/2024");
        EXPECT_EQ(in.exchange, c.exchange);
        EXPECT_EQ(in.currentPriceField, c.price);
        EXPECT_EQ(in.debt, c.debt);
        EXPECT_EQ(in.capital, c.capital);
        // The growth line holds a fraction, so 0.100 is printed as 10.0%; without it the label
        // ends at the equals sign.
        EXPECT_EQ(in.aceEstimate, c.ace);
        EXPECT_EQ(in.preparer, c.preparer);
    }
}
