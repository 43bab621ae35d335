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

Section5 section5(const Section5Input &in)
{
    Section5 out;
    const double price = toNumber(in.currentPrice);
    const double high = toNumber(in.highPrice);
    const double eps = toNumber(in.projectedEps);
    const double growth = toNumber(in.growth);
    const double payout = toNumber(in.avePayout);
    const double avePE = (toNumber(in.aveLowPE) + toNumber(in.aveHighPE)) / 2;
    const bool growthGiven = !in.growth.isEmpty();

    // 5-year average EPS (three years into the projection) and the yield it gives.
    double fiveYearEps = 0;
    if (growthGiven) {
        fiveYearEps = in.epsSeries[size_t(latestYearInUse(in.leftOut))] * std::pow(1 + growth / 100, 3);
        if (price != 0 && toNumber(in.avePayoutLabel) != 0) {
            out.fiveYearYieldValue = payout * fiveYearEps / price;
            out.fiveYearYield = u"Ave. 5 Yr. Yield = (Ave. EPS(5Yr) * Ave. Payout)÷Current Price = ("_s
                + format(fiveYearEps, u"-#.00") + u" * "_s + in.avePayout + u")/"_s + format(price, u"#.0") + u" = "_s
                + format(out.fiveYearYieldValue, u"-#.0") + u'%';
        } else {
            out.fiveYearYield = QStringLiteral("5 Yr. Yield = 0.0%");
        }
    }

    // Price appreciation and average total return, both terms as shown with one decimal.
    const double appreciation = high != 0 && price != 0 ? (100 * high / price - 100) / 5 : 0;
    out.priceTarget = u"Price Appreciation = ((100*Projected High Price÷Current Price)-100)÷5 = "_s
        + format(appreciation, u"-#.0") + u" %"_s;
    const double totalReturn = toNumber(format(appreciation, u"-#.0")) + toNumber(format(out.fiveYearYieldValue, u"-#.0"));
    out.aveTotalReturn = u"Average Total Return = Price Appreciation+Ave. 5 Yr. Yield = "_s + format(totalReturn, u"-#.0") + u" %"_s;

    const double parYield = avePE != 0 && fiveYearEps != 0 ? payout / avePE : 0;
    out.aveYield = format(parYield, u"-#.0") + u'%';

    double currentYield = 0;
    if (!in.currentDividend.isEmpty()) {
        const double dividend = toNumber(in.currentDividend);
        currentYield = dividend != 0 && price != 0 ? dividend / price : 0;
        out.currentYield = u"Current Yield = (100 * Current Dividend)÷Current Price = 100 * "_s + format(dividend, u"-#.00")
            + u" / "_s + format(price, u"-#.0") + u" = "_s + format(currentYield, u"-#.0%");
        out.currentYieldLine = format(in.yieldAsPercent ? 100 * currentYield : currentYield, u"#.000");
    }

    // The Tot. Ret. column: the yield at the forecast high price and the compounded appreciation.
    const double highYield = high != 0 ? eps * payout / high : 0;
    out.aveYieldTotal = format(highYield, u"-#.0") + u'%';
    out.appreciation = percent(price != 0 && high != 0 ? fiveYearGrowth(high / price) : 0);

    const bool paysDividend = currentYield != 0;
    if (!paysDividend)
        out.currentYield = QStringLiteral("Current Yield = 0.00%");
    // A dividend implies a price; with no price there is no appreciation term.
    const double growthToHigh = price != 0 ? fiveYearGrowth(high / price) : 0;
    const double compounded = growthToHigh + highYield;
    out.totalReturn = percent(compounded);
    out.annualReturnLine = formatOrNmf(compounded, u"-#.0");
    if (format(growthToHigh, u"-#.00") == u"-100.00" && in.highPrice == format(0, u"#.0")) {
        out.totalReturn = QStringLiteral("0.0% ");
        out.annualReturnLine.clear();
    }
    out.totalReturnBelow15 = compounded < 15;

    // The P.A.R column: the return if the projected EPS is earned at the average P/E.
    const double parGrowth = price != 0 && eps != 0 && avePE != 0 ? 100 * (std::pow(eps * avePE / price, 0.2) - 1) : 0;
    out.parAppreciation = percent(parGrowth);
    const double par = paysDividend ? toNumber(out.aveYield) + parGrowth : parGrowth;
    out.par = percent(par);
    out.parBelow15 = par < 15;

    // Projected P/E on next year's EPS, and its relative value.
    if (growthGiven) {
        double quarters = 0;
        for (const QString &q : in.quarterEps)
            quarters += toNumber(q);
        if (quarters != 0) {
            const double nextEps = (1 + growth / 100) * quarters;
            const double projected = nextEps != 0 ? price / nextEps : kUndefined;
            out.projectedPE = projected;
            out.projectedRatio = u"Projected PE Ratio of ["_s + formatOrNmf(projected, u"#.0") + u"] Based on Projected EPS [$"_s
                + format(nextEps, u"#.0") + u']';
            out.projectedPELine = formatOrNmf(projected, u"#.0");
            const double average = toNumber(in.avePE);
            const double relative = average != 0 ? 100 * projected / average : kUndefined;
            out.projectedRV = u"Proj Rel Value = "_s
                + (std::isfinite(relative) ? format(relative, u"#.0") + u'%' : kNmf);
            out.rv = formatOrNmf(relative, u"#.00");
        }
    }
    return out;
}

RelativeValue relativeValue(QStringView currentPrice, const std::array<QString, 4> &quarterEps, QStringView avePE)
{
    RelativeValue out;
    if (currentPrice.isEmpty())
        return out;
    double eps = 0;
    for (const QString &q : quarterEps)
        eps += toNumber(q);
    if (eps == 0)
        return out;
    out.currentPE = format(toNumber(currentPrice) / eps, u"-#.0");
    out.currentRatio = u"Current PE Ratio Based on Current EPS [$"_s + format(eps, u"-#.00") + u']';
    // From the two P/E figures as shown.
    const double average = toNumber(avePE);
    out.relativeValue = u"Relative Value = "_s
        + (average != 0 ? format(100 * toNumber(out.currentPE) / average, u"-#.0") + u'%' : kNmf);
    return out;
}

PegRatios pegRatios(QStringView currentPE, double projectedPE, QStringView growth)
{
    PegRatios out;
    const double g = toNumber(growth);
    if (g == 0)
        return out;
    out.peg = u"PEG Ratio = "_s + formatOrNmf(toNumber(currentPE) / g, u"#.00");
    out.pegRatio = formatOrNmf(projectedPE / g, u"#.00");
    out.projectedPeg = u"Proj PEG = "_s + out.pegRatio;
    return out;
}

} // namespace worksheet
