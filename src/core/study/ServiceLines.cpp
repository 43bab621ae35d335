#include "study/ServiceLines.h"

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

} // namespace study
