// The one-page company summary: the company, its figures, the study graph and the worksheet's verdict.
#include "study_window/ssWindow.h"

#include "study_window/GraphPageView.h"

#include "graph/SemiLogPainter.h"
#include "printing/PageSurface.h"
#include "printing/PrintLayout.h"
#include "text/NumberText.h"

#include <QRectF>

using text::format;

namespace {

constexpr int AnnualTop = 80;
constexpr int QuarterTop = 330;
constexpr int RowStep = 11;

void setText(PageSurface &g, double size, bool bold)
{
    g.textSize = size;
    g.bold = bold;
}

} // namespace

void ssWindow::PrintCompanyData()
{
    printJob([this](PageSurface &g) {
        const double W = g.width();
        const double H = g.height();
        g.textFont = QStringLiteral("Arial");
        g.foreColor = Qt::black;

        setText(g, 12, true);
        g.drawText(printout::summaryTitle(efCompanyName->text(), pmExchange->currentText(), efTickerSymbol->text()), 25,
                   20);
        setText(g, 10, true);
        const QString price = QStringLiteral("Current Price: $") + efCurrentPrice->text();
        g.drawText(price, printout::rightAligned(W - 30, g.textWidth(price)), 20);
        setText(g, 10, false);
        const QString range =
            QStringLiteral("52-Wk Range: $") + efYearLow->text() + QStringLiteral(" to $") + efYearHigh->text();
        g.drawText(range, printout::rightAligned(W - 30, g.textWidth(range)), 32);
        g.drawText(QStringLiteral("Sector: ") + efSector->text(), 25, 32);
        g.drawText(QStringLiteral("Industry: ") + efIndustry->text(), 25, 44);
        setText(g, 9, false);
        g.drawText(QStringLiteral("Description: ") + m_document.description(), 25, 56, 530);

        setText(g, 12, true);
        g.drawText(QStringLiteral("ANNUAL DATA"), 250, AnnualTop + 27);
        setText(g, 10, false);
        g.drawText(QStringLiteral("Fiscal Year Ends: ") + efFiscalYear->text(), 410, AnnualTop + 27);
        setText(g, 10, true);
        g.drawText(
            QStringLiteral("Year      High Price     Low Price         E/S              Div           Bk Val          "
                           "      Sales             Net Profit          % Tax"),
            25, AnnualTop + 38);
        setText(g, 10, false);
        // Each figure ends at its column's edge and keeps clear of the one before; the years
        // take the first 28 points.
        const int annualEdges[9] = {53, 104, 168, 218, 273, 328, 407, 478, 538};
        for (int r = 0; r < lbAnnualData->rowCount(); ++r) {
            const double y = AnnualTop + 50 + r * RowStep;
            g.drawFitted(lbAnnualData->cell(r, 0), 25, y, annualEdges[0] - 25);
            for (int c = 1; c <= 8; ++c) {
                const double width = annualEdges[c] - annualEdges[c - 1] - 4;
                g.drawFitted(lbAnnualData->cell(r, c), annualEdges[c] - width, y, width, true);
            }
        }

        setText(g, 12, true);
        g.drawText(QStringLiteral("QUARTERLY DATA"), 75, QuarterTop - 30);
        setText(g, 10, true);
        g.drawText(QStringLiteral("QTR                 Sales           EPS     Dividend"), 40, QuarterTop - 15);
        setText(g, 10, false);
        for (int i = 0; i < 5; ++i) {
            const double y = QuarterTop + i * RowStep;
            for (int c = 0; c <= 3; ++c) {
                const QString cell = lbQTRdata->cell(i, c);
                const double edge = c == 0 ? 85 : 95 + 45 * c;
                const double width = c == 0 ? 45 : 41;
                if (g.textWidth(cell) <= width)
                    g.drawText(cell, printout::rightAligned(edge, g.textWidth(cell), true), y);
                else
                    g.drawFitted(cell, edge - width, y, width, true);
            }
        }

        // Nothing draws a price chart for this frame: it stays blank under its heading.
        setText(g, 12, true);
        g.drawText(QStringLiteral("PRICE AND VOLUME"), 340, 265);
        g.bold = false;

        m_graphPage->drawForPrintout();
        if (const QImage graph = m_graphPage->printedPicture(); !graph.isNull())
            g.drawPicture(graph, QRectF(35, 425, 250, 270), QRectF(0, 0, graph.width(), graph.height()));

        // The growth lines in three columns; the verdict's lines from 310 to the page's margin.
        setText(g, 8, false);
        const GraphPageView &graphPage = *m_graphPage;
        g.drawFitted(graphPage.historicalSales(), 25, 705, 141);
        g.drawFitted(graphPage.estimatedSalesLabel() + QStringLiteral(" = ") + graphPage.salesEstimate() + u'%', 25,
                     715, 141);
        g.drawFitted(graphPage.historicalEps(), 170, 705, 146);
        g.drawFitted(graphPage.estimatedEpsLabel() + QStringLiteral(" = ") + graphPage.epsEstimate() + u'%', 170, 715,
                     146);
        g.drawFitted(graphPage.aceEstimateLabel(), 320, 715, W - 25 - 320);

        const double verdictWidth = W - 25 - 310;
        setText(g, 12, true);
        g.drawText(QStringLiteral("PE RATIO ANALYSIS"), 360, 438);
        setText(g, 10, false);
        g.drawFitted(QStringLiteral("Current PE Ratio =  ") + stCurrentPE->text(), 310, 450, verdictWidth);
        g.drawFitted(stCurrentRatio->text(), 310, 465, verdictWidth);
        g.drawFitted(QStringLiteral("5 Yr Average PE Ratio =  ") + stAvePE->text(), 310, 480, verdictWidth);
        setText(g, 9, false);
        g.drawFitted(stprojratio->text(), 310, 500, verdictWidth);

        setText(g, 12, true);
        g.drawText(printout::zoningHeading(m_document.zoning()), 365, 527);
        setText(g, 10, false);
        const QString buy = format(BuyZone, u"#.00");
        const QString hold = format(HoldZone, u"#.00");
        g.drawFitted(QStringLiteral("Buy Zone =  $") + efLowPrice->text() + QStringLiteral(" to  $") + buy, 310, 540,
                     verdictWidth);
        g.drawFitted(QStringLiteral("Hold Zone =  $") + buy + QStringLiteral(" to  $") + hold, 310, 555, verdictWidth);
        g.drawFitted(QStringLiteral("Sell Zone =  $") + hold + QStringLiteral(" to  $") + efHighPrice->text(), 310, 570,
                     verdictWidth);
        g.drawFitted(QStringLiteral("Up/Down Ratio =  ") + stUpDown->text() + QStringLiteral(" to 1"), 310, 590,
                     verdictWidth);
        setText(g, 10, true);
        g.drawFitted(stRecommendation->text(), 310, 608, verdictWidth);
        setText(g, 10, false);
        g.drawFitted(stRelValue->text(), 310, 625, verdictWidth);
        g.drawFitted(stProjRV->text(), 310, 637, verdictWidth);
        g.drawFitted(stPEG->text(), 310, 649, verdictWidth);
        g.drawFitted(stProjPEG->text(), 310, 661, verdictWidth);
        setText(g, 10, true);
        g.drawFitted(stAppLabel->text() + QStringLiteral(" = ") + stAppreciation->text(), 310, 680, verdictWidth);
        g.drawFitted(stRtnLabel->text() + QStringLiteral(" = ") + stReturn->text(), 310, 695, verdictWidth);

        setText(g, 6, false);
        g.drawText(printout::summaryNotice(), 25, H - 3);
    });
}
