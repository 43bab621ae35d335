/*
 * Builds the addresses of an Australian share's pages and reads company fields, yearly figures,
 * dividend and prices out of the replies. Nothing here fetches or keeps state: the caller passes
 * in the bytes of a reply and gets optional values back. readSharePage() has to come before the
 * price history, as it finds the year-end that both priceHistoryUrl() and yearlyPrices() work
 * from. Values on the page are located by a marker text with an offset and a length; a figure that
 * cannot be read is listed by name in `refused` and does not stop the read.
 */
#include "services/AustralianShares.h"

#include "services/PageText.h"
#include "services/RequestFailure.h"
#include "services/StudyQuote.h"
#include "services/TickerForms.h"
#include "text/NumberText.h"
#include "text/ShownText.h"

#include <QDate>
#include <QStringList>

#include <algorithm>

using pagetext::upTo;
using pagetext::windowAfter;

namespace australia {

namespace {

constexpr int kYears = 10;

QString encoded(const QString &text)
{
    // Reserved characters such as "&", "=" or "/" become percent escapes, so a ticker cannot add a
    // query item or a path segment. The escaped form is pure ASCII, which makes Latin-1 enough
    // here.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// A value cut out of the page: the window after the marker, up to its end text.
std::optional<QString> cut(QStringView page, QStringView marker, qsizetype offset, qsizetype length, QStringView end)
{
    const auto window = windowAfter(page, marker, offset, length);
    if (!window)
        return std::nullopt;
    // An end text missing from the window gives nothing, so a value cut off by `length` is dropped
    // and not returned in part.
    return upTo(*window, end);
}

// Text bound for a field that feeds a study line: decoded, on one line, and not empty.
std::optional<QString> lineText(const std::optional<QString> &raw)
{
    if (!raw)
        return std::nullopt;
    const QString text = studyquote::oneLine(studyquote::plainText(*raw));
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// A figure as the page writes it, as plain number text: "(12.5)" is a loss of 12.5; "-" or "--"
// is no figure.
std::optional<QString> figure(QString text)
{
    text = studyquote::plainText(text);
    // The grouping commas go before the number is parsed with "." as its decimal sign: "(1,250.5)"
    // becomes "(1250.5)", then "-1250.5".
    text.remove(u',');
    text.remove(u' ');
    if (text.startsWith(u'(') && text.endsWith(u')'))
        text = u'-' + text.mid(1, text.size() - 2);
    const auto number = text::typedNumberText(text, u'.');
    if (!number)
        return std::nullopt;
    return *number;
}

// The figure of a cell; a cell that holds text other than no figure ("", "-", "--") and no finite
// number is named in `refused` with that text.
std::optional<QString> checkedFigure(const QString &raw, const QString &named, QStringList &refused)
{
    const std::optional<QString> number = figure(raw);
    const QString shown = studyquote::plainText(raw).trimmed();
    // The message takes the cell's own text and not the copy figure() stripped, so the user sees
    // what the page showed. An empty or dashed cell returns nothing without a message.
    if (!number && !shown.isEmpty() && shown != QLatin1String("-") && shown != QLatin1String("--"))
        refused.append(QStringLiteral("%1 (\"%2\")").arg(named, text::shownInLine(shown, text::kShownInMessage)));
    return number;
}

std::optional<QString> numberText(const std::optional<QString> &raw, const QString &named, QStringList &refused)
{
    // A value missing from the page is no refusal: only text that was found and could not be read
    // reaches `refused`.
    if (!raw)
        return std::nullopt;
    return checkedFigure(*raw, named, refused);
}

// The annual dividend: the first two dollar amounts after "Dividend History".
std::optional<QString> dividend(QStringView page, QStringList &refused)
{
    const auto history = windowAfter(page, u"Dividend History", 16, 240);
    if (!history)
        return std::nullopt;
    double sum = 0;
    // Tells a history without a readable amount, which gives nothing, from amounts that add up to
    // 0.
    bool found = false;
    qsizetype from = 0;
    for (int amount = 0; amount < 2; ++amount) {
        const qsizetype dollar = history->indexOf(u'$', from);
        if (dollar < 0)
            break;
        // Moves past this "$" so that the next turn finds the following amount. "$0.95" and
        // "$1.20" give "2.15"; a single readable amount stands alone.
        from = dollar + 1;
        const auto value = upTo(QStringView(*history).mid(from, 20), u"</td>");
        const auto number = value ? checkedFigure(*value, QStringLiteral("a dividend"), refused) : std::nullopt;
        // An unreadable amount still uses up one of the two turns, so a third amount is not read
        // in its place.
        if (!number)
            continue;
        sum += text::toNumber(*number);
        found = true;
    }
    if (!found)
        return std::nullopt;
    return text::format(sum, u"#.00");
}

// The cells of one table row after its label, up to the row's end: "<td>" and "," removed.
QStringList rowCells(QStringView table, QStringView marker)
{
    const qsizetype at = table.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const QStringView row = table.mid(at);
    const qsizetype end = row.indexOf(u"</tr>", 0, Qt::CaseInsensitive);
    // Empty parts are kept so that cell n stays under year column n.
    // "Label</td><td>1</td><td></td><td>3</td>" leaves "1", "", "3" and a last "" from behind the
    // final "</td>". Commas stay in the cells until figure() takes them out.
    QStringList cells = (end < 0 ? row : row.left(end))
                            .toString()
                            .split(QStringLiteral("</td>"), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (!cells.isEmpty())
        cells.removeFirst(); // the label cell
    for (QString &cell : cells)
        cell.remove(QLatin1String("<td>"), Qt::CaseInsensitive);
    return cells;
}

} // namespace

QUrl sharePageUrl(const QUrl &endpoint, const QString &ticker)
{
    QUrl url = endpoint;
    // The code is already escaped when it is joined on, and StrictMode reads its percent signs as
    // escapes; DecodedMode would escape them a second time.
    url.setPath(endpoint.path() + encoded(tickerforms::symbolPart(ticker)), QUrl::StrictMode);
    return url;
}

std::optional<QUrl> redirectTarget(const QUrl &asked, int status, const Headers &headers)
{
    if (status / 100 != 3)
        return std::nullopt;
    // The first Location header decides: if it is empty, malformed or not allowed, the answer is
    // nothing and later headers are not tried.
    for (const auto &[name, value] : headers) {
        if (name.compare("Location", Qt::CaseInsensitive) != 0)
            continue;
        const QUrl location = QUrl::fromEncoded(value.trimmed(), QUrl::StrictMode);
        if (!location.isValid() || value.trimmed().isEmpty())
            return std::nullopt;
        // A Location may be relative, with no scheme or host of its own, so it is resolved first
        // and the permission check sees the full address.
        const QUrl target = asked.resolved(location);
        if (!requests::redirectAllowed(asked, target))
            return std::nullopt;
        return target;
    }
    return std::nullopt;
}

std::optional<SharePage> readSharePage(const QByteArray &content)
{
    const QString page = QString::fromUtf8(content);
    const auto table = windowAfter(page, u"FINANCIALS</h2>", 770, 10000);
    if (!table)
        return std::nullopt;
    const qsizetype label = table->indexOf(u"YR TO", 0, Qt::CaseInsensitive);
    if (label < 0)
        return std::nullopt;
    // Skips the five characters of "YR TO" and the one after them, so for "YR TO JUN" the view
    // starts at "JUN" and gives month 6 and day 30.
    const QStringView header = QStringView(*table).mid(label + 6);
    SharePage read;
    const QString month = pagetext::monthNumber(header.left(3));
    if (month.isEmpty())
        return std::nullopt;
    read.yearEnd.month = month.toInt();
    read.yearEnd.day = pagetext::monthDays(read.yearEnd.month).toInt();

    // The header's cells after the label: one a year column, the year followed by A or F.
    const auto headerRow = upTo(header, u"</tr>");
    if (!headerRow)
        return std::nullopt;
    // "JUN</th><th>2018A</th><th>2019F</th>" splits into "JUN", "<th>2018A", "<th>2019F" and "".
    // The first part is the label and the blank last one follows the final tag, so both go and two
    // year columns remain.
    QStringList columns = headerRow->split(QStringLiteral("</th>"), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    columns.removeFirst();
    if (!columns.isEmpty() && columns.last().trimmed().isEmpty())
        columns.removeLast();
    if (columns.isEmpty())
        return std::nullopt;
    // Only the last column's year is read; the years of the others are counted back from it by one
    // a column.
    QString latest = columns.last();
    latest.remove(QLatin1String("<th>"), Qt::CaseInsensitive);
    latest.remove(QChar(u'A'), Qt::CaseInsensitive);
    latest.remove(QChar(u'F'), Qt::CaseInsensitive);
    bool isYear = false;
    read.yearEnd.year = latest.trimmed().toInt(&isYear);
    if (!isYear || read.yearEnd.year < 1000 || read.yearEnd.year > 9999)
        return std::nullopt;

    // More columns than the study's ten years: the latest ten.
    const qsizetype count = columns.size();
    // With 12 columns `first` is 2, so the two oldest are passed over and columns 2 to 11 are
    // read.
    const qsizetype first = std::max<qsizetype>(0, count - kYears);
    const QStringList sales = rowCells(*table, u"Sales Revenue");
    const QStringList profit = rowCells(*table, u"Adjusted NPAT");
    const QStringList pretax = rowCells(*table, u"Profit Before Tax");
    // The brackets of the markup are part of the marker, so it matches a label that is just "Tax"
    // and not the end of "Profit Before Tax".
    const QStringList tax = rowCells(*table, u">Tax<");
    const QStringList eps = rowCells(*table, u"Earnings Per Share");
    const auto named = [&](QStringView what, qsizetype n) {
        // For a latest year of 2019 and 12 columns, column 11 is named 2019 and column 2 is named
        // 2010.
        return QStringLiteral("the %1 of %2").arg(what).arg(read.yearEnd.year - (count - 1 - n));
    };
    const auto cell = [&](const QStringList &cells, qsizetype n, QStringView what) {
        // A row that is missing or shorter than the header leaves the value unset and adds nothing
        // to `refused`.
        return n < cells.size() ? checkedFigure(cells[n], named(what, n), read.refused) : std::nullopt;
    };
    for (qsizetype n = first; n < count; ++n) {
        YearFigures year;
        year.sales = cell(sales, n, u"sales");
        year.netProfit = cell(profit, n, u"net profit");
        year.eps = cell(eps, n, u"EPS");
        const auto before = cell(pretax, n, u"profit before tax");
        if (n < tax.size()) {
            // The tax is taken without its sign; a nil tax ("-") is a rate of 0.
            QString paid = tax[n];
            paid.remove(u'(');
            paid.remove(u')');
            paid.remove(u'-');
            paid = paid.trimmed();
            // With its signs gone, "(36.0)" is "36.0" and "-" is empty, as is a blank cell; both
            // empty forms count as 0. A tax of 36 on a profit of 120 gives "30.00".
            const auto taxed = paid.isEmpty() ? std::optional<QString>(QStringLiteral("0"))
                                              : checkedFigure(paid, named(u"tax", n), read.refused);
            // A rate on a loss, or on nothing, means nothing.
            if (taxed && before && text::toNumber(*before) > 0)
                year.taxRate = text::format(100 * text::toNumber(*taxed) / text::toNumber(*before), u"#.00");
        }
        // Added even when no figure was found, so that positions in the list keep matching the
        // years.
        read.years.append(year);
    }

    read.companyName = lineText(cut(page, u"companyname", 13, 50, u"</div>"));
    if (auto cap = cut(page, u"Market Cap", 49, 25, u"</label>")) {
        // figure() does not remove a dollar sign, so it has to go before the text is parsed.
        cap->remove(u'$');
        read.totalCapitalization = numberText(cap, QStringLiteral("the market capitalization"), read.refused);
    }
    read.commonShares =
        numberText(cut(page, u"Equiv. Shares", 51, 25, u"</td>"), QStringLiteral("the shares"), read.refused);
    const auto tagless = [](std::optional<QString> text) {
        if (text) {
            text->remove(u'<');
            text->remove(u'>');
        }
        return lineText(text);
    };
    read.sector = tagless(cut(page, u"Sector:", 39, 40, u"</td>"));
    read.industry = tagless(cut(page, u"Industry:", 42, 40, u"</td>"));
    if (const auto window = windowAfter(page, u"company-description", 21, 1000)) {
        // Unlike the short fields, a description whose end tag lies beyond the window is kept as
        // far as the window reaches.
        const QString text = studyquote::plainText(upTo(*window, u"</div>").value_or(*window));
        if (!text.isEmpty())
            read.description = text;
    }
    read.dividend = dividend(page, read.refused);
    return read;
}

QUrl priceHistoryUrl(const QUrl &endpoint, const QString &ticker, const YearEnd &end)
{
    // Months count from 0: the history starts with the month after the year-end.
    QString a;
    QString d;
    if (end.month == 12) {
        a = QStringLiteral("00");
        d = QStringLiteral("11");
    } else {
        // The year-end month counted from 1 is the following month counted from 0: June is 6,
        // which the address reads as July. A June 2019 year-end thus asks from July 2008 to June
        // 2019.
        a = QString::number(end.month);
        d = QStringLiteral("%1").arg(end.month - 1, 2, 10, QLatin1Char('0'));
        if (end.month >= 10)
            d = QString::number(end.month - 1);
    }
    QUrl url = endpoint;
    url.setQuery(QStringLiteral("s=") + encoded(tickerforms::toQuoteSymbol(ticker)) + QStringLiteral("&a=") + a +
                     QStringLiteral("&b=01&c=") + QString::number(end.year - 11) + QStringLiteral("&d=") + d +
                     QStringLiteral("&e=") + QString::number(end.day) + QStringLiteral("&f=") +
                     QString::number(end.year) + QStringLiteral("&g=d&ignore=.csv"),
                 QUrl::StrictMode);
    return url;
}

std::array<std::optional<YearPrices>, 10> yearlyPrices(const QByteArray &file, const YearEnd &end)
{
    std::array<std::optional<YearPrices>, kYears> years;
    const QDate latestEnd(end.year, end.month, end.day);
    // A YearEnd left at its zeros is no date and gives ten empty years.
    if (!latestEnd.isValid())
        return years;
    std::array<std::pair<double, double>, kYears> range{};
    std::array<bool, kYears> seen{};
    const QString text = QString::fromUtf8(file);
    for (QStringView line : QStringView(text).split(u'\n')) {
        const QList<QStringView> fields = line.trimmed().split(u',');
        // Drops blank and short lines; a heading line with enough fields falls at the date check
        // below.
        if (fields.size() < 7)
            continue;
        const QDate date = QDate::fromString(fields[0].toString(), QStringLiteral("yyyy-MM-dd"));
        // "nan", "inf" and "1e999" are no price, and neither is one of 0 or below.
        const std::optional<QString> number = text::typedNumberText(fields[6].trimmed(), u'.');
        const double price = number ? text::toNumber(*number) : 0;
        if (!date.isValid() || !(price > 0) || date > latestEnd)
            continue;
        // Fiscal year i (0 the latest) ends at the year-end i years back.
        for (int i = 0; i < kYears; ++i) {
            const QDate yearEnd(end.year - i, end.month, end.day);
            const QDate before(end.year - i - 1, end.month, end.day);
            // The previous year-end is outside and the own one inside. For a year-end of
            // 2019-06-30, 2018-06-30 counts for year 1 and 2018-07-01 for year 0. The spans do not
            // overlap, so the first match ends the search, and a price older than ten years
            // matches none.
            if (date > yearEnd || date <= before)
                continue;
            auto &[high, low] = range[size_t(i)];
            // The first price of a year sets both ends; compared with the initial 0 instead, the
            // low would never rise above 0.
            high = seen[size_t(i)] ? std::max(high, price) : price;
            low = seen[size_t(i)] ? std::min(low, price) : price;
            seen[size_t(i)] = true;
            break;
        }
    }
    for (int i = 0; i < kYears; ++i) {
        if (seen[size_t(i)])
            years[size_t(i)] = YearPrices{text::format(range[size_t(i)].first, u"#.000"),
                                          text::format(range[size_t(i)].second, u"#.000")};
    }
    return years;
}

std::optional<QUrl> companySummaryUrl(const QUrl &endpoint, const QString &ticker)
{
    // The prefix may be in either case, so "au:WES" is accepted too.
    if (!ticker.startsWith(QLatin1String("AU:"), Qt::CaseInsensitive))
        return std::nullopt;
    QUrl url = endpoint;
    url.setQuery(QStringLiteral("q=") + tickerforms::toAsxQuery(ticker), QUrl::StrictMode);
    return url;
}

std::optional<QString> companySummary(const QByteArray &content)
{
    const QString page = QString::fromUtf8(content);
    const auto window = windowAfter(page, u"companySummary", 16, 800);
    if (!window)
        return std::nullopt;
    // The cut at "<" comes before the text is decoded, so an escaped "&lt;" inside the summary
    // does not end it.
    QString summary = upTo(*window, u"<").value_or(*window);
    summary.replace(QLatin1String("''"), QLatin1String("'"));
    summary = studyquote::plainText(summary);
    if (summary.isEmpty())
        return std::nullopt;
    return summary;
}

} // namespace australia
