#include "printing/GraphPage.h"
#include "graph/LinearReg.h"
#include "text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace graphpage {

using semilog::Graphics;
using semilog::Log10;

namespace {

constexpr Rgb kBlack = 0x000000;
constexpr Rgb kGrey = 0xA0A0A0;
constexpr Rgb kRed = 0xFF0000;

constexpr Rgb rgb(int r, int g, int b)
{
    return Rgb(r) << 16 | Rgb(g) << 8 | Rgb(b);
}

// Round to a whole point, held far inside the int range so a line running off to a distant
// crossing point still has finite ends.
int px(double v)
{
    if (std::isnan(v))
        return 0;
    return int(text::roundHalfAway(std::clamp(v, -1.0e7, 1.0e7), 0));
}

constexpr double kNone = 1.0e9;

} // namespace

int Geometry::XPos(double p) const
{
    return Xoffset + px((p - FirstYear) * Xscale);
}

std::optional<int> Geometry::YPos(double v) const
{
    if (!(v > 0))
        return std::nullopt;
    return YL(Log10(v));
}

std::optional<int> Geometry::YL(double lg) const
{
    if (!hasValues || !std::isfinite(lg))
        return std::nullopt;
    return bottom() - px((lg - BottomDecade) * Yscale);
}

int Geometry::columnCount() const
{
    return int(std::floor(14 / YearStep)) + 1;
}

int Geometry::columnX(int i) const
{
    return Xoffset + px(i * ColumnWidth);
}

Geometry pageGeometry(double surfaceWidth)
{
    Geometry g;
    g.GraphWidth = int(std::trunc(std::clamp(surfaceWidth, 0.0, 1.0e6))) - 20;
    g.Xscale = double(g.GraphWidth - g.Xoffset - g.Xinset) / 14.0;
    g.YearStep = semilog::yearStep(g.Xscale);
    g.ColumnWidth = g.YearStep * g.Xscale;
    return g;
}

void setValueScale(Geometry &g, const SSGgraph &plot, qint64 cScaleFactor, bool plotCashFlow, qint64 extraCycles)
{
    const auto at = [](const QList<double> &series, int i) { return i < series.size() ? series[i] : 0.0; };
    double maxValue = -kNone, minValue = kNone;
    // The other group's extremes stand in for a missing end.
    double maxOther = -kNone, minOther = kNone;
    for (int i = 1; i <= 10; ++i) {
        const double p = at(plot.pYvalue, i), s = at(plot.sYvalue, i), e = at(plot.eYvalue, i);
        const double c = at(plot.cYvalue, i) * double(cScaleFactor);
        if (p > 0 && p > maxValue)
            maxValue = p;
        if (s > maxValue)
            maxValue = s;
        for (double v : {p, s})
            if (v > 0)
                minOther = std::min(minOther, v);
        if (e > 0) {
            minValue = std::min(minValue, e);
            maxOther = std::max(maxOther, e);
        }
        if (plotCashFlow && c > 0) {
            minValue = std::min(minValue, c);
            maxOther = std::max(maxOther, c);
        }
    }
    if (!(maxValue > 0))
        maxValue = maxOther;
    if (minValue >= kNone)
        minValue = minOther;
    g.hasValues = maxValue > 0 && minValue < kNone;
    if (!g.hasValues)
        return;
    g.MaxPlotValue = maxValue;
    g.MinPlotValue = minValue;
    g.BottomDecade = int(std::floor(Log10(minValue)));
    const double decades = std::ceil(Log10(maxValue)) - std::floor(Log10(minValue)) + double(extraCycles);
    // At least one decade, as on screen: no division by zero, no upside-down scale.
    g.DecadeCount = std::max(1, int(std::clamp(decades, -1.0e6, 1.0e6)));
    g.Yscale = double(g.GraphHeight - g.Yoffset - g.Yinset) / g.DecadeCount;
}

int epsYearCount(const QString &lastEpsYearIndex)
{
    const double n = std::trunc(std::clamp(text::toNumber(lastEpsYearIndex) + 1, -1000.0, 1000.0));
    // The ten fiscal years are all there is to plot.
    return std::clamp(int(n), 0, 10);
}

ScaleFactors printScaleFactors(qint64 sales, qint64 pretax, qint64 cash)
{
    return {sales == 0 ? 100 : sales, pretax == 0 ? 100 : pretax, cash == 0 ? 1 : cash};
}

int titleX(int graphWidth, double width)
{
    const double centre = 55 + (graphWidth * 0.78) / 2;
    return int(std::trunc(centre - width / 2));
}

namespace {

struct Point {
    int x = 0;
    int y = 0;
};

class Page {
public:
    Page(const SSGgraph &plot, const Input &input, const semilog::TextMetrics &metrics, semilog::DisplayList &list)
        : P(plot), in(input), gin(input.graph), g(list, metrics)
    {
    }

    Result run();

private:
    double at(const QList<double> &series, int i) const { return i >= 0 && i < series.size() ? series[i] : 0.0; }
    bool dontPlot(int i) const { return i >= 0 && i < int(gin.DontPlot.size()) && gin.DontPlot[size_t(i)]; }
    bool cashDontPlot(int i) const
    {
        return i >= 0 && i < int(gin.cashDontPlot.size()) && gin.cashDontPlot[size_t(i)];
    }
    std::optional<int> lastKeptYear() const
    {
        for (int i = 10; i >= 1; --i)
            if (!dontPlot(i))
                return i;
        return std::nullopt;
    }
    int firstYear() const { return 11 - r.N; }
    double sales(int i) const { return at(P.sYvalue, i) / double(gin.sScaleFactor); }
    double pretax(int i) const { return at(P.pYvalue, i) / double(gin.pScaleFactor); }
    double cash(int i) const { return at(P.cYvalue, i) * double(gin.cScaleFactor); }
    void text(const QString &s, double x, int y) { g.DrawString(s, int(std::trunc(x)), y); }
    void font(int size, bool bold)
    {
        g.TextSize = size;
        g.Bold = bold;
    }

    void date();
    void frame();
    void valueGrid();
    void yearColumns();
    void growthGuides();
    void series();
    void valueLabels();
    void quarters();
    void pointLetters();
    void priceBars();
    void priceBar(double p, double low, double high);
    void trends();
    void projections();
    void growthLines();
    void resultsBox();
    void stockPrices();
    void shareData();
    void footer();
    void plotEdges();

    const SSGgraph &P;
    const Input &in;
    const semilog::PassInput &gin;
    Graphics g;
    Geometry G;
    Result r;
    // The last point of each series line (EPS, sales, pretax, cash flow).
    std::array<std::optional<Point>, 4> ends;
    double trendEndEps = 0;
};

Result Page::run()
{
    r.N = epsYearCount(gin.lastEpsYearIndex);
    G = pageGeometry(in.width);
    G.FirstYear = int(std::floor(at(P.Xvalue, 1)));
    setValueScale(G, P, gin.cScaleFactor, gin.PlotCashFlow, gin.ExtraCycles);
    g.ForeColor = kBlack;
    date();
    frame();
    series();
    valueLabels();
    quarters();
    pointLetters();
    priceBars();
    trends();
    projections();
    growthLines();
    resultsBox();
    stockPrices();
    shareData();
    footer();
    plotEdges();
    r.geometry = G;
    return r;
}

void Page::date()
{
    font(10, false);
    g.ForeColor = kBlack;
    const double anchor = G.Xoffset + G.GraphWidth * 0.78;
    text(QStringLiteral("Date: ") + in.date, anchor - g.StringWidth(in.date), 40);
}

void Page::frame()
{
    font(10, false);
    g.ForeColor = kBlack;
    g.DrawLine(G.Xoffset, G.Yoffset, G.Xoffset, G.bottom());
    g.DrawLine(G.Xoffset, G.bottom(), G.right(), G.bottom());
    valueGrid();
    yearColumns();
    growthGuides();
}

void Page::valueGrid()
{
    const auto box = [this] {
        g.ForeColor = kBlack;
        g.DrawRect(G.Xoffset, G.Yoffset, 201, 155);
    };
    if (!G.hasValues) {
        box();
        return;
    }
    const auto label = [this](int exponent, int baseline) {
        const QString s = semilog::decadeLabel(exponent);
        font(10, false);
        g.ForeColor = kBlack;
        text(s, G.Xoffset - (g.StringWidth(s) + 7), baseline);
    };
    for (int d = 0; d < G.DecadeCount; ++d) {
        for (int k = d > 0 ? 2 : 1; k <= 10; ++k) {
            const int y = G.bottom() - px(d * G.Yscale + Log10(k) * G.Yscale);
            g.ForeColor = kBlack;
            g.DrawLine(G.Xoffset - 3, y, G.Xoffset, y);
            const bool edge = (d == 0 && k == 1) || (d == G.DecadeCount - 1 && k == 10);
            g.ForeColor = edge ? kBlack : kGrey;
            // Lines that would cross the results box start right of it.
            const int x1 = y < G.Yoffset + 155 ? G.Xoffset + 201 : G.Xoffset;
            g.DrawLine(x1, y, G.right(), y);
        }
        box();
        label(G.BottomDecade + d, G.bottom() - px(d * G.Yscale) + 4);
    }
    label(G.BottomDecade + G.DecadeCount, G.Yoffset + 4);
}

void Page::yearColumns()
{
    for (int i = 0; i < G.columnCount(); ++i) {
        const int x = G.columnX(i);
        g.ForeColor = kBlack;
        g.DrawLine(x, G.bottom(), x, G.bottom() + 3);
        if (i == 9) {
            g.ForeColor = rgb(0, 200, 0);
            g.PenWidth = 2;
        } else {
            g.ForeColor = kGrey;
            g.PenWidth = 1;
        }
        g.DrawLine(x, G.bottom(), x, i >= 1 && i <= 6 ? G.Yoffset + 155 : G.Yoffset);
        g.PenWidth = 1;
        // The column's own study year tells whether it is left out, whatever the year step.
        const qint64 step = qint64(G.YearStep);
        const qint64 studyYear = 1 + qint64(i) * step;
        QString label = QString::number(qint64(G.FirstYear) + studyYear);
        font(11, false);
        g.ForeColor = kBlack;
        if (studyYear <= 10 && dontPlot(int(studyYear))) {
            g.ForeColor = rgb(210, 0, 0);
            label = u'(' + label + u')';
        }
        g.DrawString(label, x - (px(g.StringWidth(label) / 2) - 1), G.bottom() + 2 + g.TextHeight());
    }
}

void Page::growthGuides()
{
    if (!G.hasValues)
        return;
    struct Guide {
        const char *label;
        double end;
    };
    static constexpr Guide guides[] = {{"5%", 0.198},   {"10%", 0.3797}, {"15%", 0.70759},
                                       {"20%", 1.284}, {"25%", 2.274},  {"30%", 3.937}};
    const auto yEnd = [this](double v) { return G.bottom() - px((Log10(v) + 1) * G.Yscale); };
    g.ForeColor = rgb(147, 126, 175);
    for (const Guide &guide : guides)
        g.DrawLine(G.Xoffset, G.bottom(), G.right(), yEnd(guide.end));
    font(10, false);
    for (const Guide &guide : guides)
        g.DrawString(QLatin1String(guide.label), G.right() + 1, yEnd(guide.end));
}

void Page::series()
{
    if (!G.hasValues)
        return;
    enum { Eps, Sales, Pretax, Cash };
    struct Line {
        bool started = false;
        Point previous;
    };
    std::array<Line, 4> lines;
    const Rgb colours[4] = {gin.eColor, gin.sColor, gin.pColor, gin.cColor};

    // A value of zero or less sinks to the bottom edge, arriving 0.2 year before its column and
    // leaving 0.4 after it (0.2 after it when it starts the line). Sales have no such rule: a
    // sales value without a logarithm is passed over and its line bridges the year.
    const auto step = [&](int series, int i, double value, bool sinks) {
        const double position = at(P.Xvalue, i);
        const bool low = sinks && !(value > 0);
        const std::optional<int> y = G.YPos(value);
        if (!low && !y)
            return;
        Line &line = lines[size_t(series)];
        if (!line.started) {
            line.previous = low ? Point{G.XPos(position + 0.2), G.bottom()} : Point{G.XPos(position), *y};
            line.started = true;
            ends[size_t(series)] = line.previous;
            return;
        }
        const Point current = low ? Point{G.XPos(position - 0.2), G.bottom()} : Point{G.XPos(position), *y};
        g.ForeColor = colours[series];
        g.PenHeight = low ? 1 : 3;
        g.DrawLine(line.previous.x, line.previous.y, current.x, current.y);
        ends[size_t(series)] = current;
        line.previous = low ? Point{G.XPos(position + 0.4), G.bottom()} : current;
    };

    for (int i = firstYear(); i <= 10; ++i) {
        if (dontPlot(i))
            continue;
        step(Eps, i, at(P.eYvalue, i), true);
        step(Sales, i, sales(i), false);
        step(Pretax, i, pretax(i), true);
    }
    if (!gin.PlotCashFlow)
        return;
    for (int i = firstYear(); i <= 10; ++i) {
        if (dontPlot(i) || cashDontPlot(i))
            continue;
        step(Cash, i, cash(i), true);
    }
}

void Page::valueLabels()
{
    const std::optional<int> kept = lastKeptYear();
    if (!kept)
        return;
    const int E = *kept;
    // The last cash year is one the cash-flow line reached, so its value stands by its point.
    int C = 0;
    for (int i = 1; i <= 10; ++i)
        if (!dontPlot(i) && !cashDontPlot(i))
            C = i;
    const std::optional<Point> &eps = ends[0], &salesEnd = ends[1], &pretaxEnd = ends[2], &cashEnd = ends[3];
    font(10, false);
    g.ForeColor = kBlack;
    if (eps && salesEnd && at(P.sYvalue, E) > 0)
        g.DrawString(text::format(at(P.sYvalue, E), u"#"), eps->x + 12, salesEnd->y - 12);
    const double p = at(P.pYvalue, E), e = at(P.eYvalue, E);
    if (p < 0 && e < 0) {
        if (eps && pretaxEnd)
            g.DrawString(text::format(p, u"-#") + QStringLiteral(" Pretax Inc"), eps->x + 14, pretaxEnd->y - 36);
        if (eps)
            g.DrawString(text::format(e, u"-#.00") + QStringLiteral(" EPS"), eps->x + 14, eps->y - 12);
    } else if (C != 0 && at(P.cYvalue, C) < 0) {
        if (gin.PlotCashFlow && cashEnd)
            g.DrawString(text::format(at(P.cYvalue, C), u"-#.00") + QStringLiteral("  Cash Flow"), cashEnd->x - 24,
                         cashEnd->y - 24);
    } else {
        if (eps && pretaxEnd)
            g.DrawString(text::format(p, u"-#"), eps->x + 14, pretaxEnd->y - 12);
        if (eps)
            g.DrawString(text::format(e, u"-#.00"), eps->x + 14, eps->y - 12);
        if (gin.PlotCashFlow && C != 0 && cashEnd)
            g.DrawString(text::format(at(P.cYvalue, C), u"-#.00"), cashEnd->x - 24, cashEnd->y - 12);
    }
}

void Page::quarters()
{
    if (!gin.plotqtrs)
        return;
    const int count = std::clamp(gin.numQtrs, 0, 4);
    const double last = at(P.Xvalue, 10);
    if (!dontPlot(10)) {
        std::optional<Point> from = ends[0];
        for (int k = 1; k <= count; ++k) {
            const std::optional<int> y = G.YPos(gin.QTRdata[size_t(k)]);
            if (!y)
                continue;
            const Point to{G.XPos(last + 0.25 * k), *y};
            if (from) {
                g.ForeColor = rgb(101, 200, 73);
                g.PenHeight = 3;
                g.DrawLine(from->x, from->y, to.x, to.y);
            }
            from = to;
        }
    }
    for (int k = 1; k <= count; ++k) {
        const std::optional<int> y = G.YPos(gin.QTRdata[size_t(k)]);
        if (!y)
            continue;
        font(12, false);
        g.ForeColor = kBlack;
        g.DrawString(QStringLiteral("e"), G.XPos(last + 0.25 * k) - 3, *y + 3);
    }
}

void Page::pointLetters()
{
    for (int i = firstYear(); i <= 10; ++i) {
        const int x = G.XPos(at(P.Xvalue, i)) - 3;
        font(12, false);
        g.ForeColor = kBlack;
        if (const auto y = G.YPos(at(P.eYvalue, i)))
            g.DrawString(QStringLiteral("e"), x, *y + 3);
        if (gin.PlotCashFlow) {
            if (const auto y = G.YPos(cash(i)))
                g.DrawString(QStringLiteral("c"), x, *y + 3);
        }
        if (const auto y = G.YPos(sales(i)))
            g.DrawString(QStringLiteral("s"), x, *y + 3);
        if (at(P.pYvalue, i) > 0) {
            if (const auto y = G.YPos(pretax(i)))
                g.DrawString(gin.PretaxPlotSymbol == u"N" ? QStringLiteral("n") : QStringLiteral("p"), x, *y + 3);
        }
    }
}

void Page::priceBar(double p, double low, double high)
{
    const std::optional<int> yl = G.YPos(low), yh = G.YPos(high);
    if (!yl || !yh)
        return;
    const int x = G.XPos(p);
    g.DrawLine(x, *yl, x, *yh);
    g.DrawLine(x - 2, *yl, x + 2, *yl);
    g.DrawLine(x - 2, *yh, x + 2, *yh);
}

void Page::priceBars()
{
    const auto pen = [this](Rgb colour) {
        g.ForeColor = colour;
        g.PenHeight = 1;
        g.PenWidth = 2;
    };
    for (int i = firstYear(); i <= 10; ++i) {
        const double low = at(P.YrLowPrice, i), high = at(P.YrHighPrice, i);
        if (low > 0 && high > 0) {
            pen(kBlack);
            priceBar(at(P.Xvalue, i), low, high);
        }
    }
    const double current = at(P.Xvalue, 10) + 1;
    if (!gin.yearHighField.isEmpty() && !gin.yearLowField.isEmpty()) {
        pen(kBlack);
        priceBar(current, text::toNumber(gin.yearLow), text::toNumber(gin.yearHigh));
    }
    if (!gin.currentPrice.isEmpty()) {
        if (const auto y = G.YPos(text::toNumber(gin.currentPrice))) {
            pen(kRed);
            g.FillOval(G.XPos(current) - 2, *y - 2, 6, 6);
        }
    }
}

void Page::trends()
{
    const auto rate = [](double slope) { return (std::pow(10.0, slope) - 1) * 100; };
    // Fits the logarithms of one series over the plotted years and draws the fitted line from
    // the first study year to the tenth, cut where it runs below the bottom decade.
    const auto fit = [&](bool epsSeries, Rgb colour) {
        LinearReg reg;
        for (int i = 1; i <= 10; ++i)
            reg.DontPlot[size_t(i)] = dontPlot(i);
        reg.Xdata = QList<double>(11, 0.0);
        reg.Ydata = QList<double>(11, 0.0);
        reg.nYears = r.N;
        for (int i = firstYear(); i <= 10; ++i) {
            if (dontPlot(i))
                continue;
            const double v = epsSeries ? at(P.eYvalue, i) : sales(i);
            // A loss enters the EPS fit as 0.10; any other value without a logarithm stays out.
            if (epsSeries && v < 0)
                reg.Ydata[i - 1] = -1;
            else if (v > 0)
                reg.Ydata[i - 1] = Log10(v);
            else
                reg.DontPlot[size_t(i)] = true;
            reg.Xdata[i - 1] = at(P.Xvalue, i);
        }
        reg.doLinReg();

        const auto lg = [&reg](double p) { return reg.intercept + reg.slope * p; };
        const auto cut = [&](double p) {
            if (G.hasValues && lg(p) < G.BottomDecade && reg.slope != 0)
                p = (G.BottomDecade - reg.intercept) / reg.slope;
            return p;
        };
        // A trend below the bottom decade at both ends never reaches the plot (a level or nearly
        // level one would meet the bottom decade far off the page).
        const bool below = G.hasValues && lg(at(P.Xvalue, 1)) < G.BottomDecade && lg(at(P.Xvalue, 10)) < G.BottomDecade;
        const double p1 = cut(at(P.Xvalue, 1)), p2 = cut(at(P.Xvalue, 10));
        const std::optional<int> y1 = G.YL(lg(p1)), y2 = G.YL(lg(p2));
        if (y1 && y2 && !below) {
            g.ForeColor = colour;
            g.PenWidth = 1;
            g.PenHeight = 1;
            g.DrawLine(G.XPos(p1), *y1, G.XPos(p2), *y2);
        }
        return std::pair{rate(reg.slope), lg(p2)};
    };

    const auto [epsRate, epsEnd] = fit(true, rgb(220, 0, 0));
    r.HistoricalEPS = QStringLiteral("(3) Historical EPS Growth = ") + text::format(epsRate, u"-#.00") + u'%';
    trendEndEps = std::exp(2.302585092994 * epsEnd);
    const auto [salesRate, salesEnd] = fit(false, rgb(255, 0, 0));
    Q_UNUSED(salesEnd);
    r.HistoricalSales = QStringLiteral("(1) Historical Sales Growth = ") + text::format(salesRate, u"-#.00") + u'%';
}

void Page::projections()
{
    const std::optional<int> kept = lastKeptYear();
    if (!kept)
        return;
    const double last = at(P.Xvalue, 10);
    const int xEnd = G.XPos(std::trunc(last + 5));
    const auto draw = [&](int x1, double from, double to, const QString &label) {
        g.ForeColor = rgb(255, 0, 0);
        g.PenWidth = 1;
        g.PenHeight = 2;
        font(10, false);
        const std::optional<int> y1 = G.YPos(from), y2 = G.YPos(to);
        if (!y1 || !y2)
            return;
        if (gin.UseDottedLine)
            semilog::DottedLine(g, x1, *y1, xEnd, *y2, QStringLiteral("110000"));
        else
            g.DrawLine(x1, *y1, xEnd, *y2);
        text(label, G.right() - g.StringWidth(label) - 1, *y2);
    };

    if (!gin.EstEPSGrowth.isEmpty()) {
        const double growth = 1 + text::toNumber(gin.EstEPSGrowth) / 100;
        const int count = std::clamp(gin.numQtrs, 0, 4);
        const double quarterEps = gin.QTRdata[size_t(count)];
        double n = *kept;
        double base = at(P.eYvalue, *kept);
        double start = at(P.Xvalue, *kept);
        // A quarterly base needs quarters reported after the fiscal year; without them the
        // projection starts from the last fiscal year kept.
        if (gin.ProjectionType == 1 && count > 0 && quarterEps > 0) {
            n = 10 + 0.25 * count;
            base = quarterEps;
            start = last + 0.25 * count;
        } else if (gin.ProjectionType == 3 && count > 0 && quarterEps > 0) {
            n = 10;
            base = quarterEps;
            start = last;
        } else if (gin.ProjectionType == 2) {
            n = 10;
            base = trendEndEps;
            start = last;
        }
        const double projected = std::pow(growth, 15 - n) * base;
        r.projectedEps = text::format(projected, u"-#.00");
        draw(G.XPos(start), base, projected, *r.projectedEps);
    }

    if (!gin.EstSalesGrowth.isEmpty()) {
        const double growth = std::pow(1 + text::toNumber(gin.EstSalesGrowth) / 100, 15 - *kept);
        r.projectedSales = text::format(at(P.sYvalue, *kept) * growth, u"-#.0");
        draw(G.XPos(at(P.Xvalue, *kept)), sales(*kept), sales(*kept) * growth, *r.projectedSales);
    }
}

void Page::growthLines()
{
    font(9, false);
    g.ForeColor = kBlack;
    const int y = G.GraphHeight;
    g.DrawString(r.HistoricalSales, 70, y + 3);
    g.DrawString(r.HistoricalEPS, 300, y + 3);
    g.DrawString(in.estimatedSalesLabel + QStringLiteral("= ") + gin.EstSalesGrowth + u'%', 70, y + 13);
    g.DrawString(in.estimatedEpsLabel + QStringLiteral("= ") + gin.EstEPSGrowth + u'%', 300, y + 13);
    g.DrawString(in.aceEstimate, 300, y + 27);
}

void Page::resultsBox()
{
    const int X0 = G.Xoffset, Y0 = G.Yoffset;
    font(9, true);
    g.DrawString(QStringLiteral("Recent Quarterly Results"), X0 + 50, Y0 + 15);
    font(9, false);
    g.DrawString(QStringLiteral("Earnings"), X0 + 158, Y0 + 40);
    g.DrawString(QStringLiteral("Sales          Per Share"), X0 + 108, Y0 + 50);
    g.DrawString(QStringLiteral(" ($M)                ($)   "), X0 + 108, Y0 + 60);
    struct Row {
        const char *label;
        int salesEdge, epsEdge;
    };
    static constexpr Row rows[3] = {{"Latest Quarter", 135, 185}, {"Year Ago Quarter", 135, 185},
                                    {"Percentage Change", 133, 190}};
    for (int row = 0; row < 3; ++row) {
        const int y = Y0 + 80 + 20 * row;
        g.DrawString(QLatin1String(rows[row].label), X0 + 5, y);
        // The rules take the pen the graph left.
        g.DrawLine(X0 + 95, y + 1, X0 + 140, y + 1);
        g.DrawLine(X0 + 152, y + 1, X0 + 197, y + 1);
        const QString &salesCell = gin.lastQuarter[size_t(row)][1];
        const QString &epsCell = gin.lastQuarter[size_t(row)][0];
        text(salesCell, X0 + rows[row].salesEdge - g.StringWidth(salesCell), y);
        text(epsCell, X0 + rows[row].epsEdge - g.StringWidth(epsCell), y);
    }
    g.DrawString(QStringLiteral("Latest Quarter: ") + gin.quarterEnds, X0 + 5, Y0 + 145);
}

void Page::stockPrices()
{
    const auto money = [](const QString &field) { return text::format(text::toNumber(field), u"#.00"); };
    font(9, true);
    g.ForeColor = kBlack;
    g.DrawString(QStringLiteral("Stock Prices"), 70, 50);
    font(9, false);
    g.DrawString(QStringLiteral("Current Price = $") + money(in.currentPriceField), 70, 60);
    g.DrawString(QStringLiteral("52 Week Range = $") + money(gin.yearLowField) + QStringLiteral(" to $") +
                     money(gin.yearHighField),
                 200, 60);
    g.DrawString(QStringLiteral("Exchange: ") + in.exchange, 70, 70);
    g.DrawString(QStringLiteral("Industry: ") + in.industry, 70, 80);
}

void Page::shareData()
{
    font(9, true);
    g.DrawString(QStringLiteral("Share Data"), 70, 110);
    g.PenHeight = 1;
    g.ForeColor = kGrey;
    for (int y : {112, 125, 140, 154})
        g.DrawLine(65, y, 400, y);
    g.DrawLine(65, 112, 65, 154);
    g.DrawLine(400, 112, 400, 154);
    g.ForeColor = kBlack;
    font(9, false);
    g.DrawString(QStringLiteral("Authorized"), 150, 110);
    g.DrawString(QStringLiteral("Issued"), 220, 110);
    g.DrawString(QStringLiteral("Preferred:"), 70, 122);
    g.DrawString(in.prefAuth, 150, 122);
    g.DrawString(in.prefIssued, 220, 122);
    g.DrawString(QStringLiteral("Common:"), 70, 135);
    g.DrawString(in.commonAuth, 150, 135);
    g.DrawString(in.commonIssued, 220, 135);
    g.DrawString(QStringLiteral("Dilution: ") + in.diluted, 280, 150);
    g.DrawString(QStringLiteral("Preferred Stock Dividend: ") + in.prefDiv, 70, 150);
    g.DrawString(QStringLiteral("Debt ($M): ") + in.debt, G.GraphWidth - 240, 100);
    g.DrawString(QStringLiteral("% Total Cap.: ") + in.capital + u'%', G.GraphWidth - 240, 110);
}

void Page::footer()
{
    font(8, false);
    g.ForeColor = kBlack;
    const int surfaceHeight = int(std::trunc(std::clamp(in.height, -1.0e6, 1.0e6)));
    g.DrawString(QStringLiteral("Printed: ") + in.date + QStringLiteral("   ") + in.time +
                     QStringLiteral("      Prepared by: ") + in.preparer,
                 15, surfaceHeight - 3);
}

void Page::plotEdges()
{
    g.ForeColor = kBlack;
    g.PenHeight = 1;
    g.DrawLine(G.Xoffset, G.Yoffset, G.Xoffset, G.bottom());
    g.DrawLine(G.Xoffset, G.bottom(), G.right(), G.bottom());
}

} // namespace

Result drawGraphPage(const SSGgraph &plot, const Input &in, const semilog::TextMetrics &metrics,
                     semilog::DisplayList &page)
{
    page.clear();
    Page p(plot, in, metrics, page);
    return p.run();
}

} // namespace graphpage
