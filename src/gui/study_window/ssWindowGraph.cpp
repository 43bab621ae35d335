// The semi-log graph of the Graph page: the graph-data grid, the graph record, the drawing pass
// and the canvas. The arithmetic and the drawing list are core's (graph/SemiLogPass).
#include "study_window/ssWindow.h"

#include "app/Application.h"
#include "graph/SemiLogPainter.h"
#include "graph/SemiLogPass.h"
#include "study/StudyLines.h"
#include "text/NumberText.h"

namespace line = study::line;
using text::toNumber;

double ssWindow::Log10(double x)
{
    return semilog::Log10(x);
}

void ssWindow::DataToGraphListBox()
{
    const double lastYear = toNumber(ssgdata[line::LastFiscalYear]);
    float pretaxTotal = 0;
    for (int j = 0; j < study::kYears; ++j) {
        const QString year = QString::number(lastYear - 10 + j);
        Data->setCell(j, 0, year);
        Data->setCell(j, 1, year);
        Data->setCell(j, 2, ssgdata[line::AnnualEPS + j]);
        Data->setCell(j, 3, ssgdata[line::AnnualSales + j]);
        Data->setCell(j, 4, ssgdata[line::AnnualPretaxProfit + j]);
        Data->setCell(j, 5, ssgdata[line::AnnualHighPrice + j]);
        Data->setCell(j, 6, ssgdata[line::AnnualLowPrice + j]);
        Data->setCell(j, 7, ssgdata[line::AnnualCashFlow + j]);
        cashDontPlot[j + 1] = lbAnnualData->cell(j, 9).trimmed().isEmpty();
        pretaxTotal += float(toNumber(ssgdata[line::AnnualPretaxProfit + j]));
    }
    if (pretaxTotal != 0) {
        PretaxPlotSymbol = QStringLiteral("P");
        return;
    }
    for (int j = 0; j < study::kYears; ++j)
        Data->setCell(j, 4, ssgdata[line::AnnualNetProfit + j]);
    PretaxPlotSymbol = QStringLiteral("N");
}

void ssWindow::FillPlot()
{
    QList<semilog::GraphRow> rows;
    for (int r = 0; r < Data->rowCount(); ++r)
        rows.append({Data->cell(r, 1), Data->cell(r, 2), Data->cell(r, 3), Data->cell(r, 4), Data->cell(r, 5),
                     Data->cell(r, 6), Data->cell(r, 7)});
    semilog::fillPlot(ThePlot, rows);
}

void ssWindow::PlotSemiLog()
{
    semilog::PassInput in;
    in.width = plotCanv->width();
    in.height = plotCanv->height();
    in.lastEpsYearIndex = ssgdata[line::LastEPSYearIndex];
    for (int row = 0; row < study::kYears; ++row)
        in.epsCells[size_t(row)] = lbAnnualData->cell(row, 3);
    in.sScaleFactor = sScaleFactor;
    in.pScaleFactor = pScaleFactor;
    in.cScaleFactor = cScaleFactor;
    in.ExtraCycles = ExtraCycles;
    for (int i = 0; i < int(in.DontPlot.size()) && i < DontPlot.size(); ++i)
        in.DontPlot[size_t(i)] = DontPlot[i];
    for (int i = 0; i < int(in.cashDontPlot.size()) && i < cashDontPlot.size(); ++i)
        in.cashDontPlot[size_t(i)] = cashDontPlot[i];
    in.PretaxPlotSymbol = PretaxPlotSymbol;
    in.eColor = App->eColor;
    in.sColor = App->sColor;
    in.pColor = App->pColor;
    in.cColor = App->cColor;
    in.PlotCashFlow = App->PlotCashFlow;
    in.UseDottedLine = App->UseDottedLine;
    in.currentPrice = ssgdata[line::CurrentPrice];
    in.yearHigh = ssgdata[line::FiftyTwoWeekHigh];
    in.yearLow = ssgdata[line::FiftyTwoWeekLow];
    in.yearHighField = efYearHigh->text();
    in.yearLowField = efYearLow->text();
    in.numQtrs = numQtrs;
    in.plotqtrs = plotqtrs;
    for (int k = 0; k < int(in.QTRdata.size()) && k < QTRdata.size(); ++k)
        in.QTRdata[size_t(k)] = QTRdata[k];
    in.ProjectionType = ProjectionType;
    in.EstEPSGrowth = EstEPSGrowth->text();
    in.EstSalesGrowth = EstSalesGrowth->text();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            in.lastQuarter[size_t(row)][size_t(column)] = lbLastQuarter->cell(row, column);
    in.quarterEnds = efQtrEnds->text();
    in.largeLayout = contentSize().width() > 960 && contentSize().height() > 700;

    const semilog::QtTextMetrics metrics;
    const semilog::PassResult r = semilog::plotSemiLog(ThePlot, in, metrics, ThePlot.offScrGraph);

    // None of these marks the study changed.
    if (r.lastEpsYearIndex)
        ssgdata[line::LastEPSYearIndex] = *r.lastEpsYearIndex;
    sScaleFactor = r.sScaleFactor;
    pScaleFactor = r.pScaleFactor;
    cScaleFactor = r.cScaleFactor;
    if (r.stPretax)
        stPretax->setText(*r.stPretax);
    HistoricalEPS->setText(r.HistoricalEPS);
    ssgdata[line::HistoricalEPSGrowth] = r.epsGrowth;
    stEPSr2->setText(r.stEPSr2);
    stEPSr2->show();
    ssgdata[line::EPSGrowthRSquared] = r.epsR2;
    ssgdata[line::HistoricalSalesGrowth] = r.salesGrowth;
    HistoricalSales->setText(r.HistoricalSales);
    stSalesR2->setText(r.stSalesR2);
    stSalesR2->show();
    ssgdata[line::SalesGrowthRSquared] = r.salesR2;
    if (r.epsProjection) {
        lastyearnumplotted = r.epsProjection->lastyearnumplotted;
        lastepsplotted = r.epsProjection->lastepsplotted;
        ssgdata[line::ProjectedEPS] = r.epsProjection->projectedEps;
        ProjEPS = r.epsProjection->ProjEPS;
    }
    if (r.ProjSales)
        ProjSales = *r.ProjSales;
}

void ssWindow::GraphData()
{
    ThePlot.type = QStringLiteral("semilog");
    FillPlot();
    PlotSemiLog();
    RefreshCanv(0, 0, plotCanv->width(), plotCanv->height());
    if (ArrayRadioButton *option = rbprojection(ProjectionType))
        option->setChecked(true);
}

void ssWindow::RefreshCanv(int x, int y, int width, int height)
{
    P = semilog::newPicture(plotCanv->width(), plotCanv->height());
    semilog::paint(P, ThePlot.offScrGraph);
    plotCanv->update(x, y, width, height);
}
