#include "study/ServiceLines.h"

#include "study/StudyText.h"

namespace study {

bool isServiceLine(int n)
{
    for (const LineRange &range : kServiceLineRanges) {
        if (n >= range.first && n <= range.last)
            return true;
    }
    return false;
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

QString mergeServiceText(QStringView stored, QStringView fresh)
{
    StudyLines storedLines;
    StudyLines freshLines;
    splitText(stored, storedLines);
    splitText(fresh, freshLines);
    return serialise(mergeServiceLines(storedLines, freshLines));
}

} // namespace study
