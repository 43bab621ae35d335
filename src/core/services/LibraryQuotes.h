#pragma once

#include <QString>
#include <QUrl>

#include <array>
#include <optional>

// The library window's own look-ups: the quote of the ticker typed there, and the yearly high and
// low prices of a monthly price table, both read into a study's lines.
namespace libraryquotes {

// The quote service's CSV line for `ticker`: class shares in the service's spelling, every value
// encoded (so ":" goes as "%3A").
QUrl quoteUrl(const QUrl &endpoint, const QString &ticker);

// The ten latest fiscal years of a monthly price table (rows newest first, a date, a high and a
// low cell each): twelve months a year, the latest fiscal year first, after leaving out dividend
// and split rows and the months of the year after `lastFiscalYear`. Index 0 is the oldest year
// (study lines 1 and 11); a year without a price has none. Nothing for a page without a table
// body or a last fiscal year that is no year.
struct YearPrices {
    std::array<std::optional<QString>, 10> highs; // "#.000"
    std::array<std::optional<QString>, 10> lows;  // "#.000"; a month without a number above 0 has none
};
std::optional<YearPrices> monthlyYears(const QString &page, const QString &lastFiscalYear);

} // namespace libraryquotes
