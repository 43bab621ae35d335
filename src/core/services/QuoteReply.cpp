#include "services/QuoteReply.h"

#include "services/QuoteRequest.h"
#include "text/NumberText.h"
#include "text/ShownText.h"

#include <QDate>
#include <QStringList>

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

// The price as plain number text, read as every later step reads the stored price: "1e5" or "inf"
// would be another number there, or none.
std::optional<QString> price(const QString &text)
{
    const std::optional<QString> number = text::typedNumberText(text, u'.');
    if (!number || !(text::toNumber(*number) > 0))
        return std::nullopt;
    return number;
}

} // namespace

QVector<Quote> parseReply(const QByteArray &content, QStringList *refused)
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
        const std::optional<QString> number = price(fields[1]);
        Quote quote{fields[0].trimmed(), number.value_or(QString()), normalisedDate(fields[2])};
        const QString given = fields[1].trimmed();
        // "N/A" is the service's word for a symbol it has no quote of, not a price it gave.
        if (refused && !quote.symbol.isEmpty() && !number && !given.isEmpty() && given != QLatin1String("N/A"))
            refused->append(QStringLiteral("%1 (\"%2\")")
                                .arg(text::shownInLine(quote.symbol, text::kShownInMessage),
                                     text::shownInLine(given, text::kShownInMessage)));
        if (quote.symbol.isEmpty() || !number || quote.date.isEmpty())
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
