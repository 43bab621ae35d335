#include "worksheet/Section4.h"

#include "text/NumberText.h"

using text::format;
using text::toNumber;

using namespace Qt::StringLiterals;

namespace worksheet {

QString forecastHighPrice(QStringView projectedEps, QStringView aveHighPE)
{
    return format(toNumber(projectedEps) * toNumber(aveHighPE), u"#.0");
}

QString calculatedLowPrice(QStringView lowEps, QStringView aveLowPE)
{
    return format(toNumber(lowEps) * toNumber(aveLowPE), u"#.00");
}

Zones zones(const QString &highPrice, const QString &lowPrice, const QString &currentPrice, bool thirds)
{
    Zones z;
    const double high = toNumber(highPrice);
    const double low = toNumber(lowPrice);
    const double price = toNumber(currentPrice);
    const double range = high - low;
    const double width = thirds ? range / 3 : range / 4;

    z.zoning = u"Selected High of $"_s + format(high, u"#.00") + u" minus Selected Low of $"_s + format(low, u"#.00")
        + u" = $"_s + format(range, u"#.00") + (thirds ? u" Range.   1/3 of Range = $"_s : u" Range.   1/4 of Range = $"_s)
        + format(width, u"#.000");

    z.buyZone = low + width;
    z.holdZone = thirds ? z.buyZone + width : z.buyZone + 2 * width;
    z.buyZoneText = u"Buy Zone= $"_s + lowPrice + u" to $"_s + format(z.buyZone, u"#.0");
    z.holdZoneText = u"Hold Zone= $"_s + format(z.buyZone, u"#.0") + u" to $"_s + format(z.holdZone, u"#.0");
    z.sellZoneText = u"Sell Zone= $"_s + format(z.holdZone, u"#.0") + u" to $"_s + highPrice;

    z.upDown = price - low <= 0 ? QStringLiteral("99.9+") : format((high - price) / (price - low), u"-#.0");

    const QString zone = price > z.holdZone ? QStringLiteral("SELL") : price <= z.buyZone ? QStringLiteral("BUY") : QStringLiteral("HOLD");
    z.recommendation = u"Current price of $"_s + currentPrice + u" is in the "_s + zone + u" zone"_s;
    return z;
}

} // namespace worksheet
