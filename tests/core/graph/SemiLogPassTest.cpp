/*
 * Runs the drawing pass of the semi-log graph on made-up ten-year studies and checks the figures
 * it returns and the shapes it records. A test builds a Study, filled() turns it into grid text
 * and a plot, and draw() runs plotSemiLog on that plot with the PassInput settings. findText and
 * linesIn then search the recorded list by text or colour. Fixed text metrics and a default canvas
 * of 530 by 527 make positions computable by hand: the plot area runs from x 30 to 495 and from y
 * 20 to 496. Some tests call decadeLabel, LinearReg or DottedLine directly.
 */
#include "graph/SemiLogPass.h"
#include "graph/LinearReg.h"

#include <gtest/gtest.h>

#include <QRect>

#include <cmath>

using namespace semilog;
using Kind = Primitive::Kind;

namespace {

// A line, rectangle or oval of the default pen, as the pass records it.
Primitive shape(Kind kind, Rgb colour, int x1, int y1, int x2, int y2)
{
    Primitive p;
    p.kind = kind;
    p.colour = colour;
    // For a line, x2 and y2 are the end point. For a filled rectangle they are width and height:
    // the results box at x 30 with width 241 ends at 270.
    p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
    return p;
}

// Every character half as wide as the text size, lines two pixels taller than it.
class FixedMetrics : public TextMetrics {
public:
    // Size 10 text is thus 5 pixels per character and 12 high, which the expected positions below
    // build on. Bold makes no difference.
    double width(const QString &text, int size, bool) const override { return text.size() * size * 0.5; }
    int height(int size, bool) const override { return size + 2; }
};

// Ten fiscal years ending in 2021, oldest first; a year whose value is NAN is left empty.
struct Study {
    // A series that is not set holds 0, not NAN, so it reaches the grid as 0.000000 rather than as
    // an empty cell.
    std::array<double, 10> eps{}, sales{}, pretax{}, high{}, low{}, cash{};
};

// Row years start ten before the last fiscal year: 2021 gives rows 2011 to 2020, which the graph
// labels 2012 to 2021.
SSGgraph filled(const Study &study, int lastFiscalYear = 2021)
{
    // Values pass through text with six decimals, so a comparison with a computed power needs a
    // tolerance.
    const auto text = [](double v) { return std::isnan(v) ? QString() : QString::number(v, 'f', 6); };
    QList<GraphRow> rows;
    for (size_t k = 0; k < 10; ++k)
        rows.append({QString::number(lastFiscalYear - 10 + int(k)), text(study.eps[k]), text(study.sales[k]),
                     text(study.pretax[k]), text(study.high[k]), text(study.low[k]), text(study.cash[k])});
    SSGgraph plot;
    fillPlot(plot, rows);
    return plot;
}

// Steady growth has known answers: a perfect trend at the given EPS rate and at 8% for sales, and
// last-year values of 1.1^9 = 2.36, 1000 * 1.08^9 = 1999 and 100 * 1.09^9 = 217, which the label
// tests look for.
Study growing(double epsGrowth = 0.10)
{
    Study s;
    for (size_t k = 0; k < 10; ++k) {
        s.eps[k] = 1.0 * std::pow(1 + epsGrowth, double(k));
        s.sales[k] = 1000 * std::pow(1.08, double(k));
        s.pretax[k] = 100 * std::pow(1.09, double(k));
        s.high[k] = 20 + 3 * double(k);
        s.low[k] = 12 + 2 * double(k);
        s.cash[k] = 1.5 + 0.2 * double(k);
    }
    return s;
}

PassInput input(int width = 530, int height = 527)
{
    PassInput in;
    in.width = width;
    in.height = height;
    // An index from 0, so 9 means ten years. If it is empty, the pass works the years out from
    // epsCells.
    in.lastEpsYearIndex = QStringLiteral("9");
    // Takes one decade off the axis: a range that spans six is drawn over five.
    in.ExtraCycles = -1;
    in.PretaxPlotSymbol = QStringLiteral("P");
    return in;
}

// The plot is kept because the pass writes its scale and margins into it. The list must outlive
// the pointers that findText returns into it.
struct Drawn {
    PassResult result;
    DisplayList list;
    SSGgraph plot;
};

Drawn draw(const Study &study, const PassInput &in)
{
    Drawn d;
    d.plot = filled(study);
    FixedMetrics metrics;
    d.result = plotSemiLog(d.plot, in, metrics, d.list);
    return d;
}

// Compares the whole text and returns the first match in drawing order, or null if the text was
// not drawn, so callers check the result before using it.
const Primitive *findText(const DisplayList &list, const QString &text)
{
    for (const Primitive &p : list)
        if (p.kind == Kind::Text && p.text == text)
            return &p;
    return nullptr;
}

QList<Primitive> linesIn(const DisplayList &list, Rgb colour)
{
    // The copies keep the drawing order, which tests depend on when they take eps[3] or
    // red.last().
    QList<Primitive> found;
    for (const Primitive &p : list)
        if (p.kind == Kind::Line && p.colour == colour)
            found.append(p);
    return found;
}

} // namespace

// Columns closer than 25 pixels are thinned out. Width 415 gives 350 / 14 = 25 exactly and keeps
// step 1; width 400 gives 23.9 and moves to 2. Width 200 gives 9.6, where a step of 2 would still
// reach just 19.3, so the step is 5 and the spacing 48.2.
TEST(SemiLogPass, HorizontalScaleFollowsTheCanvasWidth)
{
    struct Case {
        int width;
        int plotWidth;
        double xscale, yearStep;
    } cases[] = {
        {530, 465, 465 / 14.0, 1},
        {415, 350, 350 / 14.0, 1},
        {400, 335, 335 / 14.0, 2},
        {200, 135, 135 / 14.0, 5},
    };
    for (const Case &c : cases) {
        const Drawn d = draw(growing(), input(c.width));
        EXPECT_EQ(d.result.scales.plotWidth, c.plotWidth) << c.width;
        EXPECT_DOUBLE_EQ(d.result.scales.Xscale, c.xscale) << c.width;
        EXPECT_DOUBLE_EQ(d.plot.Xscale, c.xscale) << c.width;
        EXPECT_EQ(d.result.scales.YearStep, c.yearStep) << c.width;
        EXPECT_DOUBLE_EQ(d.result.scales.ColumnSpacing, c.xscale * c.yearStep) << c.width;
    }
    const Drawn d = draw(growing(), input());
    EXPECT_NEAR(d.result.scales.Xscale, 33.2142857, 1e-7);
    EXPECT_EQ(d.result.scales.plotHeight, 476);
    EXPECT_EQ(d.plot.Xoffset, 30);
    EXPECT_EQ(d.plot.Yoffset, 20);
    EXPECT_EQ(d.plot.Xinset, 35);
    EXPECT_EQ(d.plot.Yinset, 31);
}

// The axis runs from the power of ten below the smallest positive value to the one above the
// largest, and ExtraCycles is added to the count. For 0.52 to 12000 that is -1 to 5, six decades,
// or five with ExtraCycles at -1. Zeros don't count, so the series left unset in these studies
// don't lower the minimum.
TEST(SemiLogPass, ValueRangeAndDecades)
{
    const double nan = std::nan("");
    Study wide;
    wide.eps = {0.52, 0.8, 1.0, 1.3, 1.6, 1.9, 2.2, 2.5, 2.8, 3.10};
    wide.sales = {850, 1200, 2000, 3000, 4200, 5600, 7000, 8800, 10000, 12000};
    wide.pretax = {90, 120, 200, 300, 420, 560, 700, 880, 1000, 1500};
    wide.cash = {0.90, 1.0, 1.3, 1.8, 2.2, 2.6, 3.0, 3.4, 3.8, 4.00};
    Study losses = wide;
    losses.pretax[3] = -20000; // a loss never tops the range
    losses.eps[4] = -5;        // nor a negative EPS or cash flow bottoms it
    losses.cash[5] = -3;
    // 1000 is treated as just above 10^3, so the top is 10^4: four decades from 10^0, less one, is
    // 3. With one EPS of 0.1 the bottom drops to -2 instead of -1, which makes six decades, less
    // one, 5.
    Study powers;
    powers.eps.fill(1);
    powers.sales.fill(1000);
    Study tenths = powers;
    tenths.eps[0] = 0.1;
    Study tens = powers;
    tens.eps.fill(10);
    // The range 2 to 5 fits one decade. Taking one off would leave 0, and the pixels per decade
    // are 476 divided by that count.
    Study oneDecade;
    oneDecade.eps.fill(2);
    oneDecade.sales.fill(5);
    Study epsOnly;
    epsOnly.eps = {0.5, 0.6, 0.7, 0.8, 0.9, 1.1, 1.3, 1.5, 1.7, 20};
    epsOnly.sales.fill(nan);

    struct Case {
        const char *name;
        Study study;
        qint64 extraCycles;
        double max, min;
        int bottom, decades;
    } cases[] = {
        {"wide", wide, -1, 12000, 0.52, -1, 5},
        {"wide, no cycle removed", wide, 0, 12000, 0.52, -1, 6},
        {"losses", losses, -1, 12000, 0.52, -1, 5},
        {"exact thousand sits a hair above 10^3", powers, -1, 1000, 1, 0, 3},
        {"exact tenth sits a hair below 10^-1", tenths, -1, 1000, 0.1, -2, 5},
        {"exact ten", tens, -1, 1000, 10, 1, 2},
        {"one decade keeps one", oneDecade, -1, 5, 2, 0, 1},
        {"no sales: EPS gives both ends", epsOnly, 0, 20, 0.5, -1, 3},
    };
    for (const Case &c : cases) {
        PassInput in = input();
        in.ExtraCycles = c.extraCycles;
        const Drawn d = draw(c.study, in);
        const Scales &s = d.result.scales;
        ASSERT_TRUE(s.hasValues) << c.name;
        EXPECT_DOUBLE_EQ(s.MaxValue, c.max) << c.name;
        EXPECT_DOUBLE_EQ(s.MinValue, c.min) << c.name;
        EXPECT_EQ(s.BottomDecade, c.bottom) << c.name;
        EXPECT_EQ(s.Decades, c.decades) << c.name;
        EXPECT_DOUBLE_EQ(s.Yscale, 476.0 / c.decades) << c.name;
    }
}

// The year axis is at y 527 - 31 = 496 and a decade takes 476 / 5 = 95.2 pixels, so the line for 1
// is at 401 and its label's baseline 4 lower, at 405. The axis ends at 10K although sales reach
// 12000, because ExtraCycles removed the decade above.
TEST(SemiLogPass, DecadeLabelsAndGrid)
{
    Study s;
    s.eps = {0.52, 0.8, 1.0, 1.3, 1.6, 1.9, 2.2, 2.5, 2.8, 3.10};
    s.sales = {850, 1200, 2000, 3000, 4200, 5600, 7000, 8800, 10000, 12000};
    const Drawn d = draw(s, input());
    // Labels 0.1 at the year axis to 10K at the top, each ending 4 pixels left of the value axis.
    struct Label {
        const char *text;
        int baseline;
    } labels[] = {{"0.1", 500}, {"1", 405}, {"10", 310}, {"100", 214}, {"1K", 119}, {"10K", 24}};
    for (const Label &l : labels) {
        const Primitive *p = findText(d.list, QLatin1String(l.text));
        ASSERT_NE(p, nullptr) << l.text;
        EXPECT_EQ(p->y1, l.baseline) << l.text;
        // At 5 pixels per character, 10K needs 15 + 4 = 19 pixels and starts at x 11.
        EXPECT_EQ(p->x1, int(30 - (QString::fromLatin1(l.text).size() * 5 + 4))) << l.text;
    }
    // Grid lines: black at the bottom and top of the range only; those in the results box's rows
    // start right of the box.
    int black = 0;
    for (const Primitive &p : d.list) {
        // Grid lines are recognised by shape: horizontal, ending at the right edge 530 - 35 = 495,
        // and black or grey. Lines in other colours are passed over.
        if (p.kind != Kind::Line || p.y1 != p.y2 || p.x2 != 495 || (p.colour != 0 && p.colour != 0xA0A0A0))
            continue;
        if (p.colour == 0 && p.x1 == 30)
            ++black;
        EXPECT_EQ(p.x1, p.y1 < 175 ? 229 : 30) << "grid line at y " << p.y1;
    }
    EXPECT_EQ(black, 2 + 1) << "bottom, top and the year axis";
}

TEST(SemiLogPass, DecadeLabelsReachTheEndsOfTheDoubleRange)
{
    EXPECT_EQ(decadeLabel(-2), "0.01");
    EXPECT_EQ(decadeLabel(0), "1");
    EXPECT_EQ(decadeLabel(4), "10K");
    // Past the 64-bit integers the label keeps its digits; past the double range it has none.
    for (int exponent : {22, 25, 300}) {
        // Exponent 22 makes 10^19 thousands, just past a signed 64-bit integer: a 1, 19 zeros and
        // K, 21 characters. 10^310 is past the largest double, about 1.8 * 10^308, and gives an
        // empty text.
        const QString label = decadeLabel(exponent);
        EXPECT_TRUE(label.startsWith(u"100") && label.endsWith(u'K')) << label.toStdString();
        EXPECT_EQ(label.size(), exponent - 3 + 2) << exponent;
    }
    EXPECT_EQ(decadeLabel(310), QString());
}

TEST(SemiLogPass, YearColumnsLabelsAndTheResultsBox)
{
    PassInput in = input();
    // DontPlot is indexed by graph year from 1, and graph year 1 is 2012. A year left out keeps
    // its label, but in brackets and in another colour.
    in.DontPlot[4] = true; // 2015
    const Drawn d = draw(growing(), in);
    // Fourteen columns have fifteen labels: ten study years and five years of projection. The
    // baseline is 2 pixels plus the text height of 12 below the axis at 496.
    for (int year = 2012; year <= 2026; ++year) {
        const QString text = year == 2015 ? QStringLiteral("(2015)") : QString::number(year);
        const Primitive *p = findText(d.list, text);
        ASSERT_NE(p, nullptr) << year;
        EXPECT_EQ(p->colour, year == 2015 ? 0xD20000u : 0u) << year;
        EXPECT_EQ(p->y1, 496 + 2 + 12) << year;
    }
    const Primitive *last = nullptr;
    // Keeps the last match in drawing order, which has to be the line of the tenth year: 9 columns
    // of 33.21 pixels are 298.9, so x 329.
    for (const Primitive &p : d.list)
        if (p.kind == Kind::Line && p.colour == 0x00C800)
            last = &p;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->penWidth, 2);
    EXPECT_EQ(last->x1, 30 + int(std::round(9 * 465 / 14.0)));
    // The sixth column line (x 229) is too close for the box's table, which needs 240 pixels.
    const Primitive box = shape(Kind::FillRect, 0xFFFFFF, 30, 20, 241, 156);
    EXPECT_TRUE(d.list.contains(box)) << "the box spans x 30 to 270 and y 20 to 175";
    const Primitive underBox = shape(Kind::Line, 0xA0A0A0, 263, 496, 263, 175);
    EXPECT_TRUE(d.list.contains(underBox)) << "a column line under the box stops at its bottom";
    // On a wide canvas the box reaches the sixth column line.
    const Drawn wide = draw(growing(), input(900, 527));
    // At width 900 six columns take 6 * 835 / 14 = 357.9 pixels, rounded to 358, more than the 240
    // the table needs. The width counts both edge pixels, hence the added 1.
    const Primitive wideBox =
        shape(Kind::FillRect, 0xFFFFFF, 30, 20, 30 + int(std::round(6 * 835 / 14.0)) - 30 + 1, 156);
    EXPECT_TRUE(wide.list.contains(wideBox));
    const Primitive lastColumn = shape(Kind::Line, 0xA0A0A0, 495, 496, 495, 20);
    EXPECT_TRUE(d.list.contains(lastColumn));
}

// The index is one less than the number of years with EPS: seven filled cells give 6, none gives
// -1. A line that is not empty is not repaired, even when the cells are empty, and an index of 14
// is held to ten years.
TEST(SemiLogPass, EmptyLine95IsRepairedFromTheGrid)
{
    struct Case {
        QString line95;
        std::array<QString, 10> cells;
        std::optional<QString> repaired;
        int yearCount;
    } cases[] = {
        {{}, {{{}, {}, {}, "1", "1", "1", "1", "1", "1", "1"}}, QStringLiteral("6"), 7},
        {{}, {}, QStringLiteral("-1"), 0},
        {QStringLiteral("9"), {}, std::nullopt, 10},
        {QStringLiteral("14"), {}, std::nullopt, 10}, // never reads before the first year
    };
    for (const Case &c : cases) {
        PassInput in = input();
        in.lastEpsYearIndex = c.line95;
        in.epsCells = c.cells;
        const Drawn d = draw(growing(), in);
        EXPECT_EQ(d.result.lastEpsYearIndex, c.repaired) << c.line95.toStdString();
        EXPECT_EQ(d.result.scales.YearCount, c.yearCount) << c.line95.toStdString();
    }
}

// A factor of 0 counts as not set and becomes 100, 10 or 1. The result reports the factors in use,
// so a 50 passed in comes back unchanged.
TEST(SemiLogPass, ScaleFactorsGetDefaultsOnlyWhereZero)
{
    PassInput in = input();
    Drawn d = draw(growing(), in);
    EXPECT_EQ(d.result.sScaleFactor, 100);
    EXPECT_EQ(d.result.pScaleFactor, 10);
    EXPECT_EQ(d.result.cScaleFactor, 1);
    in.sScaleFactor = 50;
    d = draw(growing(), in);
    EXPECT_EQ(d.result.sScaleFactor, 50);
}

TEST(SemiLogPass, GrowthRatesAndRSquared)
{
    Study steep = growing();
    for (size_t k = 0; k < 10; ++k) {
        // EPS grows by the cube root of 20, 2.7144 a year: a slope of 0.434 on the log scale and a
        // rate of 171.44%. Sales grow fifteenfold, a slope of 1.176 and 1400%. The rate is
        // 10^slope - 1, and large slopes must keep their sign.
        steep.eps[k] = 0.01 * std::pow(20.0, double(k) / 3); // slope above 0.4, still positive growth
        steep.sales[k] = 1000 * std::pow(15.0, double(k));   // slope above 1: fifteenfold a year
    }
    // Equal EPS have a slope of 0 and no variation for R^2 to explain. Both show as .00, since
    // these texts drop the leading zero.
    Study flat = growing(0.0);
    struct Case {
        const char *name;
        Study study;
        QString eps, epsR2, sales;
    } cases[] = {
        {"ten percent", growing(0.10), "10.00", "1.00", "8.00"},
        {"falling ten percent", growing(-0.10), "-10.00", "1.00", "8.00"},
        {"flat", flat, ".00", ".00", "8.00"},
        {"faster than tenfold a year stays positive", steep, "171.44", "1.00", "1400.00"},
    };
    for (const Case &c : cases) {
        const Drawn d = draw(c.study, input());
        EXPECT_EQ(d.result.epsGrowth, c.eps) << c.name;
        EXPECT_EQ(d.result.epsR2, c.epsR2) << c.name;
        EXPECT_EQ(d.result.salesGrowth, c.sales) << c.name;
        EXPECT_EQ(d.result.HistoricalEPS, QStringLiteral("(3) Historical EPS Growth = ") + c.eps + u'%') << c.name;
        EXPECT_EQ(d.result.stEPSr2, QStringLiteral("EPS Growth R^2 = ") + c.epsR2) << c.name;
        EXPECT_EQ(d.result.HistoricalSales, QStringLiteral("(1) Historical Sales Growth = ") + c.sales + u'%')
            << c.name;
        EXPECT_EQ(d.result.stSalesR2, QStringLiteral("Sales Growth R^2 = 1.00")) << c.name;
    }
}

TEST(SemiLogPass, LeastSquaresTrend)
{
    const auto tenYears = [](const std::function<double(int)> &y) {
        LinearReg reg;
        // Eleven elements, of which 0 to 9 hold the years. DontPlot counts from 1, so DontPlot[10]
        // leaves out element 9.
        reg.Xdata = QList<double>(11, 0.0);
        reg.Ydata = QList<double>(11, 0.0);
        for (int k = 0; k < 10; ++k) {
            reg.Xdata[k] = 2003 + k;
            reg.Ydata[k] = y(k);
        }
        reg.nYears = 10;
        return reg;
    };
    LinearReg reg = tenYears([](int k) { return Log10(std::pow(1.1, k)); });
    reg.doLinReg();
    // log10(1.1) is 0.041392685158, so the eleventh decimal is a 5 followed by more digits.
    // Truncating gives 413926851, where rounding would give 413926852.
    EXPECT_EQ(std::trunc(reg.slope * 1e10), 413926851.0) << "0.0413926851 to ten places";
    EXPECT_NEAR(reg.R2, 1, 1e-12);

    // Only elements 10 - nYears to 9 that are not left out take part.
    reg = tenYears([](int k) { return k < 6 ? 100.0 : 0.5 * k; });
    // Four years means elements 6 to 9. If the 100s before them were read, the slope would be far
    // from 0.5.
    reg.nYears = 4;
    reg.doLinReg();
    EXPECT_NEAR(reg.slope, 0.5, 1e-12);
    reg = tenYears([](int k) { return k == 9 ? 7.0 : 0.5 * k; });
    // Element 9 is 7.0 where the line through the others would have 4.5, so the slope is 0.5 again
    // only if that element is skipped.
    reg.DontPlot[10] = true;
    reg.doLinReg();
    EXPECT_NEAR(reg.slope, 0.5, 1e-12);

    struct Unchanged {
        const char *name;
        qint64 years;
        bool allOut;
    } unchanged[] = {{"no year", 0, false}, {"one year", 1, false}, {"all left out", 10, true}};
    for (const Unchanged &u : unchanged) {
        reg = tenYears([](int k) { return double(k); });
        reg.nYears = u.years;
        if (u.allOut)
            reg.DontPlot.fill(true);
        // Starting at 9 tells a return without a result from a computed 0. One point, or none,
        // fixes no slope, so doLinReg must leave both fields alone.
        reg.slope = 9;
        reg.R2 = 9;
        reg.doLinReg();
        EXPECT_EQ(reg.slope, 9) << u.name;
        EXPECT_EQ(reg.R2, 9) << u.name;
    }
    // Equal values have a true slope of 0 and an intercept of 3, but R2 would be 0 / 0. It keeps
    // its earlier value, so a caller who needs a defined R2 sets it before the call.
    reg = tenYears([](int) { return 3.0; });
    reg.R2 = 0.25;
    reg.doLinReg();
    EXPECT_EQ(reg.slope, 0);
    EXPECT_EQ(reg.intercept, 3);
    EXPECT_EQ(reg.R2, 0.25) << "equal values leave R2 as it was";
}

// A loss has no logarithm. Its point is put on the year axis at y 496, and the texts must not show
// the nan or inf that a logarithm of it would give.
TEST(SemiLogPass, ALossYearSinksToTheYearAxis)
{
    Study s = growing();
    s.eps[4] = -0.40; // graph year 5, 2016
    s.pretax[4] = -30;
    const Drawn d = draw(s, input());
    for (const Primitive &p : d.list) {
        if (p.kind == Kind::Text) {
            EXPECT_FALSE(p.text.contains(u"nan", Qt::CaseInsensitive)) << p.text.toStdString();
            EXPECT_FALSE(p.text.contains(u"inf", Qt::CaseInsensitive)) << p.text.toStdString();
        }
    }
    for (const QString &t : {d.result.epsGrowth, d.result.epsR2, d.result.salesGrowth, d.result.salesR2})
        EXPECT_FALSE(t.isEmpty());

    // Graph year 5 sits at position FirstYear + 4; its low point arrives 0.2 year early with a
    // thin pen and the line leaves 0.4 year late with the thick one.
    const double xs = 465 / 14.0;
    const auto X = [xs](double years) { return 30 + int(std::lround(years * xs)); };
    // Ten years make nine segments or more, in drawing order: eps[3] leads into the loss and
    // eps[4] out of it. At 33.21 pixels a year the line reaches the axis at x 156, short of the
    // year's own 163, and leaves it at 176.
    const QList<Primitive> eps = linesIn(d.list, kDefaultEpsColor);
    ASSERT_GE(eps.size(), 9);
    EXPECT_EQ(eps[3].x2, X(3.8));
    EXPECT_EQ(eps[3].y2, 496);
    EXPECT_EQ(eps[3].penHeight, 1);
    EXPECT_EQ(eps[4].x1, X(4.4));
    EXPECT_EQ(eps[4].y1, 496);
    EXPECT_EQ(eps[4].x2, X(5));
    EXPECT_EQ(eps[4].penHeight, 3);
    EXPECT_EQ(eps[4].penWidth, 3);
}

TEST(SemiLogPass, AStudyWithNoPositiveValueDrawsTheFrameOnly)
{
    // The other series are 0 by default, so with EPS at -1 no value is above 0 and there is no
    // range to scale. Year labels and the results box don't need one and are still drawn.
    Study none;
    none.eps.fill(-1);
    const Drawn d = draw(none, input());
    EXPECT_FALSE(d.result.scales.hasValues);
    for (const Primitive &p : d.list) {
        EXPECT_NE(p.colour, kDefaultEpsColor) << "no series";
        EXPECT_NE(p.colour, 0x937EAFu) << "no guides";
    }
    EXPECT_NE(findText(d.list, QStringLiteral("2021")), nullptr) << "the year labels stay";
    EXPECT_NE(findText(d.list, QStringLiteral("Recent Quarterly Results")), nullptr);
}

// A positive end value is labelled with its number alone, a negative one with the name of its
// series as well. The symbol decides between Pretax Income and Net Income. Numbers below 1 drop
// the leading zero, so -0.5 shows as -.50.
TEST(SemiLogPass, EndLabelsName)
{
    Study loss = growing();
    loss.eps[9] = -0.5;
    loss.pretax[9] = -40;
    Study emptyLast = growing();
    // NAN leaves the cells of the last year empty. They must not be read as zeros and labelled 0
    // or .00.
    emptyLast.eps[9] = emptyLast.sales[9] = emptyLast.pretax[9] = NAN;
    struct Case {
        const char *name;
        Study study;
        QString symbol;
        QStringList shown;
        QStringList absent;
    } cases[] = {
        {"values", growing(), "P", {"1999", "217", "2.36"}, {"  EPS"}},
        {"a loss names both", loss, "P", {"-40  Pretax Income", "-.50  EPS"}, {}},
        {"a net loss", loss, "N", {"-40  Net Income"}, {"-40  Pretax Income"}},
        {"a last year without figures labels none", emptyLast, "P", {}, {"0", ".00"}},
    };
    for (const Case &c : cases) {
        PassInput in = input();
        in.PretaxPlotSymbol = c.symbol;
        const Drawn d = draw(c.study, in);
        for (const QString &t : c.shown)
            EXPECT_NE(findText(d.list, t), nullptr) << c.name << ": " << t.toStdString();
        for (const QString &t : c.absent)
            EXPECT_EQ(findText(d.list, t), nullptr) << c.name << ": " << t.toStdString();
    }
}

// The end values and point letters stand clear of the value axis, of the current price's bar and
// of the sales projection's line, whatever the estimate.
TEST(SemiLogPass, LabelsClearTheAxisThePriceBarAndTheProjection)
{
    // y1 is the text's baseline, so the rectangle reaches up from it by the full line height. The
    // width is rounded up, which keeps a half pixel from being missed.
    const auto textRect = [](const Primitive &p) {
        FixedMetrics metrics;
        const int h = metrics.height(p.textSize, p.bold);
        return QRect(p.x1, p.y1 - h, int(std::ceil(metrics.width(p.text, p.textSize, p.bold))), h);
    };
    // Whether a line's pen, swept along it, covers a point of the rectangle.
    const auto crosses = [](const Primitive &line, const QRect &r) {
        // One step per pixel along the longer side leaves no gaps. A line of no length has 0 steps
        // and is tested at its single point, without a division by zero.
        const int steps = std::max(std::abs(line.x2 - line.x1), std::abs(line.y2 - line.y1));
        for (int k = 0; k <= steps; ++k) {
            const int x = line.x1 + (steps ? (line.x2 - line.x1) * k / steps : 0);
            const int y = line.y1 + (steps ? (line.y2 - line.y1) * k / steps : 0);
            if (r.intersects(QRect(x, y, line.penWidth, line.penHeight)))
                return true;
        }
        return false;
    };
    // The empty estimate projects no sales. The others, from 2 to 20 percent, give the projection
    // different slopes, so it passes the 217 label at different heights.
    for (const char *estimate : {"", "2", "5", "8", "12", "20"}) {
        PassInput in = input();
        // A 52-week range from below to well above the last pretax value (217 at a tenth).
        in.yearHighField = in.yearHigh = QStringLiteral("40");
        in.yearLowField = in.yearLow = QStringLiteral("15");
        in.EstSalesGrowth = QLatin1String(estimate);
        const Drawn d = draw(growing(), in);
        // The current year's bar: the black vertical line furthest right.
        QRect bar;
        // A default QRect has its left edge at 0, so the first match is taken, and a later one
        // replaces it unless it stands further left. The pen is 2 pixels wide and the rectangle
        // adds 2 on either side, the clearance the label has to keep.
        for (const Primitive &p : linesIn(d.list, 0x000000))
            if (p.x1 == p.x2 && p.penWidth == 2 && p.x1 >= bar.left())
                bar = QRect(QPoint(p.x1 - 2, std::min(p.y1, p.y2)), QPoint(p.x1 + 3, std::max(p.y1, p.y2)));
        ASSERT_TRUE(bar.isValid()) << estimate;
        const Primitive *pretax = findText(d.list, QStringLiteral("217"));
        ASSERT_NE(pretax, nullptr) << estimate;
        const QRect label = textRect(*pretax);
        EXPECT_FALSE(label.intersects(bar)) << estimate << ": " << label.x() << "," << label.y();
        for (const Primitive &line : linesIn(d.list, 0xFF0000)) {
            // A pen height of 4 marks the sales projection among the red lines; the projection
            // test checks that height.
            if (line.penHeight == 4) {
                EXPECT_FALSE(crosses(line, label)) << estimate << ": " << label.x() << "," << label.y();
            }
        }
        // Three series of ten years make 30 letters. Without this count the check would also pass
        // if no letter were drawn.
        int letters = 0;
        for (const Primitive &p : d.list) {
            if (p.kind != Kind::Text || !QStringList{"e", "s", "p"}.contains(p.text))
                continue;
            ++letters;
            EXPECT_GT(textRect(p).left(), 30) << p.text.toStdString() << " at " << p.x1; // the axis stands at 30
        }
        EXPECT_GE(letters, 30);
    }
}

TEST(SemiLogPass, PretaxLegendFollowsTheSeries)
{
    PassInput in = input();
    // The letter at the points is the symbol in lower case, so N has to draw an n and change the
    // legend with it.
    in.PretaxPlotSymbol = QStringLiteral("N");
    Drawn d = draw(growing(), in);
    EXPECT_EQ(d.result.stPretax, QStringLiteral("n - Net Income"));
    EXPECT_NE(findText(d.list, QStringLiteral("n")), nullptr);
    in.PretaxPlotSymbol = QStringLiteral("P");
    d = draw(growing(), in);
    EXPECT_EQ(d.result.stPretax, QStringLiteral("p - Pretax Income"));
}

// Projections end at graph year 15, so the projected EPS is the base EPS times 1.12^(15 - base
// year). From year 10 that is 2.00 * 1.12^5 = 3.52, from year 9 it is 1.80 * 1.12^6 = 3.55, and
// from 10.5 it is 2.40 * 1.12^4.5 = 4.00.
TEST(SemiLogPass, Projections)
{
    Study s = growing();
    s.eps[9] = 2.00;
    s.eps[8] = 1.80;
    s.sales[9] = 1000;
    s.sales[8] = 900;
    struct Case {
        const char *name;
        int projectionType;
        int quarters;
        bool tenthLeftOut;
        // The graph year the projection starts from. Two quarters move it on by half a year for
        // type 1, while type 3 starts at 10 with the same 2.40 and reaches 4.23.
        float base;
        double baseEps;
        QString projected;
    } cases[] = {
        {"last fiscal year", 0, 0, false, 10, 2.00, "3.52"},
        {"tenth year left out", 0, 0, true, 9, 1.80, "3.55"},
        {"last quarter", 1, 2, false, 10.5f, 2.40, "4.00"},
        {"last four quarters", 3, 2, false, 10, 2.40, "4.23"},
        {"quarterly base without quarters", 1, 0, false, 10, 2.00, "3.52"},
    };
    for (const Case &c : cases) {
        PassInput in = input();
        in.EstEPSGrowth = QStringLiteral("12");
        in.EstSalesGrowth = QStringLiteral("10");
        in.ProjectionType = c.projectionType;
        in.numQtrs = c.quarters;
        // Indexed from 1, so two quarters select 2.40. With numQtrs at 0 the quarterly type falls
        // back to the fiscal year's 2.00.
        in.QTRdata = {0, 2.20, 2.40, 0, 0};
        in.DontPlot[10] = c.tenthLeftOut;
        const Drawn d = draw(s, in);
        ASSERT_TRUE(d.result.epsProjection) << c.name;
        EXPECT_EQ(d.result.epsProjection->lastyearnumplotted, c.base) << c.name;
        EXPECT_DOUBLE_EQ(d.result.epsProjection->lastepsplotted, c.baseEps) << c.name;
        EXPECT_EQ(d.result.epsProjection->projectedEps, c.projected) << c.name;
        // ProjEPS matches the rounded figure on the graph, 3.52 and not 3.5247.
        EXPECT_FLOAT_EQ(d.result.epsProjection->ProjEPS, c.projected.toFloat()) << c.name;
        const Primitive *label = findText(d.list, c.projected);
        ASSERT_NE(label, nullptr) << c.name;
        // At 7 pixels per character and a gap of 5 before the right edge at 495, a label of four
        // characters starts at 462.
        EXPECT_EQ(label->x1, int(495 - c.projected.size() * 7 - 5)) << c.name;
        EXPECT_EQ(label->colour, 0xFF0000u) << c.name;
    }

    PassInput in = input();
    in.EstSalesGrowth = QStringLiteral("10");
    const Drawn d = draw(s, in);
    EXPECT_FALSE(d.result.epsProjection) << "an empty EPS estimate projects nothing";
    ASSERT_TRUE(d.result.ProjSales);
    // 1000 * 1.1^5 = 1610.51. The result keeps both decimals, while the label shows one.
    EXPECT_DOUBLE_EQ(*d.result.ProjSales, 1610.51);
    EXPECT_NE(findText(d.list, QStringLiteral("1610.5")), nullptr);
    const QList<Primitive> red = linesIn(d.list, 0xFF0000);
    ASSERT_FALSE(red.isEmpty());
    EXPECT_EQ(red.last().penWidth, 3);
    EXPECT_EQ(red.last().penHeight, 4);
    EXPECT_EQ(red.last().x2, 495);
}

// The semi-log graph draws no line from a loss or a year without EPS (the one Add 1 Year leaves):
// no EPS is projected from there, and the worksheet gets none to use.
TEST(SemiLogPass, NoEpsProjectionStartsFromALossOrAYearWithoutEps)
{
    // Growth applied to 0 or to a loss gives no positive value, and a log axis has no place for
    // any other.
    for (const double last : {-0.50, 0.0}) {
        Study s = growing();
        s.eps[9] = last;
        PassInput in = input();
        in.EstEPSGrowth = QStringLiteral("12");
        const Drawn d = draw(s, in);
        EXPECT_FALSE(d.result.epsProjection) << last;
    }
}

// A trend needs two years: from one, or none, the graph finds no growth rate or R^2, draws no trend
// line and projects nothing from a trend; nor does it project sales from a year without sales.
TEST(SemiLogPass, NoTrendFromOneYearNoProjectionFromAYearWithout)
{
    Study oneYear;
    // NAN rather than 0 keeps the first nine years' cells empty, so a single year is left for the
    // trend.
    for (size_t k = 0; k < 9; ++k)
        oneYear.eps[k] = oneYear.sales[k] = oneYear.pretax[k] = oneYear.high[k] = oneYear.low[k] = oneYear.cash[k] =
            NAN;
    oneYear.eps[9] = 1.5, oneYear.sales[9] = 100, oneYear.pretax[9] = 12, oneYear.high[9] = 30, oneYear.low[9] = 20;
    oneYear.cash[9] = 2;
    Study noSales = growing();
    noSales.sales[9] = NAN;
    struct Case {
        const char *name;
        Study study;
        int projectionType;
        bool trends, epsProjected, salesProjected;
    } cases[] = {
        {"ten years", growing(), 2, true, true, true},
        {"one year", oneYear, 0, false, true, true},
        {"one year, projected from the trend", oneYear, 2, false, false, true},
        {"a last year without sales", noSales, 0, true, true, false},
    };
    for (const Case &c : cases) {
        PassInput in = input();
        in.EstEPSGrowth = QStringLiteral("12");
        in.EstSalesGrowth = QStringLiteral("10");
        // Type 2 starts the EPS projection at the end of the trend and so has no start without
        // one. Sales are still projected in that case, so they don't depend on the trend.
        in.ProjectionType = c.projectionType;
        const Drawn d = draw(c.study, in);
        EXPECT_EQ(d.result.epsGrowth.isEmpty(), !c.trends) << c.name;
        EXPECT_EQ(d.result.epsR2.isEmpty(), !c.trends) << c.name;
        EXPECT_EQ(d.result.salesGrowth.isEmpty(), !c.trends) << c.name;
        EXPECT_EQ(d.result.salesR2.isEmpty(), !c.trends) << c.name;
        // Without a trend these texts must have no equals sign, and so no figure after it. The
        // nine remaining sales years in the last case are enough for one.
        EXPECT_EQ(d.result.HistoricalEPS.contains(u'='), c.trends) << d.result.HistoricalEPS.toStdString();
        EXPECT_EQ(d.result.HistoricalSales.contains(u'='), c.trends) << d.result.HistoricalSales.toStdString();
        EXPECT_EQ(d.result.stEPSr2.contains(u'='), c.trends) << d.result.stEPSr2.toStdString();
        EXPECT_EQ(linesIn(d.list, 0xDC0000).isEmpty(), !c.trends) << c.name << ": the EPS trend line";
        EXPECT_EQ(bool(d.result.epsProjection), c.epsProjected) << c.name;
        EXPECT_EQ(bool(d.result.ProjSales), c.salesProjected) << c.name;
    }
}

TEST(SemiLogPass, TrendEndFeedsTheTrendProjection)
{
    PassInput in = input();
    // An estimate of 0 still projects, unlike an empty one, and keeps the starting value. The
    // result is therefore the trend's own end, 1.1^9 = 2.3579, shown as 2.36.
    in.EstEPSGrowth = QStringLiteral("0");
    in.ProjectionType = 2;
    const Drawn d = draw(growing(), in);
    ASSERT_TRUE(d.result.epsProjection);
    EXPECT_NEAR(d.result.epsProjection->lastepsplotted, std::pow(1.1, 9), 1e-5);
    EXPECT_EQ(d.result.epsProjection->projectedEps, QStringLiteral("2.36"));
}

TEST(SemiLogPass, ResultsBoxStandardLayout)
{
    PassInput in = input();
    // The rows are the latest quarter, the same quarter a year earlier and the change. EPS comes
    // first in a row, but sales are drawn in the left column.
    in.lastQuarter = {{{"1.10", "250.00"}, {"1.00", "230.00"}, {"10.00%", "8.70%"}}};
    in.quarterEnds = QStringLiteral("3/31/2024");
    const Drawn d = draw(growing(), in);
    // Figures are placed by their right end: 250.00 is 30 pixels wide and ends at 30 + 137, and
    // 1.10 ends at 30 + 210. A percentage in the EPS column ends 15 pixels further right, at 30 +
    // 225.
    struct Placed {
        const char *text;
        int x, y;
    } placed[] = {
        {"Latest Quarter", 35, 100},
        {"Year Ago Quarter", 35, 120},
        {"Percentage Change", 35, 140},
        {"250.00", 30 + 137 - 30, 100},
        {"1.10", 30 + 210 - 20, 100},
        {"10.00%", 30 + 225 - 30, 140},
        {"Latest Quarter: 3/31/2024", 35, 165},
    };
    for (const Placed &p : placed) {
        const Primitive *t = findText(d.list, QLatin1String(p.text));
        ASSERT_NE(t, nullptr) << p.text;
        EXPECT_EQ(t->x1, p.x) << p.text;
        EXPECT_EQ(t->y1, p.y) << p.text;
        EXPECT_EQ(t->textSize, 10) << p.text;
    }
    const Primitive *title = findText(d.list, QStringLiteral("Recent Quarterly Results"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->bold);
}

TEST(SemiLogPass, DottedLineStrokes)
{
    // Returns the end points in the order they were recorded, so the direction of a stroke is
    // checked along with its extent.
    const auto strokes = [](int x1, int y1, int x2, int y2, const QString &pattern) {
        DisplayList list;
        FixedMetrics metrics;
        Graphics g(list, metrics);
        DottedLine(g, x1, y1, x2, y2, pattern);
        QList<std::array<int, 4>> out;
        for (const Primitive &p : list)
            out.append({p.x1, p.y1, p.x2, p.y2});
        return out;
    };
    const auto along = [](std::initializer_list<std::pair<int, int>> runs, bool vertical, int at) {
        QList<std::array<int, 4>> out;
        for (const auto &[from, to] : runs)
            out.append(vertical ? std::array{at, from, at, to} : std::array{from, at, to, at});
        return out;
    };
    // Four pixels on, six off, counted from 1: the start point stays bare and the strokes cover 1
    // to 4, 11 to 14 and so on. A stroke is recorded from its far end, hence 4 before 1. From 100
    // down to 0 the first one is 96 to 99.
    const QString dash = QStringLiteral("1111000000");
    QList<std::pair<int, int>> forward, backward;
    for (int r = 0; r < 10; ++r) {
        forward.append({4 + 10 * r, 1 + 10 * r});
        backward.append({96 - 10 * r, 99 - 10 * r});
    }
    const auto list = [&](const QList<std::pair<int, int>> &runs, bool vertical, int at) {
        QList<std::array<int, 4>> out;
        for (const auto &[from, to] : runs)
            out.append(vertical ? std::array{at, from, at, to} : std::array{from, at, to, at});
        return out;
    };
    EXPECT_EQ(strokes(0, 0, 100, 0, dash), list(forward, false, 0));
    EXPECT_EQ(strokes(100, 0, 0, 0, dash), list(backward, false, 0));
    // A length of 95 holds nine whole patterns. The remainder is shorter than a pattern and is
    // drawn pixel by pixel, 91 to 94, as is the line of length 5 below.
    QList<std::array<int, 4>> tail = list(forward.first(9), false, 0);
    tail += along({{91, 91}, {92, 92}, {93, 93}, {94, 94}}, false, 0);
    EXPECT_EQ(strokes(0, 0, 95, 0, dash), tail);
    EXPECT_EQ(strokes(0, 0, 5, 0, dash), along({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, false, 0));
    QList<std::pair<int, int>> up;
    // From y 100 up to 40 there are 60 pixels, ten patterns of six. The first stroke covers y 98
    // and 99.
    for (int r = 0; r < 10; ++r)
        up.append({98 - 6 * r, 99 - 6 * r});
    EXPECT_EQ(strokes(10, 100, 10, 40, QStringLiteral("110000")), list(up, true, 10));
    EXPECT_EQ(strokes(3, 4, 3, 4, dash), (QList<std::array<int, 4>>{})) << "no length, nothing drawn";
    EXPECT_EQ(strokes(0, 0, 30, 40, QString()), (QList<std::array<int, 4>>{{0, 0, 30, 40}})) << "empty pattern: solid";
    EXPECT_EQ(strokes(0, 0, 30, 40, QStringLiteral("0000")), (QList<std::array<int, 4>>{}));

    // SetPattern lists the first and last position of a run of 1s, counted from 1. In 1101 the
    // runs are 1 to 2 and 4 to 4.
    EXPECT_EQ(SetPattern(dash), (QList<qint64>{1, 4}));
    EXPECT_EQ(SetPattern(QStringLiteral("110000")), (QList<qint64>{1, 2}));
    EXPECT_EQ(SetPattern(QStringLiteral("1101")), (QList<qint64>{1, 2, 4, 4}));
}
