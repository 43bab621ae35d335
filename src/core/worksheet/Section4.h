#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Worksheet section 4: forecast high price, calculated low price, buy/hold/sell zones, up/down
// ratio and recommendation. Inputs are the texts of the fields, read as numbers; some texts are
// shown unchanged.
namespace worksheet {

// Projected EPS x average high P/E, "#.0"; empty without a projected EPS or where it is not
// above 0.
QString forecastHighPrice(QStringView projectedEps, QStringView aveHighPE);

// Low EPS x average low P/E, "#.00"; empty without a low EPS or where it is not above 0.
QString calculatedLowPrice(QStringView lowEps, QStringView aveLowPE);

// The recommendation's place before there is a zone to name, as the worksheet's form shows it.
inline const QString kRecommendationForm = QStringLiteral("Recommendation");

struct Zones {
    QString zoning;      // the range line
    double buyZone = 0;  // upper bound of the buy zone, dollars
    double holdZone = 0; // upper bound of the hold zone
    QString buyZoneText;
    QString holdZoneText;
    QString sellZoneText;
    QString upDown;         // label text and study line alike; empty without a price
    QString recommendation; // the form's text without a price
};

// The zones as numbers, before any text.
struct ZoneFigures {
    double range = 0;
    double width = 0; // a third or a quarter of the range
    double buyZone = 0;
    double holdZone = 0;
    std::optional<double> upDown; // nothing when the price is not above the low: "99.9+"
    enum Zone : unsigned char { Buy, Hold, Sell } zone = Buy;
};
ZoneFigures zoneFigures(double high, double low, double price, bool thirds);

// The up/down ratio as the page shows it and line 133 stores it: "-#.0", or "99.9+" where the price
// is not above the low.
QString upDownText(std::optional<double> upDown);
inline const QString kNoDownside = QStringLiteral("99.9+");

// The buy and sell zones before there are zones: the form's blanks, from the selected low price or
// up to the forecast high price where there is one.
QString unzonedBuyZoneText(const QString &lowPrice);
QString unzonedSellZoneText(const QString &highPrice);

// The zoning a stored study gives those who read its lines without its window (the comparison,
// the review, the library's lists): the forecast high (line 151) and the selected low (line 110)
// where each is a price (`priceOf`). The up/down ratio (line 133) rests on both and the annual
// return (line 197) on the high: where what one rests on is no price, it is none, whatever its
// line holds; a ratio kept while no low price is chosen (line 110 empty) stays.
struct StoredZoning {
    std::optional<double> high;
    std::optional<double> low;
    QStringView upDown;       // line 133, or empty
    QStringView annualReturn; // line 197, or empty
    bool zoned() const { return high && low; }
};
StoredZoning storedZoning(QStringView high, QStringView low, QStringView upDown, QStringView annualReturn);

// Zones from the forecast high, the selected low and the current price. Thirds for "Normal"
// zoning, otherwise a quarter, a half and a quarter of the range. The zones need no price; the
// up/down ratio and the zone the price is in are not claimed without one.
Zones zones(const QString &highPrice, const QString &lowPrice, const QString &currentPrice, bool thirds);

} // namespace worksheet
