#include "worksheet/Section5.h"

#include "text/NumberText.h"

#include <cmath>
#include <limits>

using text::format;
using text::toNumber;

using namespace Qt::StringLiterals;

namespace worksheet {

namespace {

constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

// A percentage label: one decimal and "%", or "NMF".
QString percent(double value)
{
    return std::isfinite(value) ? format(value, u"-#.0") + u'%' : kNmf;
}

// Compounded yearly growth over five years from a ratio of prices, in percent.
double fiveYearGrowth(double ratio)
{
    return (std::pow(ratio, 0.2) - 1) * 100;
}

} // namespace

Section5Numbers section5Numbers(const Section5Input &in)
{
    Section5Numbers n;
    n.currentPrice = toNumber(in.currentPrice);
    n.projected = !isEmptyLine(in.projectedEps);
    n.highPriced = hasPrice(in.highPrice);
    n.highPrice = toNumber(in.highPrice);
    n.projectedEps = toNumber(in.projectedEps);
    if (!in.growth.isEmpty())
        n.growth = toNumber(in.growth);
    n.avePayoutLabel = toNumber(in.avePayoutLabel);
    n.avePayout = toNumber(in.avePayout);
    n.aveHighPE = toNumber(in.aveHighPE);
    n.aveLowPE = toNumber(in.aveLowPE);
    n.avePE = toNumber(in.avePE);
    if (!isEmptyLine(in.currentDividend))
        n.currentDividend = toNumber(in.currentDividend);
    const auto &q = in.quarterEps;
    n.twelveMonthsEps = twelveMonthsEps({q[0], q[1], q[2], q[3]});
    n.epsSeries = in.epsSeries;
    n.leftOut = in.leftOut;
    n.yieldAsPercent = in.yieldAsPercent;
    return n;
}

Section5Figures section5Figures(const Section5Numbers &in)
{
    Section5Figures out;
    const double price = in.currentPrice;
    out.priced = price > 0 && std::isfinite(price);
    out.highPriced = in.highPriced;
    const double high = in.highPrice;
    const double eps = in.projectedEps;
    const double payout = in.avePayout;
    const double avePE = (in.aveLowPE + in.aveHighPE) / 2;
    // A price at or below 0 is no price: no return is measured to one.
    out.averagePriced = in.projected && eps * avePE > 0;

    // 5-year average EPS (three years into the projection) and the yield it gives.
    // None from a year without EPS or a loss, which no projection starts from.
    double fiveYearYield = 0;
    const double latestEps = in.epsSeries[size_t(latestYearInUse(in.leftOut))];
    if (in.growth && latestEps > 0) {
        out.fiveYearEps = latestEps * std::pow(1 + *in.growth / 100, 3);
        if (out.priced && in.avePayoutLabel != 0) {
            fiveYearYield = payout * *out.fiveYearEps / price;
            out.fiveYearYield = fiveYearYield;
        }
    }

    // Price appreciation and average total return, both terms as shown with one decimal.
    out.appreciation = high != 0 && price != 0 ? (100 * high / price - 100) / 5 : 0;
    out.aveTotalReturn = shown(out.appreciation, 1) + shown(fiveYearYield, 1);

    out.parYield = avePE != 0 && out.fiveYearEps.value_or(0) != 0 ? payout / avePE : 0;

    if (in.currentDividend) {
        const double dividend = *in.currentDividend;
        out.dividend = dividend;
        out.currentYield = dividend != 0 && price != 0 ? dividend / price : 0;
        out.currentYieldLine = in.yieldAsPercent ? 100 * out.currentYield : out.currentYield;
    }

    // The Tot. Ret. column: the yield at the forecast high price and the compounded appreciation.
    out.highYield = high != 0 ? eps * payout / high : 0;
    out.totRetAppreciation = price != 0 && high != 0 ? fiveYearGrowth(high / price) : 0;

    const bool paysDividend = out.currentYield != 0;
    // A dividend implies a price; with no price there is no appreciation term.
    out.growthToHigh = price != 0 ? fiveYearGrowth(high / price) : 0;
    out.compounded = out.growthToHigh + out.highYield;

    // The P.A.R column: the return if the projected EPS is earned at the average P/E.
    out.parGrowth = price != 0 && eps != 0 && avePE != 0 ? 100 * (std::pow(eps * avePE / price, 0.2) - 1) : 0;
    out.par = paysDividend ? shown(out.parYield, 1) + out.parGrowth : out.parGrowth;

    // Projected P/E on next year's EPS, and its relative value.
    if (in.growth) {
        const double quarters = in.twelveMonthsEps.value_or(0);
        if (quarters != 0) {
            const double nextEps = (1 + *in.growth / 100) * quarters;
            out.nextEps = nextEps;
            if (out.priced) {
                out.projectedPE = nextEps != 0 ? price / nextEps : kUndefined;
                out.relativeValue = in.avePE != 0 ? 100 * out.projectedPE / in.avePE : kUndefined;
            }
        }
    }
    return out;
}

Section5 section5(const Section5Input &in)
{
    Section5 out;
    const Section5Figures f = section5Figures(section5Numbers(in));

    // The yield is a ratio to the price: without one not even the 0 of a payout of 0 is shown.
    if (f.fiveYearEps && f.priced) {
        if (f.fiveYearYield) {
            out.fiveYearYieldValue = *f.fiveYearYield;
            out.fiveYearYield = u"Ave. 5 Yr. Yield = (Ave. EPS(5Yr) * Ave. Payout)÷Current Price = ("_s +
                                format(*f.fiveYearEps, u"-#.00") + u" * "_s + in.avePayout + u")/"_s +
                                format(toNumber(in.currentPrice), u"#.0") + u" = "_s +
                                format(out.fiveYearYieldValue, u"-#.0") + u'%';
        } else {
            out.fiveYearYield = QStringLiteral("5 Yr. Yield = 0.0%");
        }
    }

    // The returns are measured from the current price to the forecast high price, the P.A.R to the
    // projected EPS at the average P/E: without the price or the one measured to, the formulas stand
    // without a figure and the columns' appreciation and returns stay empty, line 197 too.
    const bool returns = f.priced && f.highPriced;
    out.priceTarget = u"Price Appreciation = ((100*Projected High Price÷Current Price)-100)÷5"_s;
    out.aveTotalReturn = u"Average Total Return = Price Appreciation+Ave. 5 Yr. Yield"_s;
    if (returns) {
        out.priceTarget += u" = "_s + format(f.appreciation, u"-#.0") + u" %"_s;
        out.aveTotalReturn += u" = "_s + format(f.aveTotalReturn, u"-#.0") + u" %"_s;
    }
    // The P.A.R column's yield is that of the five-year EPS: none without one.
    if (f.fiveYearEps)
        out.aveYield = format(f.parYield, u"-#.0") + u'%';

    if (f.dividend) {
        out.currentYield = u"Current Yield = (100 * Current Dividend)÷Current Price = 100 * "_s +
                           format(*f.dividend, u"-#.00") + u" / "_s + format(toNumber(in.currentPrice), u"-#.0") +
                           u" = "_s + format(f.currentYield, u"-#.0%");
        out.currentYieldLine = format(f.currentYieldLine, u"#.000");
    }

    if (f.highPriced)
        out.aveYieldTotal = format(f.highYield, u"-#.0") + u'%';

    // The current yield is a ratio to the price too: without one it is not shown, and line 354
    // goes empty rather than keep one of another price.
    if (!f.priced) {
        out.currentYield.clear();
        if (f.dividend)
            out.currentYieldLine = QString();
    } else if (f.dividend && f.currentYield == 0) {
        out.currentYield = QStringLiteral("Current Yield = 0.00%");
    }
    if (returns) {
        out.appreciation = percent(f.totRetAppreciation);
        out.totalReturn = percent(f.compounded);
        out.annualReturnLine = formatOrNmf(f.compounded, u"-#.0");
        out.totalReturnBelow15 = f.compounded < 15;
    }
    if (f.priced && f.averagePriced) {
        out.parAppreciation = percent(f.parGrowth);
        out.par = percent(f.par);
        out.parBelow15 = f.par < 15;
    }

    // No ratio without a price or next year's EPS: line 92 goes empty rather than keep one of
    // another price or projection.
    out.projectedPELine = QString();
    if (f.nextEps && f.priced) {
        const double projected = f.projectedPE;
        out.projectedPE = projected;
        out.projectedRatio = u"Projected PE Ratio of ["_s + formatOrNmf(projected, u"#.0") +
                             u"] Based on Projected EPS [$"_s + format(*f.nextEps, u"#.0") + u']';
        out.projectedPELine = formatOrNmf(projected, u"#.0");
        const double relative = f.relativeValue;
        out.projectedRV = u"Proj Rel Value = "_s + (std::isfinite(relative) ? format(relative, u"#.0") + u'%' : kNmf);
        out.rv = formatOrNmf(relative, u"#.00");
    }
    return out;
}

RelativeValue relativeValue(QStringView currentPrice, const std::array<QString, 4> &quarterEps, QStringView avePE)
{
    RelativeValue out;
    if (!hasPrice(currentPrice))
        return out;
    const double eps = twelveMonthsEps({quarterEps[0], quarterEps[1], quarterEps[2], quarterEps[3]}).value_or(0);
    if (eps == 0)
        return out;
    const double currentPE = toNumber(currentPrice) / eps;
    out.currentPE = format(currentPE, u"-#.0");
    out.currentRatio = u"Current PE Ratio Based on Current EPS [$"_s + format(eps, u"-#.00") + u']';
    // From the two P/E figures as shown.
    const double average = toNumber(avePE);
    out.relativeValue =
        u"Relative Value = "_s + (average != 0 ? format(100 * shown(currentPE, 1) / average, u"-#.0") + u'%' : kNmf);
    return out;
}

PegRatios pegRatios(QStringView currentPE, double projectedPE, QStringView growth)
{
    PegRatios out;
    const double g = toNumber(growth);
    if (g == 0)
        return out;
    if (!currentPE.isEmpty())
        out.peg = u"PEG Ratio = "_s + formatOrNmf(toNumber(currentPE) / g, u"#.00");
    out.pegRatio = formatOrNmf(projectedPE / g, u"#.00");
    out.projectedPeg = u"Proj PEG = "_s + out.pegRatio;
    return out;
}

} // namespace worksheet
