#pragma once

#include "graph/DisplayList.h"
#include "graph/SSGgraph.h"
#include "graph/SemiLogPass.h"

#include <QString>

#include <array>
#include <optional>

// The study's graph page (the printed front page): its geometry, the semi-log graph at page
// scale and the text blocks around it, recorded in page points for the window to print.
namespace graphpage {

// Where the printed graph lies on the page and how years and values map to page positions.
struct Geometry {
    int GraphWidth = 0;
    int GraphHeight = 690;
    int Xoffset = 55;
    int Yoffset = 160;
    int Xinset = 35;
    int Yinset = 31;
    double Xscale = 0;
    double YearStep = 1;
    double ColumnWidth = 0;
    int FirstYear = 0;
    double MaxPlotValue = 0;
    double MinPlotValue = 0;
    int BottomDecade = 0;
    int DecadeCount = 1;
    double Yscale = 0;
    // False when the study has no positive value to set a scale by: the page then draws the
    // frame, the year columns and the texts, and no value has a height.
    bool hasValues = false;

    int bottom() const { return GraphHeight - Yinset; }
    int right() const { return GraphWidth - Xinset; }
    // The page x of a year position.
    int XPos(double p) const;
    // The page y of a value; none for a value with no logarithm or a page without a scale.
    std::optional<int> YPos(double v) const;
    // The page y of a base-10 logarithm.
    std::optional<int> YL(double lg) const;
    // Year columns 0 to columnCount() - 1.
    int columnCount() const;
    int columnX(int i) const;
};

// The horizontal geometry of a page `surfaceWidth` points wide.
Geometry pageGeometry(double surfaceWidth);

// The vertical scale from the graph record's values: the largest sales or positive pretax value
// sets the top, the smallest positive EPS (and scaled cash flow when it is plotted) the bottom.
// A study missing one end takes it from the other group; one with no positive value has none.
void setValueScale(Geometry &g, const SSGgraph &plot, qint64 cScaleFactor, bool plotCashFlow, qint64 extraCycles);

// The EPS year count of study line 95: years 11 - N to 10 are plotted; 0 to 10.
int epsYearCount(const QString &lastEpsYearIndex);

// The scale factors the page draws with: a factor of 0 takes its default (sales 100, pretax 100,
// cash flow 1).
struct ScaleFactors {
    qint64 sales = 0, pretax = 0, cash = 0;
};
ScaleFactors printScaleFactors(qint64 sales, qint64 pretax, qint64 cash);

// The x at which the title `width` points wide is centred over the graph.
int titleX(int graphWidth, double width);

// What the page prints besides the graph record: the graph's own inputs (the graph page's, with
// the page's scale factors) and the texts of the window's controls.
struct Input {
    double width = 612;
    double height = 792;
    semilog::PassInput graph;
    QString date;                         // stDate
    QString estimatedSalesLabel;          // stEstimatedSales
    QString estimatedEpsLabel;            // stEstimatedEPS
    QString aceEstimate;                  // stACEestimate
    QString currentPriceField;            // efCurrentPrice
    QString exchange, industry;
    QString prefAuth, prefIssued, commonAuth, commonIssued, diluted, prefDiv, debt, capital;
    QString preparer;
    QString time;                         // the time of printing, as the footer shows it
};

struct Result {
    Geometry geometry;
    int N = 0;
    QString HistoricalSales, HistoricalEPS;
    std::optional<QString> projectedEps; // the EPS projection's text, when it ran
    std::optional<QString> projectedSales;
};

// Records the page, after its title, in page points: date, graph, growth-rate lines, results
// box, stock prices, share data, footer and the plot edges, in that order.
Result drawGraphPage(const SSGgraph &plot, const Input &in, const semilog::TextMetrics &metrics,
                     semilog::DisplayList &page);

} // namespace graphpage
