#include "services/ZacksPages.h"

#include "services/PageText.h"
#include "services/StudyQuote.h"
#include "text/NumberText.h"

#include <QStringList>

#include <cmath>

namespace zackspages {

namespace {

using pagetext::upTo;
using pagetext::windowAfter;

qsizetype find(QStringView text, QStringView marker)
{
    return text.indexOf(marker, 0, Qt::CaseInsensitive);
}

// Fields 1 to 5 of a statement row that begins `offset` characters after `marker`.
std::optional<QStringList> rowFields(QStringView text, QStringView marker, qsizetype offset, qsizetype length,
                                     bool spanCells)
{
    const std::optional<QString> row = windowAfter(text, marker, offset, length);
    if (!row)
        return std::nullopt;
    QStringList fields = pagetext::statementRow(*row, spanCells).split(u'*');
    while (fields.size() < 5)
        fields.append(QString());
    return fields.mid(0, 5);
}

Five masked(const QStringList &fields, QStringView mask)
{
    Five out;
    for (int k = 0; k < 5; ++k)
        out[k] = text::format(text::toNumber(fields[k]), mask);
    return out;
}

// A carriage return inside a figure would split the study line the figure goes into.
Five asWritten(const QStringList &fields)
{
    Five out;
    for (int k = 0; k < 5; ++k)
        out[k] = QString(fields[k]).remove(u'\r');
    return out;
}

std::optional<QString> before(const std::optional<QString> &window, QStringView end)
{
    if (!window)
        return std::nullopt;
    return studyquote::oneLine(studyquote::plainText(upTo(*window, end).value_or(*window)));
}

} // namespace

std::optional<Income> readIncome(const QString &page)
{
    const qsizetype start = find(page, u"Start Income Statement");
    const qsizetype end = find(page, u"End Earnings Per Share Data");
    if (start < 0 || end < start + 24)
        return std::nullopt;
    const QStringView section = QStringView(page).mid(start + 24, end - start - 24);

    Income out;
    // The year-end date; a four-digit year is read as such, not cut to its first two digits.
    const std::optional<QString> dateWindow = windowAfter(section, u"center", 21, 10);
    if (!dateWindow)
        return std::nullopt;
    out.fiscalYearField = upTo(*dateWindow, u"<").value_or(*dateWindow).trimmed();
    const QStringList date = out.fiscalYearField.split(u'/');
    const std::optional<QString> year = date.size() == 3 ? text::typedNumberText(date[2], u'.') : std::nullopt;
    if (!year || (date[2].size() != 2 && date[2].size() != 4) || !text::typedNumberText(date[0], u'.') ||
        !text::typedNumberText(date[1], u'.'))
        return std::nullopt;
    out.year = date[2].size() == 2 ? 2000 + year->toInt() : year->toInt();
    out.monthField = date[0];

    const qsizetype whole = section.size();
    const auto sales = rowFields(section, u"Sales", 17, whole, false);
    const auto net = rowFields(section, u"Net Income", 25, whole, true);
    const auto pretax = rowFields(section, u"Pretax Income", 28, whole, true);
    const auto taxes = rowFields(section, u"Income Taxes", 20, whole, false);
    const auto eps = rowFields(section, u"Diluted Net EPS", 30, whole, true);
    if (!sales || !net || !pretax || !taxes || !eps)
        return std::nullopt;
    out.sales = masked(*sales, u"#.000");
    out.netIncome = masked(*net, u"#.000");
    out.eps = masked(*eps, u"#.00");
    for (int k = 0; k < 5; ++k) {
        const double before = text::toNumber((*pretax)[k]);
        out.taxRate[k] = text::format(before == 0 ? 0 : text::toNumber((*taxes)[k]) / before * 100, u"#.0");
    }

    const qsizetype tab = find(page, u"Quarterly Income Statement Tab");
    if (tab < 0)
        return std::nullopt;
    const QStringView quarters = QStringView(page).mid(tab, 55000);
    const qsizetype quarterStart = find(quarters, u"Start Income Statement");
    if (quarterStart < 0)
        return std::nullopt;
    const QStringView header = quarters.mid(quarterStart + 106, 25000);
    QString ends = upTo(header, u"</tr>").value_or(QString());
    ends.remove(QLatin1String("<th >"), Qt::CaseInsensitive);
    ends = upTo(ends, u"</th>").value_or(ends);
    ends.remove(u'\t');
    ends.remove(u'\n');
    ends.remove(u'\r');
    out.quarterEnd = ends.trimmed();

    const QStringView rows = quarters.mid(quarterStart + 106, 55000);
    const auto quarterSales = rowFields(rows, u"Sales", 13, 55000, false);
    const auto quarterEps = rowFields(rows, u"Diluted Net EPS", 23, 25000, true);
    if (!quarterSales || !quarterEps)
        return std::nullopt;
    out.quarterSales = asWritten(*quarterSales);
    out.quarterEps = asWritten(*quarterEps);
    return out;
}

std::optional<Balance> readBalance(const QString &page)
{
    const auto book = rowFields(page, u"Book Value Per Share", 28, 500, false);
    const std::optional<QString> shares = windowAfter(page, u"Shares Outstanding", 26, 500);
    if (!book || !shares)
        return std::nullopt;
    return Balance{masked(*book, u"#.00"), pagetext::statementRow(*shares, false)};
}

std::optional<CashFlow> readCashFlow(const QString &page, const QString &shares)
{
    const auto dividends = rowFields(page, u"Payment of Dividends", 54, 500, false);
    const auto change = rowFields(page, u"Net Change In Cash", 51, 500, true);
    if (!dividends || !change)
        return std::nullopt;
    const QStringList counts = shares.split(u'*');
    CashFlow out;
    for (int k = 0; k < 5; ++k) {
        const double count = k < counts.size() ? text::toNumber(counts[k]) : 0;
        const auto perShare = [&](const QString &value) { return count == 0 ? 0 : text::toNumber(value) / count; };
        out.dividend[k] = text::format(std::fabs(perShare((*dividends)[k])), u"#.00");
        out.cashFlow[k] = text::format(perShare((*change)[k]), u"-#.00");
    }
    return out;
}

std::optional<Quote> readQuote(const QString &page)
{
    Quote out;
    out.companyName = before(windowAfter(page, u"<header>", 21, 75), u":");
    if (!out.companyName)
        return std::nullopt;
    if (const auto exchange = before(windowAfter(page, u"Delayed quote from", 19, 25), u")")) {
        static const char16_t *const kNames[] = {u"NYSE", u"AMEX", u"NSDQ", u"TSE"};
        for (int i = 0; i < 4; ++i) {
            if (text::sameWord(*exchange, QStringView(kNames[i])))
                out.exchangeItem = i;
        }
    }
    out.dividend = before(windowAfter(page, u"Dividend", 44, 500), u" (");
    if (const auto cap = before(windowAfter(page, u"Market Cap", 46, 500), u"</span>")) {
        const bool billions = cap->contains(u'B', Qt::CaseInsensitive);
        const double value = text::toNumber(upTo(*cap, billions ? u" B" : u" M").value_or(*cap));
        out.marketCap = text::format(billions ? value * 1000 : value, u"#.00");
    }
    out.beta = before(windowAfter(page, u"Beta", 40, 100), u"</span>");
    out.growthEstimate = before(windowAfter(page, u"Exp EPS Growth", 55, 50), u"%");
    if (const auto industry = windowAfter(page, u"Industry</td>", 40, 200)) {
        const qsizetype gt = industry->indexOf(u'>');
        if (gt >= 0)
            out.industry = before(industry->mid(gt + 1, 100), u"</a>");
    }
    return out;
}

QUrl cashFlowUrl(const QUrl &base, const QString &ticker)
{
    QUrl url = base;
    url.setPath(base.path() + QString::fromLatin1(QUrl::toPercentEncoding(ticker)) +
                    QStringLiteral("/cash-flow-statements"),
                QUrl::StrictMode);
    return url;
}

} // namespace zackspages
