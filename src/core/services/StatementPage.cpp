#include "services/StatementPage.h"

#include "services/PageText.h"
#include "services/StudyQuote.h"
#include "text/NumberText.h"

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

// A statement figure written "1,234.5", as the study holds it: "1234.500"; empty when no number.
QString figure(const std::optional<QString> &text)
{
    if (!text)
        return {};
    QString plain = *text;
    plain.remove(u',');
    const std::optional<double> value = number(plain);
    return value ? text::format(*value, u"#.000") : QString();
}

QString dividend(const std::optional<QString> &text)
{
    return text && text->trimmed() == QLatin1String("--") ? QStringLiteral("0.00") : text.value_or(QString());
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

    Rows rows(QStringView(page).mid(quarterStart));
    const auto pieceRow = [&](QStringView marker, qsizetype offset, int annualColumn, int quarterColumn,
                              QString (*value)(const std::optional<QString> &)) {
        const std::optional<QStringView> row = rows.row(marker, offset);
        if (!row)
            return false;
        const QStringList all = pieces(*row, u'>', 67);
        for (int k = 0; k < 10; ++k) {
            if (const auto text = piece(all, 4 * k + 3))
                out.annualRows[k][annualColumn] = value(text);
        }
        for (int m = 0; m < 5 && quarterColumn >= 0; ++m) {
            if (const auto text = piece(all, 4 * m + 47))
                out.quarterRows[m][quarterColumn] = value(text);
        }
        return true;
    };
    const auto asWritten = [](const std::optional<QString> &text) { return text.value_or(QString()); };
    const auto quotedRow = [&](std::optional<QStringView> row, int columns, auto put) {
        if (!row)
            return false;
        const QStringList all = pieces(*row, u'\'', 8 * columns + 8);
        for (int k = 0; k < columns; ++k) {
            if (8 * k + 8 <= all.size())
                put(k, figure(all[8 * k + 7]));
        }
        return true;
    };
    const auto annualColumn = [&](int column) {
        return [&out, column](int k, const QString &v) { out.annualRows[k][column] = v; };
    };

    const bool complete = pieceRow(u"eps without NRI ($)<", 29, annual::Eps, quarterly::Earnings, asWritten) &&
                          pieceRow(u"Free Cashflow per Share ($)<", 37, annual::CashFlow, -1, asWritten) &&
                          pieceRow(u"Dividends Per Share<", 29, annual::Dividend, quarterly::Dividend, dividend) &&
                          pieceRow(u"Book Value Per Share ($)<", 34, annual::BookValue, -1, asWritten) &&
                          rows.cutAt(u"Income Statement") &&
                          quotedRow(rows.row(u"Revenue<", 17), 10, annualColumn(annual::Sales)) &&
                          rows.cutAt(u"isttm") &&
                          quotedRow(rows.row(u"<td class=", 0), 5,
                                    [&out](int m, const QString &v) { out.quarterRows[m][quarterly::Sales] = v; }) &&
                          quotedRow(rows.row(u"Pre-Tax Income<", 24), 10, annualColumn(annual::NetProfit)) &&
                          pieceRow(u"Tax Rate %<", 20, annual::TaxRate, -1, asWritten);
    if (!complete)
        return std::nullopt;

    const double latestDividend = text::toNumber(out.quarterRows[4][quarterly::Dividend].value_or(QString()));
    out.currentDividend = text::format(latestDividend * 4, u"#.00");
    return out;
}

QUrl pageUrl(const QUrl &base, const QString &ticker)
{
    QUrl url = base;
    url.setPath(base.path() + QString::fromLatin1(QUrl::toPercentEncoding(ticker)), QUrl::StrictMode);
    return url;
}

} // namespace statementpage
