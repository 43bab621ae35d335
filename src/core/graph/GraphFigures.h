#pragma once

#include "graph/SSGgraph.h"

#include <QString>

#include <array>
#include <optional>

// What the semi-log graph works out from a study besides its picture: the trends of EPS and
// sales and the projections five years out. None of it depends on the surface drawn on, so the
// study document finds the figures without a drawing and every drawing finds the same ones.
namespace semilog {

// The bounds of the value scale: a smallest value above `ceiling` (or at it, when
// `ceilingIsMissing`) counts as missing, and a graph with none below it has no values.
struct RangeLimits {
    double ceiling = 1.0e9;
    bool ceilingIsMissing = true;
};

// A series' logarithms fitted by least squares over the plotted years.
struct Trend {
    double intercept = 0;
    double slope = 0;
    double rate = 0; // percent a year
    double R2 = 0;
    // Two years or more took part: from fewer there is no trend, and no rate or R^2.
    bool fitted = false;
    // The fitted base-10 logarithm at a year position.
    double at(double p) const { return intercept + slope * p; }
};

// Where the EPS projection starts, whether or not an estimate projects from it.
struct EpsStart {
    double base = 0;  // the year position it starts from, 1 to 11
    double eps = 0;   // the EPS it starts from
    double start = 0; // where its line starts on the year axis
};

struct EpsProjection : EpsStart {
    double value = 0;  // the projected EPS
    QString projected; // "-#.00"
};

struct SalesProjection {
    int year = 0;       // the fiscal year it starts from, 1 to 10
    double plotted = 0; // the projected sales over the sales scale factor
    QString projected;  // "-#.0"
};

// What the figures are found from besides the graph record. The rule flags differ between the
// Graph page and the printed page.
struct FigureInput {
    int yearCount = 0;               // EPS years plotted: 11 - yearCount to 10
    std::array<bool, 16> DontPlot{}; // element k (1 to 10): fiscal year k left out
    qint64 sScaleFactor = 100;
    qint64 cScaleFactor = 1;
    bool cashCounts = false; // scaled cash flow takes part in the value range
    RangeLimits limits;
    QString EstEPSGrowth;   // percent, whole as the study holds it; empty: no EPS projection
    QString EstSalesGrowth; // percent; empty: no sales projection
    int numQtrs = 0;
    std::array<double, 5> QTRdata{};
    int ProjectionType = 0;
    bool thirdBaseWithoutQuarters = false; // a latest-quarter base needs no quarter counted
    bool projectsWithoutKeptYear = false;  // all years left out: projects from the tenth
    bool wholeEndYear = false;             // the projection's end year taken as an int
};

struct GraphFigures {
    Trend eps, sales;
    // Where the value scale's bottom decade cuts the trends; none without a positive value.
    std::optional<int> bottomDecade;
    // None from a loss or a year without EPS: the semi-log graph draws no line from there, so no
    // EPS is projected, whatever the estimate.
    std::optional<EpsStart> epsStart;
    std::optional<EpsProjection> epsProjection;
    std::optional<SalesProjection> salesProjection;
    double endYear = 0; // the year position the projections reach
};

// The year position where a trend leaves the graph through its bottom decade, or `p` where it
// is still above it.
double cutAtBottom(const Trend &trend, std::optional<int> bottomDecade, double p);

GraphFigures graphFigures(const SSGgraph &plot, const FigureInput &in);

// The Graph page's and printed page's texts of the historical growth rates; the caption alone
// without a trend.
QString historicalEpsText(const GraphFigures &figures);
QString historicalSalesText(const GraphFigures &figures);
// A trend's rate and R^2 as the study stores them, "-#.00"; empty without a trend.
QString trendRateLine(const Trend &trend);
QString trendR2Line(const Trend &trend);
// An R^2 label: the caption, " = " and the R^2 line, or the caption alone without one.
QString r2Text(QStringView caption, const QString &r2);

} // namespace semilog
