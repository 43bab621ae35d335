/*
 * Builds the request addresses for one ticker and turns the replies into optional texts, where an
 * unset field means the reply gave nothing usable. The request functions add the encoded ticker to
 * a copy of the endpoint, and read picks the reader that fits the request. The page readers cut
 * fixed windows out of the text, then pass the pieces through priceText, plainText or the date
 * helpers, which decide what is kept. readSectorPage is called apart from read and has its own
 * result type. No state is kept between calls.
 */
#include "services/StudyQuote.h"

#include "services/PageText.h"
#include "text/NumberText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

using pagetext::upTo;
using pagetext::windowAfter;

namespace studyquote {

namespace {

QString encoded(const QString &text)
{
    // Percent-encoding leaves ASCII only, so Latin-1 loses nothing. It also keeps a ticker inside
    // its place in the address: "&" becomes %26 and "/" becomes %2F.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The fields of one CSV line, each without its double quotes and blanks around it.
QStringList csvFields(QStringView line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (const QChar c : line) {
        // A quote only switches the state and is dropped, so a comma between quotes stays in its
        // field: 95.10,"1,234.50" gives two fields.
        if (c == u'"')
            quoted = !quoted;
        else if (c == u',' && !quoted)
            fields.append(std::exchange(field, {}).trimmed());
        else
            field.append(c);
    }
    // No comma follows the last field, so it is added here. An empty line therefore gives one
    // empty field, not none.
    fields.append(field.trimmed());
    return fields;
}

std::optional<QString> dateText(int month, int day, int year)
{
    // Refuses days the calendar lacks, such as 2/30, before any text is made.
    if (!QDate(year, month, day).isValid())
        return std::nullopt;
    return QStringLiteral("%1/%2/%3").arg(month).arg(day).arg(year);
}

std::optional<QString> monthDayYear(QStringView text)
{
    const QDate date = QDate::fromString(text.toString(), QStringLiteral("M/d/yyyy"));
    if (!date.isValid())
        return std::nullopt;
    return dateText(date.month(), date.day(), date.year());
}

std::optional<int> wholeNumber(QStringView text)
{
    bool ok = false;
    // toInt fails on empty text too, so a missing part of a date is never taken as 0.
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The named references a page is likely to hold; numeric ones are decoded whatever they name.
constexpr std::pair<const char *, char16_t> kNamed[] = {
    {"amp", u'&'},   {"lt", u'<'},     {"gt", u'>'},     {"quot", u'"'},  {"apos", u'\''},
    {"nbsp", u' '},  {"rsquo", u'\''}, {"lsquo", u'\''}, {"rdquo", u'"'}, {"ldquo", u'"'},
    {"ndash", u'-'}, {"mdash", u'-'},  {"hellip", u'.'},
};

std::optional<QString> reference(QStringView name)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        // "#x27" skips two characters and reads 27 in base 16, "#39" skips one and reads base 10;
        // both give 39, the apostrophe.
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        // Zero, surrogates and codes past the Unicode range are no characters; plainText then
        // leaves the reference as written.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        if (code == 0x2019 || code == 0x2018)
            return QStringLiteral("'");
        const char32_t c = code;
        // Goes through UCS-4 because a code above 0xFFFF needs two QChars.
        return QString::fromUcs4(&c, 1);
    }
    for (const auto &[text, c] : kNamed) {
        if (name == QLatin1String(text))
            return QString(QChar(c));
    }
    return std::nullopt;
}

} // namespace

QUrl csvQuoteUrl(const QUrl &endpoint, const QString &ticker)
{
    QUrl url = endpoint;
    // Replaces any query the endpoint already has. StrictMode takes the text as already encoded.
    url.setQuery(QStringLiteral("f=l1jkd1&s=") + encoded(ticker), QUrl::StrictMode);
    return url;
}

QUrl quotePageUrl(const QUrl &endpoint, const QString &ticker)
{
    QUrl url = endpoint;
    url.setQuery(QStringLiteral("t=") + encoded(ticker.toLower()), QUrl::StrictMode);
    return url;
}

QUrl companyPageUrl(const QUrl &endpoint, const QString &ticker)
{
    QUrl url = endpoint;
    // The ticker is joined straight to the path, so the endpoint's path must end with its slash.
    url.setPath(endpoint.path() + encoded(ticker), QUrl::StrictMode);
    return url;
}

QUrl companyRecordUrl(const QUrl &endpoint, const QString &ticker)
{
    QUrl url = endpoint;
    url.setPath(endpoint.path() + encoded(ticker) + QStringLiteral("/company"), QUrl::StrictMode);
    return url;
}

Values read(Asked asked, const QByteArray &content, QDate today)
{
    switch (asked) {
    case Asked::CsvQuote:
        return readCsvQuote(content);
    case Asked::QuotePage:
        return readQuotePage(content, today);
    case Asked::CompanyRecord: {
        Values record;
        record.description = companyRecordDescription(content);
        return record;
    }
    case Asked::CompanyPage:
        break;
    }
    return readCompanyPage(content);
}

Values readCsvQuote(const QByteArray &content)
{
    const QString text = QString::fromUtf8(content);
    // Without a line feed indexOf gives -1, for which left returns the whole text. Trimming drops
    // the carriage return of a CR+LF line.
    const QStringList fields = csvFields(QStringView(text).left(text.indexOf(u'\n')).trimmed());
    Values values;
    if (fields.size() < 4)
        return values;
    values.price = priceText(fields[0]);
    values.yearLow = priceText(fields[1]);
    values.yearHigh = priceText(fields[2]);
    // A date is taken only along with a price, since it says when that price was quoted.
    if (values.price)
        values.quoteDate = monthDayYear(fields[3]);
    return values;
}

Values readQuotePage(const QByteArray &content, QDate today)
{
    const QString page = QString::fromUtf8(content);
    Values values;
    // When no "<" falls inside the window the text becomes empty, so a number cut off by the
    // window's end is not taken for the price.
    if (const auto price = windowAfter(page, u"Current stock price", 122, 10))
        values.price = priceText(upTo(*price, u"<").value_or(QString()));
    if (const auto window = windowAfter(page, u"52W Range", 73, 32)) {
        const QString range = upTo(*window, u"<").value_or(QString());
        const qsizetype dash = range.indexOf(u'-');
        // Needs some text before the dash; without one, both ends of the range stay unset.
        // Otherwise each end is judged by itself.
        if (dash > 0) {
            values.yearLow = priceText(range.left(dash));
            values.yearHigh = priceText(range.mid(dash + 1));
        }
    }
    // The page says nothing of its date: a price it gives is the last trading day's.
    if (values.price)
        values.quoteDate = lastWeekday(today);
    if (const auto window = windowAfter(page, u"fullview-profile", 31, 2700)) {
        if (const auto description = upTo(*window, u"<"))
            values.description = plainText(*description);
    }
    return values;
}

Values readCompanyPage(const QByteArray &content)
{
    const QString page = QString::fromUtf8(content);
    Values values;
    // A description running past the window is kept as far as the window goes, unlike the quote
    // page's, which is left out without its end mark.
    if (const auto window = windowAfter(page, u"description__text", 19, 2800))
        values.description = plainText(upTo(*window, u"</p>").value_or(*window));

    const auto monthWindow = windowAfter(page, u"quoteTime", 20, 14);
    // Starts four characters after the month's window, past a three-letter month and a blank: "Mar
    // 5, 2021" leaves "5, 2021".
    const auto dayWindow = windowAfter(page, u"quoteTime", 24, 9);
    if (monthWindow && dayWindow) {
        const qsizetype comma = dayWindow->indexOf(u',');
        const auto month = wholeNumber(pagetext::monthNumber(monthWindow->left(3)));
        const auto day = wholeNumber(QStringView(*dayWindow).left(comma));
        // In "5, 2021" the comma is at 1, so the year is read from 3. Five characters are taken
        // and trimmed, so the one after a four-digit year has to be a blank.
        const auto year = wholeNumber(QStringView(*dayWindow).mid(comma + 2, 5));
        if (comma > 0 && month && day && year)
            values.quoteDate = dateText(*month, *day, *year);
    }

    // The value follows `content="`, after a currency sign when the page writes one.
    if (const auto window = windowAfter(page, u"price\" content", 16, 16)) {
        if (const auto quoted = upTo(*window, u"\"")) {
            QString price = quoted->trimmed();
            price.remove(u',');
            if (price.startsWith(u'$'))
                price.remove(0, 1);
            // priceText only tests here; the page's own digits are stored, so "$1,234.5" gives
            // "1234.5", not two decimals.
            if (priceText(price))
                values.price = price;
        }
    }
    return values;
}

std::optional<QString> priceText(QStringView text)
{
    const std::optional<QString> number = text::typedNumberText(text, u'.');
    // A price of 0 or below is the service's way of having none.
    if (!number || !(text::toNumber(*number) > 0))
        return std::nullopt;
    return text::format(text::toNumber(*number), u"-#.00");
}

QString lastWeekday(QDate today)
{
    // addDays crosses month ends: Sunday 8/1/2021 gives 7/30/2021.
    QDate day = today;
    if (day.dayOfWeek() == Qt::Saturday)
        day = day.addDays(-1);
    else if (day.dayOfWeek() == Qt::Sunday)
        day = day.addDays(-2);
    return QStringLiteral("%1/%2/%3").arg(day.month()).arg(day.day()).arg(day.year());
}

QString plainText(const QString &html)
{
    QString text;
    text.reserve(html.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        if (html[i] == u'&') {
            const qsizetype end = html.indexOf(u';', i + 1);
            // The name must have one to nine characters, so a bare "&" is not paired with a
            // distant semicolon.
            if (end > i + 1 && end - i <= 10) {
                if (const auto decoded = reference(QStringView(html).mid(i + 1, end - i - 1))) {
                    text += *decoded;
                    // Moves to the semicolon, which the loop then steps past. Decoded text is not
                    // scanned again: "&amp;lt;" gives "&lt;".
                    i = end;
                    continue;
                }
            }
        }
        text += html[i];
    }
    return text.trimmed();
}

QString oneLine(const QString &text)
{
    QString line = text;
    // The pair goes first, so a CR+LF becomes one blank instead of two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (const QChar c : {u'\r', u'\n', u'\t'})
        line.replace(c, u' ');
    return line.trimmed();
}

std::optional<QString> companyRecordDescription(const QByteArray &content)
{
    // A reply that is not a JSON object gives an empty one here, whose missing values then fail
    // the isString tests.
    const QJsonObject record = QJsonDocument::fromJson(content).object();
    const QJsonValue description = record.value(QLatin1String("description"));
    const QJsonValue ceo = record.value(QLatin1String("CEO"));
    const QJsonValue website = record.value(QLatin1String("website"));
    if (!description.isString() || !ceo.isString() || !website.isString())
        return std::nullopt;
    return description.toString() + QStringLiteral("\nCEO: ") + ceo.toString() + QStringLiteral("\nWeb Site: ") +
           website.toString();
}

SectorPage readSectorPage(const QByteArray &content)
{
    const QString page = QString::fromUtf8(content);
    SectorPage read;
    if (page.contains(QLatin1String("Document Moved"), Qt::CaseInsensitive)) {
        if (const auto window = windowAfter(page, u"Description:", 32, 400)) {
            // Doubled apostrophes are merged before decoding, so only those written literally in
            // the page are affected.
            if (auto description = upTo(*window, u"</td>"))
                read.description = plainText(description->replace(QLatin1String("''"), QLatin1String("'")));
        }
    }
    if (const auto window = windowAfter(page, u"Sector:", 27, 100)) {
        // oneLine runs after plainText, so a line break written as a reference, such as "&#10;",
        // also becomes a blank.
        if (const auto sector = upTo(*window, u"</td>"))
            read.sector = oneLine(plainText(*sector));
    }
    return read;
}

} // namespace studyquote
