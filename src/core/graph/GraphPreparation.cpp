#include "graph/GraphPreparation.h"

#include "study/StudyGrids.h"
#include "text/NumberText.h"

#include <cmath>

namespace semilog {

using text::toNumber;
namespace line = study::line;

namespace {

// The pretax series' and the tax rates' sums over the years, in single precision as the study's
// own tools add them up.
struct SeriesTotals {
    float pretax = 0;
    float tax = 0;
    bool taxGiven = false; // a rate of 0 is a rate; an empty line is none
};

SeriesTotals seriesTotals(const study::StudyLines &lines)
{
    SeriesTotals totals;
    for (int j = 0; j < study::kYears; ++j) {
        totals.pretax += float(toNumber(lines[line::AnnualPretaxProfit + j]));
        totals.tax += float(toNumber(lines[line::AnnualTaxRate + j]));
        totals.taxGiven |= !lines[line::AnnualTaxRate + j].trimmed().isEmpty();
    }
    return totals;
}

// Pretax income is derived from net income where tax rates are given, also when each is 0.
bool derivesPretax(const SeriesTotals &totals)
{
    return totals.pretax == 0 && totals.taxGiven && totals.tax >= 0;
}

bool netIncomeSeries(const SeriesTotals &totals)
{
    return totals.pretax == 0 && !derivesPretax(totals);
}

} // namespace

GraphGridFill graphDataGrid(study::StudyLines &lines, const std::array<AnnualGraphCells, study::kYears> &annual)
{
    GraphGridFill fill;
    fill.rows = graphRows(lines);
    for (int j = 0; j < study::kYears; ++j)
        fill.cashDontPlot[size_t(j + 1)] = annual[size_t(j)].cashFlow.trimmed().isEmpty();
    const SeriesTotals totals = seriesTotals(lines);
    if (totals.pretax != 0) {
        fill.PretaxPlotSymbol = QStringLiteral("P");
    } else if (derivesPretax(totals)) {
        // A year with a negative rate keeps its line; a rate of 100 or more has no pretax income.
        for (int j = 0; j < study::kYears; ++j) {
            const AnnualGraphCells &cells = annual[size_t(j)];
            const std::optional<QString> pretax = study::pretaxProfit(cells.netProfit, cells.taxRate);
            if (!pretax)
                continue;
            lines[line::AnnualPretaxProfit + j] = *pretax;
            fill.rows[size_t(j)].pretax = *pretax;
            fill.PretaxPlotSymbol = QStringLiteral("P");
        }
    } else {
        // graphRows has already put net income in the pretax column.
        fill.PretaxPlotSymbol = QStringLiteral("N");
    }
    return fill;
}

std::array<GraphRow, study::kYears> graphRows(const study::StudyLines &lines)
{
    std::array<GraphRow, study::kYears> rows;
    const double lastYear = toNumber(lines[line::LastFiscalYear]);
    for (int j = 0; j < study::kYears; ++j) {
        GraphRow &row = rows[size_t(j)];
        row.year = QString::number(lastYear - 10 + j);
        row.eps = lines[line::AnnualEPS + j];
        row.sales = lines[line::AnnualSales + j];
        row.pretax = lines[line::AnnualPretaxProfit + j];
        row.high = lines[line::AnnualHighPrice + j];
        row.low = lines[line::AnnualLowPrice + j];
        row.cashFlow = lines[line::AnnualCashFlow + j];
    }
    if (netIncomeSeries(seriesTotals(lines))) {
        for (int j = 0; j < study::kYears; ++j)
            rows[size_t(j)].pretax = lines[line::AnnualNetProfit + j];
    }
    return rows;
}

QString thirdSeriesSymbol(const study::StudyLines &lines)
{
    return netIncomeSeries(seriesTotals(lines)) ? QStringLiteral("N") : QStringLiteral("P");
}

ClickZones hotzones(int width, int height, const SSGgraph &plot, double *Xscale)
{
    ClickZones zones;
    const qint64 plotWidth = width - plot.Xoffset - plot.Xinset;
    const double scale = double(plotWidth) / 14.0;
    if (Xscale)
        *Xscale = scale;
    if (!(scale > 0))
        return zones;
    // The label step of the drawing: 1, 2, 5, 10, 20 ... columns, at least 25 pixels apart.
    double step = 1;
    for (;;) {
        if (step * scale >= 25)
            break;
        step *= 2;
        if (step * scale >= 25)
            break;
        step *= 2.5;
        if (step * scale >= 25)
            break;
        step *= 2;
    }
    for (int i = 1; i <= study::kYears; ++i) {
        // Multiplied out before the division, so a column that falls on a half rounds up.
        const qint64 centre = plot.Xoffset + qint64(std::floor((i - 1) * step * double(plotWidth) / 14.0 + 0.5));
        zones.ClickZoneX1[size_t(i)] = centre - 10;
        zones.ClickZoneX2[size_t(i)] = centre + 10;
        zones.ClickZoneY1[size_t(i)] = height - plot.Yinset + 2;
        zones.ClickZoneY2[size_t(i)] = height - plot.Yinset + 17;
    }
    return zones;
}

int yearAt(const ClickZones &zones, int x, int y)
{
    for (int i = 1; i <= study::kYears; ++i) {
        const size_t k = size_t(i);
        if (zones.ClickZoneX1[k] <= x && x <= zones.ClickZoneX2[k] && zones.ClickZoneY1[k] < y &&
            y < zones.ClickZoneY2[k])
            return i;
    }
    return 0;
}

qint64 fewestExtraCycles(const Scales &scales)
{
    constexpr qint64 kLowest = -3;
    if (!scales.hasValues)
        return kLowest;
    const double span = std::ceil(Log10(scales.MaxValue)) - std::floor(Log10(scales.MinValue));
    return std::max(kLowest, qint64(1 - span));
}

} // namespace semilog
