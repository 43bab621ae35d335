#include "worksheet/Section2.h"

#include "text/NumberText.h"

#include <algorithm>
#include <cmath>

using text::format;
using text::toNumber;

using namespace Qt::StringLiterals;

namespace worksheet {

QString trendWord(double latest, double average)
{
    if (latest < 0.95 * average)
        return QStringLiteral("DOWN");
    if (latest > 1.05 * average)
        return QStringLiteral("UP");
    return QStringLiteral("FLAT");
}

Section2 section2(const study::StudyLines &lines, const YearFlags &leftOut)
{
    namespace line = study::line;
    Section2 out;

    if (!lines[line::LastFiscalYear].isEmpty()) {
        // In floating point: a damaged study's year near the integer limits must not overflow.
        const double lastYear = std::trunc(toNumber(lines[line::LastFiscalYear]));
        for (int k = 0; k < 10; ++k) {
            const QString year = plainText(lastYear - 9 + k);
            out.headings[size_t(k)] = leftOut[size_t(k + 1)] ? u'(' + year + u')' : year;
        }
        out.headings[kAverageColumn] = QStringLiteral("5 Yr Ave");
        out.headings[kTrendColumn] = QStringLiteral("Trend");
    }

    for (int k = 0; k < 10; ++k) {
        const QString &sales = lines[line::AnnualSales + k];
        const QString &pretax = lines[line::AnnualPretaxProfit + k];
        if (!sales.isEmpty() && !pretax.isEmpty())
            out.cells[0][size_t(k)] = toNumber(sales) == 0 ? kNmf : format(100 * toNumber(pretax) / toNumber(sales), u"-#.0");

        const QString &eps = lines[line::AnnualEPS + k];
        const QString &bookValue = lines[line::AnnualBookValue + k];
        if (!eps.isEmpty() && !bookValue.isEmpty()) {
            if (toNumber(bookValue) == 0) {
                out.cells[1][size_t(k)] = kNmf;
            } else {
                const double roe = 100 * toNumber(eps) / toNumber(bookValue);
                out.cells[1][size_t(k)] = format(roe, u"-#.0");
                const double lastEps = toNumber(lines[line::AnnualEPS + 9]);
                if (k == 9 && lastEps != 0) {
                    // From the unrounded return on equity.
                    const double growth = (1 - toNumber(lines[line::AnnualDividend + 9]) / lastEps) * roe;
                    out.sustainableGrowth = u"Sustainable Growth = "_s + format(growth, u"-#.0");
                    out.sustainableGrowthLine = format(growth / 100, u"-#.000");
                }
            }
        }

        const double equity = toNumber(lines[line::AnnualSharesOutstanding + k]) * toNumber(bookValue);
        const QString &debt = lines[line::AnnualLongTermDebt + k];
        if (!debt.isEmpty() && equity != 0) {
            const double ratio = 100 * toNumber(debt) / equity;
            out.cells[2][size_t(k)] = ratio < 0 ? kNmf : format(ratio, u"-#.0");
        }
    }

    // Averages and trends from the cells as shown, one decimal each.
    for (int r = 0; r < kSection2Rows; ++r) {
        auto &row = out.cells[size_t(r)];
        double sum = 0;
        int count = 0;
        for (int k = 5; k < 10; ++k) {
            const QString &cell = row[size_t(k)];
            if (leftOut[size_t(k + 1)] || cell.isEmpty() || cell == kNmf)
                continue;
            sum += toNumber(cell);
            ++count;
        }
        if (count > 0) {
            out.averages[size_t(r)] = sum / count;
            row[kAverageColumn] = format(sum / count, u"-#.0");
        } else {
            row[kAverageColumn] = kNmf;
        }

        if (!row[9].isEmpty()) {
            QString word = trendWord(toNumber(row[9]), out.averages[size_t(r)]);
            // No debt on average counts as falling debt.
            if (r == 2 && out.averages[2] == 0)
                word = QStringLiteral("DOWN");
            out.trends[size_t(r)] = word;
            row[kTrendColumn] = word;
        } else if (r < 2 && std::all_of(row.begin(), row.begin() + 10, [](const QString &cell) { return cell.isEmpty(); })) {
            // A row without a single year starts as the form's blank cells do: 0 against 0.
            out.trends[size_t(r)] = QStringLiteral("FLAT");
            row[kTrendColumn] = out.trends[size_t(r)];
        }
    }
    return out;
}

} // namespace worksheet
