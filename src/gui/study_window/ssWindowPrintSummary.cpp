// The one-page company summary: the company, its figures, the study graph and the worksheet's verdict.
#include "study_window/ssWindow.h"

#include "study_window/GraphPageView.h"

#include "graph/SemiLogPainter.h"
#include "printing/PageSurface.h"
#include "printing/PrintLayout.h"
#include "study/CompanyFields.h"
#include "study/StudyGrids.h"
#include "text/ShownText.h"

#include <QRectF>

namespace line = study::line;

namespace {

constexpr int AnnualTop = 80;
constexpr int QuarterTop = 330;
constexpr int RowStep = 11;

void setText(PageSurface &g, double size, bool bold)
{
    g.textSize = size;
    g.bold = bold;
}

// A growth estimate as its field shows the fraction its line holds.
QString estimateShown(const QString &fraction)
{
    return fraction.isEmpty() ? QString() : study::growthPercent(fraction, u"-#.00");
}

} // namespace

// The summary prints the study as the document holds it, as a save would store it; the pages
// show the same through the same readings of its lines.
void ssWindow::PrintCompanyData()
{
    printJob([this](PageSurface &g) {
        const double W = g.width();
        const double H = g.height();
        g.textFont = QStringLiteral("Arial");
        g.foreColor = Qt::black;
        // An added year waits in the annual grid until written back; printJob puts the lines back.
        keepAddedYear();
        const study::StudyLines &l = m_document.lines();

        setText(g, 12, true);
        g.drawText(printout::summaryTitle(text::shownInLine(l[line::StudyCompanyName]),
                                          study::exchangeName(study::exchangeRow(l[line::ExchangeCode])),
                                          text::shownInLine(l[line::TickerSymbol])),
                   25, 20);
        setText(g, 10, true);
        const QString price = printout::labelledAmount(QStringLiteral("Current Price: "), l[line::CurrentPrice], u"$");
        g.drawText(price, printout::rightAligned(W - 30, g.textWidth(price)), 20);
        setText(g, 10, false);
        const QString range = printout::labelledRange(QStringLiteral("52-Wk Range: "), l[line::FiftyTwoWeekLow],
                                                      l[line::FiftyTwoWeekHigh], u" to ");
        g.drawText(range, printout::rightAligned(W - 30, g.textWidth(range)), 32);
        g.drawText(QStringLiteral("Sector: ") + study::sectorShown(l[line::StudySector]), 25, 32);
        g.drawText(QStringLiteral("Industry: ") + l[line::StudyIndustry], 25, 44);
        setText(g, 9, false);
        g.drawText(QStringLiteral("Description: ") + m_document.description(), 25, 56, 530);

        setText(g, 12, true);
        g.drawText(QStringLiteral("ANNUAL DATA"), 250, AnnualTop + 27);
        setText(g, 10, false);
        g.drawText(QStringLiteral("Fiscal Year Ends: ") +
                       study::fiscalYearShown(l[line::FiscalYearEnd], l[line::LastFiscalYear]).value_or(QString()),
                   410, AnnualTop + 27);
        setText(g, 10, true);
        g.drawText(
            QStringLiteral("Year      High Price     Low Price         E/S              Div           Bk Val          "
                           "      Sales             Net Profit          % Tax"),
            25, AnnualTop + 38);
        setText(g, 10, false);
        // Each figure ends at its column's edge and keeps clear of the one before; the years
        // take the first 28 points.
        const int annualEdges[9] = {53, 104, 168, 218, 273, 328, 407, 478, 538};
        // A window that never showed or fetched a study has empty grids.
        const bool gridsFilled = m_studyShown || !l[line::LastFiscalYear].isEmpty();
        study::StudyLines filled = l;
        const study::AnnualCells annual = study::fillAnnual(filled).cells;
        for (int r = 0; gridsFilled && r < study::kYears; ++r) {
            const double y = AnnualTop + 50 + r * RowStep;
            g.drawFitted(annual[size_t(r)][0], 25, y, annualEdges[0] - 25);
            for (int c = 1; c <= 8; ++c) {
                const double width = annualEdges[c] - annualEdges[c - 1] - 4;
                g.drawFitted(annual[size_t(r)][size_t(c)], annualEdges[c] - width, y, width, true);
            }
        }

        setText(g, 12, true);
        g.drawText(QStringLiteral("QUARTERLY DATA"), 75, QuarterTop - 30);
        setText(g, 10, true);
        g.drawText(QStringLiteral("QTR                 Sales           EPS     Dividend"), 40, QuarterTop - 15);
        setText(g, 10, false);
        const study::QuarterValues quarters = study::quarterValues(l);
        const study::QuarterNames names = study::quarterNames(study::slashDate(l[line::QuarterEndDate]),
                                                              l[line::FiscalYearEnd], l[line::LastFiscalYear]);
        for (int i = 0; i < study::kQuarterRows; ++i) {
            const double y = QuarterTop + i * RowStep;
            for (int c = 0; c <= 3; ++c) {
                const QString cell = !gridsFilled ? QString()
                                     : c == 0     ? names.rows[size_t(i)]
                                                  : quarters[size_t(i)][size_t(c - 1)];
                const auto [edge, width] = printout::SummaryQuarterColumns[size_t(c)];
                if (g.textWidth(cell) <= width)
                    g.drawText(cell, printout::rightAligned(edge, g.textWidth(cell), true), y);
                else
                    g.drawFitted(cell, edge - width, y, width, true);
            }
        }

        // Nothing draws a price chart: its frame is left blank, and without its heading.

        m_graphPage->drawForPrintout();
        if (const QImage graph = m_graphPage->printedPicture(); !graph.isNull())
            g.drawPicture(graph, QRectF(35, 425, 250, 270), QRectF(0, 0, graph.width(), graph.height()));

        // The growth lines in three columns; the verdict's lines from 310 to the page's margin.
        const semilog::GraphFigures &figures = m_document.graphFigures();
        setText(g, 8, false);
        g.drawFitted(semilog::historicalSalesText(figures), 25, 705, 141);
        g.drawFitted(printout::labelledAmount(QStringLiteral("(2) Estimated Sales Growth  = "),
                                              estimateShown(l[line::EstimatedSalesGrowth]), {}, u"%"),
                     25, 715, 141);
        g.drawFitted(semilog::historicalEpsText(figures), 170, 705, 146);
        g.drawFitted(printout::labelledAmount(QStringLiteral("(4) Estimated EPS Growth  = "),
                                              estimateShown(l[line::EstimatedEPSGrowth]), {}, u"%"),
                     170, 715, 146);
        g.drawFitted(study::aceEstimateLabel(l[line::AnalystEPSGrowth]), 320, 715, W - 25 - 320);

        // Sections 4 and 5 as the worksheet last found them; without a low price the zones last
        // found stay, as the Analysis page shows them.
        const worksheet::Analysis &a = m_document.analysis();
        const worksheet::Zones &zones = m_document.zonesShown().zones;
        const double verdictWidth = W - 25 - 310;
        setText(g, 12, true);
        g.drawText(QStringLiteral("PE RATIO ANALYSIS"), 360, 438);
        setText(g, 10, false);
        g.drawFitted(QStringLiteral("Current PE Ratio =  ") + a.relativeValue.currentPE, 310, 450, verdictWidth);
        g.drawFitted(a.relativeValue.currentRatio, 310, 465, verdictWidth);
        g.drawFitted(QStringLiteral("5 Yr Average PE Ratio =  ") + m_document.averagePERatio(), 310, 480, verdictWidth);
        setText(g, 9, false);
        g.drawFitted(a.section5.projectedRatio, 310, 500, verdictWidth);

        setText(g, 12, true);
        g.drawText(printout::zoningHeading(m_document.zoning()), 365, 527);
        setText(g, 10, false);
        // The evaluation page's zone rows: without a low price or a forecast high, no bound.
        const auto rows = printout::zoneRows(m_document.zoning(), m_document.selectedLowPrice(), zones.buyZone,
                                             zones.holdZone, a.highPrice);
        const QString zoneNames[] = {QStringLiteral("Buy Zone =  "), QStringLiteral("Hold Zone =  "),
                                     QStringLiteral("Sell Zone =  ")};
        for (size_t k = 0; k < rows.size(); ++k)
            g.drawFitted(printout::labelledRange(zoneNames[k], rows[k].lower, rows[k].upper, u" to  "), 310,
                         540 + 15 * double(k), verdictWidth);
        g.drawFitted(printout::labelledAmount(QStringLiteral("Up/Down Ratio =  "), zones.upDown, {}, u" to 1"), 310,
                     590, verdictWidth);
        setText(g, 10, true);
        g.drawFitted(zones.recommendation, 310, 608, verdictWidth);
        setText(g, 10, false);
        g.drawFitted(a.relativeValue.relativeValue, 310, 625, verdictWidth);
        g.drawFitted(a.section5.projectedRV, 310, 637, verdictWidth);
        g.drawFitted(a.peg.peg, 310, 649, verdictWidth);
        g.drawFitted(a.peg.projectedPeg, 310, 661, verdictWidth);
        setText(g, 10, true);
        g.drawFitted(QStringLiteral("Annual Appreciation = ") + a.section5.appreciation, 310, 680, verdictWidth);
        g.drawFitted(QStringLiteral("Compounded Annual Return = ") + a.section5.totalReturn, 310, 695, verdictWidth);

        setText(g, 6, false);
        g.drawText(printout::summaryNotice(), 25, H - 3);
    });
}
