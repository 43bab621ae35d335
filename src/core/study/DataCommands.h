#pragma once

#include "study/StudyGrids.h"
#include "study/StudyLines.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

// The study window's data commands over the study lines: adding a quarter or a fiscal year (and
// putting the lines back), the quarters reported after the fiscal year, and a stock split.
namespace study {

// Some lines of a study as they were, to be put back.
class LineSnapshot {
public:
    // Lines first to last of each range, inclusive.
    void take(const StudyLines &lines, std::initializer_list<std::pair<int, int>> ranges);
    void restore(StudyLines &lines) const;
    bool isEmpty() const { return m_lines.isEmpty(); }
    void clear() { m_lines.clear(); }

private:
    QList<std::pair<int, QString>> m_lines;
};

// Lines 202 to 225 (the eight quarters of sales, EPS and dividends) and 255 (the quarter end).
LineSnapshot quarterSnapshot(const StudyLines &lines);
// Every line the annual grid writes back: the ten-year blocks of lines 1 to 90, 94, 95, the year
// flags 114 to 123 and the cash flow 185 to 194.
LineSnapshot yearSnapshot(const StudyLines &lines);

// ---- Add 1 Quarter

struct QuarterAddition {
    QString quarterEnd;                            // the new line 255
    std::array<QString, kQuarterRows> rows;        // the quarterly grid's row names
    std::optional<int> numQtrs;                    // nothing: keeps its value
    std::optional<bool> plotqtrs;                  // nothing: keeps its value
    QuarterValues values;                          // rows 0 to 3 moved up from the lines, row 4 empty
};

// The month of a quarter-end date (its first "/" field), which Add 1 Quarter needs from 1 to 12.
bool isQuarterEndMonth(QStringView quarterEndField);

// Moves the three quarterly blocks one quarter back, leaving the latest quarter empty, and the
// quarter end three months on to that month's last day (February 29 in a year divisible by 4).
// The date comes from the quarter-end field; nothing changes and nothing is returned when its
// month is not 1 to 12.
std::optional<QuarterAddition> addQuarter(QStringView quarterEndField, StudyLines &lines);

// ---- Add 1 Year

struct YearAddition {
    AnnualCells cells;       // the nine later years moved up a row, an empty row for the new year
    QString fiscalYearField; // month and day kept, the new year
};

// Line 94 one year on; the grid shows the years of the lines one row higher.
YearAddition addYear(QStringView fiscalYearField, StudyLines &lines);

// ---- Quarters reported after the fiscal year

struct ExtraQuarters {
    bool plotqtrs = false;
    // Element n (1 to 3): the EPS of the four quarters ending with the n-th quarter after the
    // fiscal year end. Element 0 is never written.
    std::array<double, 4> trailingEps{};
    // The quarterly projection options: enabled, disabled or left as they are.
    std::optional<bool> quarterOptionsEnabled;
};

// From the latest quarter's earnings cell, the quarter-end field and lines 212 to 217, 232, 255
// and 270.
ExtraQuarters extraQuarters(QStringView latestEarnings, QStringView quarterEndField, const StudyLines &lines);

// ---- Stock split

struct SplitRatio {
    double perShare = 1;   // old shares / new shares
    double shareCount = 1; // new shares / old shares
};

// "2" for "1" is a two-for-one split; nothing when either text is empty or reads 0.
std::optional<SplitRatio> splitRatio(QStringView newShares, QStringView oldShares);

// Divides every per-share line by the split and multiplies every share count; ratios and
// percentages stay, and so does any line that holds no number ("NA", "NMF", nothing).
void applySplit(const SplitRatio &ratio, StudyLines &lines);

// A number field of the split dialog once left: its number with one decimal.
QString splitFieldText(QStringView text);

} // namespace study
