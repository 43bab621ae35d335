#pragma once

#include <QDate>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

// The free financial-statement page of one company: ten fiscal years and five quarters of figures,
// the exchange, name and market capitalisation, read into what the study window's Company Data
// page shows. Nothing is taken from a page that lacks a marker its reader needs. A figure is taken as
// plain number text: one the page writes as no number is refused and named, never stored as written.
namespace statementpage {

// The latest fiscal year's end as the page gives it: the month's last day, February always 28.
struct YearEnd {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;

    // yyyy-mm-dd of this year-end `yearsBack` years earlier, its day less `daysBack`.
    QString isoDate(int yearsBack = 0, int daysBack = 0) const;
};

// Grid columns the page fills.
namespace annual {
constexpr int FiscalYear = 0, Eps = 3, Dividend = 4, BookValue = 5, Sales = 6, NetProfit = 7, TaxRate = 8, CashFlow = 9,
              Columns = 10;
}
namespace quarterly {
constexpr int Sales = 1, Earnings = 2, Dividend = 3, Columns = 4;
}

struct Figures {
    QString exchange;                // as the page names it: "NYSE", "NAS" ...
    std::optional<int> exchangeItem; // the study window's exchange item: NYSE 0, AMEX 1, NAS 2, TSE 3
    QString companyName;
    QString marketCap; // $ millions: "12.5 B" gives "12500", "850.3 M" gives "850.3"
    QString monthText; // the fiscal-period header's month as written ("Jun")
    YearEnd yearEnd;
    QString fiscalYearField;  // m/d/yyyy: "6/30/2014"
    QString quarterEnd;       // m/d/yyyy of the latest quarter
    bool preliminary = false; // the latest quarter's results are preliminary
    // Row 0 the oldest year or quarter; an empty text is a value the page left empty.
    std::array<std::array<std::optional<QString>, annual::Columns>, 10> annualRows;
    std::array<std::array<std::optional<QString>, quarterly::Columns>, 5> quarterRows;
    QString currentDividend; // four times the latest quarter's, "#.00"; empty when that is no number
    // The figures the page held as text that is no finite number, in the page's order, each named
    // for the user with that text ("the tax rate of 2009 (\"inf\")"): their cells are left empty
    // and the market capitalization unset.
    QStringList refused;
};

// The page's figures; nothing when a marker is missing or the fiscal-period header is no month
// and two-digit year.
std::optional<Figures> read(const QString &page);

// The page of `ticker` at the service's base address (its path ends before the ticker).
QUrl pageUrl(const QUrl &base, const QString &ticker);

} // namespace statementpage
