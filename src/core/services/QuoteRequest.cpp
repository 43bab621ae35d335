#include "services/QuoteRequest.h"

#include "services/TickerForms.h"

#include <QUrlQuery>

namespace quotes {

QString serviceSymbol(const QString &ticker)
{
    return tickerforms::toQuoteSymbol(ticker);
}

QStringList serviceSymbols(const QStringList &tickers)
{
    QStringList symbols;
    for (const QString &ticker : tickers) {
        const QString symbol = serviceSymbol(ticker);
        // Empty tickers before the first symbol add nothing; later ones an empty place.
        if (symbols.isEmpty() && symbol.isEmpty())
            continue;
        symbols.append(tickerforms::classShareToQuoteForm(symbol));
    }
    return symbols;
}

QString tickerList(const QStringList &tickers)
{
    return serviceSymbols(tickers).join(u'+');
}

QUrl batchQuoteUrl(const QUrl &endpoint, const QStringList &tickers)
{
    // "+" separates the symbols; within each, everything but the unreserved characters is encoded.
    QStringList encoded;
    for (const QString &symbol : serviceSymbols(tickers))
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(symbol)));
    QUrl url = endpoint;
    url.setQuery(QStringLiteral("f=sl1d1&s=") + encoded.join(u'+') + QStringLiteral("&r"), QUrl::StrictMode);
    return url;
}

} // namespace quotes
