#include "graph/SemiLogPass.h"
#include "graph/LinearReg.h"
#include "text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace semilog {

double Log10(double x)
{
    return std::log(x) / 2.302585092994;
}

YearCounts fillPlot(SSGgraph &plot, const QList<GraphRow> &rows)
{
    const auto holds = [](const QString &cell) { return !cell.isEmpty() && cell != u" "; };
    YearCounts counts;
    for (QList<double> *series : {&plot.Xvalue, &plot.eYvalue, &plot.cYvalue, &plot.sYvalue, &plot.pYvalue,
                                  &plot.YrHighPrice, &plot.YrLowPrice})
        *series = QList<double>(1, 0.0);
    plot.ListItem = QList<qint64>(1, 0);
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

double yearStep(double Xscale)
{
    double step = 1;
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
    const double value = std::exp(exponent * 2.3026);
    if (!std::isfinite(value))
        return {}; // a decade past the double range has no label
    if (value > 1000)
        return text::format(value / 1000, u"#") + u'K'; // no integer holds the top decades
    QString mask = QStringLiteral("#");
    if (exponent < 0)
        mask = QStringLiteral("0.") + QString(-exponent, u'0');
    return text::format(value, mask);
}

namespace {

constexpr Rgb kBlack = 0x000000;
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kGrey = 0xA0A0A0;
constexpr Rgb kRed = 0xFF0000;

constexpr Rgb rgb(int r, int g, int b)
{
    return Rgb(r) << 16 | Rgb(g) << 8 | Rgb(b);
}

// Round to a whole pixel, held far inside the int range so a line running off to a distant
// crossing point still has end points.
int px(double v)
{
    if (std::isnan(v))
        return 0;
    return int(text::roundHalfAway(std::clamp(v, -1.0e7, 1.0e7), 0));
}

struct Point {
    int x = 0;
    int y = 0;
};

class Pass {
public:
    Pass(SSGgraph &plot, const PassInput &input, const TextMetrics &metrics, DisplayList &picture)
        : P(plot), in(input), g(picture, metrics), w(input.width), h(input.height)
    {
    }

    PassResult run();

private:
    double at(const QList<double> &series, int i) const { return i >= 0 && i < series.size() ? series[i] : 0.0; }
    bool dontPlot(int i) const { return i >= 0 && i < int(in.DontPlot.size()) && in.DontPlot[size_t(i)]; }
    bool cashDontPlot(int i) const { return i >= 0 && i < int(in.cashDontPlot.size()) && in.cashDontPlot[size_t(i)]; }
    int axisY() const { return h - int(P.Yinset); }
    int X(double p) const { return int(P.Xoffset) + px((p - s.FirstYear) * s.Xscale); }
    // The y of a value; none for a value with no logarithm or a graph without a value range.
    std::optional<int> Y(double v) const
    {
        if (!(v > 0) || !s.hasValues)
            return std::nullopt;
        return axisY() - px((Log10(v) - s.BottomDecade) * s.Yscale);
    }
    std::optional<int> Ylog(double lg) const
    {
        if (!s.hasValues || !std::isfinite(lg))
            return std::nullopt;
        return axisY() - px((lg - s.BottomDecade) * s.Yscale);
    }
    int firstSeriesYear() const { return 11 - s.YearCount; }
    std::optional<int> lastKeptYear() const
    {
        for (int i = 10; i >= 1; --i)
            if (!dontPlot(i))
                return i;
        return std::nullopt;
    }

    void yearsWithEps();
    void horizontalScale();
    void valueRange();
    void valueGrid();
    void yearColumns();
    void growthGuides();
    void seriesLines();
    void endLabels();
    void quarterlyExtension();
    void pointLetters();
    void priceBars();
    void trendLines();
    void projections();
    void FillQuarterlyResultBox();
    int resultsTableRight() const;
    void priceBar(double p, double low, double high);

    SSGgraph &P;
    const PassInput &in;
    Graphics g;
    const int w;
    const int h;
    Scales s;
    PassResult r;
    // End of each series line (EPS, sales, pretax, cash flow): the end of its last segment, or
    // its single starting point when it drew none.
    std::array<std::optional<Point>, 4> ends;
    double TrendEndEPS = 0;
};

PassResult Pass::run()
{
    yearsWithEps();
    P.Xoffset = 30;
    P.Yoffset = 20;
    P.Xinset = 35;
    P.Yinset = 31;
    r.sScaleFactor = in.sScaleFactor == 0 ? 100 : in.sScaleFactor;
    r.pScaleFactor = in.pScaleFactor == 0 ? 10 : in.pScaleFactor;
    r.cScaleFactor = in.cScaleFactor == 0 ? 1 : in.cScaleFactor;
    horizontalScale();
    valueRange();

    g.ForeColor = kBlack;
    g.DrawLine(int(P.Xoffset), int(P.Yoffset), int(P.Xoffset), axisY());
    g.DrawLine(int(P.Xoffset), axisY(), w - int(P.Xinset), axisY());
    valueGrid();
    s.FirstYear = int(std::floor(at(P.Xvalue, 1)));
    yearColumns();
    growthGuides();
    seriesLines();
    endLabels();
    quarterlyExtension();
    pointLetters();
    priceBars();
    trendLines();
    projections();
    FillQuarterlyResultBox();
    r.scales = s;
    return r;
}

void Pass::yearsWithEps()
{
    int count = 0;
    if (in.lastEpsYearIndex.isEmpty()) {
        for (const QString &cell : in.epsCells)
            if (!cell.isEmpty())
                ++count;
        r.lastEpsYearIndex = QString::number(count - 1);
    } else {
        count = int(std::clamp(std::trunc(text::toNumber(in.lastEpsYearIndex) + 1), -1000.0, 1000.0));
    }
    // The ten fiscal years are all there is to read.
    s.YearCount = std::clamp(count, 0, 10);
}

void Pass::horizontalScale()
{
    s.plotWidth = w - int(P.Xoffset) - int(P.Xinset);
    s.plotHeight = h - int(P.Yoffset) - int(P.Yinset);
    s.Xscale = double(s.plotWidth) / 14.0;
    P.Xscale = s.Xscale;
    s.YearStep = yearStep(s.Xscale);
    s.ColumnSpacing = s.Xscale * s.YearStep;
}

void Pass::valueRange()
{
    // Only positive values have a place on the axis. Sales and pretax set the top, EPS and cash
    // flow the bottom; a study missing one of the two groups takes both ends from the other.
    double maxValue = -1.0e9, minValue = 1.0e9;
    double maxOther = -1.0e9, minOther = 1.0e9;
    for (int i = 1; i <= 10; ++i) {
        const double p = at(P.pYvalue, i), sales = at(P.sYvalue, i);
        const double e = at(P.eYvalue, i), c = at(P.cYvalue, i) * double(r.cScaleFactor);
        for (double v : {p, sales}) {
            if (v > 0) {
                maxValue = std::max(maxValue, v);
                minOther = std::min(minOther, v);
            }
        }
        for (double v : {e, c}) {
            if (v > 0) {
                minValue = std::min(minValue, v);
                maxOther = std::max(maxOther, v);
            }
        }
    }
    if (maxValue < 0)
        maxValue = maxOther;
    if (minValue > 1.0e8)
        minValue = minOther;
    s.hasValues = maxValue > 0 && minValue < 1.0e8;
    if (!s.hasValues)
        return;
    s.MaxValue = maxValue;
    s.MinValue = minValue;
    s.BottomDecade = int(std::floor(Log10(minValue)));
    const double decades = std::ceil(Log10(maxValue)) - std::floor(Log10(minValue)) + double(in.ExtraCycles);
    s.Decades = std::max(1, int(std::clamp(decades, -1.0e6, 1.0e6)));
    s.Yscale = double(s.plotHeight) / s.Decades;
}

void Pass::valueGrid()
{
    if (!s.hasValues)
        return;
    const int x0 = int(P.Xoffset);
    for (int d = 0; d < s.Decades; ++d) {
        for (int k = d > 0 ? 2 : 1; k <= 10; ++k) {
            const int y = axisY() - px(d * s.Yscale + Log10(k) * s.Yscale);
            g.ForeColor = kBlack;
            g.DrawLine(x0 - 3, y, x0, y);
            const bool edge = (d == 0 && k == 1) || (d == s.Decades - 1 && k == 10);
            g.ForeColor = edge ? kBlack : kGrey;
            const int startX = y < int(P.Yoffset) + 155 ? x0 + px(6 * s.ColumnSpacing) : x0;
            g.DrawLine(startX, y, w - int(P.Xinset), y);
        }
        const QString label = decadeLabel(s.BottomDecade + d);
        const int yLabel = axisY() - px(d * s.Yscale);
        g.TextSize = 10;
        g.Bold = false;
        g.ForeColor = kBlack;
        g.DrawString(label, int(x0 - (g.StringWidth(label) + 4)), yLabel + 4);
    }
    const QString top = decadeLabel(s.BottomDecade + s.Decades);
    g.TextSize = 10;
    g.Bold = false;
    g.ForeColor = kBlack;
    g.DrawString(top, int(x0 - (g.StringWidth(top) + 4)), int(P.Yoffset) + 4);
}

void Pass::yearColumns()
{
    const int x0 = int(P.Xoffset);
    const int columns = int(std::floor(14 / s.YearStep));
    // The results box reaches the sixth column line, or further where its table needs the room.
    const int boxRight = std::max(x0 + px(6 * s.ColumnSpacing), x0 + resultsTableRight() + 5);
    for (int i = 0; i <= columns; ++i) {
        const int x = x0 + px(i * s.ColumnSpacing);
        g.ForeColor = kBlack;
        g.DrawLine(x, axisY(), x, axisY() + 3);
        if (i == 9) {
            g.ForeColor = rgb(0, 200, 0);
            g.PenWidth = 2;
        } else {
            g.ForeColor = kGrey;
            g.PenWidth = 1;
        }
        g.DrawLine(x, axisY(), x, i >= 1 && x <= boxRight ? int(P.Yoffset) + 155 : int(P.Yoffset));
        if (i == 6) {
            g.ForeColor = kWhite;
            g.FillRect(x0, int(P.Yoffset), boxRight - x0 + 1, 156);
            g.ForeColor = kBlack;
            g.DrawRect(x0, int(P.Yoffset), boxRight - x0 + 1, 156);
        }
        g.PenWidth = 1;
        QString label = QString::number(qint64(s.FirstYear + i * s.YearStep + 1));
        g.TextSize = 10;
        g.Bold = false;
        g.ForeColor = kBlack;
        if (dontPlot(i + 1)) {
            g.ForeColor = rgb(210, 0, 0);
            label = u'(' + label + u')';
        }
        const int half = px(g.StringWidth(label) / 2) - 1;
        g.DrawString(label, x - half, axisY() + 2 + g.TextHeight());
    }
}

void Pass::growthGuides()
{
    if (!s.hasValues)
        return;
    struct Guide {
        const char *label;
        double end;
    };
    static constexpr Guide guides[] = {{"5%", 0.198}, {"10%", 0.3797}, {"15%", 0.70759},
                                       {"20%", 1.284}, {"25%", 2.274}, {"30%", 3.937}};
    g.ForeColor = rgb(147, 126, 175);
    for (const Guide &guide : guides)
        g.DrawLine(int(P.Xoffset), axisY(), w - int(P.Xinset), axisY() - px((Log10(guide.end) + 1) * s.Yscale));
    g.TextSize = 10;
    for (const Guide &guide : guides)
        g.DrawString(QLatin1String(guide.label), w - int(P.Xinset) + 1, axisY() - px((Log10(guide.end) + 1) * s.Yscale));
}

void Pass::seriesLines()
{
    if (!s.hasValues)
        return;
    enum { Eps, Sales, Pretax, Cash };
    struct Line {
        bool started = false;
        Point previous;
    };
    std::array<Line, 4> lines;
    const Rgb colours[4] = {in.eColor, in.sColor, in.pColor, in.cColor};

    // A low point sinks to the year axis, arriving 0.2 year before its column and leaving 0.4
    // after it (0.2 after it when it starts the line). A value without a logarithm that the
    // lines do not sink is left out: its line runs straight across the year.
    const auto step = [&](int series, int i, double value, bool low) {
        const double position = at(P.Xvalue, i);
        Line &line = lines[size_t(series)];
        if (!low && !Y(value))
            return;
        if (!line.started) {
            line.previous = low ? Point{X(position + 0.2), axisY()} : Point{X(position), *Y(value)};
            line.started = true;
            ends[size_t(series)] = line.previous;
            return;
        }
        const Point current = low ? Point{X(position - 0.2), axisY()} : Point{X(position), *Y(value)};
        g.ForeColor = colours[series];
        if (series == Sales) {
            g.PenHeight = 3;
        } else if (low) {
            g.PenHeight = 1;
        } else {
            g.PenHeight = 3;
            if (series != Cash)
                g.PenWidth = 3;
        }
        g.DrawLine(line.previous.x, line.previous.y, current.x, current.y);
        ends[size_t(series)] = current;
        line.previous = low ? Point{X(position + 0.4), axisY()} : current;
    };

    for (int i = firstSeriesYear(); i <= 10; ++i) {
        if (dontPlot(i))
            continue;
        const double e = at(P.eYvalue, i);
        const double p = at(P.pYvalue, i) / double(r.pScaleFactor);
        step(Eps, i, e, e < 0);
        step(Sales, i, at(P.sYvalue, i) / double(r.sScaleFactor), false);
        step(Pretax, i, p, p < 0);
    }
    if (!in.PlotCashFlow)
        return;
    for (int i = firstSeriesYear(); i <= 10; ++i) {
        if (dontPlot(i) || cashDontPlot(i))
            continue;
        const double c = at(P.cYvalue, i) * double(r.cScaleFactor);
        step(Cash, i, c, c <= 0);
    }
}

void Pass::endLabels()
{
    const std::optional<int> kept = lastKeptYear();
    int cashYear = 0;
    for (int i = 1; i <= 10; ++i)
        if (!dontPlot(i) && !cashDontPlot(i))
            cashYear = i;
    if (!kept)
        return;
    const int L = *kept;
    g.TextSize = 12;
    g.ForeColor = kBlack;
    const std::optional<Point> &eps = ends[0], &sales = ends[1], &pretax = ends[2], &cash = ends[3];
    if (eps && sales)
        g.DrawString(text::format(at(P.sYvalue, L), u"#"), eps->x + 12, sales->y - 12);
    const double p = at(P.pYvalue, L), e = at(P.eYvalue, L);
    if (p < 0 && e < 0) {
        const QString name = in.PretaxPlotSymbol == u"N" ? QStringLiteral("  Net Income") : QStringLiteral("  Pretax Income");
        if (eps && pretax)
            g.DrawString(text::format(p, u"-#") + name, eps->x + 14, pretax->y - 36);
        if (eps)
            g.DrawString(text::format(e, u"-#.00") + QStringLiteral("  EPS"), eps->x + 20, eps->y - 10);
    } else if (cashYear != 0 && at(P.cYvalue, cashYear) < 0) {
        if (in.PlotCashFlow && cash)
            g.DrawString(text::format(at(P.cYvalue, cashYear), u"-#.00") + QStringLiteral("  Cash Flow"), cash->x - 24,
                         cash->y - 24);
    } else {
        if (eps && pretax)
            g.DrawString(text::format(p, u"-#"), eps->x + 14, pretax->y - 12);
        if (eps)
            g.DrawString(text::format(e, u"-#.00"), eps->x + 20, eps->y - 25);
        if (in.PlotCashFlow && cashYear != 0 && cash)
            g.DrawString(text::format(at(P.cYvalue, cashYear), u"-#.00"), cash->x - 24, cash->y - 12);
    }
}

void Pass::quarterlyExtension()
{
    if (!in.plotqtrs)
        return;
    const int quarters = std::clamp(in.numQtrs, 0, 4);
    const double last = at(P.Xvalue, 10);
    if (!dontPlot(10)) {
        std::optional<Point> from = ends[0];
        for (int k = 1; k <= quarters; ++k) {
            const double q = in.QTRdata[size_t(k)];
            const std::optional<int> y = Y(q);
            if (!(q > 0) || !y)
                continue;
            const Point to{X(last + 0.25 * k), *y};
            g.ForeColor = in.eColor;
            g.PenHeight = 3;
            if (from)
                g.DrawLine(from->x, from->y, to.x, to.y);
            from = to;
        }
    }
    for (int k = 1; k <= quarters; ++k) {
        const std::optional<int> y = Y(in.QTRdata[size_t(k)]);
        if (!y)
            continue;
        g.TextSize = 12;
        g.Bold = false;
        g.ForeColor = kBlack;
        g.DrawString(QStringLiteral("e"), X(last + 0.25 * k) - 3, *y + 3);
    }
}

void Pass::pointLetters()
{
    bool netLetter = false;
    if (s.hasValues) {
        for (int i = firstSeriesYear(); i <= 10; ++i) {
            const int x = X(at(P.Xvalue, i)) - 3;
            g.TextSize = 12;
            g.Bold = false;
            g.ForeColor = kBlack;
            if (const auto y = Y(at(P.eYvalue, i)))
                g.DrawString(QStringLiteral("e"), x, *y + 3);
            if (in.PlotCashFlow) {
                if (const auto y = Y(at(P.cYvalue, i) * double(r.cScaleFactor)))
                    g.DrawString(QStringLiteral("c"), x, *y + 3);
            }
            if (const auto y = Y(at(P.sYvalue, i) / double(r.sScaleFactor)))
                g.DrawString(QStringLiteral("s"), x, *y + 3);
            if (at(P.pYvalue, i) > 0) {
                if (const auto y = Y(at(P.pYvalue, i) / double(r.pScaleFactor))) {
                    const bool net = in.PretaxPlotSymbol == u"N";
                    g.DrawString(net ? QStringLiteral("n") : QStringLiteral("p"), x, *y + 3);
                    netLetter = netLetter || net;
                }
            }
        }
    }
    // The legend follows the series plotted, so a net-income study leaves nothing behind.
    if (netLetter)
        r.stPretax = QStringLiteral("n - Net Income");
    else if (in.PretaxPlotSymbol != u"N")
        r.stPretax = QStringLiteral("p - Pretax Income");
}

void Pass::priceBar(double p, double low, double high)
{
    const std::optional<int> yL = Y(low), yH = Y(high);
    if (!yL || !yH)
        return;
    const int x = X(p);
    g.DrawLine(x, *yL, x, *yH);
    g.DrawLine(x - 2, *yL, x + 2, *yL);
    g.DrawLine(x - 2, *yH, x + 2, *yH);
}

void Pass::priceBars()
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
    if (!in.yearHighField.isEmpty() && !in.yearLowField.isEmpty()) {
        pen(kBlack);
        priceBar(current, text::toNumber(in.yearLow), text::toNumber(in.yearHigh));
    }
    if (!in.currentPrice.isEmpty()) {
        if (const auto y = Y(text::toNumber(in.currentPrice))) {
            pen(kRed);
            g.FillOval(X(current) - 2, *y - 2, 6, 6);
        }
    }
}

void Pass::trendLines()
{
    const auto rate = [](double slope) { return (std::pow(10.0, slope) - 1) * 100; };
    const double lastPosition = at(P.Xvalue, 10);
    // Fits the logarithms of one series and draws the fitted line from the first graph year to
    // the tenth, starting or ending where it crosses the bottom of the value axis.
    const auto fit = [&](bool epsSeries, Rgb colour) {
        LinearReg reg;
        for (int i = 1; i <= 10; ++i)
            reg.DontPlot[size_t(i)] = dontPlot(i);
        reg.Xdata = QList<double>(11, 0.0);
        reg.Ydata = QList<double>(11, 0.0);
        reg.nYears = s.YearCount;
        for (int i = firstSeriesYear(); i <= 10; ++i) {
            if (dontPlot(i))
                continue;
            const double v = epsSeries ? at(P.eYvalue, i) : at(P.sYvalue, i) / double(r.sScaleFactor);
            // A loss enters the EPS fit as 0.1; any other value without a logarithm stays out.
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
        const auto clipped = [&](double p) {
            if (s.hasValues && s.BottomDecade > lg(p) && reg.slope != 0)
                p = (s.BottomDecade - reg.intercept) / reg.slope;
            return p;
        };
        const double p1 = clipped(at(P.Xvalue, 1));
        const double p2 = clipped(lastPosition);
        const bool below = s.hasValues && reg.slope == 0 && s.BottomDecade > lg(p1);
        const std::optional<int> y1 = Ylog(lg(p1)), y2 = Ylog(lg(p2));
        if (y1 && y2 && !below) {
            g.ForeColor = colour;
            g.PenWidth = 1;
            g.PenHeight = 1;
            g.DrawLine(X(p1), *y1, X(p2), *y2);
        }
        return std::pair{reg, lg(p2)};
    };

    const auto [eps, epsEnd] = fit(true, rgb(220, 0, 0));
    r.epsGrowth = text::format(rate(eps.slope), u"-#.00");
    r.epsR2 = text::format(eps.R2, u"-#.00");
    r.HistoricalEPS = QStringLiteral("(3) Historical EPS Growth = ") + r.epsGrowth + u'%';
    r.stEPSr2 = QStringLiteral("EPS Growth R^2 = ") + r.epsR2;
    if (in.ProjectionType == 2)
        TrendEndEPS = std::exp(2.302585092994 * epsEnd);

    const auto [sales, salesEnd] = fit(false, rgb(255, 0, 0));
    Q_UNUSED(salesEnd);
    r.salesGrowth = text::format(rate(sales.slope), u"-#.00");
    r.salesR2 = text::format(sales.R2, u"-#.00");
    r.HistoricalSales = QStringLiteral("(1) Historical Sales Growth = ") + r.salesGrowth + u'%';
    r.stSalesR2 = QStringLiteral("Sales Growth R^2 = ") + r.salesR2;
}

void Pass::projections()
{
    const int kept = lastKeptYear().value_or(10);
    const double last = at(P.Xvalue, 10);
    const int end = int(std::trunc(last + 5));
    const auto draw = [&](int x1, double from, double to, const QString &label) {
        g.ForeColor = rgb(255, 0, 0);
        g.PenWidth = 3;
        g.PenHeight = 4;
        g.TextSize = 14;
        const std::optional<int> y1 = Y(from), y2 = Y(to);
        if (!y1 || !y2)
            return;
        const int x2 = X(end);
        if (in.UseDottedLine)
            DottedLine(g, x1, *y1, x2, *y2, QStringLiteral("1111000000"));
        else
            g.DrawLine(x1, *y1, x2, *y2);
        g.DrawString(label, int((w - int(P.Xinset)) - g.StringWidth(label) - 5), *y2 - 5);
    };

    if (!in.EstEPSGrowth.isEmpty()) {
        const double f = text::toNumber(in.EstEPSGrowth) / 100 + 1;
        const int quarters = std::clamp(in.numQtrs, 0, 4);
        const double quarterEps = in.QTRdata[size_t(quarters)];
        float base = float(kept);
        double eps = at(P.eYvalue, kept);
        int startX = X(at(P.Xvalue, kept));
        // A quarterly base without twelve months' EPS to start from projects from the last year
        // kept in the graph.
        if (in.ProjectionType == 1 && quarters > 0 && quarterEps > 0) {
            base = 10 + 0.25f * float(quarters);
            eps = quarterEps;
            startX = X(last + 0.25 * quarters);
        } else if (in.ProjectionType == 3 && quarterEps > 0) {
            base = 10;
            eps = quarterEps;
            startX = X(last);
        } else if (in.ProjectionType == 2) {
            base = 10;
            eps = TrendEndEPS;
            startX = X(last);
        }
        const double projected = eps * std::pow(f, 15 - double(base));
        PassResult::EpsProjection out;
        out.lastyearnumplotted = base;
        out.lastepsplotted = eps;
        out.projectedEps = text::format(projected, u"-#.00");
        out.ProjEPS = float(text::toNumber(out.projectedEps));
        r.epsProjection = out;
        draw(startX, eps, projected, out.projectedEps);
    }

    if (!in.EstSalesGrowth.isEmpty()) {
        const double f = text::toNumber(in.EstSalesGrowth) / 100 + 1;
        const double growth = std::pow(f, 15 - double(kept));
        const double sales = at(P.sYvalue, kept);
        const double plotted = sales / double(r.sScaleFactor) * growth;
        draw(X(at(P.Xvalue, kept)), sales / double(r.sScaleFactor), plotted, text::format(sales * growth, u"-#.0"));
        // Signed: a negative projection must not come back positive.
        r.ProjSales = text::toNumber(text::format(double(r.sScaleFactor) * plotted, u"-#.00"));
    }
}

int Pass::resultsTableRight() const
{
    // The earnings underlines end furthest right; the large layout moves them by an indent
    // measured in the graph's 14-point text.
    if (!in.largeLayout)
        return 235;
    return int(g.metrics().width(QString(18, u' '), 14, false)) + 250;
}

void Pass::FillQuarterlyResultBox()
{
    const int X0 = int(P.Xoffset), Y0 = int(P.Yoffset);
    g.ForeColor = rgb(128, 128, 128);
    g.DrawLine(0, 0, 0, h - 1);
    g.DrawLine(0, 0, w - 1, 0);
    g.ForeColor = rgb(224, 224, 224);
    g.DrawLine(w - 1, 0, w - 1, h - 1);
    g.DrawLine(w - 1, h - 1, 0, h - 1);
    g.ForeColor = kBlack;
    g.DrawLine(X0, Y0, X0, axisY());
    g.DrawLine(X0, axisY(), w - int(P.Xinset), axisY());
    g.PenWidth = 1;

    const bool large = in.largeLayout;
    const QString titleIndent = large ? QString(18, u' ') : QString();
    const int earningsShift = int(g.StringWidth(titleIndent));
    const int valueShift = earningsShift > 0 ? int(std::trunc(earningsShift / 2.0 - 10)) : 0;

    g.Bold = true;
    g.DrawString(titleIndent + QStringLiteral("Recent Quarterly Results"), X0 + 30, Y0 + 15);
    g.Bold = false;
    g.TextSize = large ? 12 : 10;
    // Underlines one pixel high, whatever pen the graph left.
    g.PenHeight = 1;
    static const char *const labels[3] = {"Latest Quarter", "Year Ago Quarter", "Percentage Change"};
    if (large) {
        // Headings spaced with blanks over the two columns.
        const QString salesIndent(20, u' ');
        const QString gap(7, u' ');
        g.DrawString(titleIndent + QStringLiteral("Earnings"), X0 + 195, Y0 + 35);
        g.DrawString(salesIndent + QStringLiteral("Sales         ") + gap + QStringLiteral("Per Share"), X0 + 100, Y0 + 50);
        g.DrawString(salesIndent + QStringLiteral(" ($M)                ") + gap + QStringLiteral("($)   "), X0 + 100, Y0 + 65);
        for (int row = 0; row < 3; ++row) {
            const int y = Y0 + 80 + 20 * row;
            g.DrawString(QLatin1String(labels[row]), X0 + 5, y);
            g.DrawLine(X0 + 50 + 85, y + 1, X0 + 50 + 160, y + 1);
            g.DrawLine(X0 + earningsShift + 180, y + 1, X0 + earningsShift + 250, y + 1);
            const QString &salesCell = in.lastQuarter[size_t(row)][1];
            const QString &epsCell = in.lastQuarter[size_t(row)][0];
            g.DrawString(salesIndent + salesCell, int(X0 + 137 - g.StringWidth(salesCell)), y);
            const int edge = row == 2 ? 225 : 210;
            g.DrawString(titleIndent + epsCell, int(X0 + edge - g.StringWidth(epsCell) + valueShift), y);
        }
    } else {
        // Each heading centred over its column, clear of the row labels.
        const auto centred = [this](const QString &text, int centre, int y) {
            g.DrawString(text, int(centre - std::trunc(g.StringWidth(text) / 2)), y);
        };
        constexpr int salesCentre = 122, earningsCentre = 205;
        centred(QStringLiteral("Sales"), X0 + salesCentre, Y0 + 50);
        centred(QStringLiteral("($M)"), X0 + salesCentre, Y0 + 65);
        centred(QStringLiteral("Earnings"), X0 + earningsCentre, Y0 + 35);
        centred(QStringLiteral("Per Share"), X0 + earningsCentre, Y0 + 50);
        centred(QStringLiteral("($)"), X0 + earningsCentre, Y0 + 65);
        for (int row = 0; row < 3; ++row) {
            const int y = Y0 + 80 + 20 * row;
            g.DrawString(QLatin1String(labels[row]), X0 + 5, y);
            g.DrawLine(X0 + 97, y + 1, X0 + 147, y + 1);
            g.DrawLine(X0 + 175, y + 1, X0 + 235, y + 1);
            const QString &salesCell = in.lastQuarter[size_t(row)][1];
            const QString &epsCell = in.lastQuarter[size_t(row)][0];
            g.DrawString(salesCell, int(X0 + 137 - g.StringWidth(salesCell)), y);
            const int edge = row == 2 ? 225 : 210;
            g.DrawString(epsCell, int(X0 + edge - g.StringWidth(epsCell)), y);
        }
    }
    g.DrawString(QStringLiteral("Latest Quarter: ") + in.quarterEnds, X0 + 5, Y0 + 145);
}

} // namespace

PassResult plotSemiLog(SSGgraph &plot, const PassInput &in, const TextMetrics &metrics, DisplayList &picture)
{
    picture.clear();
    Pass pass(plot, in, metrics, picture);
    return pass.run();
}

} // namespace semilog
