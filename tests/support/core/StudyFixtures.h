#pragma once

#include "study/StudyLines.h"

#include <initializer_list>
#include <utility>

// Study lines with only the given lines set.
inline study::StudyLines withLines(std::initializer_list<std::pair<int, const char16_t *>> values)
{
    study::StudyLines lines;
    for (const auto &[n, value] : values)
        lines[n] = QString::fromUtf16(value);
    return lines;
}
