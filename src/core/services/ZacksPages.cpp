/*
 * Cuts figures out of statement and quote pages by looking for marker texts and reading a window a
 * fixed distance after them. For statements, rowFields turns such a window into five cells, and
 * masked or asWritten turns the cells into texts, with cellNumber deciding what counts as a number
 * and noting the rest in the result's refused list. A missing marker usually ends the whole read
 * with nothing, while a bad cell only leaves its own figures empty. The share list that
 * readBalance returns is meant as input to readCashFlow, so the balance sheet has to be read
 * first.
 */
#include "services/ZacksPages.h"

#include "services/PageText.h"
#include "services/StudyQuote.h"
#include "text/NumberText.h"
#include "text/ShownText.h"

#include <QStringList>

#include <cmath>
#include <functional>

namespace zackspages {

namespace {

using pagetext::upTo;
using pagetext::windowAfter;

// Gives the first match, or -1 when there is none; callers test for that before using the position
// in arithmetic.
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
    // The row comes back as one text with "*" between cells.
    QStringList fields = pagetext::statementRow(*row, spanCells).split(u'*');
    // Pads a short row, so "1*2*3" gives two empty cells at the end. Callers index cells 0 to 4
    // without checking and rely on this.
    while (fields.size() < 5)
        fields.append(QString());
    return fields.mid(0, 5);
}

// Names figure k of a row, the latest first: "the sales of 2015", "the sales of the latest quarter",
// "the sales of the quarter 2 back".
using Namer = std::function<QString(int k)>;

Namer ofYears(QStringView what, int latestYear)
{
    // Captures its own copy of the text, since the returned function may outlive what the view
    // points to. With 2015 as the latest year, k = 2 names 2013.
    return [what = what.toString(), latestYear](int k) {
        return QStringLiteral("the %1 of %2").arg(what).arg(latestYear - k);
    };
}

// Used where no calendar year is at hand, so a cell is named by its distance from the latest
// period.
Namer ofPeriods(QStringView what, QStringView period)
{
    return [what = what.toString(), period = period.toString()](int k) {
        return k == 0 ? QStringLiteral("the %1 of the latest %2").arg(what, period)
                      : QStringLiteral("the %1 of the %2 %3 back").arg(what, period).arg(k);
    };
}

// A cell's number: 0 for an empty cell, as a cell the page leaves out has always read; nothing
// for text that is no finite number ("inf", "1e999", "N/A"), which is named in `refused` with
// what it held.
std::optional<double> cellNumber(const QString &cell, const QString &named, QStringList &refused)
{
    const QString trimmed = cell.trimmed();
    // This must come before the number test, or an empty cell would be refused as text that is no
    // number.
    if (trimmed.isEmpty())
        return 0.0;
    if (const std::optional<QString> number = text::typedNumberText(trimmed, u'.'))
        return text::toNumber(*number);
    // Entries gather in the order the cells are read, so the order of the calls in the readers is
    // the order of the messages.
    refused.append(QStringLiteral("%1 (\"%2\")").arg(named, text::shownInLine(trimmed, text::kShownInMessage)));
    return std::nullopt;
}

// Empty where the cell is no number.
Five masked(const QStringList &fields, QStringView mask, const Namer &named, QStringList &refused)
{
    Five out;
    for (int k = 0; k < 5; ++k) {
        // Tests whether a number is present, not its value: a 0 is still formatted. An empty cell
        // thus gives a formatted 0, and only a refused cell leaves an empty text.
        if (const std::optional<double> value = cellNumber(fields[k], named(k), refused))
            out[k] = text::format(*value, mask);
    }
    return out;
}

// A carriage return inside a figure would split the study line the figure goes into; empty where
// the cell is no number.
Five asWritten(const QStringList &fields, const Namer &named, QStringList &refused)
{
    Five out;
    for (int k = 0; k < 5; ++k) {
        const QString cell = QString(fields[k]).remove(u'\r');
        // cellNumber serves here only as a test and to note a refusal; the text kept is the page's
        // own. Unlike in masked, an empty cell stays empty, so only the refused list tells it from
        // a rejected one.
        if (cellNumber(cell, named(k), refused))
            out[k] = cell;
    }
    return out;
}

std::optional<QString> before(const std::optional<QString> &window, QStringView end)
{
    if (!window)
        return std::nullopt;
    // When the end text is not found the whole window is used, so a missing end never loses the
    // figure. Taking an optional window lets callers pass windowAfter's result straight in.
    return studyquote::oneLine(studyquote::plainText(upTo(*window, end).value_or(*window)));
}

} // namespace

std::optional<Income> readIncome(const QString &page)
{
    const qsizetype start = find(page, u"Start Income Statement");
    const qsizetype end = find(page, u"End Earnings Per Share Data");
    // The second test also catches a missing end marker, whose -1 is below any start + 24, and
    // keeps the section's length from going negative. The 24 covers the marker's 22 characters and
    // two more.
    if (start < 0 || end < start + 24)
        return std::nullopt;
    const QStringView section = QStringView(page).mid(start + 24, end - start - 24);

    Income out;
    // The year-end date; a four-digit year is read as such, not cut to its first two digits.
    const std::optional<QString> dateWindow = windowAfter(section, u"center", 21, 10);
    if (!dateWindow)
        return std::nullopt;
    // A full "12/31/2015" fills the ten-character window and leaves no room for the tag that
    // follows, so the whole window is the date when no tag is found.
    out.fiscalYearField = upTo(*dateWindow, u"<").value_or(*dateWindow).trimmed();
    const QStringList date = out.fiscalYearField.split(u'/');
    const std::optional<QString> year = date.size() == 3 ? text::typedNumberText(date[2], u'.') : std::nullopt;
    // The year is tested first because it is set only when the date has three parts; the indexing
    // of date after it depends on that.
    if (!year || (date[2].size() != 2 && date[2].size() != 4) || !text::typedNumberText(date[0], u'.') ||
        !text::typedNumberText(date[1], u'.'))
        return std::nullopt;
    // "15" becomes 2015, and "2015" is taken as it stands.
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
    out.sales = masked(*sales, u"#.000", ofYears(u"sales", out.year), out.refused);
    out.netIncome = masked(*net, u"#.000", ofYears(u"net income", out.year), out.refused);
    out.eps = masked(*eps, u"#.00", ofYears(u"EPS", out.year), out.refused);
    const Namer pretaxNamed = ofYears(u"pretax income", out.year), taxNamed = ofYears(u"income taxes", out.year);
    for (int k = 0; k < 5; ++k) {
        // Both cells are read before either is tested, so two bad cells in one year are both named
        // in the refused list.
        const std::optional<double> before = cellNumber((*pretax)[k], pretaxNamed(k), out.refused);
        const std::optional<double> paid = cellNumber((*taxes)[k], taxNamed(k), out.refused);
        // Tax of 30 on income of 120 gives 25 percent. An income of 0, which an empty cell also
        // reads as, gives 0 instead of a division by zero.
        if (before && paid)
            out.taxRate[k] = text::format(*before == 0 ? 0 : *paid / *before * 100, u"#.0");
    }

    // The quarterly table has the same start marker as the annual one, so it is searched for only
    // from this tab onwards.
    const qsizetype tab = find(page, u"Quarterly Income Statement Tab");
    if (tab < 0)
        return std::nullopt;
    const QStringView quarters = QStringView(page).mid(tab, 55000);
    const qsizetype quarterStart = find(quarters, u"Start Income Statement");
    if (quarterStart < 0)
        return std::nullopt;
    const QStringView header = quarters.mid(quarterStart + 106, 25000);
    // A header row without an end leaves quarterEnd empty but does not stop the read, unlike a
    // missing sales or EPS row.
    QString ends = upTo(header, u"</tr>").value_or(QString());
    ends.remove(QLatin1String("<th >"), Qt::CaseInsensitive);
    // All opening tags were removed first, so the text before the first closing tag is what
    // remains.
    ends = upTo(ends, u"</th>").value_or(ends);
    ends.remove(u'\t');
    ends.remove(u'\n');
    ends.remove(u'\r');
    out.quarterEnd = ends.trimmed();

    const QStringView rows = quarters.mid(quarterStart + 106, 55000);
    const auto quarterSales = rowFields(rows, u"Sales", 13, 55000, false);
    const auto quarterEps = rowFields(rows, u"Diluted Net EPS", 23, 25000, true);
    // Annual figures already read are given up as well: the caller gets both tables or nothing.
    if (!quarterSales || !quarterEps)
        return std::nullopt;
    out.quarterSales = asWritten(*quarterSales, ofPeriods(u"sales", u"quarter"), out.refused);
    out.quarterEps = asWritten(*quarterEps, ofPeriods(u"EPS", u"quarter"), out.refused);
    return out;
}

std::optional<Balance> readBalance(const QString &page)
{
    const auto book = rowFields(page, u"Book Value Per Share", 28, 500, false);
    const std::optional<QString> shares = windowAfter(page, u"Shares Outstanding", 26, 500);
    if (!book || !shares)
        return std::nullopt;
    Balance out;
    out.bookValue = masked(*book, u"#.00", ofPeriods(u"book value per share", u"year"), out.refused);
    // Kept as a raw list, neither padded nor checked; readCashFlow checks the cells and names bad
    // ones in its own refused list.
    out.shares = pagetext::statementRow(*shares, false);
    return out;
}

std::optional<CashFlow> readCashFlow(const QString &page, const QString &shares)
{
    const auto dividends = rowFields(page, u"Payment of Dividends", 54, 500, false);
    const auto change = rowFields(page, u"Net Change In Cash", 51, 500, true);
    if (!dividends || !change)
        return std::nullopt;
    const QStringList counts = shares.split(u'*');
    CashFlow out;
    const Namer countNamed = ofPeriods(u"shares outstanding", u"year");
    const Namer paidNamed = ofPeriods(u"dividends paid", u"year"),
                changeNamed = ofPeriods(u"net change in cash", u"year");
    for (int k = 0; k < 5; ++k) {
        // value(k) gives an empty text past the end of a short list, which reads as a count of 0.
        // Reading the count once per year, outside perShare, names a bad one once though two
        // figures need it.
        const std::optional<double> count = cellNumber(counts.value(k), countNamed(k), out.refused);
        const auto perShare = [&](const QString &value, const Namer &named) -> std::optional<double> {
            const std::optional<double> amount = cellNumber(value, named(k), out.refused);
            if (!count || !amount)
                return std::nullopt;
            return *count == 0 ? 0 : *amount / *count;
        };
        // The sign is dropped for dividends: -50 over 100 shares gives 0.5. The cash flow below
        // keeps its sign.
        if (const auto paid = perShare((*dividends)[k], paidNamed))
            out.dividend[k] = text::format(std::fabs(*paid), u"#.00");
        if (const auto flow = perShare((*change)[k], changeNamed))
            out.cashFlow[k] = text::format(*flow, u"-#.00");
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
            // The position in kNames is the stored item number, so the order must not change. An
            // exchange not in the list leaves the item unset.
            if (text::sameWord(*exchange, QStringView(kNames[i])))
                out.exchangeItem = i;
        }
    }
    // A figure the page holds as no number is left out, and named.
    const auto checked = [&out](std::optional<QString> figure, const QString &named) {
        if (figure && !figure->isEmpty() && !text::typedNumberText(*figure, u'.')) {
            // Called only to add the refusal; its result is known to be empty. A figure that is
            // present but empty skips this and is returned as it is.
            cellNumber(*figure, named, out.refused);
            figure.reset();
        }
        return figure;
    };
    out.dividend = checked(before(windowAfter(page, u"Dividend", 44, 500), u" ("), QStringLiteral("the dividend"));
    if (const auto cap = before(windowAfter(page, u"Market Cap", 46, 500), u"</span>")) {
        const bool billions = cap->contains(u'B', Qt::CaseInsensitive);
        const QString millions = upTo(*cap, billions ? u" B" : u" M").value_or(*cap);
        // Stored in millions: "2.5 B" is cut to "2.5" and multiplied by 1000, giving 2500, while
        // an amount in M is kept as read.
        if (const auto value = cellNumber(millions, QStringLiteral("the market capitalization"), out.refused))
            out.marketCap = text::format(billions ? *value * 1000 : *value, u"#.00");
    }
    out.beta = checked(before(windowAfter(page, u"Beta", 40, 100), u"</span>"), QStringLiteral("the beta"));
    out.growthEstimate =
        checked(before(windowAfter(page, u"Exp EPS Growth", 55, 50), u"%"), QStringLiteral("the EPS growth estimate"));
    if (const auto industry = windowAfter(page, u"Industry</td>", 40, 200)) {
        // The window opens inside a tag, so the name starts after the first closing bracket.
        const qsizetype gt = industry->indexOf(u'>');
        if (gt >= 0)
            out.industry = before(industry->mid(gt + 1, 100), u"</a>");
    }
    return out;
}

QUrl cashFlowUrl(const QUrl &base, const QString &ticker)
{
    QUrl url = base;
    // Strict mode takes the path as already encoded; the default mode would encode the percent
    // signs again. Nothing is put between the base path and the ticker, so the base has to end
    // with its own slash.
    url.setPath(base.path() + QString::fromLatin1(QUrl::toPercentEncoding(ticker)) +
                    QStringLiteral("/cash-flow-statements"),
                QUrl::StrictMode);
    return url;
}

} // namespace zackspages
