/*
 * Turns the graph record into figures that need no drawing surface. graphFigures first finds the
 * bottom decade of the value scale, then fits the EPS and sales logarithms through LinearReg, and
 * last picks where the projections start. The order matters, because a projection based on the
 * trend reads both the EPS fit and the bottom decade. The text functions at the end format the
 * finished trends.
 */
#include "graph/GraphFigures.h"
#include "graph/LinearReg.h"
#include "graph/SemiLogDrawing.h"
#include "text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace semilog {

namespace {

double at(const QList<double> &series, int i)
{
    return i >= 0 && i < series.size() ? series[i] : 0.0;
}

// Fits the logarithms of one series over the plotted years.
Trend fit(const SSGgraph &plot, const FigureInput &in, bool epsSeries)
{
    const auto dontPlot = [&in](int i) { return in.DontPlot[size_t(i)]; };
    LinearReg reg;
    for (int i = 1; i <= 10; ++i)
        reg.DontPlot[size_t(i)] = dontPlot(i);
    reg.Xdata = QList<double>(11, 0.0);
    reg.Ydata = QList<double>(11, 0.0);
    reg.nYears = in.yearCount;
    // With seven years i runs from 4 to 10 and fills elements 3 to 9, the same ones doLinReg
    // reads. yearCount must not exceed 10, or i - 1 would fall below the first element.
    for (int i = 11 - in.yearCount; i <= 10; ++i) {
        if (dontPlot(i))
            continue;
        // Dividing sales by the factor lowers each logarithm by the same amount, so it moves the
        // intercept but not the slope or the rate.
        const double v = epsSeries ? at(plot.eYvalue, i) : at(plot.sYvalue, i) / double(in.sScaleFactor);
        // A loss enters the EPS fit as 0.1; any other value without a logarithm stays out.
        if (epsSeries && v < 0)
            reg.Ydata[i - 1] = -1;
        else if (v > 0)
            reg.Ydata[i - 1] = Log10(v);
        else
            reg.DontPlot[size_t(i)] = true;
        reg.Xdata[i - 1] = at(plot.Xvalue, i);
    }
    reg.doLinReg();
    // A slope of 0.0414 multiplies by about 1.10 each year, which is a rate of 10 percent.
    return {reg.intercept, reg.slope, (std::pow(10.0, reg.slope) - 1) * 100, reg.R2, reg.fitted};
}

std::optional<int> lastKeptYear(const FigureInput &in)
{
    for (int i = 10; i >= 1; --i)
        if (!in.DontPlot[size_t(i)])
            return i;
    if (in.projectsWithoutKeptYear)
        return 10;
    return std::nullopt;
}

} // namespace

// Solves intercept + slope * p for the bottom decade. An intercept of -0.5, a slope of 0.1 and a
// bottom decade of 0 put the trend at -0.4 for p = 1, so the result is 5. A level trend has no
// crossing and keeps p.
double cutAtBottom(const Trend &trend, std::optional<int> bottomDecade, double p)
{
    if (bottomDecade && trend.at(p) < *bottomDecade && trend.slope != 0)
        return (*bottomDecade - trend.intercept) / trend.slope;
    return p;
}

GraphFigures graphFigures(const SSGgraph &plot, const FigureInput &in)
{
    GraphFigures f;
    Geometry range;
    // Extra cycles alter the decade count and not the bottom decade, so 0 here gives the same
    // bottom as a drawing that has some.
    setValueScale(range, plot, in.cScaleFactor, in.cashCounts, in.limits, 0);
    if (range.hasValues)
        f.bottomDecade = range.BottomDecade;
    f.eps = fit(plot, in, true);
    f.sales = fit(plot, in, false);

    const std::optional<int> lastKept = lastKeptYear(in);
    // The trends and the bottom decade are still returned; endYear stays 0 and no projection is
    // set.
    if (!lastKept)
        return f;
    const int kept = *lastKept;
    const double last = at(plot.Xvalue, 10);
    f.endYear = in.wholeEndYear ? double(int(std::trunc(last + 5))) : std::trunc(last + 5);

    const int count = std::clamp(in.numQtrs, 0, 4);
    const double quarterEps = in.QTRdata[size_t(count)];
    EpsStart from{double(kept), at(plot.eYvalue, kept), at(plot.Xvalue, kept)};
    // A quarterly base needs quarters reported after the fiscal year; without them the projection
    // starts from the last fiscal year kept.
    if (in.ProjectionType == 1 && count > 0 && quarterEps > 0) {
        // Two quarters give a base of 10.5, which leaves 4.5 years of growth up to 15.
        from = {10 + 0.25 * count, quarterEps, last + 0.25 * count};
    } else if (in.ProjectionType == 3 && (count > 0 || in.thirdBaseWithoutQuarters) && quarterEps > 0) {
        from = {10, quarterEps, last};
    } else if (in.ProjectionType == 2) {
        // Without a trend there is nothing to start from.
        const double trendEnd = f.eps.at(cutAtBottom(f.eps, f.bottomDecade, at(plot.Xvalue, 10)));
        // The factor is the natural logarithm of 10, so this is 10 to the power of trendEnd. A
        // sloped trend already under the bottom decade at year ten yields the bottom decade's own
        // value.
        from = {10, f.eps.fitted ? std::exp(2.302585092994 * trendEnd) : 0.0, last};
    }
    if (from.eps > 0)
        f.epsStart = from;
    if (f.epsStart && !in.EstEPSGrowth.isEmpty()) {
        const double growth = 1 + text::toNumber(in.EstEPSGrowth) / 100;
        // From base 10, an EPS of 2 at 10 percent becomes 1.1^5 * 2, about 3.22. A negative growth
        // factor raised to a fractional power is not a number, which the test below drops.
        const double value = std::pow(growth, 15 - from.base) * from.eps;
        // Nor to a value the graph cannot draw.
        if (value > 0 && std::isfinite(value))
            f.epsProjection = EpsProjection{from, value, text::format(value, u"-#.00")};
    }

    // Nor sales projected from a year without sales.
    const double sales = at(plot.sYvalue, kept);
    if (!in.EstSalesGrowth.isEmpty() && sales > 0) {
        const double growth = std::pow(1 + text::toNumber(in.EstSalesGrowth) / 100, 15 - double(kept));
        // The plotted value is scaled for the axis, while the text shows the sales unscaled.
        f.salesProjection =
            SalesProjection{kept, sales / double(in.sScaleFactor) * growth, text::format(sales * growth, u"-#.0")};
    }
    return f;
}

namespace {

QString historicalText(const QString &caption, const Trend &trend)
{
    return trend.fitted ? caption + QStringLiteral(" = ") + trendRateLine(trend) + u'%' : caption;
}

} // namespace

QString historicalEpsText(const GraphFigures &figures)
{
    return historicalText(QStringLiteral("(3) Historical EPS Growth"), figures.eps);
}

QString historicalSalesText(const GraphFigures &figures)
{
    return historicalText(QStringLiteral("(1) Historical Sales Growth"), figures.sales);
}

QString trendRateLine(const Trend &trend)
{
    return trend.fitted ? text::format(trend.rate, u"-#.00") : QString();
}

QString trendR2Line(const Trend &trend)
{
    return trend.fitted ? text::format(trend.R2, u"-#.00") : QString();
}

QString r2Text(QStringView caption, const QString &r2)
{
    return r2.isEmpty() ? caption.toString() : caption.toString() + QStringLiteral(" = ") + r2;
}

} // namespace semilog
