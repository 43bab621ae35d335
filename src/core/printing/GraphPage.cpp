/*
 * Records the study's graph page as drawing steps in a display list. takeStudyTexts copies the
 * study's lines into an Input as ready-to-print texts, and drawGraphPage empties the list and runs
 * a Page over that Input and the graph record. Page::run settles year count, scale factors and
 * geometry first, draws the graph clipped to its frame, then adds the text blocks, which read that
 * geometry and the growth texts. Colour, font and pen carry over from one block to the next, so
 * reordering the blocks can change how they look.
 */
#include "printing/GraphPage.h"
#include "printing/PrintLayout.h"
#include "study/CompanyFields.h"
#include "study/DataEntry.h"
#include "text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace graphpage {

using semilog::kBlack;
using semilog::kGrey;

// The width is clamped before the cast because converting a double beyond the range of int is
// undefined. A 612 point page gives a GraphWidth of 592; a width of 0 or less gives -20.
Geometry pageGeometry(double surfaceWidth)
{
    Geometry g;
    g.GraphWidth = int(std::trunc(std::clamp(surfaceWidth, 0.0, 1.0e6))) - 20;
    semilog::setYearScale(g);
    return g;
}

void setValueScale(Geometry &g, const SSGgraph &plot, qint64 cScaleFactor, bool plotCashFlow, qint64 extraCycles)
{
    semilog::setValueScale(g, plot, cScaleFactor, plotCashFlow, semilog::RangeLimits{}, extraCycles);
}

void takeStudyTexts(Input &in, const study::StudyLines &lines, QDate today)
{
    namespace line = study::line;
    // Amounts as their fields show them: one never given stays empty rather than print as .00.
    const auto money = [&lines](int n) { return study::fieldAmountShown(lines[n]); };
    in.date = study::dateShown(today);
    in.aceEstimate = study::aceEstimateLabel(lines[line::AnalystEPSGrowth]);
    in.currentPriceField = money(line::CurrentPrice);
    in.exchange = study::exchangeName(study::exchangeRow(lines[line::ExchangeCode]));
    in.industry = lines[line::StudyIndustry];
    in.prefAuth = lines[line::PreferredSharesAuthorized];
    in.prefIssued = lines[line::PreferredSharesIssued];
    in.commonAuth = lines[line::CommonSharesAuthorized];
    in.commonIssued = lines[line::CommonSharesIssued];
    in.diluted = lines[line::PotentialDilution];
    in.prefDiv = lines[line::PreferredDividend];
    in.debt = money(line::Debt);
    // Reads in.debt back, so the debt has to be set first. With no capitalization, or no
    // percentage to be had, this stays empty and shareData prints its label without a percent
    // sign.
    in.capital = lines[line::TotalCapitalization].isEmpty()
                     ? QString()
                     : study::debtPercentage(in.debt, money(line::TotalCapitalization)).value_or(QString());
    in.preparer = lines[line::PreparedBy];
}

// Only an exact 0 is replaced: (0, 50, 0) becomes 100, 50 and 1, while a negative factor passes
// through unchanged.
ScaleFactors printScaleFactors(qint64 sales, qint64 pretax, qint64 cash)
{
    return {sales == 0 ? 100 : sales, pretax == 0 ? 100 : pretax, cash == 0 ? 1 : cash};
}

QRect chartFrame(const Geometry &g)
{
    // Just under the share data's last rule, six points over the plot, and just over the
    // capitals of the first growth-rate line.
    return QRect(QPoint(0, g.Yoffset - 5), QPoint(g.GraphWidth, g.GraphHeight - 6));
}

// Half the title's width is taken from the graph's centre and the result cut to a whole point: for
// a graph 592 wide the centre is 55 + 230.88 = 285.88, so a title 100 wide starts at 235.
int titleX(int graphWidth, double width)
{
    const double centre = 55 + (graphWidth * 0.78) / 2;
    return int(std::trunc(centre - width / 2));
}

namespace {

// The printed page draws with the Look's defaults: thin lines and small texts. Only a loss sinks
// to the year axis, as on the Graph page: a year without figures reads as 0 and is no loss.
const semilog::Look kPageLook = [] {
    semilog::Look look;
    look.everyNonPositiveSinks = false;
    return look;
}();

class Page : public semilog::SemiLogDrawing {
public:
    Page(const SSGgraph &plot, const Input &input, const semilog::TextMetrics &metrics, semilog::DisplayList &list)
        : SemiLogDrawing(plot, input.graph, kPageLook, metrics, list), page(input)
    {
    }

    Result run();

private:
    // The results box stands over the first six columns.
    int gridStartOverBox() const override { return G.Xoffset + 201; }
    bool columnStopsAtBox(int i, int) const override { return i <= 6; }
    // The width of 201 is the same figure gridStartOverBox adds to Xoffset; change both together,
    // or the grid lines over the box no longer start at its right edge.
    void boxWithGrid() override
    {
        g.ForeColor = kBlack;
        g.DrawRect(G.Xoffset, G.Yoffset, 201, 155);
    }
    // For computed positions: x is cut to a whole point, toward zero.
    void text(const QString &s, double x, int y) { g.DrawString(s, int(std::trunc(x)), y); }
    void setFont(int size, bool bold)
    {
        g.TextSize = size;
        g.Bold = bold;
    }

    void date();
    void growthLines();
    void resultsBox();
    void stockPrices();
    void shareData();
    void footer();
    void plotEdges();

    // A reference, not a copy: the Input has to outlive the Page, as it does within drawGraphPage.
    const Input &page;
    Result r;
};

// The scale factors and geometry must be in place before setScales, and the historical texts must
// be in the result before growthLines prints them. The clip covers drawGraph alone; left on, it
// would also apply to the blocks that print outside the chart frame. The geometry is copied out
// last, as the drawing used it.
Result Page::run()
{
    r.N = yearCount = semilog::epsYearCount(in.lastEpsYearIndex);
    sScaleFactor = in.sScaleFactor;
    pScaleFactor = in.pScaleFactor;
    cScaleFactor = in.cScaleFactor;
    G = pageGeometry(page.width);
    setScales();
    date();
    g.Clip = chartFrame(G);
    drawGraph();
    g.Clip.reset();
    r.HistoricalEPS = historicalEps();
    r.HistoricalSales = historicalSales();
    if (figures.epsProjection)
        r.projectedEps = figures.epsProjection->projected;
    if (figures.salesProjection)
        r.projectedSales = figures.salesProjection->projected;
    growthLines();
    resultsBox();
    stockPrices();
    shareData();
    footer();
    plotEdges();
    r.geometry = G;
    return r;
}

void Page::date()
{
    setFont(10, false);
    g.ForeColor = kBlack;
    // The anchor uses the same 78 percent of the graph width as titleX: 461.76 points right of
    // Xoffset on a page 612 wide.
    const double anchor = G.Xoffset + G.GraphWidth * 0.78;
    text(QStringLiteral("Date: ") + page.date, anchor - g.StringWidth(page.date), 40);
}

void Page::growthLines()
{
    setFont(9, false);
    g.ForeColor = kBlack;
    const int y = G.GraphHeight;
    g.DrawString(r.HistoricalSales, 70, y + 3);
    g.DrawString(r.HistoricalEPS, 300, y + 3);
    g.DrawString(printout::labelledAmount(page.estimatedSalesLabel + QStringLiteral("= "), in.EstSalesGrowth, {}, u"%"),
                 70, y + 13);
    // The growth text prepared for showing wins; the plain input stands in only when that one is
    // empty.
    const QString &epsGrowth = in.EstEPSGrowthShown.isEmpty() ? in.EstEPSGrowth : in.EstEPSGrowthShown;
    g.DrawString(printout::labelledAmount(page.estimatedEpsLabel + QStringLiteral("= "), epsGrowth, {}, u"%"), 300,
                 y + 13);
    g.DrawString(page.aceEstimate, 300, y + 27);
}

void Page::resultsBox()
{
    // The captions are placed from the box's top left corner, so they move with the box that
    // boxWithGrid draws.
    const int X0 = G.Xoffset, Y0 = G.Yoffset;
    setFont(9, true);
    g.DrawString(QStringLiteral("Recent Quarterly Results"), X0 + 50, Y0 + 15);
    setFont(9, false);
    g.DrawString(QStringLiteral("Earnings"), X0 + 158, Y0 + 40);
    g.DrawString(QStringLiteral("Sales          Per Share"), X0 + 108, Y0 + 50);
    g.DrawString(QStringLiteral(" ($M)                ($)   "), X0 + 108, Y0 + 60);
    // The rules take the pen the graph left, clear of the figures above them.
    quarterRows({.salesRule = {95, 140},
                 .epsRule = {152, 197},
                 .salesEdge = {135, 135, 133},
                 .epsEdge = {185, 185, 190},
                 .centredPen = true});
}

void Page::stockPrices()
{
    // An empty field prints empty, not as a price of 0.
    const auto money = study::fieldAmountShown;
    setFont(9, true);
    g.ForeColor = kBlack;
    g.DrawString(QStringLiteral("Stock Prices"), 70, 50);
    setFont(9, false);
    // takeStudyTexts has already put this price through the same formatter, so the formatter must
    // leave its own output unchanged.
    g.DrawString(printout::labelledAmount(QStringLiteral("Current Price = "), money(page.currentPriceField), u"$"), 70,
                 60);
    g.DrawString(printout::labelledRange(QStringLiteral("52 Week Range = "), money(in.yearLowField),
                                         money(in.yearHighField), u" to "),
                 200, 60);
    g.DrawString(QStringLiteral("Exchange: ") + page.exchange, 70, 70);
    g.DrawString(QStringLiteral("Industry: ") + page.industry, 70, 80);
}

void Page::shareData()
{
    setFont(9, true);
    // No colour is set before this heading: it prints in the black that stockPrices left.
    g.DrawString(QStringLiteral("Share Data"), 70, 110);
    g.PenHeight = 1;
    g.ForeColor = kGrey;
    // Each row's baseline sits just above its rule: 110 over 112, 122 over 125, 135 over 140 and
    // 150 over 154. Move a row and its rule together.
    for (int y : {112, 125, 140, 154})
        g.DrawLine(65, y, 400, y);
    g.DrawLine(65, 112, 65, 154);
    g.DrawLine(400, 112, 400, 154);
    // Back to black, or the table's texts would print in the grey of its rules.
    g.ForeColor = kBlack;
    setFont(9, false);
    g.DrawString(QStringLiteral("Authorized"), 150, 110);
    g.DrawString(QStringLiteral("Issued"), 220, 110);
    g.DrawString(QStringLiteral("Preferred:"), 70, 122);
    g.DrawString(page.prefAuth, 150, 122);
    g.DrawString(page.prefIssued, 220, 122);
    g.DrawString(QStringLiteral("Common:"), 70, 135);
    g.DrawString(page.commonAuth, 150, 135);
    g.DrawString(page.commonIssued, 220, 135);
    g.DrawString(QStringLiteral("Dilution: ") + page.diluted, 280, 150);
    g.DrawString(QStringLiteral("Preferred Stock Dividend: ") + page.prefDiv, 70, 150);
    // Debt and capitalization are placed from the graph's right end and shift with the page width,
    // while the table's frame stays at 65 to 400.
    g.DrawString(QStringLiteral("Debt ($M): ") + page.debt, G.GraphWidth - 240, 100);
    g.DrawString(printout::labelledAmount(QStringLiteral("% Total Cap.: "), page.capital, {}, u"%"), G.GraphWidth - 240,
                 110);
}

void Page::footer()
{
    setFont(8, false);
    g.ForeColor = kBlack;
    // Clamped before the cast for the same reason as the page width; a height of 792 puts the
    // footer's baseline at 789.
    const int surfaceHeight = int(std::trunc(std::clamp(page.height, -1.0e6, 1.0e6)));
    g.DrawString(QStringLiteral("Printed: ") + page.date + QStringLiteral("   ") + page.time +
                     QStringLiteral("      Prepared by: ") + page.preparer,
                 15, surfaceHeight - 3);
}

// Runs last and with the clip off, so the black axes lie over whatever the graph drew along them.
void Page::plotEdges()
{
    g.ForeColor = kBlack;
    g.PenHeight = 1;
    g.DrawLine(G.Xoffset, G.Yoffset, G.Xoffset, G.bottom());
    g.DrawLine(G.Xoffset, G.bottom(), G.right(), G.bottom());
}

} // namespace

// Whatever the list held before is dropped, so anything else meant for the same list has to be
// added after this returns.
Result drawGraphPage(const SSGgraph &plot, const Input &in, const semilog::TextMetrics &metrics,
                     semilog::DisplayList &page)
{
    page.clear();
    Page p(plot, in, metrics, page);
    return p.run();
}

} // namespace graphpage
