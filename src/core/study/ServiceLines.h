#pragma once

#include "study/StudyLines.h"

#include <QString>
#include <QStringView>

#include <array>

// The lines of a study that a data service supplies, as against those the user writes.
namespace study {

struct LineRange {
    int first;
    int last;
};

// Every line a data service fills: the batch update takes these from a fresh study and keeps
// the rest, the user's own lines, as they are stored.
inline constexpr std::array<LineRange, 13> kServiceLineRanges = {{
    {line::AnnualHighPrice, line::SplitScaledLine109},
    {line::ProviderLines129To130, line::AveragePERatio},
    {line::ProviderLines134To136, line::ProviderLine149},
    {line::PositionCurrent, line::InterestCoverage},
    {line::QuarterSales, line::ProviderLine241},
    {line::QuarterEndDate, line::QuarterEndDate},
    {line::QuarterlyProjectionMonth, line::ProviderLine271},
    {line::ProviderLine278, line::ProviderLines281To282 + 1},
    {line::Beta, line::Beta},
    {line::QuarterPretaxProfit, line::ProviderLines323To331 + 8},
    {line::CurrentYield, line::ProviderLines355To356 + 1},
    {line::ProviderLine358, line::ProviderLine358},
    {line::StudySector, line::MonthlyClosePrice + kMonths - 1},
}};

bool isServiceLine(int n);

// A study as it is stored while the free service is in use: line 321 keeps the figure after its
// first ">" (up to a second), and lines 413 and 414 are emptied. A line 321 already cut, with no
// ">", keeps its figure, so a study stored again keeps it too.
void cutFreeServiceLines(StudyLines &lines);

// The stored study with every service line replaced by the fresh study's, an empty one (a
// fresh study that stops early or leaves a line out) included.
StudyLines mergeServiceLines(const StudyLines &stored, const StudyLines &fresh);

// The same for study texts: lines 1 to 537 of the merged study, each ended by CR+LF. With
// `keepPrice` the stored study keeps its price, for a fresh study whose price was not taken.
QString mergeServiceText(QStringView stored, QStringView fresh, bool keepPrice = false);

} // namespace study
