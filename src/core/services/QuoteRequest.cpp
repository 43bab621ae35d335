#include "services/QuoteRequest.h"

#include <QUrlQuery>

namespace quotes {

namespace {

struct Suffix {
    const char *prefix;
    const char *suffix;
};

constexpr Suffix kExchangeSuffixes[] = {{"AU", ".AX"}, {"BE", ".BG"}, {"CA", ".TO"}, {"DE", ".DE"}, {"FR", ".PA"},
                                        {"IT", ".MI"}, {"GB", ".L"},  {"NL", ".AS"}, {"ES", ".MS"}, {"SE", ".ST"}};

constexpr Suffix kSpellings[] = {{"BRK.A", "BRK-A"}, {"BRKA", "BRK-A"},        {"BRK.B", "BRK-B"},
                                 {"BRKB", "BRK-B"},  {"RCI.B.TO", "RCI-B.TO"}, {"RCI.A.TO", "RCI-A.TO"}};

} // namespace

QString serviceSymbol(const QString &ticker)
{
    if (!ticker.contains(u':'))
        return ticker;
    QString symbol = ticker.section(u':', 1, 1);
    const QString prefix = ticker.left(2);
    for (const Suffix &row : kExchangeSuffixes) {
        if (prefix == QLatin1String(row.prefix))
            symbol += QLatin1String(row.suffix);
    }
    return symbol;
}

QStringList serviceSymbols(const QStringList &tickers)
{
    QStringList symbols;
    for (const QString &ticker : tickers) {
        QString symbol = serviceSymbol(ticker);
        // Empty tickers before the first symbol add nothing; later ones an empty place.
        if (symbols.isEmpty() && symbol.isEmpty())
            continue;
        for (const Suffix &row : kSpellings)
            symbol.replace(QLatin1String(row.prefix), QLatin1String(row.suffix));
        symbols.append(symbol);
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
