#pragma once

#include "text/NumberText.h"

#include <algorithm>

namespace text {

// A whole number read as toInteger reads it, held within +-2^53: the years and months that later
// steps count on from, so that a year far outside any calendar can be added to without overflow.
inline qint64 toWholeNumber(QStringView text)
{
    constexpr qint64 limit = qint64(1) << 53;
    return std::clamp(toInteger(text), -limit, limit);
}

} // namespace text
