#include "services/QuoteReply.h"

#include "services/QuoteRequest.h"
#include "text/NumberText.h"

#include <QDate>
#include <QStringList>
#include <cmath>

namespace quotes {

namespace {

// "6/1/2017" as "06/01/2017"; empty when the text is no real date.
QString normalisedDate(const QString &text)
{
    const QStringList parts = text.trimmed().split(u'/');
    if (parts.size() != 3)
        return {};
    bool okMonth = false, okDay = false, okYear = false;
    const int month = parts[0].toInt(&okMonth), day = parts[1].toInt(&okDay), year = parts[2].toInt(&okYear);
    if (!okMonth || !okDay || !okYear || parts[2].size() != 4 || !QDate(year, month, day).isValid())
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(parts[2]);
}

bool isPrice(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value > 0 && std::isfinite(value);
}

} // namespace

QVector<Quote> parseReply(const QByteArray &content)
{
    QString reply = QString::fromUtf8(content);
    reply.remove(u'"');
    // The reply's own line end: CR+LF, else CR, else LF.
    QString end = QStringLiteral("\r\n");
    if (!reply.contains(end))
        end = reply.contains(u'\r') ? QStringLiteral("\r") : QStringLiteral("\n");
    QStringList lines = reply.split(end);
    lines.removeLast(); // after the last line end: nothing, or an unfinished line
    QVector<Quote> quotes;
    for (const QString &line : lines) {
        const QStringList fields = line.split(u',');
        if (fields.size() < 3)
            continue;
        Quote quote{fields[0].trimmed(), fields[1].trimmed(), normalisedDate(fields[2])};
        if (quote.symbol.isEmpty() || !isPrice(quote.price) || quote.date.isEmpty())
            continue;
        quotes.append(quote);
    }
    return quotes;
}

bool answers(const QString &symbol, const QString &ticker)
{
    const QStringList sent = serviceSymbols({ticker});
    return !sent.isEmpty() && !sent.constFirst().isEmpty() &&
           sent.constFirst().compare(symbol, Qt::CaseInsensitive) == 0;
}

} // namespace quotes
