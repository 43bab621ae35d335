/*
 * Draws the semi-log graph for the on-screen canvas and returns the scales, rates, legend and
 * projections that go with it. fillPlot() turns text rows into the graph record's numeric series,
 * and plotSemiLog() then clears the display list and runs one Pass over that record. The Pass sets
 * margins, scale factors and year count, lets the shared drawing steps fill the list, adds the
 * quarterly results table on top, and copies the figures into the result. The year count, scale
 * factors and legend rule are free functions, so figures worked out without a drawing agree with
 * the drawn graph.
 */
#include "graph/SemiLogPass.h"
#include "graph/ScreenScales.h"
#include "graph/SemiLogDrawing.h"
#include "text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace semilog {

// Natural logarithm divided by ln 10. There is no guard here: zero gives minus infinity and a
// negative number gives NaN, so a caller needs a positive x to get a usable height.
double Log10(double x)
{
    return std::log(x) / 2.302585092994;
}

// Rebuilds the series from scratch on each call. Each list starts with a placeholder zero, so row
// 0 lands at index 1 and ten rows fill indices 1 to 10, the year numbers the plotting loops use.
// The counts go by text, not value: a cell holding "0" counts, an empty one or a single blank does
// not.
YearCounts fillPlot(SSGgraph &plot, const QList<GraphRow> &rows)
{
    const auto holds = [](const QString &cell) { return !cell.isEmpty() && cell != u" "; };
    YearCounts counts;
    for (QList<double> *series : {&plot.Xvalue, &plot.eYvalue, &plot.cYvalue, &plot.sYvalue, &plot.pYvalue,
                                  &plot.YrHighPrice, &plot.YrLowPrice})
        *series = QList<double>(1, 0.0);
    plot.ListItem = QList<qint64>(1, 0);
    // Every list grows by one entry per row, blank cells included, so one index means the same
    // year in all of them.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const GraphRow &row = rows[i];
        plot.ListItem.append(i);
        plot.Xvalue.append(text::toNumber(row.year));
        plot.eYvalue.append(text::toNumber(row.eps));
        plot.sYvalue.append(text::toNumber(row.sales));
        plot.pYvalue.append(text::toNumber(row.pretax));
        plot.YrHighPrice.append(text::toNumber(row.high));
        plot.YrLowPrice.append(text::toNumber(row.low));
        plot.cYvalue.append(text::toNumber(row.cashFlow));
        counts.eps += holds(row.eps) ? 1 : 0;
        counts.sales += holds(row.sales) ? 1 : 0;
    }
    return counts;
}

// Finds the smallest step in the run 1, 2, 5, 10, 20, 50 and so on whose width reaches 25. With
// Xscale 4 the widths tried are 4, 8, 20 and 40, so the step is 10.
double yearStep(double Xscale)
{
    double step = 1;
    // A zero or negative scale would never reach 25 and the loop would not end; such a scale keeps
    // the step of 1.
    if (Xscale > 0) {
        for (;;) {
            if (step * Xscale >= 25)
                break;
            step *= 2;
            if (step * Xscale >= 25)
                break;
            step *= 2.5;
            if (step * Xscale >= 25)
                break;
            step *= 2;
        }
    }
    return step;
}

QString decadeLabel(int exponent)
{
    // The constant is slightly more than ln 10, so powers come out a little high: exponent 3 gives
    // about 1000.04, which passes the test against 1000 and takes the K form.
    const double value = std::exp(exponent * 2.3026);
    if (!std::isfinite(value))
        return {}; // a decade past the double range has no label
    if (value > 1000)
        return text::format(value / 1000, u"#") + u'K'; // no integer holds the top decades
    QString mask = QStringLiteral("#");
    // One decimal place for each negative power: exponent -2 gives the mask 0.00, just enough to
    // show 0.01.
    if (exponent < 0)
        mask = QStringLiteral("0.") + QString(-exponent, u'0');
    return text::format(value, mask);
}

namespace {

// The Graph page's canvas: heavy series lines, larger texts, a projection drawn with a broad pen
// and labelled above its end.
const Look &screenLook()
{
    // Built once and kept for the life of the program, because the drawing holds its Look by
    // reference and not as a copy.
    static const Look look = [] {
        Look l;
        l.limits = {1.0e8, false};
        l.cashAlwaysSetsRange = true;
        l.infiniteValuesOffTheTop = true;
        l.decadeLabelGap = 4;
        l.yearLabelSize = 10;
        l.yearFlagOfColumnYear = false;
        l.everyNonPositiveSinks = false;
        l.heavySeriesPen = true;
        l.valueLabelSize = 12;
        l.lossPretaxName = QStringLiteral("  Pretax Income");
        l.lossNetName = QStringLiteral("  Net Income");
        l.lossEpsName = QStringLiteral("  EPS");
        l.epsLabelDx = 20;
        l.epsLabelDy = -25;
        l.lossEpsLabelDx = 20;
        l.lossEpsLabelDy = -10;
        l.quarterColour = std::nullopt;
        l.quarterPenUnlinked = true;
        l.trendOffWhenLevelOnly = true;
        l.projectionPenWidth = 3;
        l.projectionPenHeight = 4;
        l.projectionTextSize = 14;
        l.projectionDots = QStringLiteral("1111000000");
        l.projectionLabelGap = 5;
        l.projectionLabelRise = 5;
        l.thirdBaseWithoutQuarters = true;
        l.projectsWithoutKeptYear = true;
        l.wholeEndYear = true;
        return l;
    }();
    return look;
}

// The screen's version of the shared drawing. The base sees the graph record as const through P;
// record is the same object held writable, so margins and scale written here are also what the
// base reads.
class Pass : public SemiLogDrawing {
public:
    Pass(SSGgraph &plot, const PassInput &input, const TextMetrics &metrics, DisplayList &picture)
        : SemiLogDrawing(plot, input, screenLook(), metrics, picture), record(plot)
    {
    }

    PassResult run();

private:
    void yearsWithEps();
    // The results box reaches the sixth column line, or further where its table needs the room.
    int boxRight() const { return std::max(G.Xoffset + px(6 * G.ColumnWidth), G.Xoffset + resultsTableRight() + 5); }
    // The grid starts at the sixth column line even when the table pushes the box's right edge
    // further out.
    int gridStartOverBox() const override { return G.Xoffset + px(6 * G.ColumnWidth); }
    bool columnStopsAtBox(int, int x) const override { return x <= boxRight(); }
    void boxWithColumn(int i) override;
    int resultsTableRight() const;
    void FillQuarterlyResultBox();

    SSGgraph &record;
    PassResult r;
};

// The order matters: year count, margins and scale factors come first, then the year scale, then
// setScales(), which needs them. The figures are read only after drawGraph(), and the results
// table comes after it so that it lies over the graph.
PassResult Pass::run()
{
    yearsWithEps();
    // The screen's margins replace the printed page's defaults in Geometry, and go into the record
    // as well so both hold the same numbers.
    record.Xoffset = 30;
    record.Yoffset = 20;
    record.Xinset = 35;
    record.Yinset = 31;
    const SeriesScales factors = screenScaleFactors(in.sScaleFactor, in.pScaleFactor, in.cScaleFactor);
    r.sScaleFactor = sScaleFactor = factors.sales;
    r.pScaleFactor = pScaleFactor = factors.pretax;
    r.cScaleFactor = cScaleFactor = factors.cashFlow;
    G.GraphWidth = in.width;
    G.GraphHeight = in.height;
    G.Xoffset = int(record.Xoffset);
    G.Yoffset = int(record.Yoffset);
    G.Xinset = int(record.Xinset);
    G.Yinset = int(record.Yinset);
    setYearScale(G);
    record.Xscale = G.Xscale;
    setScales();

    drawGraph();
    FillQuarterlyResultBox();

    // The plot area is what the margins leave: a canvas 800 wide has 800 - 30 - 35 = 735 for the
    // plot.
    Scales &s = r.scales;
    s.plotWidth = G.GraphWidth - G.Xoffset - G.Xinset;
    s.plotHeight = G.GraphHeight - G.Yoffset - G.Yinset;
    s.Xscale = G.Xscale;
    s.YearStep = G.YearStep;
    s.ColumnSpacing = G.ColumnWidth;
    s.YearCount = yearCount;
    s.FirstYear = G.FirstYear;
    s.hasValues = G.hasValues;
    // Without a positive value there is no value scale, so these fields keep their defaults and a
    // reader must test hasValues first.
    if (G.hasValues) {
        s.MaxValue = G.MaxPlotValue;
        s.MinValue = G.MinPlotValue;
        s.BottomDecade = G.BottomDecade;
        s.Decades = G.DecadeCount;
        s.Yscale = G.Yscale;
    }

    // The legend follows the series plotted, so a net-income study leaves nothing behind.
    r.stPretax = pretaxLegend(record, in, figures);

    r.epsGrowth = trendRateLine(figures.eps);
    r.epsR2 = trendR2Line(figures.eps);
    r.HistoricalEPS = historicalEps();
    r.stEPSr2 = r2Text(u"EPS Growth R^2", r.epsR2);
    r.salesGrowth = trendRateLine(figures.sales);
    r.salesR2 = trendR2Line(figures.sales);
    r.HistoricalSales = historicalSales();
    r.stSalesR2 = r2Text(u"Sales Growth R^2", r.salesR2);

    // ProjEPS is parsed back from the projected text, so the number carries the same rounding as
    // the text shown.
    if (const auto &epsProjection = figures.epsProjection) {
        PassResult::EpsProjection out;
        out.lastyearnumplotted = float(epsProjection->base);
        out.lastepsplotted = epsProjection->eps;
        out.projectedEps = epsProjection->projected;
        out.ProjEPS = float(text::toNumber(out.projectedEps));
        r.epsProjection = out;
    }
    // Signed: a negative projection must not come back positive.
    if (const auto &salesProjection = figures.salesProjection)
        r.ProjSales = text::toNumber(text::format(double(sScaleFactor) * salesProjection->plotted, u"-#.00"));
    return r;
}

// The year count comes from plottedYears(). The repaired index is one less than the number of
// filled cells: ten give 9, none gives -1. It is set only when the study's own line is empty.
void Pass::yearsWithEps()
{
    yearCount = plottedYears(in);
    // An empty line 95 is repaired from the EPS cells the annual grid holds.
    if (in.lastEpsYearIndex.isEmpty())
        r.lastEpsYearIndex = QString::number(int(std::count_if(in.epsCells.begin(), in.epsCells.end(),
                                                               [](const QString &cell) { return !cell.isEmpty(); })) -
                                             1);
}

// Runs for every column but acts only at the sixth. The white fill wipes whatever the list already
// holds in that area, then the black frame goes round the same rectangle; the table's text is
// added later.
void Pass::boxWithColumn(int i)
{
    if (i != 6)
        return;
    g.ForeColor = kWhite;
    g.FillRect(G.Xoffset, G.Yoffset, boxRight() - G.Xoffset + 1, 156);
    g.ForeColor = kBlack;
    g.DrawRect(G.Xoffset, G.Yoffset, boxRight() - G.Xoffset + 1, 156);
}

// These ends must stay in step with the epsRule values in FillQuarterlyResultBox(): 235 in the
// small layout, the indent plus 250 in the large one. If an underline moves further right without
// this, it can run past the box.
int Pass::resultsTableRight() const
{
    // The earnings underlines end furthest right; the large layout moves them by an indent
    // measured in the graph's 14-point text.
    if (!in.largeLayout)
        return 235;
    return int(g.metrics().width(QString(18, u' '), 14, false)) + 250;
}

// Draws the canvas edge, darker at top and left and lighter at bottom and right, then repeats the
// two axes over the finished graph before setting the table.
void Pass::FillQuarterlyResultBox()
{
    const int X0 = G.Xoffset, Y0 = G.Yoffset;
    const int w = G.GraphWidth, h = G.GraphHeight;
    g.ForeColor = rgb(128, 128, 128);
    g.DrawLine(0, 0, 0, h - 1);
    g.DrawLine(0, 0, w - 1, 0);
    g.ForeColor = rgb(224, 224, 224);
    g.DrawLine(w - 1, 0, w - 1, h - 1);
    g.DrawLine(w - 1, h - 1, 0, h - 1);
    g.ForeColor = kBlack;
    g.DrawLine(X0, Y0, X0, G.bottom());
    g.DrawLine(X0, G.bottom(), G.right(), G.bottom());
    g.PenWidth = 1;

    const bool large = in.largeLayout;
    const QString titleIndent = large ? QString(18, u' ') : QString();
    // Measured before the bold title and the smaller table text are set, since the width depends
    // on the text settings in force.
    const int earningsShift = int(g.StringWidth(titleIndent));
    // Half the indent less 10, cut to a whole pixel: an indent of 72 moves the EPS cells by 26.
    // The small layout has no indent and no shift.
    const int valueShift = earningsShift > 0 ? int(std::trunc(earningsShift / 2.0 - 10)) : 0;

    g.Bold = true;
    g.DrawString(titleIndent + QStringLiteral("Recent Quarterly Results"), X0 + 30, Y0 + 15);
    g.Bold = false;
    g.TextSize = large ? 12 : 10;
    // Underlines one pixel high, whatever pen the graph left.
    g.PenHeight = 1;
    if (large) {
        // Headings spaced with blanks over the two columns.
        const QString salesIndent(20, u' ');
        const QString gap(7, u' ');
        g.DrawString(titleIndent + QStringLiteral("Earnings"), X0 + 195, Y0 + 35);
        g.DrawString(salesIndent + QStringLiteral("Sales         ") + gap + QStringLiteral("Per Share"), X0 + 100,
                     Y0 + 50);
        g.DrawString(salesIndent + QStringLiteral(" ($M)                ") + gap + QStringLiteral("($)   "), X0 + 100,
                     Y0 + 65);
        // The sales edges match the small layout's, but the prefix blanks are left out of the
        // measure, so the cells still land further right, under the indented headings.
        quarterRows({.salesRule = {50 + 85, 50 + 160},
                     .epsRule = {earningsShift + 180, earningsShift + 250},
                     .salesEdge = {137, 137, 137},
                     .epsEdge = {210, 210, 225},
                     .epsShift = valueShift,
                     .salesPrefix = salesIndent,
                     .epsPrefix = titleIndent});
    } else {
        // Each heading centred over its column, clear of the row labels.
        const auto centred = [this](const QString &text, int centre, int y) {
            g.DrawString(text, int(centre - std::trunc(g.StringWidth(text) / 2)), y);
        };
        // The midpoints of the underlines below: (97 + 147) / 2 = 122 and (175 + 235) / 2 = 205.
        // Change a rule and its centre together.
        constexpr int salesCentre = 122, earningsCentre = 205;
        centred(QStringLiteral("Sales"), X0 + salesCentre, Y0 + 50);
        centred(QStringLiteral("($M)"), X0 + salesCentre, Y0 + 65);
        centred(QStringLiteral("Earnings"), X0 + earningsCentre, Y0 + 35);
        centred(QStringLiteral("Per Share"), X0 + earningsCentre, Y0 + 50);
        centred(QStringLiteral("($)"), X0 + earningsCentre, Y0 + 65);
        quarterRows(
            {.salesRule = {97, 147}, .epsRule = {175, 235}, .salesEdge = {137, 137, 137}, .epsEdge = {210, 210, 225}});
    }
}

} // namespace

int plottedYears(const PassInput &in)
{
    if (!in.lastEpsYearIndex.isEmpty())
        return epsYearCount(in.lastEpsYearIndex);
    const auto count =
        std::count_if(in.epsCells.begin(), in.epsCells.end(), [](const QString &cell) { return !cell.isEmpty(); });
    return std::clamp(int(count), 0, 10);
}

// Zero stands for a factor not set and gets the default for its series, so three zeros give 100,
// 10 and 1. Other values pass unchanged, and no factor returned is zero.
SeriesScales screenScaleFactors(qint64 sales, qint64 pretax, qint64 cashFlow)
{
    return {sales == 0 ? 100 : sales, pretax == 0 ? 10 : pretax, cashFlow == 0 ? 1 : cashFlow};
}

// Finds the trends and projections without drawing, from the same Look, year count and defaulted
// factors as a Pass, so both start from the same input.
GraphFigures screenFigures(const SSGgraph &plot, const PassInput &in)
{
    const SeriesScales factors = screenScaleFactors(in.sScaleFactor, in.pScaleFactor, in.cScaleFactor);
    return graphFigures(plot, figureInput(in, screenLook(), plottedYears(in), factors.sales, factors.cashFlow));
}

// Three outcomes: the net income legend when the symbol is N and a letter can be drawn, the pretax
// legend for any other symbol, and none for N with nothing to plot.
std::optional<QString> pretaxLegend(const SSGgraph &plot, const PassInput &in, const GraphFigures &figures)
{
    // The letters stand only on a graph with a value scale.
    bool netLetters = false;
    if (figures.bottomDecade && in.PretaxPlotSymbol == u"N") {
        // Only a positive value has a height on a log scale, so one in the plotted years is
        // enough. Ten years check indices 1 to 10; a count of zero starts at 11 and checks
        // nothing.
        for (int i = 11 - plottedYears(in); i <= 10; ++i)
            netLetters = netLetters || (i >= 0 && i < plot.pYvalue.size() && plot.pYvalue[i] > 0);
    }
    if (netLetters)
        return QStringLiteral("n - Net Income");
    if (in.PretaxPlotSymbol != u"N")
        return QStringLiteral("p - Pretax Income");
    return std::nullopt;
}

// The list is emptied first, so a repeated call replaces the picture instead of adding to it. The
// call also changes plot, whose margins and Xscale are overwritten.
PassResult plotSemiLog(SSGgraph &plot, const PassInput &in, const TextMetrics &metrics, DisplayList &picture)
{
    picture.clear();
    Pass pass(plot, in, metrics, picture);
    return pass.run();
}

} // namespace semilog
