/*
 * Respells tickers between the form studies use and the form the quote service uses, by text
 * replacement over two small tables. toQuoteSymbol and fromQuoteSymbol share kExchanges, so a row
 * added there works both ways. kClassShares serves only the way to the quote form;
 * quoteFormToClassShare spells out its own two replacements.
 */
#include "services/TickerForms.h"

#include <QUrl>

namespace tickerforms {

namespace {

struct Exchange {
    const char *code;
    const char *suffix;
};

// The reply ending is the suffix's last two characters: ".L" for Great Britain.
constexpr Exchange kExchanges[] = {{"AU", ".AX"}, {"BE", ".BG"}, {"CA", ".TO"}, {"DE", ".DE"}, {"FR", ".PA"},
                                   {"IT", ".MI"}, {"GB", ".L"},  {"NL", ".AS"}, {"ES", ".MS"}, {"SE", ".ST"}};

// No right-hand spelling contains a left-hand one, so a replacement is not caught by a later row
// and the order is free.
constexpr std::pair<const char *, const char *> kClassShares[] = {{"BRK.A", "BRK-A"},       {"BRKA", "BRK-A"},
                                                                  {"BRK.B", "BRK-B"},       {"BRKB", "BRK-B"},
                                                                  {"RCI.B.TO", "RCI-B.TO"}, {"RCI.A.TO", "RCI-A.TO"}};

} // namespace

QString symbolPart(const QString &ticker)
{
    // Without a ":" there is no second section and the result is empty, which is why toQuoteSymbol
    // tests for one first.
    return ticker.section(u':', 1, 1);
}

QString toQuoteSymbol(const QString &ticker)
{
    if (!ticker.contains(u':'))
        return ticker;
    const QString code = ticker.left(2);
    for (const Exchange &row : kExchanges) {
        if (code.compare(QLatin1String(row.code), Qt::CaseInsensitive) == 0)
            return symbolPart(ticker) + QLatin1String(row.suffix);
    }
    return symbolPart(ticker);
}

QString fromQuoteSymbol(const QString &symbol)
{
    if (!symbol.contains(u'.'))
        return symbol;
    const QString base = symbol.section(u'.', 0, 0);
    // The rows have to come before the class-share test below: "WES.AX" also contains ".A" and
    // would be returned unchanged.
    for (const Exchange &row : kExchanges) {
        if (symbol.endsWith(QLatin1String(row.suffix).right(2), Qt::CaseInsensitive))
            return QLatin1String(row.code) + u':' + base;
    }
    if (symbol.contains(QLatin1String(".A"), Qt::CaseInsensitive) ||
        symbol.contains(QLatin1String(".B"), Qt::CaseInsensitive))
        return symbol;
    return base;
}

QString classShareToQuoteForm(const QString &text)
{
    QString result = text;
    for (const auto &[study, quote] : kClassShares)
        result.replace(QLatin1String(study), QLatin1String(quote), Qt::CaseInsensitive);
    return result;
}

QString quoteFormToClassShare(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("BRK-A"), QLatin1String("BRK.A"), Qt::CaseInsensitive);
    result.replace(QLatin1String("BRK-B"), QLatin1String("BRK.B"), Qt::CaseInsensitive);
    return result;
}

QString escapeColon(const QString &text)
{
    QString result = text;
    return result.replace(u':', QLatin1String("%3A"));
}

QString toAsxQuery(const QString &ticker)
{
    // The result is already encoded; encoding it again would turn "%3A" into "%253A".
    return QStringLiteral("asx%3A") + QString::fromLatin1(QUrl::toPercentEncoding(symbolPart(ticker)));
}

} // namespace tickerforms
