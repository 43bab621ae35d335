/*
 * Turns the stored study lines into ten years of ratios with averages, trends and a sustainable
 * growth. annualInput parses the lines, section2Figures does the arithmetic on numbers, and
 * section2 formats the result as the texts of the grid. A year left out keeps its ratios in the
 * cells but counts in no average; its flag sits at k + 1 where its figures sit at k.
 */
#include "worksheet/Section2.h"

#include "text/NumberText.h"

#include <algorithm>
#include <cmath>

using text::format;
using text::toNumber;

using namespace Qt::StringLiterals;

namespace worksheet {

namespace {

// For an average of 10, a latest value below 9.5 is down and one above 10.5 is up; anything
// between is flat.
Trend trendOf(double latest, double average)
{
    if (latest < 0.95 * average)
        return Trend::Down;
    if (latest > 1.05 * average)
        return Trend::Up;
    return Trend::Flat;
}

QString trendText(Trend trend)
{
    switch (trend) {
    case Trend::Down:
        return QStringLiteral("DOWN");
    case Trend::Up:
        return QStringLiteral("UP");
    case Trend::Flat:
        return QStringLiteral("FLAT");
    // No trend gives an empty text, which leaves the trend cell blank.
    case Trend::None:
        break;
    }
    return {};
}

} // namespace

QString trendWord(double latest, double average)
{
    return trendText(trendOf(latest, average));
}

AnnualInput annualInput(const study::StudyLines &lines)
{
    namespace line = study::line;
    AnnualInput in;
    for (size_t k = 0; k < 10; ++k) {
        in.sales[k] = entry(lines[line::AnnualSales + k]);
        in.pretax[k] = entry(lines[line::AnnualPretaxProfit + k]);
        in.eps[k] = entry(lines[line::AnnualEPS + k]);
        in.bookValue[k] = entry(lines[line::AnnualBookValue + k]);
        in.debt[k] = entry(lines[line::AnnualLongTermDebt + k]);
        in.shares[k] = toNumber(lines[line::AnnualSharesOutstanding + k]);
    }
    in.lastDividend = toNumber(lines[line::AnnualDividend + 9]);
    return in;
}

Section2Figures section2Figures(const AnnualInput &in, const YearFlags &leftOut)
{
    Section2Figures out;
    for (size_t k = 0; k < 10; ++k) {
        // In the first two rows a cell stays empty when a figure is missing, and "NMF" stands for
        // a zero divisor.
        const Entry &sales = in.sales[k], &pretax = in.pretax[k], &eps = in.eps[k], &bookValue = in.bookValue[k];
        if (sales.given && pretax.given)
            out.cells[0][k] = sales.value == 0 ? Figure::nmf() : Figure::number(100 * pretax.value / sales.value);

        if (eps.given && bookValue.given) {
            if (bookValue.value == 0) {
                out.cells[1][k] = Figure::nmf();
            } else {
                // EPS of 4 on a book value of 20 is 20 %; with a dividend of 1, three quarters is
                // kept, so the sustainable growth is 15 %.
                const double roe = 100 * eps.value / bookValue.value;
                out.cells[1][k] = Figure::number(roe);
                // A loss pays out nothing of its earnings: no growth is sustained from it.
                if (k == 9 && eps.value > 0)
                    out.sustainableGrowth = (1 - in.lastDividend / eps.value) * roe;
            }
        }

        // Zero equity leaves the cell empty, unlike the zero divisors above, while a negative
        // ratio is "NMF".
        const double equity = in.shares[k] * bookValue.value;
        if (in.debt[k].given && equity != 0) {
            const double ratio = 100 * in.debt[k].value / equity;
            out.cells[2][k] = ratio < 0 ? Figure::nmf() : Figure::number(ratio);
        }
    }

    // Averages and trends from the cells as shown, one decimal each. A trend sets the latest year
    // against others: it needs a figure for that year and at least one more in the average.
    for (size_t r = 0; r < kSection2Rows; ++r) {
        const auto &row = out.cells[r];
        double sum = 0;
        int count = 0;
        // Cells 5 to 9 are the five latest years. "NMF" cells are skipped, not averaged as 0.
        for (size_t k = 5; k < 10; ++k) {
            if (leftOut[k + 1] || !row[k].isNumber())
                continue;
            sum += shown(row[k].value, 1);
            ++count;
        }
        if (count > 0)
            out.averages[r] = sum / count;
        // Left-out years count here too, so that section2 can write "NMF" as the average when the
        // row has cells but none to average.
        out.anyYear[r] =
            std::any_of(row.begin() + 5, row.end(), [](const Figure &cell) { return cell.kind != Figure::None; });

        // The latest year is itself in count unless left out, so count must exceed 1, or 0 when
        // that year is left out. Either way count is above 0, so the average read below is set.
        if (row[9].isNumber() && count > (leftOut[10] ? 0 : 1)) {
            const double latest = shown(row[9].value, 1);
            const double average = *out.averages[r];
            // No debt on average counts as falling debt.
            out.trends[r] = r == 2 && average == 0 ? Trend::Down : trendOf(latest, average);
        }
    }
    return out;
}

Section2 section2(const study::StudyLines &lines, const YearFlags &leftOut)
{
    namespace line = study::line;
    Section2 out;

    if (!lines[line::LastFiscalYear].isEmpty()) {
        // In floating point: a damaged study's year near the integer limits must not overflow.
        const double lastYear = std::trunc(toNumber(lines[line::LastFiscalYear]));
        for (int k = 0; k < 10; ++k) {
            // A last year of 2020 gives the headings 2011 to 2020, with left-out years in
            // parentheses.
            const QString year = plainText(lastYear - 9 + k);
            out.headings[size_t(k)] = leftOut[size_t(k + 1)] ? u'(' + year + u')' : year;
        }
        out.headings[kAverageColumn] = QStringLiteral("5 Yr Ave");
        out.headings[kTrendColumn] = QStringLiteral("Trend");
    }

    const Section2Figures figures = section2Figures(annualInput(lines), leftOut);
    for (size_t r = 0; r < kSection2Rows; ++r) {
        auto &row = out.cells[r];
        for (size_t k = 0; k < 10; ++k)
            row[k] = figureText(figures.cells[r][k], u"-#.0");
        const std::optional<double> &average = figures.averages[r];
        // No year given at all is no average of nothing, but nothing.
        if (average)
            row[kAverageColumn] = format(*average, u"-#.0");
        else if (figures.anyYear[r])
            row[kAverageColumn] = kNmf;
        // A 0 here can mean no average as well as an average of 0.
        out.averages[r] = average.value_or(0);
        out.trends[r] = trendText(figures.trends[r]);
        row[kTrendColumn] = out.trends[r];
    }
    if (figures.sustainableGrowth) {
        const double growth = *figures.sustainableGrowth;
        out.sustainableGrowth = u"Sustainable Growth = "_s + format(growth, u"-#.0");
        // The label holds percent, the stored line a fraction: 15 becomes 0.15.
        out.sustainableGrowthLine = format(growth / 100, u"-#.000");
    }
    return out;
}

} // namespace worksheet
