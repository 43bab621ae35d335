/*
 * Calculates P/E averages and a projected EPS from figures held as text, and gives text back,
 * ready to show or to store. The preferred dialog's path runs from the total earnings to the total
 * per share, then to the text shown and to the projected EPS and growth rate of preferredUse. An
 * empty text and "NMF" are states of their own on that path, tested before a conversion to a
 * number would lose them. The zoning functions all end in zoningChoice, which keeps type, menu
 * text and note in step.
 */
#include "study/AnalysisCommands.h"

#include "text/NumberText.h"
#include "worksheet/WorksheetBasics.h"

#include <cmath>

using text::format;
using text::toNumber;

namespace study {

namespace {

const QString kNmf = QStringLiteral("NMF");

// A number written without a mask, to twelve significant digits, so that the sum of figures
// with two decimals shows as such rather than with the float's last digits.
QString plain(double value)
{
    // Adding 0.0 turns a negative zero into a plain one, which would otherwise be written "-0".
    return QString::number(value + 0.0, 'g', 12);
}

// Nothing is worked out from no figure at all.
bool anyGiven(const PreferredFigures &f)
{
    // The share count is not asked: shares alone give neither earnings nor a total.
    return !worksheet::isEmptyLine(f.sales) || !worksheet::isEmptyLine(f.expenses) ||
           !worksheet::isEmptyLine(f.taxes) || !worksheet::isEmptyLine(f.preferredDividend);
}

double earnings(const PreferredFigures &f)
{
    return toNumber(f.sales) - toNumber(f.expenses) - toNumber(f.taxes) - toNumber(f.preferredDividend);
}

} // namespace

// ---- Weighted P/E averages

std::optional<double> weightedPE(const std::array<QString, 5> &column, const std::array<bool, 5> &yearLeftOut,
                                 QStringView lastEpsYearIndex)
{
    const double index = toNumber(lastEpsYearIndex);
    const int years = index >= 4 ? 5 : index > 0 ? int(std::trunc(index)) : 0;
    double sum = 0;
    double weights = 0;
    for (int i = 0; i < years; ++i) {
        const int row = 4 - i;
        const double pe = toNumber(column[size_t(row)]);
        if (pe == 0 || yearLeftOut[size_t(row)])
            continue;
        // The weight belongs to the row, so a skipped year does not move the others up. With an
        // index of 3 and the latest P/Es 20, 10 and 0, the result is (5 * 20 + 4 * 10) / 9, about
        // 15.56.
        const double weight = 5 - i;
        sum += weight * pe;
        weights += weight;
    }
    if (weights == 0)
        return std::nullopt;
    return sum / weights;
}

WeightedAverages weightedAverages(const worksheet::PeHistory &history, QStringView lastEpsYearIndex)
{
    std::array<QString, 5> high;
    std::array<QString, 5> low;
    std::array<bool, 5> leftOut{};
    for (size_t row = 0; row < 5; ++row) {
        const worksheet::PeHistoryRow &r = history.rows[row];
        high[row] = r.cells[worksheet::ColPeHigh];
        low[row] = r.cells[worksheet::ColPeLow];
        leftOut[row] = r.yearLeftOut;
    }
    const double highAverage = weightedPE(high, leftOut, lastEpsYearIndex).value_or(0);
    const double lowAverage = weightedPE(low, leftOut, lastEpsYearIndex).value_or(0);
    // The ratio is taken from the unrounded averages, so it can differ in the last place from the
    // mean of the two texts.
    return {format(highAverage, u"-#.0"), format(lowAverage, u"-#.0"), format((highAverage + lowAverage) / 2, u"-#.0")};
}

// ---- Zoning

ZoningChoice zoningChoice(QStringView type)
{
    if (type == u"Normal")
        return {QStringLiteral("Normal"), QStringLiteral("Use 25/50/25 Zoning"), QString()};
    return {QStringLiteral("25"), QStringLiteral("Use 33/33/33 Zoning"), QStringLiteral("25%/50%/25% Zoning")};
}

ZoningChoice zoningFromSetting(QStringView setting)
{
    return zoningChoice(setting == u"Normal" ? u"Normal" : u"25");
}

ZoningChoice otherZoning(QStringView type)
{
    return zoningChoice(type == u"Normal" ? u"25" : u"Normal");
}

// ---- Preferred projected-EPS dialog

QString preferredEarnings(const PreferredFigures &figures)
{
    return anyGiven(figures) ? plain(earnings(figures)) : QString();
}

QString preferredTotal(const PreferredFigures &figures)
{
    if (!anyGiven(figures))
        return {};
    const double total = earnings(figures) / toNumber(figures.shares);
    // Dividing by zero shares gives an infinity, or NaN when the earnings are 0 too; the finite
    // test catches both.
    return std::isfinite(total) ? plain(total) : kNmf;
}

QString preferredTaxes(QStringView taxRate, double income)
{
    return format(toNumber(taxRate) / 100 * income, u"-#.00");
}

QString preferredTotalShown(QStringView total)
{
    // The marker must be caught before toNumber, which would make a figure of it.
    if (total == kNmf)
        return kNmf;
    if (worksheet::isEmptyLine(total))
        return {};
    return format(toNumber(total), u"-#.00");
}

std::optional<PreferredUse> preferredUse(QStringView total, double lastepsplotted, double lastyearnumplotted)
{
    // Neither no total nor one without meaning is a projected EPS.
    if (worksheet::isEmptyLine(total) || total == kNmf)
        return std::nullopt;
    const double eps = toNumber(total);
    PreferredUse use;
    use.projectedEps = format(eps, u"-#.00");
    const double years = 15 - lastyearnumplotted;
    // A start at year 15 or later leaves no years to grow over, and a start of 0 cannot be divided
    // by. From 2.00 at year 10 to 4.00, growth is 2 to the power 1/5, less 1: 14.87 percent, held
    // in the line as the fraction rounded to 0.15.
    if (lastepsplotted != 0 && years > 0) {
        const double growth = (std::pow(eps / lastepsplotted, 1 / years) - 1) * 100;
        // Earnings that change sign make the ratio negative, and a fractional power of it is NaN.
        // The projected EPS is still returned then, with both growth texts unset.
        if (std::isfinite(growth)) {
            use.growthShown = format(growth, u"-#.00");
            use.growthLine = format(growth / 100, u"-#.00");
        }
    }
    return use;
}

QString preferredRateLabel(double rate)
{
    return QStringLiteral("Preferred EPS Growth Rate = ") + format(rate, u"-#.00");
}

QString preferredRateLine(double rate)
{
    // Four decimals of the fraction keep two of the percentage: 12.34 becomes 0.1234.
    return format(rate / 100, u"-#.0000");
}

} // namespace study
