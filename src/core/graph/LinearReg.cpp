/*
 * Gathers the sums of the kept points in one pass and solves slope and intercept from them.
 */
#include "graph/LinearReg.h"

#include <algorithm>
#include <cmath>

void LinearReg::doLinReg()
{
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    const qint64 years = std::clamp<qint64>(nYears, 0, 10);
    for (qint64 i = 10 - years; i <= 9; ++i) {
        if (DontPlot[size_t(i + 1)] || i >= Xdata.size() || i >= Ydata.size())
            continue;
        const double x = Xdata[i];
        const double y = Ydata[i];
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
    }
    const double b = n * sxx - sx * sx;
    const double d = n * syy - sy * sy;
    const double c = n * sxy - sx * sy;
    // Points at x of 1, 2 and 3 give 3 * 14 - 6 * 6 = 6; no points, or points sharing one x, give
    // 0.
    if (b == 0)
        return;
    fitted = true;
    slope = c / b;
    intercept = (sy - slope * sx) / n;
    const double bd = b * d;
    // Level points make d 0, so R2 keeps its old value.
    if (bd != 0 && !std::isnan(bd)) {
        const double r = c / std::sqrt(bd);
        R2 = r * r;
    }
}
