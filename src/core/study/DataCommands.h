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

// ---- The series an addition moves

enum class Period { Year, Quarter };

// Every per-year series (the ten-year blocks, the year flags, debt, shares outstanding, cash
// flow) or every per-quarter series (sales, EPS and pretax profit over their twenty quarters,
// dividends over eight) moves one step back: the oldest value leaves and the latest is empty,
// so that each value keeps its period.
void moveBack(Period period, StudyLines &lines);

// The results the window computes from the figures (the worksheet, the trend lines, the score)
// and section 4's choices among them: computed anew, so that a study whose other lines are as they
// were is the study as it was.
bool isComputed(int n);

// What Undo of an addition gives back. It is taken of the whole study before the addition and
// kept with the study as the addition left it.
class AdditionUndo {
public:
    AdditionUndo() = default;
    AdditionUndo(Period period, const StudyLines &before, const StudyLines &added)
        : m_period(period), m_before(before), m_added(added)
    {
    }
    bool isEmpty() const { return !m_period; }
    void clear() { m_period.reset(); }

    struct Undone {
        StudyLines lines;
        // Nothing was typed since the addition: the lines are the study as it was before it.
        bool exact = false;
    };
    // The series move forward again, their oldest value coming back and the added period going;
    // the date lines the addition moved come back. When nothing but what the window computes from
    // the figures changed since, those results come back too; otherwise what was typed stays and
    // the results are left to be computed again.
    Undone undone(const StudyLines &current) const;

private:
    std::optional<Period> m_period;
    StudyLines m_before;
    StudyLines m_added;
};

// ---- Add 1 Quarter

struct QuarterAddition {
    QString quarterEnd;                     // the new line 255
    std::array<QString, kQuarterRows> rows; // the quarterly grid's row names
    std::optional<int> numQtrs;             // nothing: keeps its value
    std::optional<bool> plotqtrs;           // nothing: keeps its value
    QuarterValues values;                   // rows 0 to 3 moved up from the lines, row 4 empty
};

// The month of a quarter-end date (its first "/" field), which Add 1 Quarter needs from 1 to 12.
bool isQuarterEndMonth(QStringView quarterEndField);

// The end of the quarter after the one ending on the date: three months on, that month's last day
// (February 29 in a year divisible by 4). Nothing when the date's month is not 1 to 12.
std::optional<QString> nextQuarterEnd(QStringView quarterEnd);

// Moves every quarterly series one quarter back, leaving the latest quarter empty, and the
// quarter end on to the next.
// The date comes from the quarter-end field; nothing changes and nothing is returned when its
// month is not 1 to 12.
std::optional<QuarterAddition> addQuarter(QStringView quarterEndField, StudyLines &lines);

// ---- Add 1 Year

struct YearAddition {
    AnnualCells cells;       // the nine later years moved up a row, an empty row for the new year
    QString fiscalYearField; // month and day kept, the new year; the new year alone for a year alone
};

// Line 94 one year on and every yearly series one year back, line 95 counting the EPS years left;
// the grid shows the years one row higher, as the lines held them.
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
