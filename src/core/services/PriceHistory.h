#pragma once

#include "services/StatementPage.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

// Ten fiscal years of daily prices from the price-history service: the requests, and each fiscal
// year's highest and lowest price read from a reply (one date and value a line, newest first).
namespace pricehistory {

// The primary dataset's daily highs and lows, and the fallback dataset's.
enum class Series { PrimaryHigh, PrimaryLow, FallbackHigh, FallbackLow };

inline bool highs(Series series)
{
    return series == Series::PrimaryHigh || series == Series::FallbackHigh;
}

// The ten years that end at `yearEnd`, from the service at `base` (its path ends before the
// dataset). `token` goes only when one is set ("Blank" is none). The fallback names the company
// by its exchange code and ticker, and no date range.
QUrl primaryUrl(const QUrl &base, const QString &ticker, bool highs, const statementpage::YearEnd &yearEnd,
                const QString &token);
QUrl fallbackUrl(const QUrl &base, const QString &exchangeCode, const QString &ticker, bool highs,
                 const QString &token);

// The service's own answer instead of a series.
enum class Answer { Series, UnknownCode, DailyLimit };
Answer answer(const QByteArray &body);

// What the daily-limit answer tells the user.
QString dailyLimitMessage();

// Each fiscal year's highest (or lowest) daily price, row 9 the year of `yearEnd`, row 0 nine years
// before; a year whose bounds the series lacks, or that holds no price, has none. A year runs from
// the day after the previous year-end through its own; a year-end on a weekend or holiday is the
// nearest earlier day in the series, at most two days back.
std::array<std::optional<double>, 10> yearlyExtremes(const QByteArray &body, const statementpage::YearEnd &yearEnd,
                                                     bool highs);

} // namespace pricehistory
