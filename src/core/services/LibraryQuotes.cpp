#include "services/LibraryQuotes.h"

#include "services/StudyQuote.h"
#include "services/TickerForms.h"
#include "text/NumberText.h"

#include <QStringList>

namespace libraryquotes {

namespace {

// A month's price; 0, which no month counts, for a cell that is no number above 0.
double price(const QString &cell)
{
    const std::optional<QString> number = text::typedNumberText(cell.trimmed(), u'.');
    const double value = number ? text::toNumber(*number) : 0;
    return value > 0 ? value : 0;
}

} // namespace

QUrl quoteUrl(const QUrl &endpoint, const QString &ticker)
{
    return studyquote::csvQuoteUrl(endpoint, tickerforms::classShareToQuoteForm(ticker));
}

std::optional<YearPrices> monthlyYears(const QString &page, const QString &lastFiscalYear)
{
    const std::optional<QString> year = text::typedNumberText(lastFiscalYear.trimmed(), u'.');
    const qsizetype open = page.indexOf(QLatin1String("<tbody>"), 0, Qt::CaseInsensitive);
    if (!year || year->size() != 4 || open < 0)
        return std::nullopt;
    const QString nextYear = QString::number(year->toInt() + 1);
    qsizetype close = page.indexOf(QLatin1String("</tbody>"), open, Qt::CaseInsensitive);
    if (close < 0)
        close = page.size();
    const QString body = page.mid(open + 7, close - open - 7);

    struct Month {
        double high = 0;
        double low = 0;
    };
    QList<Month> months;
    // Each row starts at its "<tr>": text before the first row is no month.
    const QStringList rows = body.split(QLatin1String("<tr>"), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    for (qsizetype r = 1; r < rows.size() && months.size() < 120; ++r) {
        QString row = rows[r];
        row.replace(QLatin1String("</td><td>"), QLatin1String("*"), Qt::CaseInsensitive);
        for (const char *tag : {"</tr>", "<td>", "</td>"})
            row.remove(QLatin1String(tag), Qt::CaseInsensitive);
        const QStringList cells = row.split(u'*');
        // The year after the last fiscal year is told by the date alone, not by a price that reads alike.
        if (row.contains(QLatin1String("Dividend"), Qt::CaseInsensitive) ||
            row.contains(QLatin1String("Split"), Qt::CaseInsensitive) || cells[0].contains(nextYear))
            continue;
        months.append({price(cells.value(1)), price(cells.value(2))});
    }

    YearPrices out;
    for (int j = 0; j < 10; ++j) {
        double high = -1;
        double low = 1000000;
        for (qsizetype m = 12 * j; m < 12 * j + 12 && m < months.size(); ++m) {
            high = std::max(high, months[m].high);
            if (months[m].low != 0)
                low = std::min(low, months[m].low);
        }
        if (high > 0)
            out.highs[9 - j] = text::format(high, u"#.000");
        if (low != 1000000)
            out.lows[9 - j] = text::format(low, u"#.000");
    }
    return out;
}

} // namespace libraryquotes
