#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// Hand-made pages of the free statement service, each value where its reader looks for it, and
// daily price series.
namespace freedatapages {

using namespace Qt::StringLiterals;

// `marker`, then filler up to `offset` characters from the marker's start, then `text`.
inline QString at(const QString &marker, int offset, const QString &text)
{
    return marker + QString(offset - marker.size(), u'.') + text;
}

// A row of cells split at ">": ten years, the twelve months after them, five quarters.
inline QString pieceCells(const QStringList &values)
{
    QString row;
    for (const QString &value : values)
        row += u"<td><div>"_s + value + u"</div></td>"_s;
    return row;
}

// A row of cells split at "'": each value the eighth piece of its cell.
inline QString quotedCells(const QStringList &values)
{
    QString row;
    for (const QString &value : values)
        row += u"<td class='c' data='v'><div class='d' title='"_s + value + u"'>"_s + value + u"</div></td>"_s;
    return row;
}

inline QStringList numbered(const QString &prefix, int count)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << prefix + QString::number(i);
    return values;
}

struct PageParts {
    QString exchange = u"NYSE"_s;
    QString company = u"Coca &amp; Cola Co"_s;
    QString marketCap = u"12.5 B"_s;
    QString fiscalPeriod = u"Jun05"_s;
    QString quarter = u"Mar15"_s;
    bool preliminary = false;
    QStringList dividends = QStringList(16, u"0.33"_s);
    QStringList revenue = numbered(u"1,23"_s, 10);
    // Ten years, then the twelve months, then five quarters where a row has them.
    QStringList eps = numbered(u"1."_s, 11) + numbered(u"0.4"_s, 5);
    QStringList cashFlow = numbered(u"2."_s, 16);
    QStringList bookValue = numbered(u"3."_s, 16);
    QStringList quarterSales = {u"1,000"_s, u"1,001"_s, u"1,002.5"_s, u"1,003"_s, u"1,004"_s};
    QStringList pretax = numbered(u"5"_s, 10);
    QStringList taxRate = numbered(u"3"_s, 16);
};

// A statement page laid out as the service writes it, each value where its reader looks.
inline QString statementPage(const PageParts &p = {})
{
    QString page = u"<html><div class='currency_symbol'>$</div><div>USD - "_s + p.exchange + u" (USD)<br>"_s +
                   p.company + u"</div>"_s + at(u"Market Cap<"_s, 46, p.marketCap + u"</font>"_s) +
                   at(u">Fiscal Period"_s, 26, u"<div>"_s + p.fiscalPeriod + u"</div></th>"_s);
    if (p.preliminary)
        page += p.quarter + u"<br>"_s + QString(29, u'.') + u"Preliminary"_s + QString(19, u'.');
    else
        page += p.quarter + u"</div></th>\n"_s;
    page += u"<tr>"_s;
    page += at(u"eps without NRI ($)<"_s, 29, pieceCells(p.eps));
    page += at(u"Free Cashflow per Share ($)<"_s, 37, pieceCells(p.cashFlow));
    page += at(u"Dividends Per Share<"_s, 29, pieceCells(p.dividends));
    page += at(u"Book Value Per Share ($)<"_s, 34, pieceCells(p.bookValue));
    page += u"<h2>Income Statement</h2>"_s + at(u"Revenue<"_s, 17, quotedCells(p.revenue));
    page += u"<td class='isttm' title='ttm'>ttm</td>"_s + quotedCells(p.quarterSales);
    page += at(u"Pre-Tax Income<"_s, 24, quotedCells(p.pretax));
    page += at(u"Tax Rate %<"_s, 20, pieceCells(p.taxRate));
    return page + u"</html>"_s;
}

// Daily lines, newest first, for every weekday from `first` to `last`.
inline QByteArray dailySeries(QDate first, QDate last, const std::function<double(QDate)> &value)
{
    QByteArray body;
    for (QDate day = last; day >= first; day = day.addDays(-1)) {
        if (day.dayOfWeek() <= 5)
            body += day.toString(Qt::ISODate).toLatin1() + ',' + QByteArray::number(value(day), 'f', 2) + '\n';
    }
    return body;
}

// Each fiscal year ending with `month` has its high in its last week (100 + the year's last two
// digits) and its low in its first (10 + them); a year cut at the wrong ends takes another's.
inline QByteArray yearlySeries(int month, bool highs)
{
    const auto yearEnd = [month](int year) { return QDate(year, month, QDate(year, month, 1).daysInMonth()); };
    return dailySeries(QDate(2003, 1, 1), QDate(2015, 3, 1), [=](QDate day) {
        const int fiscalYear = day > yearEnd(day.year()) ? day.year() + 1 : day.year();
        const int yy = fiscalYear % 100;
        if (highs)
            return day.daysTo(yearEnd(fiscalYear)) < 7 ? 100.0 + yy : 50.0 + yy;
        return yearEnd(fiscalYear - 1).daysTo(day) <= 7 ? 10.0 + yy : 60.0 + yy;
    });
}

} // namespace freedatapages
