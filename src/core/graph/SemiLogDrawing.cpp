/*
 * Draws the semi-log graph into a display list. The free functions fill a Geometry, which turns
 * year positions and values into pixels, and setScales must run before drawGraph because the parts
 * read that geometry and the figures worked out with it. seriesLines leaves the last point of each
 * line in ends, from which endLabels and quarters go on. The pen and text settings live in g and
 * last from one part to the next, so a part that needs its own must set them.
 */
#include "graph/SemiLogDrawing.h"
#include "text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace semilog {

// Rounds to a whole pixel. The value is held within 1.0e7 first because converting a double
// outside int's range is undefined; infinities end at those bounds. NaN would pass through the
// clamp, so it is caught before.
int px(double v)
{
    if (std::isnan(v))
        return 0;
    return int(text::roundHalfAway(std::clamp(v, -1.0e7, 1.0e7), 0));
}

// The position FirstYear falls on the value axis. Fractions survive until px rounds, so quarters
// land between the year columns.
int Geometry::XPos(double p) const
{
    return Xoffset + px((p - FirstYear) * Xscale);
}

std::optional<int> Geometry::YPos(double v) const
{
    // Written as a negation so that NaN is refused along with zero and losses.
    if (!(v > 0))
        return std::nullopt;
    return YL(Log10(v));
}

// Takes a value that is already a logarithm, as the trends are. With a bottom decade of 0 and 100
// pixels a decade, 1.5 lies 150 pixels above the bottom. A logarithm under the bottom decade gives
// a point below the axis; nothing is cut off here.
std::optional<int> Geometry::YL(double lg) const
{
    if (!hasValues || !std::isfinite(lg))
        return std::nullopt;
    return bottom() - px((lg - BottomDecade) * Yscale);
}

// A year step of 1 gives 15 columns, 2 gives 8 and 5 gives 3. The step must already be set, since
// it is the divisor.
int Geometry::columnCount() const
{
    return int(std::floor(14 / YearStep)) + 1;
}

// Rounds once from the axis, so rounding errors do not add up from column to column.
int Geometry::columnX(int i) const
{
    return Xoffset + px(i * ColumnWidth);
}

int epsYearCount(const QString &lastEpsYearIndex)
{
    // The text holds an index, so 9 means ten years and -1 none. The first clamp keeps the number
    // within int's range before the conversion.
    const double n = std::trunc(std::clamp(text::toNumber(lastEpsYearIndex) + 1, -1000.0, 1000.0));
    // The ten fiscal years are all there is to plot.
    return std::clamp(int(n), 0, 10);
}

// Needs the graph's width and side margins set beforehand. The 14 year widths run from the first
// fiscal year to five years past the tenth, so 700 pixels between the margins give 50 a year.
void setYearScale(Geometry &g)
{
    g.Xscale = double(g.GraphWidth - g.Xoffset - g.Xinset) / 14.0;
    g.YearStep = yearStep(g.Xscale);
    g.ColumnWidth = g.YearStep * g.Xscale;
}

// Finds one range for all series: the top normally comes from pretax and sales, the bottom from
// EPS and cash flow. Years left out of the plot still count, as the flags are not read. Without
// values it returns early and leaves the decade fields as they were.
void setValueScale(Geometry &g, const SSGgraph &plot, qint64 cScaleFactor, bool cashCounts, RangeLimits limits,
                   qint64 extraCycles)
{
    const auto at = [](const QList<double> &series, int i) { return i < series.size() ? series[i] : 0.0; };
    constexpr double kNone = 1.0e9;
    double maxValue = -kNone, minValue = kNone;
    // The other group's extremes stand in for a missing end.
    double maxOther = -kNone, minOther = kNone;
    for (int i = 1; i <= 10; ++i) {
        const double p = at(plot.pYvalue, i), s = at(plot.sYvalue, i), e = at(plot.eYvalue, i);
        const double c = at(plot.cYvalue, i) * double(cScaleFactor);
        for (double v : {p, s}) {
            if (v > 0) {
                maxValue = std::max(maxValue, v);
                minOther = std::min(minOther, v);
            }
        }
        // Cash flow that does not count enters as 0, which the test for positive values skips.
        for (double v : {e, cashCounts ? c : 0.0}) {
            if (v > 0) {
                minValue = std::min(minValue, v);
                maxOther = std::max(maxOther, v);
            }
        }
    }
    // With no positive pretax or sales, the largest EPS or cash flow sets the top.
    if (!(maxValue > 0))
        maxValue = maxOther;
    // minValue is still 1.0e9 when no EPS or cash flow was positive. With the default limits that
    // equals the ceiling and counts as missing, so the smallest sales or pretax takes its place.
    if (minValue > limits.ceiling || (limits.ceilingIsMissing && minValue == limits.ceiling))
        minValue = minOther;
    g.hasValues = maxValue > 0 && minValue < limits.ceiling;
    if (!g.hasValues)
        return;
    g.MaxPlotValue = maxValue;
    g.MinPlotValue = minValue;
    g.BottomDecade = int(std::floor(Log10(minValue)));
    // A range of 0.45 to 320 runs from decade -1 to 3, which is four decades; three fewer cycles
    // leave one. Equal values of 10 would give 0, which is raised to 1 below.
    const double decades = std::ceil(Log10(maxValue)) - std::floor(Log10(minValue)) + double(extraCycles);
    // At least one decade: no division by zero, no upside-down scale.
    g.DecadeCount = std::max(1, int(std::clamp(decades, -1.0e6, 1.0e6)));
    g.Yscale = double(g.GraphHeight - g.Yoffset - g.Yinset) / g.DecadeCount;
}

SemiLogDrawing::SemiLogDrawing(const SSGgraph &plot, const PassInput &input, const Look &surfaceLook,
                               const TextMetrics &metrics, DisplayList &list)
    : P(plot), in(input), look(surfaceLook), g(list, metrics)
{
}

// Unlike the search the figures use, this has no fallback to the tenth year, so with all years
// left out the end labels are skipped.
std::optional<int> SemiLogDrawing::lastKeptYear() const
{
    for (int i = 10; i >= 1; --i)
        if (!dontPlot(i))
            return i;
    return std::nullopt;
}

std::optional<int> SemiLogDrawing::Y(double v) const
{
    if (look.infiniteValuesOffTheTop && std::isinf(v) && v > 0 && G.hasValues)
        return G.bottom() - px((Log10(v) - G.BottomDecade) * G.Yscale);
    return G.YPos(v);
}

void SemiLogDrawing::setScales()
{
    G.FirstYear = int(std::floor(at(P.Xvalue, 1)));
    // figureInput applies the same rule for cash flow and the same limits. They must stay alike,
    // or the trends would be cut at another bottom decade than the one drawn.
    const bool cashCounts = look.cashAlwaysSetsRange || in.PlotCashFlow;
    setValueScale(G, P, cScaleFactor, cashCounts, look.limits, in.ExtraCycles);
    figures = graphFigures(P, figureInput(in, look, yearCount, sScaleFactor, cScaleFactor));
}

QString SemiLogDrawing::historicalEps() const
{
    return historicalEpsText(figures);
}

QString SemiLogDrawing::historicalSales() const
{
    return historicalSalesText(figures);
}

void SemiLogDrawing::quarterRows(const QuarterRows &rows)
{
    static const char *const labels[3] = {"Latest Quarter", "Year Ago Quarter", "Percentage Change"};
    const int X0 = G.Xoffset, Y0 = G.Yoffset;
    for (int row = 0; row < 3; ++row) {
        // The baselines lie 80, 100 and 120 pixels below the graph's top, and the closing line of
        // text at 145.
        const int y = Y0 + 80 + 20 * row;
        g.DrawString(QLatin1String(labels[row]), X0 + 5, y);
        // A centred pen of height 3 lowers the rule by two more pixels.
        const int rule = y + 1 + (rows.centredPen ? (g.PenHeight + 1) / 2 : 0);
        g.DrawLine(X0 + rows.salesRule[0], rule, X0 + rows.salesRule[1], rule);
        g.DrawLine(X0 + rows.epsRule[0], rule, X0 + rows.epsRule[1], rule);
        // Each row of lastQuarter holds EPS first and sales second.
        const QString &salesCell = in.lastQuarter[size_t(row)][1];
        const QString &epsCell = in.lastQuarter[size_t(row)][0];
        // Only the cell's own width is taken from the edge, so a prefix moves the end of the cell
        // right by the prefix's width.
        g.DrawString(rows.salesPrefix + salesCell, int(X0 + rows.salesEdge[size_t(row)] - g.StringWidth(salesCell)), y);
        g.DrawString(rows.epsPrefix + epsCell,
                     int(X0 + rows.epsEdge[size_t(row)] - g.StringWidth(epsCell) + rows.epsShift), y);
    }
    g.DrawString(QStringLiteral("Latest Quarter: ") + in.quarterEnds, X0 + 5, Y0 + 145);
}

// Later parts cover earlier ones: the grid and guides lie under the series lines, and the point
// letters over them.
void SemiLogDrawing::drawGraph()
{
    g.ForeColor = kBlack;
    g.DrawLine(G.Xoffset, G.Yoffset, G.Xoffset, G.bottom());
    g.DrawLine(G.Xoffset, G.bottom(), G.right(), G.bottom());
    valueGrid();
    yearColumns();
    growthGuides();
    seriesLines();
    endLabels();
    quarters();
    pointLetters();
    priceBars();
    trendLines();
    projections();
}

void SemiLogDrawing::valueGrid()
{
    if (!G.hasValues) {
        boxWithGrid();
        return;
    }
    const auto label = [this](int exponent, int baseline) {
        const QString s = decadeLabel(exponent);
        g.TextSize = 10;
        g.Bold = false;
        g.ForeColor = kBlack;
        g.DrawString(s, int(G.Xoffset - (g.StringWidth(s) + look.decadeLabelGap)), baseline);
    };
    for (int d = 0; d < G.DecadeCount; ++d) {
        // The line at 10 of one decade is the line at 1 of the next, so decades above the lowest
        // start at 2. Two decades give 10 + 9 lines.
        for (int k = d > 0 ? 2 : 1; k <= 10; ++k) {
            // Within a decade the lines stand at the logarithm of k, so 2 lies about 0.3 of the
            // way up.
            const int y = G.bottom() - px(d * G.Yscale + Log10(k) * G.Yscale);
            g.ForeColor = kBlack;
            g.DrawLine(G.Xoffset - 3, y, G.Xoffset, y);
            // The bottom and top lines of the whole scale are the ones drawn black.
            const bool edge = (d == 0 && k == 1) || (d == G.DecadeCount - 1 && k == 10);
            g.ForeColor = edge ? kBlack : kGrey;
            // Lines that would cross the results box start right of it.
            g.DrawLine(y < G.Yoffset + 155 ? gridStartOverBox() : G.Xoffset, y, G.right(), y);
        }
        boxWithGrid();
        label(G.BottomDecade + d, G.bottom() - px(d * G.Yscale) + 4);
    }
    // The loop labels the foot of each decade, which leaves the top of the highest one to label
    // here.
    label(G.BottomDecade + G.DecadeCount, G.Yoffset + 4);
}

void SemiLogDrawing::yearColumns()
{
    for (int i = 0; i < G.columnCount(); ++i) {
        const int x = G.columnX(i);
        g.ForeColor = kBlack;
        g.DrawLine(x, G.bottom(), x, G.bottom() + 3);
        // At a year step of 1 the tenth column is the last fiscal year, where history ends. A step
        // of 2 gives just 8 columns, so none is marked.
        if (i == 9) {
            g.ForeColor = rgb(0, 200, 0);
            g.PenWidth = 2;
        } else {
            g.ForeColor = kGrey;
            g.PenWidth = 1;
        }
        g.DrawLine(x, G.bottom(), x, i >= 1 && columnStopsAtBox(i, x) ? G.Yoffset + 155 : G.Yoffset);
        boxWithColumn(i);
        g.PenWidth = 1;
        // A column's own study year tells whether it is left out, whatever the year step.
        const qint64 studyYear = 1 + qint64(i) * qint64(G.YearStep);
        // A position is one less than the year it stands for: in a study ending in 2010 the first
        // fiscal year stands at 2000, and adding study year 1 labels it 2001.
        QString label = QString::number(qint64(G.FirstYear) + studyYear);
        g.TextSize = look.yearLabelSize;
        g.Bold = false;
        g.ForeColor = kBlack;
        // The two looks differ once the step exceeds 1. At a step of 2, the column with i = 3 is
        // study year 7; one look tests the flag of year 7, the other that of year 4.
        const bool leftOut = look.yearFlagOfColumnYear ? studyYear <= 10 && dontPlot(int(studyYear)) : dontPlot(i + 1);
        if (leftOut) {
            g.ForeColor = rgb(210, 0, 0);
            label = u'(' + label + u')';
        }
        g.DrawString(label, x - (px(g.StringWidth(label) / 2) - 1), G.bottom() + 2 + g.TextHeight());
    }
}

void SemiLogDrawing::growthGuides()
{
    if (!G.hasValues)
        return;
    struct Guide {
        const char *label;
        double end;
    };
    // Each end is 0.1 grown at the label's rate over the 14 years of the axis: 0.1 * 1.10^14 is
    // about 0.3797. Changing the axis length means working these out again.
    static constexpr Guide guides[] = {{"5%", 0.198},  {"10%", 0.3797}, {"15%", 0.70759},
                                       {"20%", 1.284}, {"25%", 2.274},  {"30%", 3.937}};
    // Adding 1 puts 0.1, whose logarithm is -1, on the bottom line whatever the bottom decade is.
    // The guides therefore show steepness and are not read against the value labels.
    const auto yEnd = [this](double v) { return G.bottom() - px((Log10(v) + 1) * G.Yscale); };
    g.ForeColor = rgb(147, 126, 175);
    for (const Guide &guide : guides)
        g.DrawLine(G.Xoffset, G.bottom(), G.right(), yEnd(guide.end));
    g.TextSize = 10;
    g.Bold = false;
    for (const Guide &guide : guides)
        g.DrawString(QLatin1String(guide.label), G.right() + 1, yEnd(guide.end));
}

void SemiLogDrawing::seriesLines()
{
    // ends is not filled in this case, so endLabels finds no points to label.
    if (!G.hasValues)
        return;
    // The order is shared with colours and ends; endLabels reads elements 0 to 3 as EPS, sales,
    // pretax and cash flow, and quarters takes element 0 as EPS.
    enum { Eps, Sales, Pretax, Cash };
    struct Line {
        bool started = false;
        Point previous;
    };
    std::array<Line, 4> lines;
    const Rgb colours[4] = {in.eColor, in.sColor, in.pColor, in.cColor};

    // A low point sinks to the year axis, arriving 0.2 year before its column and leaving 0.4
    // after it (0.2 after it when it starts the line). Sales never sink: a sales value without a
    // logarithm is passed over and its line bridges the year.
    const auto step = [&](int series, int i, double value, bool low) {
        const double position = at(P.Xvalue, i);
        const std::optional<int> y = Y(value);
        // Past this test a point that is not low has a y, which the dereferences below rely on.
        // The previous point is kept, so the next segment spans the gap.
        if (!low && !y)
            return;
        Line &line = lines[size_t(series)];
        if (!line.started) {
            line.previous = low ? Point{G.XPos(position + 0.2), G.bottom()} : Point{G.XPos(position), *y};
            line.started = true;
            // Recorded for the first point too, so a series with a single point still gets its end
            // label.
            ends[size_t(series)] = line.previous;
            return;
        }
        const Point current = low ? Point{G.XPos(position - 0.2), G.bottom()} : Point{G.XPos(position), *y};
        g.ForeColor = colours[series];
        g.PenHeight = low ? 1 : 3;
        // The width stays in g until something sets it again, so segments drawn after this one
        // take it too.
        if (look.heavySeriesPen && !low && (series == Eps || series == Pretax))
            g.PenWidth = 3;
        g.DrawLine(line.previous.x, line.previous.y, current.x, current.y);
        ends[size_t(series)] = current;
        line.previous = low ? Point{G.XPos(position + 0.4), G.bottom()} : current;
    };
    // Where a zero does not sink, only a loss (and a cash flow of zero) does.
    const auto sinks = [this](double v, bool zeroToo) {
        // Under the second rule an EPS or pretax of 0 does not sink and has no logarithm either,
        // so its line bridges the year as sales do.
        return look.everyNonPositiveSinks ? !(v > 0) : zeroToo ? v <= 0 : v < 0;
    };

    for (int i = firstSeriesYear(); i <= 10; ++i) {
        if (dontPlot(i))
            continue;
        const double e = at(P.eYvalue, i);
        const double p = at(P.pYvalue, i) / double(pScaleFactor);
        step(Eps, i, e, sinks(e, false));
        step(Sales, i, at(P.sYvalue, i) / double(sScaleFactor), false);
        step(Pretax, i, p, sinks(p, false));
    }
    if (!in.PlotCashFlow)
        return;
    for (int i = firstSeriesYear(); i <= 10; ++i) {
        // A year without cash flow reads as 0 and would sink the line like a real 0, so its own
        // flag must keep it out.
        if (dontPlot(i) || cashDontPlot(i))
            continue;
        const double c = at(P.cYvalue, i) * double(cScaleFactor);
        step(Cash, i, c, sinks(c, true));
    }
}

void SemiLogDrawing::endLabels()
{
    const std::optional<int> kept = lastKeptYear();
    if (!kept)
        return;
    const int L = *kept;
    // The last cash year is one the cash-flow line reached, so its value stands by its point.
    int cashYear = 0;
    for (int i = 1; i <= 10; ++i)
        if (!dontPlot(i) && !cashDontPlot(i))
            cashYear = i;
    const std::optional<Point> &eps = ends[0], &sales = ends[1], &pretax = ends[2], &cash = ends[3];
    g.TextSize = look.valueLabelSize;
    g.Bold = false;
    g.ForeColor = kBlack;
    // A year without a figure (the one Add 1 Year leaves) labels none.
    if (eps && sales && at(P.sYvalue, L) > 0)
        g.DrawString(text::format(at(P.sYvalue, L), u"#"), eps->x + 12, sales->y - 12);
    const double p = at(P.pYvalue, L), e = at(P.eYvalue, L);
    // The branches exclude one another. When pretax and EPS are both losses, only their loss
    // labels are drawn; one loss alone goes on to the branches below.
    if (p < 0 && e < 0) {
        const QString &name = in.PretaxPlotSymbol == u"N" ? look.lossNetName : look.lossPretaxName;
        if (eps && pretax)
            g.DrawString(text::format(p, u"-#") + name, eps->x + 14, pretax->y - 36);
        if (eps)
            g.DrawString(text::format(e, u"-#.00") + look.lossEpsName, eps->x + look.lossEpsLabelDx,
                         eps->y + look.lossEpsLabelDy);
    } else if (cashYear != 0 && at(P.cYvalue, cashYear) < 0) {
        if (in.PlotCashFlow && cash)
            g.DrawString(text::format(at(P.cYvalue, cashYear), u"-#.00") + QStringLiteral("  Cash Flow"), cash->x - 24,
                         cash->y - 24);
    } else {
        if (eps && pretax && p != 0) {
            const QString text = text::format(p, u"-#");
            int x = eps->x + 14;
            int y = pretax->y - 12;
            // Over the current price's bar it moves left, to end before the bar while it stays
            // right of the last year's point; where no room is left, above the bar.
            if (const std::optional<QRect> bar = currentPriceBar()) {
                const int width = int(std::ceil(g.StringWidth(text)));
                // Captures x and y by reference, so each test sees the label where the last move
                // left it.
                const auto label = [&] { return QRect(x, y - g.TextHeight(), width, g.TextHeight()); };
                // With the bar's left edge at 300 and a text 30 wide, x becomes 268 and the text
                // ends two pixels short of the bar.
                if (label().intersects(*bar))
                    x = std::max(eps->x + 4, bar->left() - 2 - width);
                if (label().intersects(*bar))
                    y = bar->top() - 3;
            }
            // Runs after the moves around the price bar, because the height of the sales line
            // depends on where the label ends up sideways.
            y = belowSalesProjection(QRect(x, y - g.TextHeight(), int(std::ceil(g.StringWidth(text))), g.TextHeight()));
            g.DrawString(text, x, y);
        }
        if (eps && e != 0)
            g.DrawString(text::format(e, u"-#.00"), eps->x + look.epsLabelDx, eps->y + look.epsLabelDy);
        if (in.PlotCashFlow && cashYear != 0 && cash)
            g.DrawString(text::format(at(P.cYvalue, cashYear), u"-#.00"), cash->x - 24, cash->y - 12);
    }
}

void SemiLogDrawing::quarters()
{
    if (!in.plotqtrs)
        return;
    const int count = std::clamp(in.numQtrs, 0, 4);
    const double last = at(P.Xvalue, 10);
    // Leaving out the tenth year drops the linking lines but not the letters, which the second
    // loop draws in either case.
    if (!dontPlot(10)) {
        std::optional<Point> from = ends[0];
        for (int k = 1; k <= count; ++k) {
            const std::optional<int> y = Y(in.QTRdata[size_t(k)]);
            // A quarter without a logarithm is passed over and from stays, so the next link
            // bridges it.
            if (!y)
                continue;
            const Point to{G.XPos(last + 0.25 * k), *y};
            if (from || look.quarterPenUnlinked) {
                g.ForeColor = look.quarterColour.value_or(in.eColor);
                g.PenHeight = 3;
            }
            if (from)
                g.DrawLine(from->x, from->y, to.x, to.y);
            // Set even when there was no EPS point to start from, so the second quarter can link
            // to the first.
            from = to;
        }
    }
    for (int k = 1; k <= count; ++k) {
        const std::optional<int> y = Y(in.QTRdata[size_t(k)]);
        if (!y)
            continue;
        g.TextSize = 12;
        g.Bold = false;
        g.ForeColor = kBlack;
        g.DrawString(QStringLiteral("e"), G.XPos(last + 0.25 * k) - 3, *y + 3);
    }
}

// A value without a logarithm gets no letter, so a point sunk to the axis is unmarked. The loop
// body does not read the year flags: a year the lines skip can still show its letters.
void SemiLogDrawing::pointLetters()
{
    if (!G.hasValues)
        return;
    for (int i = firstSeriesYear(); i <= 10; ++i) {
        // Clear of the value axis, which stands on the first year's point.
        const int x = std::max(G.XPos(at(P.Xvalue, i)) - 3, G.Xoffset + kLetterAxisGap);
        g.TextSize = 12;
        g.Bold = false;
        g.ForeColor = kBlack;
        if (const auto y = Y(at(P.eYvalue, i)))
            g.DrawString(QStringLiteral("e"), x, *y + 3);
        if (in.PlotCashFlow) {
            if (const auto y = Y(at(P.cYvalue, i) * double(cScaleFactor)))
                g.DrawString(QStringLiteral("c"), x, *y + 3);
        }
        if (const auto y = Y(at(P.sYvalue, i) / double(sScaleFactor)))
            g.DrawString(QStringLiteral("s"), x, *y + 3);
        if (at(P.pYvalue, i) > 0) {
            if (const auto y = Y(at(P.pYvalue, i) / double(pScaleFactor))) {
                g.DrawString(in.PretaxPlotSymbol == u"N" ? QStringLiteral("n") : QStringLiteral("p"), x, *y + 3);
            }
        }
    }
}

// Draws with the pen the caller has set, and draws nothing unless both prices have a place on the
// scale.
void SemiLogDrawing::priceBar(double p, double low, double high)
{
    const std::optional<int> yL = Y(low), yH = Y(high);
    if (!yL || !yH)
        return;
    const int x = G.XPos(p);
    g.DrawLine(x, *yL, x, *yH);
    g.DrawLine(x - 2, *yL, x + 2, *yL);
    g.DrawLine(x - 2, *yH, x + 2, *yH);
}

// Returns the baseline for the label: unchanged where the projected sales line misses it,
// otherwise low enough to clear the line. The start, end year and growth follow the same formulas
// as graphFigures, so a change there must be made here as well.
int SemiLogDrawing::belowSalesProjection(const QRect &label) const
{
    // QRect's bottom is top + height - 1. A label 12 high on baseline 100 spans 88 to 99, so
    // adding 1 restores the baseline.
    const int baseline = label.bottom() + 1;
    if (in.EstSalesGrowth.isEmpty())
        return baseline;
    // The line projections() draws, from the last year kept to the end year.
    const std::optional<int> kept = lastKeptYear();
    if (!kept)
        return baseline;
    const double last = at(P.Xvalue, 10);
    const double endYear = look.wholeEndYear ? double(int(std::trunc(last + 5))) : std::trunc(last + 5);
    const double growth = std::pow(1 + text::toNumber(in.EstSalesGrowth) / 100, 15 - double(*kept));
    const double sales = at(P.sYvalue, *kept) / double(sScaleFactor);
    const std::optional<int> y1 = Y(sales), y2 = Y(sales * growth);
    const int x1 = G.XPos(at(P.Xvalue, *kept)), x2 = G.XPos(endYear);
    if (!y1 || !y2 || x2 <= x1 || label.right() < x1 || label.left() > x2)
        return baseline;
    // Gives the line's height at x, held to its ends. From (100, 200) to (300, 100), x = 250 gives
    // 200 - 75 = 125.
    const auto yAt = [&](int x) {
        x = std::clamp(x, x1, x2);
        return *y1 + int(std::lround(double(*y2 - *y1) * (x - x1) / (x2 - x1)));
    };
    // A straight line has its highest and lowest points over the label at the label's two edges,
    // so checking those is enough.
    const int a = yAt(label.left()), b = yAt(label.right());
    // The pen reaches its height below the line's pixels.
    const int top = std::min(a, b), bottom = std::max(a, b) + look.projectionPenHeight;
    if (bottom < label.top() || top > label.bottom())
        return baseline;
    // Puts the label's top two pixels under the line: with the line's bottom at 130 and a height
    // of 12 the baseline is 144 and the top 132.
    return bottom + 2 + label.height();
}

// Gives the rectangle of the bar that priceBars draws one year after the tenth. It must follow the
// same conditions and position, or the pretax label would avoid the wrong place.
std::optional<QRect> SemiLogDrawing::currentPriceBar() const
{
    if (in.yearHighField.isEmpty() || in.yearLowField.isEmpty())
        return std::nullopt;
    const std::optional<int> yL = Y(text::toNumber(in.yearLow)), yH = Y(text::toNumber(in.yearHigh));
    if (!yL || !yH)
        return std::nullopt;
    const int x = G.XPos(at(P.Xvalue, 10) + 1);
    // The bar's ticks reach two to each side; its pen is two wide.
    return QRect(QPoint(x - 2, std::min(*yL, *yH)), QPoint(x + 3, std::max(*yL, *yH)));
}

void SemiLogDrawing::priceBars()
{
    const auto pen = [this](Rgb colour) {
        g.ForeColor = colour;
        g.PenWidth = 2;
        g.PenHeight = 1;
    };
    for (int i = firstSeriesYear(); i <= 10; ++i) {
        const double low = at(P.YrLowPrice, i), high = at(P.YrHighPrice, i);
        if (low > 0 && high > 0) {
            pen(kBlack);
            priceBar(at(P.Xvalue, i), low, high);
        }
    }
    const double current = at(P.Xvalue, 10) + 1;
    // The two fields decide whether there is a bar, while its ends come from yearLow and yearHigh.
    if (!in.yearHighField.isEmpty() && !in.yearLowField.isEmpty()) {
        pen(kBlack);
        priceBar(current, text::toNumber(in.yearLow), text::toNumber(in.yearHigh));
    }
    if (!in.currentPrice.isEmpty()) {
        if (const auto y = Y(text::toNumber(in.currentPrice))) {
            pen(kRed);
            // Drawn after the bar so that the dot lies over it. The oval covers x - 2 to x + 3,
            // the same width as the bar with its ticks.
            g.FillOval(G.XPos(current) - 2, *y - 2, 6, 6);
        }
    }
}

void SemiLogDrawing::trendLines()
{
    const double first = at(P.Xvalue, 1), last = at(P.Xvalue, 10);
    // Each fitted line runs from the first study year to the tenth, cut where it runs below the
    // bottom decade.
    for (const auto &[trend, colour] :
         {std::pair{figures.eps, rgb(220, 0, 0)}, std::pair{figures.sales, rgb(255, 0, 0)}}) {
        if (!trend.fitted)
            continue;
        // A rising trend that starts below the bottom decade has its first end moved right to the
        // crossing; a falling one has its last end moved left.
        const double p1 = cutAtBottom(trend, figures.bottomDecade, first);
        const double p2 = cutAtBottom(trend, figures.bottomDecade, last);
        // A trend below the bottom decade at both ends never reaches the graph (a level or nearly
        // level one would meet the bottom decade far off it).
        const bool below = G.hasValues && (look.trendOffWhenLevelOnly
                                               ? trend.slope == 0 && trend.at(p1) < G.BottomDecade
                                               : trend.at(first) < G.BottomDecade && trend.at(last) < G.BottomDecade);
        // The trend is a logarithm already, so YL is used; Y would take the logarithm a second
        // time.
        const std::optional<int> y1 = G.YL(trend.at(p1)), y2 = G.YL(trend.at(p2));
        if (y1 && y2 && !below) {
            g.ForeColor = colour;
            g.PenWidth = 1;
            g.PenHeight = 1;
            g.DrawLine(G.XPos(p1), *y1, G.XPos(p2), *y2);
        }
    }
}

void SemiLogDrawing::projections()
{
    // endYear is 0 when the figures found no year to start from, but then neither projection is
    // set and xEnd goes unused.
    const int xEnd = G.XPos(figures.endYear);
    const auto draw = [&](int x1, double from, double to, const QString &label) {
        g.ForeColor = rgb(255, 0, 0);
        g.PenWidth = look.projectionPenWidth;
        g.PenHeight = look.projectionPenHeight;
        g.TextSize = look.projectionTextSize;
        g.Bold = false;
        const std::optional<int> y1 = Y(from), y2 = Y(to);
        if (!y1 || !y2)
            return;
        if (in.UseDottedLine)
            DottedLine(g, x1, *y1, xEnd, *y2, look.projectionDots);
        else
            g.DrawLine(x1, *y1, xEnd, *y2);
        // The label is set by its right end, so longer numbers grow leftwards and stay inside the
        // graph's edge.
        g.DrawString(label, int(G.right() - g.StringWidth(label) - look.projectionLabelGap),
                     *y2 - look.projectionLabelRise);
    };
    if (const auto &eps = figures.epsProjection)
        draw(G.XPos(eps->start), eps->eps, eps->value, eps->projected);
    if (const auto &sales = figures.salesProjection) {
        // The record holds sales unscaled, while plotted has been divided by the factor already,
        // so only the starting value is divided here.
        const double from = at(P.sYvalue, sales->year) / double(sScaleFactor);
        draw(G.XPos(at(P.Xvalue, sales->year)), from, sales->plotted, sales->projected);
    }
}

// Gathers what the figures depend on from the pass input and the look. Extra cycles are left out,
// as they change the height of a decade but not the trends or projections.
FigureInput figureInput(const PassInput &in, const Look &look, int yearCount, qint64 sScaleFactor, qint64 cScaleFactor)
{
    FigureInput f;
    f.yearCount = yearCount;
    f.DontPlot = in.DontPlot;
    f.sScaleFactor = sScaleFactor;
    f.cScaleFactor = cScaleFactor;
    f.cashCounts = look.cashAlwaysSetsRange || in.PlotCashFlow;
    f.limits = look.limits;
    f.EstEPSGrowth = in.EstEPSGrowth;
    f.EstSalesGrowth = in.EstSalesGrowth;
    f.numQtrs = in.numQtrs;
    f.QTRdata = in.QTRdata;
    f.ProjectionType = in.ProjectionType;
    f.thirdBaseWithoutQuarters = look.thirdBaseWithoutQuarters;
    f.projectsWithoutKeptYear = look.projectsWithoutKeptYear;
    f.wholeEndYear = look.wholeEndYear;
    return f;
}

} // namespace semilog
