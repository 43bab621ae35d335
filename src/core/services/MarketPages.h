#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// Single facts read out of outside quote pages: a yearly historical-quotes table, the next
// earnings date and the exchange on a quote summary page, and the analysts' five-year EPS growth
// on a statistics page. Markers and tags are found without regard to case.
namespace marketpages {

// One row of the historical-quotes table: the year's high and low, "#.000"; nothing for a value
// that is missing, not a number, or a placeholder (a high of 0 or -1, a low of 0 or 1000000).
struct YearRange {
    std::optional<QString> high;
    std::optional<QString> low;
};
// The first ten rows of the table body, the newest year first; nothing for a page without
// "<tbody>". Cells are "<td>" ... "</td>" separated by a carriage return, a value may be wrapped in
// "<span>", blanks inside a value are dropped.
std::optional<std::array<YearRange, 10>> readHistoricalQuotes(const QByteArray &page);

// "Earnings: " and the date after "EARNINGS_DATE-value", or "No Pending Earnings Announcement".
QString earningsLabel(const QByteArray &page);

// The exchange popup's row (0 NYSE, 1 AMEX, 2 NASDAQ, 3 TSX) for the exchange named after
// "rtq_dash"; nothing for a page without it or another exchange.
std::optional<int> exchangeRow(const QByteArray &page);

// The analysts' five-year EPS growth after "EPS next 5Y", in percent, raised by two percent as
// the study takes it (10.00% gives 10.2); nothing for a page without it or a figure that is not a
// number.
std::optional<double> analystGrowthEstimate(const QByteArray &page);

} // namespace marketpages
