#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <optional>

// The second statement service's pages: income statement, balance sheet, cash-flow statement and
// quote page. Each statement lists five periods, the latest first, so element 0 of every array is
// the latest year or quarter. A page that lacks a marker its reader needs gives nothing. A cell
// that holds text that is no finite number is refused: the figures made from it are left empty,
// and `refused` names it with what it held ("the sales of 2015 (\"inf\")").
namespace zackspages {

using Five = std::array<QString, 5>;

struct Income {
    QString fiscalYearField; // m/d/yy or m/d/yyyy as the page writes it
    int year = 0;            // four digits
    QString monthField;      // the month number as the page writes it
    Five sales;              // "#.000"
    Five netIncome;          // "#.000"
    Five taxRate;            // "#.0"; 0 where the pretax income is 0
    Five eps;                // "#.00"
    QString quarterEnd;
    Five quarterSales; // as written
    Five quarterEps;   // as written
    QStringList refused;
};
std::optional<Income> readIncome(const QString &page);

struct Balance {
    Five bookValue; // "#.00"
    QString shares; // the shares outstanding, latest first, "*"-separated as the row gives them
    QStringList refused;
};
std::optional<Balance> readBalance(const QString &page);

// Per share of `shares` (a balance sheet's list); 0 where a year has no share count.
struct CashFlow {
    Five dividend; // "#.00", without sign
    Five cashFlow; // "-#.00"
    QStringList refused;
};
std::optional<CashFlow> readCashFlow(const QString &page, const QString &shares);

struct Quote {
    std::optional<int> exchangeItem; // NYSE 0, AMEX 1, NSDQ 2, TSE 3
    std::optional<QString> companyName;
    std::optional<QString> dividend;
    std::optional<QString> marketCap; // $ millions, "#.00"
    std::optional<QString> beta;
    std::optional<QString> growthEstimate;
    std::optional<QString> industry;
    QStringList refused;
};
// Nothing for a page without the company's name.
std::optional<Quote> readQuote(const QString &page);

// The cash-flow statement of `ticker` at the service's base address.
QUrl cashFlowUrl(const QUrl &base, const QString &ticker);

} // namespace zackspages
