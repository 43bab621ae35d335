#include "services/StatementPage.h"

#include "services/PageText.h"
#include "services/StudyQuote.h"
#include "text/NumberText.h"
#include "text/ShownText.h"

#include <QStringList>

namespace statementpage {

namespace {

qsizetype find(QStringView text, QStringView marker, qsizetype from = 0)
{
    return text.indexOf(marker, from, Qt::CaseInsensitive);
}

std::optional<double> number(QStringView text)
{
    const std::optional<QString> plain = text::typedNumberText(text.trimmed(), u'.');
    return plain ? std::optional(plain->toDouble()) : std::nullopt;
}

// The first `count` pieces of `text` split at `separator`; fewer where the text ends first.
QStringList pieces(QStringView text, QChar separator, int count)
{
    QStringList out;
    qsizetype from = 0;
    while (out.size() < count && from <= text.size()) {
        qsizetype at = text.indexOf(separator, from);
        if (at < 0)
            at = text.size();
        out.append(text.mid(from, at - from).toString());
        from = at + 1;
    }
    return out;
}

std::optional<QString> piece(const QStringList &all, int n)
{
    if (n < 1 || n > all.size())
        return std::nullopt;
    QString value = all[n - 1];
    value.remove(QLatin1String("</div"), Qt::CaseInsensitive);
    // A break inside a figure would split the study line the figure goes into.
    value.remove(u'\r');
    value.remove(u'\n');
    return value.trimmed();
}

// A cell's figure as the study holds it; nothing when the cell holds text that is no finite number
// ("inf", "nan", "1e999", more digits than a double holds), which is not taken. An empty cell is an
// empty figure.
using Cell = std::optional<QString> (*)(const QString &text);

// A cell the page leaves empty, or marks "--" as having no figure.
bool noFigure(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed == QLatin1String("--");
}

// As written, but as plain number text: "1,234.5" as "1234.5", which every later step reads alike.
std::optional<QString> asWritten(const QString &text)
{
    if (noFigure(text))
        return QString();
    return text::typedNumberText(text.trimmed(), u'.');
}

// A statement figure written "1,234.5", as the study holds it: "1234.500".
std::optional<QString> figure(const QString &text)
{
    QString plain = text;
    plain.remove(u',');
    if (noFigure(plain))
        return QString();
    const std::optional<double> value = number(plain);
    return value ? std::optional(text::format(*value, u"#.000")) : std::nullopt;
}

// "--" is a dividend of none.
std::optional<QString> dividend(const QString &text)
{
    return text.trimmed() == QLatin1String("--") ? QStringLiteral("0.00") : asWritten(text);
}

// "the tax rate of 2009 ("inf")": a figure not taken, and what the page held.
QString shownRefusal(const QString &named, const QString &text)
{
    return QStringLiteral("%1 (\"%2\")").arg(named, text::shownInLine(text.trimmed(), text::kShownInMessage));
}

bool twoDigits(QStringView text)
{
    return text.size() == 2 && text[0].isDigit() && text[1].isDigit();
}

std::optional<int> exchangeItem(const QString &exchange)
{
    static const char16_t *const kNames[] = {u"NYSE", u"AMEX", u"NAS", u"TSE"};
    for (int i = 0; i < 4; ++i) {
        if (text::sameWord(exchange, QStringView(kNames[i])))
            return i;
    }
    return std::nullopt;
}

// "12.5 B" in millions; "850.3 M" as written; nothing for a text that is no figure.
std::optional<QString> marketCap(const QString &text)
{
    const qsizetype billions = find(text, u" B");
    if (billions >= 0) {
        const std::optional<double> value = number(QStringView(text).left(billions));
        return value ? std::optional(text::format(*value * 1000, u"#.###")) : std::nullopt;
    }
    const QString millions = pagetext::upTo(text, u" M").value_or(text).trimmed();
    return number(millions) ? std::optional(millions) : std::nullopt;
}

// Each row's marker is found after the previous row, as the page lists them.
class Rows {
public:
    explicit Rows(QStringView text) : m_rest(text) {}

    bool cutAt(QStringView marker)
    {
        const qsizetype at = find(m_rest, marker);
        if (at < 0)
            return false;
        m_rest = m_rest.mid(at);
        return true;
    }
    std::optional<QStringView> row(QStringView marker, qsizetype offset)
    {
        if (!cutAt(marker) || offset > m_rest.size())
            return std::nullopt;
        m_rest = m_rest.mid(offset);
        return m_rest;
    }

private:
    QStringView m_rest;
};

} // namespace

QString YearEnd::isoDate(int yearsBack, int daysBack) const
{
    return QStringLiteral("%1-%2-%3")
        .arg(year - yearsBack, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day - daysBack, 2, 10, QLatin1Char('0'));
}

std::optional<Figures> read(const QString &page)
{
    Figures out;

    const qsizetype currency = find(page, u"currency_symbol");
    const qsizetype dash = currency < 0 ? -1 : find(page, u"- ", currency);
    if (dash < 0)
        return std::nullopt;
    const QStringView named = QStringView(page).mid(dash + 2);
    const std::optional<QString> exchange = pagetext::upTo(named, u" (");
    const qsizetype br = find(named, u"<br>");
    const qsizetype nameEnd = find(named, u"</div>");
    if (!exchange || br < 0 || nameEnd < br + 4)
        return std::nullopt;
    out.exchange = exchange->trimmed();
    out.exchangeItem = exchangeItem(out.exchange);
    out.companyName = studyquote::oneLine(studyquote::plainText(named.mid(br + 4, nameEnd - br - 4).toString()));

    const std::optional<QString> capWindow = pagetext::windowAfter(page, u"Market Cap<", 46, 20);
    const std::optional<QString> cap = capWindow ? pagetext::upTo(*capWindow, u"</font>") : std::nullopt;
    if (!cap)
        return std::nullopt;
    if (const std::optional<QString> millions = marketCap(*cap))
        out.marketCap = *millions;
    else if (!cap->trimmed().isEmpty())
        out.refused.append(shownRefusal(QStringLiteral("the market capitalization"), *cap));

    // The fiscal-period header ("Jun05") names the month the years end and the first year.
    const qsizetype period = find(page, u">Fiscal Period");
    if (period < 0 || period + 26 > page.size())
        return std::nullopt;
    const qsizetype open = find(page, u">", period + 26);
    const qsizetype close = open < 0 ? -1 : find(page, u"</", open);
    if (close < 0)
        return std::nullopt;
    const QString header = page.mid(open + 1, close - open - 1).trimmed();
    out.monthText = header.left(3);
    const QString month = pagetext::monthNumber(out.monthText);
    if (month.isEmpty() || !twoDigits(QStringView(header).right(2)))
        return std::nullopt;
    const int firstYear = 2000 + header.right(2).toInt();
    out.yearEnd = {firstYear + 9, month.toInt(), pagetext::monthDays(month.toInt()).toInt()};
    out.fiscalYearField =
        month + u'/' + pagetext::monthDays(out.yearEnd.month) + u'/' + QString::number(out.yearEnd.year);
    for (int row = 0; row < 10; ++row)
        out.annualRows[row][annual::FiscalYear] = QString::number(firstYear + row);

    // The latest quarter's header stands a fixed distance before the first row of figures.
    const qsizetype tr = find(page, u"<tr>", close);
    if (tr < 68)
        return std::nullopt;
    out.preliminary = QStringView(page).mid(tr - 30, 11).compare(u"Preliminary", Qt::CaseInsensitive) == 0;
    const qsizetype quarterStart = tr - (out.preliminary ? 68 : 17);
    const std::optional<QString> quarter =
        pagetext::upTo(QStringView(page).mid(quarterStart), out.preliminary ? u"<br>" : u"</div>");
    if (!quarter || !twoDigits(QStringView(*quarter).right(2)))
        return std::nullopt;
    QString quarterMonth = pagetext::monthNumber(quarter->left(3));
    if (quarterMonth.isEmpty())
        quarterMonth = month;
    out.quarterEnd =
        quarterMonth + u'/' + pagetext::monthDays(quarterMonth.toInt()) + QStringLiteral("/20") + quarter->right(2);

    // Quarter m (4 the latest) ends 3 * (4 - m) months before the latest quarter's end.
    const QDate latestQuarter(2000 + quarter->right(2).toInt(), quarterMonth.toInt(), 1);
    const auto quarterName = [&latestQuarter](int m) {
        const QDate end = latestQuarter.addMonths(-3 * (4 - m));
        return QStringLiteral("%1/%2/%3").arg(end.month()).arg(end.daysInMonth()).arg(end.year());
    };
    // A cell that is no number is left empty, as one the page leaves empty, and named.
    const auto take = [&out](const QString &text, Cell value, const QString &figureName) {
        const std::optional<QString> taken = value(text);
        if (!taken)
            out.refused.append(shownRefusal(figureName, text));
        return taken.value_or(QString());
    };
    const auto ofYear = [&out](QStringView what, int k) {
        return QStringLiteral("the %1 of %2").arg(what, *out.annualRows[k][annual::FiscalYear]);
    };
    const auto ofQuarter = [&quarterName](QStringView what, int m) {
        return QStringLiteral("the %1 of the quarter ending %2").arg(what, quarterName(m));
    };

    Rows rows(QStringView(page).mid(quarterStart));
    const auto pieceRow = [&](QStringView marker, qsizetype offset, int annualColumn, int quarterColumn, Cell value,
                              QStringView what) {
        const std::optional<QStringView> row = rows.row(marker, offset);
        if (!row)
            return false;
        const QStringList all = pieces(*row, u'>', 67);
        for (int k = 0; k < 10; ++k) {
            if (const auto text = piece(all, 4 * k + 3))
                out.annualRows[k][annualColumn] = take(*text, value, ofYear(what, k));
        }
        for (int m = 0; m < 5 && quarterColumn >= 0; ++m) {
            if (const auto text = piece(all, 4 * m + 47))
                out.quarterRows[m][quarterColumn] = take(*text, value, ofQuarter(what, m));
        }
        return true;
    };
    const auto quotedRow = [&](std::optional<QStringView> row, int columns, auto put, auto nameOf) {
        if (!row)
            return false;
        const QStringList all = pieces(*row, u'\'', 8 * columns + 8);
        for (int k = 0; k < columns; ++k) {
            if (8 * k + 8 <= all.size())
                put(k, take(all[8 * k + 7], figure, nameOf(k)));
        }
        return true;
    };
    const auto annualColumn = [&](int column) {
        return [&out, column](int k, const QString &v) { out.annualRows[k][column] = v; };
    };
    const auto yearly = [&](QStringView what) { return [&ofYear, what](int k) { return ofYear(what, k); }; };

    const bool complete =
        pieceRow(u"eps without NRI ($)<", 29, annual::Eps, quarterly::Earnings, asWritten, u"EPS") &&
        pieceRow(u"Free Cashflow per Share ($)<", 37, annual::CashFlow, -1, asWritten, u"cash flow per share") &&
        pieceRow(u"Dividends Per Share<", 29, annual::Dividend, quarterly::Dividend, dividend, u"dividend") &&
        pieceRow(u"Book Value Per Share ($)<", 34, annual::BookValue, -1, asWritten, u"book value per share") &&
        rows.cutAt(u"Income Statement") &&
        quotedRow(rows.row(u"Revenue<", 17), 10, annualColumn(annual::Sales), yearly(u"sales")) &&
        rows.cutAt(u"isttm") &&
        quotedRow(
            rows.row(u"<td class=", 0), 5,
            [&out](int m, const QString &v) { out.quarterRows[m][quarterly::Sales] = v; },
            [&ofQuarter](int m) { return ofQuarter(u"sales", m); }) &&
        quotedRow(rows.row(u"Pre-Tax Income<", 24), 10, annualColumn(annual::NetProfit), yearly(u"pretax income")) &&
        pieceRow(u"Tax Rate %<", 20, annual::TaxRate, -1, asWritten, u"tax rate");
    if (!complete)
        return std::nullopt;

    // Four times the latest quarter's, which the page may have held as no number.
    const QString latestDividend = out.quarterRows[4][quarterly::Dividend].value_or(QString());
    if (out.refused.filter(ofQuarter(u"dividend", 4) + QStringLiteral(" (")).isEmpty())
        out.currentDividend = text::format(text::toNumber(latestDividend) * 4, u"#.00");
    return out;
}

QUrl pageUrl(const QUrl &base, const QString &ticker)
{
    QUrl url = base;
    url.setPath(base.path() + QString::fromLatin1(QUrl::toPercentEncoding(ticker)), QUrl::StrictMode);
    return url;
}

} // namespace statementpage
