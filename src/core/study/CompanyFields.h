#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// What the Company Data fields show of the study's single values.
namespace study {

// The exchange popup's rows ("NYSE", "AMEX", "NASDAQ", "TSX", "Other") and the code line 238
// holds for each.
constexpr int kExchangeRows = 5;
int exchangeRow(QStringView code);
QString exchangeCode(int row);
// The popup's text of a row; empty for a row it has not.
QString exchangeName(int row);

// The data-source popup's rows ("Value Line", "BetterInvesting", "Stock Central", "AAII", "Vexo",
// "Other") and the code line 239 holds for each.
constexpr int kDataSourceRows = 6;
int dataSourceRow(QStringView code);
QString dataSourceCode(int row);

// Days of month 1 to 12 as text, February always "28"; empty for any other number.
QString monthDays(qint64 month);

// The fiscal-year field from line 232 (a date, a month number or a month name) and line 94;
// nothing when the field is to keep what it shows.
std::optional<QString> fiscalYearShown(QStringView fiscalYearEnd, QStringView lastFiscalYear);

// Debt as a percentage of total capitalization, from the two as their fields show them; nothing
// when the capitalization reads 0. Above 35 it is drawn red.
std::optional<QString> debtPercentage(QStringView debt, QStringView totalCapitalization);
bool debtPercentageIsHigh(QStringView percentage);

// The sector field shows no sector of two characters or fewer.
QString sectorShown(QStringView sector);

// The label of the analysts' estimate from line 229: the bare label while the study has none.
QString aceEstimateLabel(QStringView analystGrowth);

// Line 227 holds thousands of shares; the field shows millions.
QString institutionalSharesShown(QStringView institutionalShares);
// "Institutional Ownership = 25.0%", from line 227 and the common shares of line 98; nothing
// without common shares.
std::optional<QString> institutionalOwnership(QStringView institutionalShares, QStringView commonShares);

// A growth fraction (lines 126, 128, 229) as the percentage a field shows, and back.
QString growthPercent(QStringView fraction, QStringView mask);

// The notes as line 251 holds them: a line cannot hold a line break, so each becomes one blank.
QString notesLine(QStringView notes);
// Whether the notes give that line, found without making it.
bool givesNotesLine(QStringView notes, QStringView line);
QString growthFraction(QStringView percent);

} // namespace study
