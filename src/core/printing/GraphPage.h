#pragma once

#include "graph/DisplayList.h"
#include "graph/SSGgraph.h"
#include "graph/SemiLogDrawing.h"
#include "graph/SemiLogPass.h"
#include "study/StudyLines.h"

#include <QDate>

#include <QRect>
#include <QString>

#include <array>
#include <optional>

// The study's graph page (the printed front page): its geometry, the semi-log graph at page
// scale and the text blocks around it, recorded in page points for the window to print.
namespace graphpage {

// Where the printed graph lies on the page and how years and values map to page positions.
using Geometry = semilog::Geometry;

// The horizontal geometry of a page `surfaceWidth` points wide.
Geometry pageGeometry(double surfaceWidth);

// The vertical scale from the graph record's values: the largest sales or positive pretax value
// sets the top, the smallest positive EPS (and scaled cash flow when it is plotted) the bottom.
// A study missing one end takes it from the other group; one with no positive value has none.
void setValueScale(Geometry &g, const SSGgraph &plot, qint64 cScaleFactor, bool plotCashFlow, qint64 extraCycles);

// The scale factors the page draws with: a factor of 0 takes its default (sales 100, pretax 100,
// cash flow 1).
struct ScaleFactors {
    qint64 sales = 0, pretax = 0, cash = 0;
};
ScaleFactors printScaleFactors(qint64 sales, qint64 pretax, qint64 cash);

// The chart's own part of the page, between the header blocks over it and the growth-rate lines
// under it: the graph keeps inside it, as the Graph page's picture keeps inside its edges.
QRect chartFrame(const Geometry &g);

// The x at which the title `width` points wide is centred over the graph.
int titleX(int graphWidth, double width);

// What the page prints besides the graph record: the graph's own inputs (the graph page's, with
// the page's scale factors) and the texts of the window's controls.
struct Input {
    double width = 612;
    double height = 792;
    semilog::PassInput graph;
    QString date;                // stDate
    QString estimatedSalesLabel; // stEstimatedSales
    QString estimatedEpsLabel;   // stEstimatedEPS
    QString aceEstimate;         // stACEestimate
    QString currentPriceField;   // efCurrentPrice
    QString exchange, industry;
    QString prefAuth, prefIssued, commonAuth, commonIssued, diluted, prefDiv, debt, capital;
    QString preparer;
    QString time; // the time of printing, as the footer shows it
};

// The texts the page prints of the study, from its lines as the Company Data fields and the Graph
// page's analysts' estimate show them; the date is `today`'s.
void takeStudyTexts(Input &in, const study::StudyLines &lines, QDate today);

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
