#pragma once

#include "graph/DisplayList.h"
#include "graph/GraphFigures.h"
#include "graph/SSGgraph.h"
#include "settings/Settings.h"

#include <QString>

#include <array>
#include <optional>

namespace semilog {

// The base-10 logarithm the graph uses everywhere: the natural logarithm divided by
// 2.302585092994, so exact powers of ten land a hair off their exponent.
double Log10(double x);

// Years between two labelled year columns for a year `Xscale` wide: the first of 1, 2, 5, 10, 20,
// 50 ... whose columns stand at least 25 apart.
double yearStep(double Xscale);

// The value-axis label of the decade line 10^exponent: "0.01", "1", "100", "1K", "10K".
QString decadeLabel(int exponent);

// Everything one drawing pass reads besides the graph record.
struct PassInput {
    int width = 0; // of the graph canvas
    int height = 0;
    QString lastEpsYearIndex;         // study line 95
    std::array<QString, 10> epsCells; // the annual grid's E/S cells, oldest year first
    qint64 sScaleFactor = 0;
    qint64 pScaleFactor = 0;
    qint64 cScaleFactor = 0;
    qint64 ExtraCycles = 0;
    std::array<bool, 16> DontPlot{};     // element k (1 to 10): fiscal year k left out
    std::array<bool, 11> cashDontPlot{}; // element k: year k has no cash flow
    QString PretaxPlotSymbol;            // "N" when the third series is net income
    Rgb eColor = kDefaultEpsColor;
    Rgb sColor = kDefaultSalesColor;
    Rgb pColor = kDefaultPretaxColor;
    Rgb cColor = kDefaultCashFlowColor;
    bool PlotCashFlow = false;
    bool UseDottedLine = false;
    QString currentPrice;                // study line 91
    QString yearHigh, yearLow;           // study lines 96 and 97
    QString yearHighField, yearLowField; // the Company Data fields that show them
    int numQtrs = 0;
    bool plotqtrs = false;
    std::array<double, 5> QTRdata{};
    int ProjectionType = 0;
    QString EstEPSGrowth;      // percent, whole as the study holds it
    QString EstEPSGrowthShown; // as the printed page shows it; empty: `EstEPSGrowth`
    QString EstSalesGrowth;
    // The results box: the latest-quarter list's cells (row 0 latest, 1 year ago, 2 change;
    // column 0 EPS, 1 sales), the quarter-end field, and the window's large layout.
    std::array<std::array<QString, 2>, 3> lastQuarter;
    QString quarterEnds;
    bool largeLayout = false;
};

// The scales a pass worked out.
struct Scales {
    int plotWidth = 0;
    int plotHeight = 0;
    double Xscale = 0;
    double YearStep = 1;
    double ColumnSpacing = 0;
    int YearCount = 0;
    int FirstYear = 0;
    double MaxValue = 0;
    double MinValue = 0;
    int BottomDecade = 0;
    int Decades = 0;
    double Yscale = 0;
    bool hasValues = false; // false: no positive value, the frame only is drawn
};

// What a pass writes besides its picture.
struct PassResult {
    Scales scales;
    std::optional<QString> lastEpsYearIndex; // line 95, when it was empty and is repaired
    qint64 sScaleFactor = 0;
    qint64 pScaleFactor = 0;
    qint64 cScaleFactor = 0;
    std::optional<QString> stPretax;
    // Historical growth (lines 131, 357, 143, 365) and the Graph page's four labels.
    QString epsGrowth, epsR2, salesGrowth, salesR2;
    QString HistoricalEPS, stEPSr2, HistoricalSales, stSalesR2;
    // The EPS projection, when its growth field is filled.
    struct EpsProjection {
        float lastyearnumplotted = 0;
        double lastepsplotted = 0;
        QString projectedEps; // line 141
        float ProjEPS = 0;
    };
    std::optional<EpsProjection> epsProjection;
    std::optional<double> ProjSales;
};

// The EPS years plotted, 11 - n to 10: from line 95, or while it is empty from the EPS cells.
int plottedYears(const PassInput &in);

// What the Graph page's graph of `plot` finds besides its picture, without drawing it.
GraphFigures screenFigures(const SSGgraph &plot, const PassInput &in);

// The third series' legend on the Graph page: net income where its letters stand on the graph,
// pretax income where that is the series; none otherwise.
std::optional<QString> pretaxLegend(const SSGgraph &plot, const PassInput &in, const GraphFigures &figures);

// One drawing pass of the semi-log graph over a freshly filled record: sets the record's margins
// and Xscale, draws into `picture` and returns what the pass writes into the study and window.
PassResult plotSemiLog(SSGgraph &plot, const PassInput &in, const TextMetrics &metrics, DisplayList &picture);

} // namespace semilog
