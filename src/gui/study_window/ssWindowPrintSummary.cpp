// The one-page company summary: the company, its figures, the study graph and the worksheet's verdict.
#include "study_window/ssWindow.h"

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
        g.drawText(QStringLiteral("Description: ") + efDescription->toPlainText(), 25, 56, 530);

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
        const int annualEdges[9] = {0, 104, 168, 218, 273, 328, 407, 478, 538};
        for (int r = 0; r < lbAnnualData->rowCount(); ++r) {
            const double y = AnnualTop + 50 + r * RowStep;
            g.drawText(lbAnnualData->cell(r, 0), 25, y);
            for (int c = 1; c <= 8; ++c) {
                const QString cell = lbAnnualData->cell(r, c);
                g.drawText(cell, printout::rightAligned(annualEdges[c], g.textWidth(cell)), y);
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
                g.drawText(cell, printout::rightAligned(edge, g.textWidth(cell), true), y);
            }
        }

        // Nothing draws a price chart for this frame: it stays blank under its heading.
        setText(g, 12, true);
        g.drawText(QStringLiteral("PRICE AND VOLUME"), 340, 265);
        g.bold = false;

        CreateGraph();
        if (!ThePlot.offScrGraph.isEmpty()) {
            QImage graph = semilog::newPicture(plotCanv->width(), plotCanv->height());
            semilog::paint(graph, ThePlot.offScrGraph);
            g.drawPicture(graph, QRectF(35, 425, 250, 270), QRectF(0, 0, graph.width(), graph.height()));
        }

        setText(g, 8, false);
        g.drawText(HistoricalSales->text(), 25, 705);
        g.drawText(stEstimatedSales->text() + QStringLiteral(" = ") + EstSalesGrowth->text() + u'%', 25, 715);
        g.drawText(HistoricalEPS->text(), 170, 705);
        g.drawText(stEstimatedEPS->text() + QStringLiteral(" = ") + EstEPSGrowth->text() + u'%', 170, 715);
        g.drawText(stACEestimate->text(), 320, 715);

        setText(g, 12, true);
        g.drawText(QStringLiteral("PE RATIO ANALYSIS"), 360, 438);
        setText(g, 10, false);
        g.drawText(QStringLiteral("Current PE Ratio =  ") + stCurrentPE->text(), 310, 450);
        g.drawText(stCurrentRatio->text(), 310, 465);
        g.drawText(QStringLiteral("5 Yr Average PE Ratio =  ") + stAvePE->text(), 310, 480);
        setText(g, 9, false);
        g.drawText(stprojratio->text(), 310, 500);

        setText(g, 12, true);
        g.drawText(printout::zoningHeading(ZoningType), 365, 527);
        setText(g, 10, false);
        const QString buy = format(BuyZone, u"#.00");
        const QString hold = format(HoldZone, u"#.00");
        g.drawText(QStringLiteral("Buy Zone =  $") + efLowPrice->text() + QStringLiteral(" to  $") + buy, 310, 540);
        g.drawText(QStringLiteral("Hold Zone =  $") + buy + QStringLiteral(" to  $") + hold, 310, 555);
        g.drawText(QStringLiteral("Sell Zone =  $") + hold + QStringLiteral(" to  $") + efHighPrice->text(), 310, 570);
        g.drawText(QStringLiteral("Up/Down Ratio =  ") + stUpDown->text() + QStringLiteral(" to 1"), 310, 590);
        setText(g, 10, true);
        g.drawText(stRecommendation->text(), 310, 608);
        setText(g, 10, false);
        g.drawText(stRelValue->text(), 310, 625);
        g.drawText(stProjRV->text(), 310, 637);
        g.drawText(stPEG->text(), 310, 649);
        g.drawText(stProjPEG->text(), 310, 661);
        setText(g, 10, true);
        g.drawText(stAppLabel->text() + QStringLiteral(" = ") + stAppreciation->text(), 310, 680);
        g.drawText(stRtnLabel->text() + QStringLiteral(" = ") + stReturn->text(), 310, 695);

        setText(g, 6, false);
        g.drawText(printout::summaryNotice(), 25, H - 3);
    });
}
