/*
 * Builds the request addresses for a daily price series and reduces the CSV reply to one extreme
 * price per fiscal year. A reply is meant to go through answer() first, since an error text has no
 * dated lines and would merely give ten empty years. The reduction looks up the lines of
 * successive year-ends and scans the stretch between two of them. It relies on the lines running
 * from newest to oldest.
 */
#include "services/PriceHistory.h"

#include "text/NumberText.h"

#include <QUrlQuery>

#include <algorithm>

namespace pricehistory {

namespace {

QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QUrl seriesUrl(const QUrl &base, const QString &dataset, const QString &code, const QString &query,
               const QString &token)
{
    QUrl url = base;
    // StrictMode keeps the percent signs made by encoded(); the default mode would encode them
    // again. A "/" in the code goes as "%2F" and so does not split the path.
    url.setPath(base.path() + dataset + u'/' + encoded(code) + QStringLiteral(".csv"), QUrl::StrictMode);
    QString full = query + QStringLiteral("&exclude_headers=true");
    // "Blank" is what older settings files hold for no token.
    if (!token.isEmpty() && token != QLatin1String("Blank"))
        full += QStringLiteral("&auth_token=") + encoded(token);
    url.setQuery(full, QUrl::StrictMode);
    return url;
}

// Where the line of `date` starts, or -1.
qsizetype lineOf(const QByteArray &body, const QByteArray &date)
{
    // The comma ends the date, and the check below accepts a match at the start of a line, not one
    // in the middle.
    const QByteArray needle = date + ',';
    for (qsizetype at = body.indexOf(needle); at >= 0; at = body.indexOf(needle, at + 1)) {
        if (at == 0 || body[at - 1] == '\n')
            return at;
    }
    return -1;
}

// The line of the year-end `yearsBack` years before, or of the day or two before it.
qsizetype boundLine(const QByteArray &body, const statementpage::YearEnd &yearEnd, int yearsBack)
{
    // The exact day is tried first, then earlier ones: for a year-end on Saturday 2016-12-31 the
    // line of 2016-12-30 is found on the second try.
    for (int daysBack = 0; daysBack <= 2; ++daysBack) {
        const qsizetype at = lineOf(body, yearEnd.isoDate(yearsBack, daysBack).toLatin1());
        if (at >= 0)
            return at;
    }
    return -1;
}

std::optional<double> number(const QString &text)
{
    const std::optional<QString> plain = text::typedNumberText(text.trimmed(), u'.');
    return plain ? std::optional(plain->toDouble()) : std::nullopt;
}

} // namespace

QUrl primaryUrl(const QUrl &base, const QString &ticker, bool highs, const statementpage::YearEnd &yearEnd,
                const QString &token)
{
    // The range reaches ten years back because the oldest of the ten years needs the year-end
    // before it as its lower bound.
    return seriesUrl(
        base, QStringLiteral("WIKI"), ticker,
        QStringLiteral("trim_start=%1&trim_end=%2&column=%3")
            .arg(yearEnd.isoDate(10), yearEnd.isoDate(), highs ? QStringLiteral("9") : QStringLiteral("10")),
        token);
}

QUrl fallbackUrl(const QUrl &base, const QString &exchangeCode, const QString &ticker, bool highs, const QString &token)
{
    // Without a date range the reply may hold more than ten years; yearlyExtremes() finds its
    // bounds by date, so extra lines do no harm.
    return seriesUrl(base, QStringLiteral("GOOG"), exchangeCode + u'_' + ticker,
                     highs ? QStringLiteral("column=2") : QStringLiteral("column=3"), token);
}

Answer answer(const QByteArray &body)
{
    const QString text = QString::fromUtf8(body);
    if (text.contains(QLatin1String("Requested entity does not exist"), Qt::CaseInsensitive))
        return Answer::UnknownCode;
    if (text.contains(QLatin1String("Daily Limit"), Qt::CaseInsensitive))
        return Answer::DailyLimit;
    // Whatever matches neither text counts as a series, an empty body included.
    return Answer::Series;
}

QString dailyLimitMessage()
{
    return QStringLiteral("Our stock prices provider limits unregistered users to 50 calls (25 stocks) per day. "
                          "Register for free at https://www.quandl.com to get a token. Copy this token to MRV "
                          "preferences.");
}

std::array<std::optional<double>, 10> yearlyExtremes(const QByteArray &body, const statementpage::YearEnd &yearEnd,
                                                     bool highs)
{
    std::array<std::optional<double>, 10> years;
    qsizetype later = boundLine(body, yearEnd, 0);
    for (int k = 0; k < 10; ++k) {
        const qsizetype earlier = boundLine(body, yearEnd, k + 1);
        // Newest first means the earlier year-end lies further on in the body. A missing bound is
        // -1 and fails this test.
        if (later >= 0 && earlier > later) {
            std::optional<double> extreme;
            // The slice holds the later year-end's line and stops before the earlier one's: for a
            // year ending 2015-12-31 it stops short of 2014-12-31. The piece after its last line
            // feed is empty, has no comma and is skipped.
            for (const QByteArray &line : body.mid(later, earlier - later).split('\n')) {
                const qsizetype comma = line.indexOf(',');
                const std::optional<double> value =
                    comma < 0 ? std::nullopt : number(QString::fromLatin1(line.mid(comma + 1)));
                // A day without a price is no price of 0, and neither is a price of 0 or below.
                if (!value || !(*value > 0))
                    continue;
                extreme = !extreme ? *value : highs ? std::max(*extreme, *value) : std::min(*extreme, *value);
            }
            years[9 - k] = extreme;
        }
        // The bound is shared with the next older year, so one missing year-end leaves both
        // neighbouring years empty.
        later = earlier;
    }
    return years;
}

} // namespace pricehistory
