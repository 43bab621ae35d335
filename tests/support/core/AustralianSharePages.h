#pragma once

#include "text/NumberText.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// Hand-made pages of the Australian share data: a share page with each value a fixed distance
// after its marker, and a daily price history whose fiscal years have known highs and lows.
namespace sharepages {

struct Year {
    QString header; // "2019A"
    QString sales, profit, pretax, tax, eps;
};

struct Page {
    QString companyName = QStringLiteral("Wesfarmers Limited");
    QString marketCap = QStringLiteral("$54,321.5");
    QString shares = QStringLiteral("1,133.8");
    QString sector = QStringLiteral("Consumer Services");
    QString industry = QStringLiteral("Retailing");
    QString description = QStringLiteral("Runs shops\n<script>x</script> &amp; more.");
    QString dividendHistory =
        QStringLiteral("<td>Final</td><td>$1.00</td><td>Interim</td><td>$1.22</td><td>Final</td><td>$0.90</td>");
    QString month = QStringLiteral("JUN");
    // Five years to 2019: sales 60,000.5 to 64,000.5, profit 2,000 to 2,400, a tax of 30 %,
    // EPS 200.4 to 212.4.
    QList<Year> years = [] {
        QList<Year> five;
        for (int n = 0; n < 5; ++n)
            five.append({QString::number(2015 + n) + QStringLiteral("A"), QStringLiteral("6%1,000.5").arg(n),
                         QStringLiteral("2,%1").arg(n) + QStringLiteral("00"), QStringLiteral("1,000"),
                         QStringLiteral("(300)"), text::format(200.4 + 3 * n, u"#.0")});
        return five;
    }();
};

// `value` `offset` characters after the first character of `marker`, then `end`.
inline QString placed(const QString &marker, int offset, const QString &value, const QString &end)
{
    return marker + QString(offset - marker.size(), u' ') + value + end;
}

inline QByteArray sharePage(const Page &page)
{
    const auto row = [&](const QString &label, QString Year::*figure) {
        QString cells = QStringLiteral("<tr><td>") + label + QStringLiteral("</td>");
        for (const Year &year : page.years)
            cells += QStringLiteral("<td>") + year.*figure + QStringLiteral("</td>");
        return cells + QStringLiteral("</tr>\n");
    };
    QString header = QStringLiteral("<table><thead><tr><th>YR TO ") + page.month + QStringLiteral("</th>");
    for (const Year &year : page.years)
        header += QStringLiteral("<th>") + year.header + QStringLiteral("</th>");
    header += QStringLiteral("</tr></thead><tbody>\n");
    const QString text =
        QStringLiteral("<html><body>\n<div class=\"companyname\">") + page.companyName + QStringLiteral("</div>\n") +
        placed(QStringLiteral("Market Cap"), 49, page.marketCap, QStringLiteral("</label>\n")) +
        placed(QStringLiteral("Equiv. Shares"), 51, page.shares, QStringLiteral("</td>\n")) +
        placed(QStringLiteral("Sector:"), 39, page.sector, QStringLiteral("</td>\n")) +
        placed(QStringLiteral("Industry:"), 42, page.industry, QStringLiteral("</td>\n")) +
        QStringLiteral("<div class=\"company-description\">") + page.description + QStringLiteral("</div>\n") +
        QStringLiteral("<h3>Dividend History<table><tr>") + page.dividendHistory + QStringLiteral("</tr></table>\n") +
        QStringLiteral("<h2>") + placed(QStringLiteral("FINANCIALS</h2>"), 770, header, QString()) +
        row(QStringLiteral("Sales Revenue"), &Year::sales) + row(QStringLiteral("Adjusted NPAT"), &Year::profit) +
        row(QStringLiteral("Profit Before Tax"), &Year::pretax) + row(QStringLiteral("Tax"), &Year::tax) +
        row(QStringLiteral("Earnings Per Share"), &Year::eps) + QStringLiteral("</tbody></table></body></html>\n");
    return text.toUtf8();
}

// Every fiscal year's close sits at its middle value but for one low day just after the year
// begins and one high day in its middle.
inline double middle(int fiscalYear)
{
    return fiscalYear - 1990 + 0.5;
}
inline QString yearHigh(int fiscalYear)
{
    return text::format(middle(fiscalYear) + 0.375, u"#.000");
}
inline QString yearLow(int fiscalYear)
{
    return text::format(middle(fiscalYear) - 0.375, u"#.000");
}

// Every day of the twelve fiscal years up to the year-end of `year`, newest first, under a
// heading line.
template <typename YearEnd>
QByteArray priceHistory(const YearEnd &end)
{
    QByteArray file = "Date,Open,High,Low,Close,Volume,Adj Close\n";
    for (int fiscalYear = end.year; fiscalYear > end.year - 12; --fiscalYear) {
        const QDate last(fiscalYear, end.month, end.day);
        const QDate first = QDate(fiscalYear - 1, end.month, end.day).addDays(1);
        for (QDate day = last; day >= first; day = day.addDays(-1)) {
            double close = middle(fiscalYear);
            if (day == first.addDays(1))
                close -= 0.375;
            if (day == first.addDays(180))
                close += 0.375;
            file += day.toString(u"yyyy-MM-dd").toLatin1() + ",1,2,0.5,1," + QByteArray::number(1000) + "," +
                    QByteArray::number(close, 'f', 3) + "\n";
        }
    }
    return file;
}

} // namespace sharepages
