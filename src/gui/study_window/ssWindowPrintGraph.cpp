// The study's graph page (the front page) on a printed page. The page's arithmetic and layout
// are core's (printing/GraphPage); this reads the window and puts the recorded page on paper.
#include "study_window/ssWindow.h"

#include "graph/GraphPreparation.h"
#include "graph/SemiLogPainter.h"
#include "printing/GraphPage.h"
#include "printing/PageSurface.h"
#include "study/StudyGrids.h"
#include "study/StudyLines.h"

#include <QLocale>
#include <QTime>

namespace line = study::line;

namespace {

QColor colourOf(Rgb rgb)
{
    return QColor(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
}

// Each primitive carries its own colour, pen and text state; the surface keeps the last.
void drawOnPage(PageSurface &page, const semilog::DisplayList &list)
{
    using Kind = semilog::Primitive::Kind;
    for (const semilog::Primitive &p : list) {
        page.foreColor = colourOf(p.colour);
        page.penWidth = p.penWidth;
        page.penHeight = p.penHeight;
        switch (p.kind) {
        case Kind::Line:
            page.drawLine(p.x1, p.y1, p.x2, p.y2);
            break;
        case Kind::FillRect:
            page.fillRect(p.x1, p.y1, p.x2, p.y2);
            break;
        case Kind::FrameRect:
            page.drawRect(p.x1, p.y1, p.x2, p.y2);
            break;
        case Kind::FillOval:
            page.fillOval(p.x1, p.y1, p.x2, p.y2);
            break;
        case Kind::Text:
            page.textFont = QStringLiteral("Arial");
            page.textSize = p.textSize;
            page.bold = p.bold;
            page.drawText(p.text, p.x1, p.y1);
            break;
        }
    }
}

} // namespace

void ssWindow::PrintGraph(PageSurface &page, const QString &)
{
    // The page is drawn from copies of the study and the graph's data, so printing changes
    // neither the study nor what the Graph page shows: typed but unsaved grid edits are printed,
    // a typed projected EPS stays as typed, and the study is not marked changed.
    study::StudyLines lines = ssgdata();
    study::AnnualCells cells;
    std::array<semilog::AnnualGraphCells, study::kYears> annual;
    for (int row = 0; row < study::kYears; ++row) {
        for (int column = 0; column < study::kAnnualColumns; ++column)
            cells[size_t(row)][size_t(column)] = lbAnnualData->cell(row, column);
        annual[size_t(row)] = {lbAnnualData->cell(row, 7), lbAnnualData->cell(row, 8), lbAnnualData->cell(row, 9)};
    }
    const auto notAvailable = study::annualToLines(cells, lines);
    const semilog::GraphGridFill fill = semilog::graphDataGrid(lines, annual);
    SSGgraph plot;
    semilog::fillPlot(plot, QList<semilog::GraphRow>(fill.rows.begin(), fill.rows.end()));

    // The page's scale defaults stay with the window, so the Graph page drawn later matches it.
    const graphpage::ScaleFactors factors =
        graphpage::printScaleFactors(graphScale().sales, graphScale().pretax, graphScale().cashFlow);
    rescaleGraph([&factors](GraphScales &s) {
        s.sales = factors.sales;
        s.pretax = factors.pretax;
        s.cashFlow = factors.cash;
    });

    graphpage::Input in;
    in.width = page.width();
    in.height = page.height();
    in.graph = graphPassInput(int(page.width()), int(page.height()));
    in.graph.lastEpsYearIndex = lines[line::LastEPSYearIndex];
    in.graph.currentPrice = lines[line::CurrentPrice];
    in.graph.yearHigh = lines[line::FiftyTwoWeekHigh];
    in.graph.yearLow = lines[line::FiftyTwoWeekLow];
    // The page prints the estimates as the Graph page's fields show them.
    in.graph.EstEPSGrowth = EstEPSGrowth->text();
    in.graph.EstSalesGrowth = EstSalesGrowth->text();
    for (int year = 1; year <= study::kYears; ++year) {
        if (notAvailable[size_t(year)])
            in.graph.DontPlot[size_t(year)] = true;
        in.graph.cashDontPlot[size_t(year)] = fill.cashDontPlot[size_t(year)];
    }
    if (fill.PretaxPlotSymbol)
        in.graph.PretaxPlotSymbol = *fill.PretaxPlotSymbol;
    in.date = stDate->text();
    in.estimatedSalesLabel = stEstimatedSales->text();
    in.estimatedEpsLabel = stEstimatedEPS->text();
    in.aceEstimate = stACEestimate->text();
    in.currentPriceField = efCurrentPrice->text();
    in.exchange = pmExchange->currentText();
    in.industry = efIndustry->text();
    in.prefAuth = efPrefAuth->text();
    in.prefIssued = efPrefIssued->text();
    in.commonAuth = efCommonAuth->text();
    in.commonIssued = efCommonIssued->text();
    in.diluted = efDiluted->text();
    in.prefDiv = efPrefDiv->text();
    in.debt = efDebt->text();
    in.capital = efCapital->text();
    in.preparer = efPreparer->text();
    in.time = QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);

    const semilog::QtTextMetrics metrics;
    semilog::DisplayList list;
    const graphpage::Result result = graphpage::drawGraphPage(plot, in, metrics, list);
    HistoricalSales->setText(result.HistoricalSales);
    HistoricalEPS->setText(result.HistoricalEPS);

    // The title is set in the surface's own starting font.
    const QString title = efCompanyName->text() + QStringLiteral("  (") + efTickerSymbol->text() + u')';
    page.foreColor = Qt::black;
    page.drawText(title, graphpage::titleX(result.geometry.GraphWidth, page.textWidth(title)), 40);
    page.italic = false;
    page.underline = false;
    drawOnPage(page, list);

    // A page printed after this one starts from the footer's text and the edges' pen.
    page.textFont = QStringLiteral("Arial");
    page.textSize = 8;
    page.bold = false;
    page.italic = false;
    page.underline = false;
    page.foreColor = Qt::black;
    page.penHeight = 1;
}
