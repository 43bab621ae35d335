#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <optional>

// The Australian share data of an "AU:" ticker: the share page, reached through the redirect its
// first address answers with, gives the company's fields, dividend, fiscal year-end and up to ten
// years of financials; a daily price history then gives each fiscal year's high and low. Every
// value is taken only when it is there and has the form it should; the caller keeps what it has
// for the rest.
namespace australia {

// The latest fiscal year of the share page and the end of its fiscal years: month 1 to 12 and
// that month's day count (February's 28 in every year).
struct YearEnd {
    int year = 0;
    int month = 0;
    int day = 0;
};

// One year column of the financials table. Sales, net profit and EPS are plain number texts;
// the tax rate is the tax over the profit before tax in percent, "#.00", taken only for a profit.
struct YearFigures {
    std::optional<QString> sales;
    std::optional<QString> netProfit;
    std::optional<QString> eps;
    std::optional<QString> taxRate;
};

struct SharePage {
    std::optional<QString> companyName;
    std::optional<QString> totalCapitalization; // as the page shows it, "$" and "," removed
    std::optional<QString> commonShares;        // as the page shows it, "," removed
    std::optional<QString> sector;
    std::optional<QString> industry;
    std::optional<QString> description;
    std::optional<QString> dividend; // the first two amounts of the dividend history, "#.00"
    YearEnd yearEnd;
    // The table's year columns, oldest first, the last one `yearEnd.year`; at most ten: the
    // latest ten of a longer table.
    QList<YearFigures> years;
    // The figures the page held as text that is no finite number, not taken, each named with that
    // text ("the sales of 2019 (\"inf\")").
    QStringList refused;
};

using Headers = QList<QPair<QByteArray, QByteArray>>;

// The share page of `ticker` ("AU:WES"): the endpoint's path followed by the code, encoded.
QUrl sharePageUrl(const QUrl &endpoint, const QString &ticker);

// Where the first reply sends to: the Location of a redirect (3xx) reply, resolved against the
// address asked; nothing for any other reply or an address that may not be followed.
std::optional<QUrl> redirectTarget(const QUrl &asked, int status, const Headers &headers);

// Nothing when the page holds no financials table with a known year-end month and a year: then
// it is no share page (an error page, a page of another kind).
std::optional<SharePage> readSharePage(const QByteArray &page);

// The daily price history covering eleven fiscal years up to `end` (twelve for a December
// year-end): "?s=WES.AX&a=6&b=01&c=2008&d=05&e=30&f=2019&g=d&ignore=.csv", months counted from 0.
QUrl priceHistoryUrl(const QUrl &endpoint, const QString &ticker, const YearEnd &end);

struct YearPrices {
    QString high; // "#.000"
    QString low;
};
// The highest and lowest adjusted close (the seventh field of "yyyy-MM-dd,..." lines) of each of
// the ten fiscal years ending at `end`, the latest first; nothing for a year without a price. A
// fiscal year runs from the day after the previous year-end up to its own year-end, so a year-end
// on a weekend takes the Friday before.
std::array<std::optional<YearPrices>, 10> yearlyPrices(const QByteArray &file, const YearEnd &end);

// The company summary look-up of an "AU:" ticker: "?q=asx%3A" and the code; nothing for any other.
std::optional<QUrl> companySummaryUrl(const QUrl &endpoint, const QString &ticker);
// The summary: up to 800 characters after "companySummary", cut before the first "<", each "''"
// written "'"; nothing for a page without it.
std::optional<QString> companySummary(const QByteArray &page);

} // namespace australia
