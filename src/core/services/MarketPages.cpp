/*
 * Finds single facts in fetched HTML by searching for fixed markers and reading a stretch of text
 * near them, without building a document tree. The readers decode the bytes as UTF-8, narrow the
 * page to the part they need, clear away tags and then test or format what is left. They share no
 * state, so their calls need no order. A missing marker gives no value, except for the earnings
 * date, which falls back to a fixed label.
 */
#include "services/MarketPages.h"

#include "services/PageText.h"
#include "services/StudyQuote.h"
#include "text/NumberText.h"

#include <QStringList>

using pagetext::upTo;
using pagetext::windowAfter;

namespace marketpages {

namespace {

void removeAll(QString &text, QLatin1String what)
{
    text.remove(what, Qt::CaseInsensitive);
}

void replaceAll(QString &text, QLatin1String what, QLatin1String with)
{
    text.replace(what, with, Qt::CaseInsensitive);
}

// The comparisons are exact on purpose: 0 and the two placeholders passed in, -1 and 1000000, have
// exact float forms.
std::optional<QString> rangeValue(QStringView text, float placeholder)
{
    const auto number = text::typedNumber(text);
    if (!number)
        return std::nullopt;
    const float value = float(*number);
    if (value == 0 || value == placeholder)
        return std::nullopt;
    return text::format(value, u"#.000");
}

} // namespace

std::optional<std::array<YearRange, 10>> readHistoricalQuotes(const QByteArray &content)
{
    const QString page = QString::fromUtf8(content);
    const qsizetype open = page.indexOf(QLatin1String("<tbody>"), 0, Qt::CaseInsensitive);
    if (open < 0)
        return std::nullopt;
    QString body = page.mid(open + 7);
    const qsizetype close = body.indexOf(QLatin1String("</tbody>"), 0, Qt::CaseInsensitive);
    if (close >= 0)
        body.truncate(close);

    // Each row a "%" and its cells' values separated by "*".
    replaceAll(body, QLatin1String("<tr>"), QLatin1String("%"));
    // Must run before the steps below, which remove the "<td>" and the carriage return this match
    // needs; neighbouring values would then run together.
    replaceAll(body, QLatin1String("</td>\r<td>"), QLatin1String("*"));
    for (const char *tag : {"</tr>", "<td>", "</td>", "<span>"})
        removeAll(body, QLatin1String(tag));
    replaceAll(body, QLatin1String("</span>"), QLatin1String("*"));
    // Has to come before blanks are removed, because the tag itself contains one.
    removeAll(body, QLatin1String("<td class=\"first\">"));
    body.remove(u'\n');
    body.remove(u'\r');
    body.remove(u' ');
    // Without dropping the leading "%", split would give an empty first row and push the years
    // down one place.
    const QStringList rows = body.mid(body.startsWith(u'%') ? 1 : 0).split(u'%');

    std::array<YearRange, 10> years;
    for (qsizetype i = 0; i < 10 && i < rows.size(); ++i) {
        const QStringList fields = rows[i].split(u'*');
        // value() gives an empty string where a row has too few fields, so a short row does not
        // index past its end.
        years[size_t(i)].high = rangeValue(fields.value(1), -1);
        years[size_t(i)].low = rangeValue(fields.value(2), 1000000);
    }
    return years;
}

QString earningsLabel(const QByteArray &content)
{
    const QString page = QString::fromUtf8(content);
    // The 65 counts from the marker's first character, so the window opens 46 characters after its
    // end.
    const auto window = windowAfter(page, u"EARNINGS_DATE-value", 65, 19);
    if (!window)
        return QStringLiteral("No Pending Earnings Announcement");
    QString date = *window;
    // Whole tags go before the lone quote and ">", whose removal would break them up. "Oct 20,
    // 2016</td><t" loses "</td>" here and the cut-off "<t" below.
    for (const char *text : {"</td>", "<td", "</span>", "\"> ", "\"", ">", "!"})
        removeAll(date, QLatin1String(text));
    if (const auto tag = upTo(date, u"<"))
        date = *tag;
    return QStringLiteral("Earnings: ") + studyquote::oneLine(studyquote::plainText(date));
}

std::optional<int> exchangeRow(const QByteArray &content)
{
    const QString page = QString::fromUtf8(content);
    const auto window = windowAfter(page, u"rtq_dash", 0, 50);
    if (!window)
        return std::nullopt;
    const qsizetype span = window->indexOf(QLatin1String("</span>"), 0, Qt::CaseInsensitive);
    if (span < 0)
        return std::nullopt;
    QString name = window->mid(span + 7);
    if (const auto end = upTo(name, u"</span>"))
        name = *end;
    name.remove(u' ');
    // Drops these letters in either case, so "NasdaqGS" becomes "Nasdaq".
    removeAll(name, QLatin1String("gs"));
    const struct {
        const char16_t *name;
        int row;
    } exchanges[] = {{u"NYSE", 0}, {u"NYSEMKT", 1}, {u"NASDAQ", 2}, {u"TSX", 3}};
    for (const auto &exchange : exchanges) {
        if (text::sameWord(name, exchange.name))
            return exchange.row;
    }
    return std::nullopt;
}

std::optional<double> analystGrowthEstimate(const QByteArray &content)
{
    const QString page = QString::fromUtf8(content);
    const auto cell = windowAfter(page, u"EPS next 5Y", 0, 130);
    if (!cell)
        return std::nullopt;
    auto value = windowAfter(*cell, u"<b>", 3, 40);
    if (!value)
        return std::nullopt;
    if (value->startsWith(QLatin1String("<span"), Qt::CaseInsensitive)) {
        // With no ">" in the window, end is -1 and the text stays as it was.
        const qsizetype end = value->indexOf(u'>');
        value = value->mid(end + 1, 40);
    }
    const QString figure = upTo(*value, u"%").value_or(*value);
    const auto number = text::typedNumber(figure);
    if (!number)
        return std::nullopt;
    // Two percent of the figure itself, not two points: 12.50 gives 12.75.
    return *number * 1.02;
}

} // namespace marketpages
