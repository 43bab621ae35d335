/*
 * Tests, cuts and merges the lines a data service supplies; the test and both merges walk one
 * range table, so changing a range changes all three.
 */
#include "study/ServiceLines.h"

#include "study/StudyText.h"

namespace study {

bool isServiceLine(int n)
{
    for (const LineRange &range : kServiceLineRanges) {
        // Both ends count, so a range of one line, such as Beta's, still matches.
        if (n >= range.first && n <= range.last)
            return true;
    }
    return false;
}

void cutFreeServiceLines(StudyLines &lines)
{
    constexpr int kQuarterPretax = 321, kOlderSales = 413, kOlderEps = 414;
    QString &pretax = lines[kQuarterPretax];
    // "1.2>3.4>5.6" becomes "3.4"; without this check a figure already cut would be emptied,
    // having no second section.
    if (pretax.contains(u'>'))
        pretax = pretax.section(u'>', 1, 1);
    lines[kOlderSales].clear();
    lines[kOlderEps].clear();
}

StudyLines mergeServiceLines(const StudyLines &stored, const StudyLines &fresh)
{
    StudyLines merged = stored;
    for (const LineRange &range : kServiceLineRanges) {
        for (int n = range.first; n <= range.last; ++n)
            merged[n] = fresh[n];
    }
    return merged;
}

QString mergeServiceText(QStringView stored, QStringView fresh, bool keepPrice)
{
    // A batch merges one study after another: its lines are only looked at, never copied one by one.
    LineViews merged;
    LineViews freshLines;
    splitViews(stored, merged);
    splitViews(fresh, freshLines);
    for (const LineRange &range : kServiceLineRanges) {
        for (int n = range.first; n <= range.last; ++n) {
            // The merge starts from the stored lines, so skipping the price is enough to keep it.
            if (!(keepPrice && n == line::CurrentPrice))
                merged[size_t(n)] = freshLines[size_t(n)];
        }
    }
    // The views still point into both texts, which must outlive this call.
    return serialise(merged);
}

} // namespace study
