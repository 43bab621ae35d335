#include "worksheet/WorksheetBasics.h"

#include "text/NumberText.h"

#include <QLocale>

#include <cmath>

namespace worksheet {

int latestYearInUse(const YearFlags &leftOut)
{
    for (int year = 10; year >= 1; --year) {
        if (!leftOut[size_t(year)])
            return year;
    }
    return 0;
}

QString plainText(double value)
{
    if (!std::isfinite(value))
        return {};
    // + 0.0 so that -0 is written "0".
    return QString::number(value + 0.0, 'f', QLocale::FloatingPointShortest);
}

double nudged(double value)
{
    if (value > 0 && plainText(value).endsWith(u'5'))
        return value + 0.01;
    return value;
}

QString formatOrNmf(double value, QStringView mask)
{
    if (!std::isfinite(value))
        return kNmf;
    return text::format(value, mask);
}

} // namespace worksheet
