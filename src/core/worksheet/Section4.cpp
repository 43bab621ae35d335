/*
 * Works out a forecast high and a low price from field texts and splits the range between the two
 * chosen prices into buy, hold and sell zones. For fresh zoning, zones() parses its texts, leaves
 * the arithmetic to zoneFigures() and formats afterwards, so the labels and the recommendation
 * rest on the same unrounded bounds. storedZoning() does no such arithmetic: it decides which
 * already stored texts may still be used. No function keeps state between calls.
 */
#include "worksheet/Section4.h"

#include "text/NumberText.h"
#include "worksheet/WorksheetBasics.h"

using text::format;
using text::toNumber;

using namespace Qt::StringLiterals;

namespace worksheet {

QString forecastHighPrice(QStringView projectedEps, QStringView aveHighPE)
{
    // No projection gives no price, not one of 0, nor does a projected loss: a price at or below 0
    // is no price.
    if (isEmptyLine(projectedEps))
        return {};
    const double high = toNumber(projectedEps) * toNumber(aveHighPE);
    // The test is on the price as rounded for display, so 0.04 counts as 0.0 and gives no text.
    // shown() turns a product that is not finite into 0, which ends here too.
    if (!(shown(high, 1) > 0))
        return {};
    return format(high, u"#.0");
}

QString calculatedLowPrice(QStringView lowEps, QStringView aveLowPE)
{
    // Nor a low price from no low EPS, nor one from a loss: a price at or below 0 is no price.
    if (isEmptyLine(lowEps))
        return {};
    const double low = toNumber(lowEps) * toNumber(aveLowPE);
    if (!(shown(low, 2) > 0))
        return {};
    return format(low, u"#.00");
}

ZoneFigures zoneFigures(double high, double low, double price, bool thirds)
{
    ZoneFigures z;
    z.range = high - low;
    // With a high of 100 and a low of 40, quarters give a width of 15 and bounds of 55 and 85, the
    // hold zone taking two widths; thirds give 20, then 60 and 80.
    z.width = thirds ? z.range / 3 : z.range / 4;
    z.buyZone = low + z.width;
    z.holdZone = thirds ? z.buyZone + z.width : z.buyZone + 2 * z.width;
    // At or below the low the divisor would be zero or negative, so the ratio stays unset and
    // upDownText() shows "99.9+". A price above the high gives a negative ratio.
    if (price - low > 0)
        z.upDown = (high - price) / (price - low);
    // Each bound belongs to the zone beneath it: with bounds of 55 and 85, a price of 55 is Buy
    // and 85 is Hold.
    z.zone = price > z.holdZone ? ZoneFigures::Sell : price <= z.buyZone ? ZoneFigures::Buy : ZoneFigures::Hold;
    return z;
}

StoredZoning storedZoning(QStringView high, QStringView low, QStringView upDown, QStringView annualReturn)
{
    // The two text members are views into the caller's strings, which must outlive the result.
    StoredZoning z;
    z.high = priceOf(high);
    z.low = priceOf(low);
    // A ratio kept while no low price is chosen stays, as the worksheet keeps it.
    if (z.high && (z.low || isEmptyLine(low)))
        z.upDown = upDown;
    if (z.high)
        z.annualReturn = annualReturn;
    return z;
}

QString upDownText(std::optional<double> upDown)
{
    return upDown ? format(*upDown, u"-#.0") : kNoDownside;
}

QString unzonedBuyZoneText(const QString &lowPrice)
{
    return lowPrice.isEmpty() ? u"Buy Zone= $________"_s : u"Buy Zone= $"_s + lowPrice + u" to $________"_s;
}

QString unzonedSellZoneText(const QString &highPrice)
{
    const QString form = u"Sell Zone= $_______"_s;
    return highPrice.isEmpty() ? form : form + u" to $"_s + highPrice;
}

Zones zones(const QString &highPrice, const QString &lowPrice, const QString &currentPrice, bool thirds)
{
    const double high = toNumber(highPrice);
    const double low = toNumber(lowPrice);
    const ZoneFigures f = zoneFigures(high, low, toNumber(currentPrice), thirds);

    Zones z;
    z.zoning = u"Selected High of $"_s + format(high, u"#.00") + u" minus Selected Low of $"_s + format(low, u"#.00") +
               u" = $"_s + format(f.range, u"#.00") +
               (thirds ? u" Range.   1/3 of Range = $"_s : u" Range.   1/4 of Range = $"_s) + format(f.width, u"#.000");

    z.buyZone = f.buyZone;
    z.holdZone = f.holdZone;
    const QString buy = format(f.buyZone, u"#.0");
    const QString hold = format(f.holdZone, u"#.0");
    z.buyZoneText = u"Buy Zone= $"_s + lowPrice + u" to $"_s + buy;
    z.holdZoneText = u"Hold Zone= $"_s + buy + u" to $"_s + hold;
    z.sellZoneText = u"Sell Zone= $"_s + hold + u" to $"_s + highPrice;

    // The range and zone texts are already set and stay without a price; the ratio and zone worked
    // out from the unusable price are dropped here.
    if (!hasPrice(currentPrice)) {
        z.recommendation = kRecommendationForm;
        return z;
    }
    z.upDown = upDownText(f.upDown);

    const QString zone = f.zone == ZoneFigures::Sell  ? QStringLiteral("SELL")
                         : f.zone == ZoneFigures::Buy ? QStringLiteral("BUY")
                                                      : QStringLiteral("HOLD");
    z.recommendation = u"Current price of $"_s + currentPrice + u" is in the "_s + zone + u" zone"_s;
    return z;
}

} // namespace worksheet
