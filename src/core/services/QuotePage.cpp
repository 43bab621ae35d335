/*
 * Builds a quote page's address and reads the price and the 52-week range from the page by fixed
 * markers. The price decides whether the page is a quote at all; the range is looked for
 * afterwards and may stay empty on a found quote.
 */
#include "services/QuotePage.h"

#include "text/NumberText.h"

#include <cmath>

namespace quotepage {

QUrl quoteUrl(const QUrl &endpoint, const QString &ticker)
{
    QUrl url = endpoint;
    // Encoding keeps a "&" in the ticker from starting another parameter, and StrictMode keeps the
    // encoding as made.
    url.setQuery(QStringLiteral("s=") + QString::fromLatin1(QUrl::toPercentEncoding(ticker)), QUrl::StrictMode);
    return url;
}

Quote parsePage(const QByteArray &content)
{
    const QString page = QString::fromUtf8(content);
    const QString open = QStringLiteral("<big><b>");
    const qsizetype start = page.indexOf(open, 0, Qt::CaseInsensitive);
    const qsizetype end = page.indexOf(QLatin1String("</b></big>"), 0, Qt::CaseInsensitive);
    Quote quote;
    if (start < 0 || end < start + open.size())
        return quote;
    quote.price = page.mid(start + open.size(), end - start - open.size());
    // Only a number is a price: anything else in its place means the page is not a quote.
    const auto number = text::typedNumberText(quote.price, u'.');
    // The comparison is negated so that NaN is refused too; infinity needs its own test.
    if (!number || !(number->toDouble() > 0) || !std::isfinite(number->toDouble())) {
        quote.price.clear();
        return quote;
    }
    quote.found = true;

    const qsizetype heading = page.indexOf(QLatin1String("52wk Range"), 0, Qt::CaseInsensitive);
    if (heading < 0)
        return quote;
    // The 44 counts from the heading's first character. The 25 must also hold "</td>", so a range
    // longer than 20 characters is left out, not cut short.
    const QString piece = page.mid(heading + 44, 25);
    const qsizetype cellEnd = piece.indexOf(QLatin1String("</td>"), 0, Qt::CaseInsensitive);
    if (cellEnd >= 0)
        quote.range = piece.left(cellEnd);
    return quote;
}

} // namespace quotepage
