// The semi-log graph of the Graph page: the graph-data grid, the graph record, the drawing pass,
// the canvas with its year labels, the Graph Adjustment buttons and the Graph menu. The arithmetic
// and the drawing list are core's (graph/SemiLogPass, graph/GraphPreparation).
#include "study_window/ssWindow.h"

#include "study_window/ssWindowWiring.h"

#include "app/GuiApplication.h"
#include "controls/ControlEvents.h"
#include "graph/GraphPreparation.h"
#include "graph/SemiLogPainter.h"
#include "graph/SemiLogPass.h"
#include "menus/MenuBar.h"
#include "resources/ProjectPictures.h"
#include "study/CompanyFields.h"
#include "study/StudyGrids.h"
#include "study/StudyLines.h"
#include "study_window/ssWindowWorksheet.h"
#include "text/NumberText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>

#include <cmath>

using wiring::kEnterKey;
using wiring::kReturnKey;
using wiring::kTabKey;
using wiring::on;
using wiring::whenEdited;

namespace line = study::line;
using text::format;
using text::toNumber;

namespace {

// The canvas shows the graph once the study has a last fiscal year and more than `fewest` - 1
// years with EPS in the annual grid.
bool graphShows(const study::StudyLines &lines, const FormList *annual, int fewest)
{
    if (lines[line::LastFiscalYear].isEmpty())
        return false;
    int years = 0;
    for (int row = 0; row < study::kYears; ++row)
        years += annual->cell(row, 3).isEmpty() ? 0 : 1;
    return years >= fewest;
}

// The year flags of lines 114-123: "1" out, "0" in, anything else leaves the year as it is.
void reloadDontPlot(study::StudyDocument &document)
{
    for (int k = 1; k <= study::kYears; ++k) {
        const QString &flag = document.line(line::YearExcludedFlag + k - 1);
        if (flag == u"1")
            document.setYearLeftOut(k, true);
        else if (flag == u"0")
            document.setYearLeftOut(k, false);
    }
}

} // namespace

double ssWindow::Log10(double x)
{
    return semilog::Log10(x);
}

void ssWindow::DataToGraphListBox()
{
    std::array<semilog::AnnualGraphCells, study::kYears> annual;
    for (int row = 0; row < study::kYears; ++row)
        annual[size_t(row)] = {lbAnnualData->cell(row, 7), lbAnnualData->cell(row, 8), lbAnnualData->cell(row, 9)};
    // The derived pretax income goes into the study; the grid only shows the rows.
    const semilog::GraphGridFill fill = semilog::graphDataGrid(ssgdata(), annual);
    for (int j = 0; j < study::kYears; ++j) {
        const semilog::GraphRow &row = fill.rows[size_t(j)];
        Data->setCell(j, 0, row.year);
        Data->setCell(j, 1, row.year);
        Data->setCell(j, 2, row.eps);
        Data->setCell(j, 3, row.sales);
        Data->setCell(j, 4, row.pretax);
        Data->setCell(j, 5, row.high);
        Data->setCell(j, 6, row.low);
        Data->setCell(j, 7, row.cashFlow);
    }
}

void ssWindow::FillPlot()
{
    const SSGgraph study = m_document.graphSeries();
    for (auto member : {&SSGgraph::Xvalue, &SSGgraph::eYvalue, &SSGgraph::cYvalue, &SSGgraph::sYvalue,
                        &SSGgraph::pYvalue, &SSGgraph::YrHighPrice, &SSGgraph::YrLowPrice})
        ThePlot.*member = study.*member;
    ThePlot.ListItem = study.ListItem;
}

void ssWindow::Data_Open()
{
    if (ssgdata()[line::LastFiscalYear].isEmpty())
        return;
    const qint64 first = text::toWholeNumber(ssgdata()[line::LastFiscalYear]) - 10;
    for (int i = 0; i < study::kYears; ++i) {
        Data->setCell(i, 1, QString::number(first + i));
        Data->setCell(i, 2, ssgdata()[line::AnnualEPS + i]);
    }
}

semilog::PassInput ssWindow::graphPassInput(int width, int height)
{
    semilog::PassInput in = m_document.graphInput();
    in.width = width;
    in.height = height;
    in.eColor = guiApp()->settings().eColor;
    in.sColor = guiApp()->settings().sColor;
    in.pColor = guiApp()->settings().pColor;
    in.cColor = guiApp()->settings().cColor;
    in.PlotCashFlow = guiApp()->settings().PlotCashFlow;
    in.UseDottedLine = guiApp()->settings().UseDottedLine;
    in.yearHighField = efYearHigh->text();
    in.yearLowField = efYearLow->text();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            in.lastQuarter[size_t(row)][size_t(column)] = lbLastQuarter->cell(row, column);
    in.quarterEnds = efQtrEnds->text();
    // Judged at the form's scale, as the graph is drawn there and enlarged with the window.
    const QSize content = contentSize() / textScale();
    in.largeLayout = content.width() > 960 && content.height() > 700;
    return in;
}

void ssWindow::takeGraphFigures()
{
    // None of these marks the study changed.
    m_document.takeGraphFigures();
    const semilog::GraphFigures &figures = m_document.graphFigures();
    if (const std::optional<QString> legend =
            semilog::pretaxLegend(m_document.graphSeries(), m_document.graphInput(), figures))
        stPretax->setText(*legend);
    HistoricalEPS->setText(semilog::historicalEpsText(figures));
    stEPSr2->setText(QStringLiteral("EPS Growth R^2 = ") + m_document.line(line::EPSGrowthRSquared));
    stEPSr2->show();
    HistoricalSales->setText(semilog::historicalSalesText(figures));
    stSalesR2->setText(QStringLiteral("Sales Growth R^2 = ") + m_document.line(line::SalesGrowthRSquared));
    stSalesR2->show();
}

void ssWindow::PlotSemiLog()
{
    const QSize size = graphSize();
    const semilog::PassInput in = graphPassInput(size.width(), size.height());
    const semilog::QtTextMetrics metrics;
    graphScales = semilog::plotSemiLog(ThePlot, in, metrics, ThePlot.offScrGraph).scales;
    // The drawing and the study's figures are found from the same document.
    takeGraphFigures();
}

void ssWindow::GraphData()
{
    ThePlot.type = QStringLiteral("semilog");
    FillPlot();
    PlotSemiLog();
    RefreshCanv(0, 0, plotCanv->width(), plotCanv->height());
    // The zones follow the labels just drawn; a canvas that shows no graph keeps the last ones.
    if (graphShows(ssgdata(), lbAnnualData, 3))
        Hotzones();
    // Turning an option on runs its action only when it was off (the projection in use is not
    // recomputed again); a type out of range leaves the options alone.
    if (ArrayRadioButton *option = rbprojection(m_document.projectionType()))
        option->setChecked(true);
}

QSize ssWindow::graphSize() const
{
    // The graph is drawn at the form's scale and enlarged with the window, so its texts, pens and
    // gaps keep their proportions to the canvas.
    return plotCanv->size() / textScale();
}

QPoint ssWindow::graphPoint(int x, int y) const
{
    return QPointF(x / textScale(), y / textScale()).toPoint();
}

void ssWindow::RefreshCanv(int x, int y, int width, int height)
{
    P = semilog::newPicture(plotCanv->width(), plotCanv->height());
    semilog::paint(P, ThePlot.offScrGraph, textScale());
    // Repaints are served after the handler: the canvas's paint only shows P and asks for none.
    plotCanv->update(x, y, width, height);
    SmallGraph->update();
}

void ssWindow::Hotzones()
{
    const QSize size = graphSize();
    yearZones = semilog::hotzones(size.width(), size.height(), ThePlot, &ThePlot.Xscale);
}

void ssWindow::CreateGraph()
{
    if (!graphShows(ssgdata(), lbAnnualData, 3))
        return;
    reloadDontPlot(m_document);
    GraphData();
}

// ---- The graph canvas

void ssWindow::plotCanv_Open()
{
    P = QImage(plotCanv->size(), QImage::Format_ARGB32_Premultiplied);
    P.fill(Qt::transparent);
}

void ssWindow::plotCanv_Paint(QPainter &g)
{
    const int w = plotCanv->width();
    const int h = plotCanv->height();
    g.setPen(QColor(255, 255, 255));
    g.drawLine(1, 1, w, 1);
    g.drawLine(1, h - 1, 1, 1);
    g.setPen(QColor(140, 140, 140));
    g.drawLine(w - 1, 2, w - 1, h);
    g.drawLine(1, h - 1, w, h - 1);
    g.fillRect(2, 2, w - 3, h - 3, QColor(239, 239, 239));
    if (!graphShows(ssgdata(), lbAnnualData, 3) || ThePlot.offScrGraph.isEmpty())
        return;
    reloadDontPlot(m_document);
    g.drawImage(0, 0, P);
}

bool ssWindow::plotCanv_MouseDown(int x, int y)
{
    // The zones of an earlier graph stay; a canvas that shows none has no labels to click.
    if (!graphShows(ssgdata(), lbAnnualData, 3))
        return false;
    const QPoint at = graphPoint(x, y);
    if (const int year = semilog::yearAt(yearZones, at.x(), at.y())) {
        flipYearLeftOut(year);
        GraphData();
    }
    return false;
}

void ssWindow::plotCanv_MouseMove(int atX, int atY)
{
    const QPoint at = graphPoint(atX, atY);
    const int x = at.x(), y = at.y();
    // The check mark over a label; the arrow right of the labels and above or below their row.
    for (int i = 1; i <= study::kYears; ++i) {
        const size_t k = size_t(i);
        if (semilog::yearAt(yearZones, x, y) == i)
            plotCanv->setCursor(projectCursor(QStringLiteral("checkmark"), 7, 15));
        if (x > yearZones.ClickZoneX2[k] || y < yearZones.ClickZoneY1[k] || y > yearZones.ClickZoneY2[k])
            plotCanv->setCursor(Qt::ArrowCursor);
    }
}

bool ssWindow::plotCanv_ConstructContextualMenu(QMenu &base, int, int)
{
    base.addAction(QStringLiteral("Copy Graph"));
    return true;
}

bool ssWindow::plotCanv_ContextualMenuAction(QAction *item)
{
    if (!item)
        return false;
    // The graph as last drawn, at the canvas's size.
    QImage picture = semilog::newPicture(plotCanv->width(), plotCanv->height());
    semilog::paint(picture, ThePlot.offScrGraph, textScale());
    QGuiApplication::clipboard()->setImage(picture);
    return false;
}

// ---- Leaving years out

void ssWindow::flipYearLeftOut(int year)
{
    const bool leaveOut = !m_document.yearLeftOut(year);
    m_document.setYearLeftOut(year, leaveOut);
    highpechange = leaveOut;
    lowpechange = leaveOut;
    if (year >= 6) {
        const int row = year - 6;
        ssGrid->setCellTag(row, worksheet::ColPeHigh, leaveOut);
        ssGrid->setCellTag(row, worksheet::ColPeLow, leaveOut);
        for (int c = 0; c < worksheet::kPeColumns; ++c)
            worksheet_window::setCellItalic(ssGrid, row, c, leaveOut);
    }
    // Kept in the study like a year left out in the P/E history grid.
    ssgdata()[line::YearExcludedFlag + year - 1] = leaveOut ? QStringLiteral("1") : QStringLiteral("0");
    ssgdata()[line::PEExclusionList] = worksheet_window::peExclusionList(ssGrid);
    restoreExclusionLinesIfUnchanged();
    m_document.setModified(true);
    ChangeTitle();
    FillSection2();
    FillSection3();
    CompleteSection3();
    efAveLowPE->setText(stAveLowPE->text());
    efAveHighPE->setText(stAveHighPE->text());
}

void ssWindow::rememberExclusionLines()
{
    for (int k = 0; k < study::kYears; ++k)
        loadedYearFlags[size_t(k)] = ssgdata()[line::YearExcludedFlag + k];
    loadedPeExclusions = ssgdata()[line::PEExclusionList];
}

void ssWindow::restoreExclusionLinesIfUnchanged()
{
    // "0" and an empty line both take a year in, so a year left out and taken back in would
    // otherwise leave a study that was never changed with different lines.
    for (int k = 0; k < study::kYears; ++k) {
        const bool out = ssgdata()[line::YearExcludedFlag + k] == u"1";
        if (out != (loadedYearFlags[size_t(k)] == u"1"))
            return;
    }
    if (study::peExclusions(ssgdata()[line::PEExclusionList]) != study::peExclusions(loadedPeExclusions))
        return;
    for (int k = 0; k < study::kYears; ++k)
        ssgdata()[line::YearExcludedFlag + k] = loadedYearFlags[size_t(k)];
    ssgdata()[line::PEExclusionList] = loadedPeExclusions;
}

// ---- Graph Adjustment: scale buttons

void ssWindow::rescaleGraph(const std::function<void(GraphScales &)> &change)
{
    GraphScales scales = m_document.graphScales();
    change(scales);
    m_document.setGraphScales(scales);
}

namespace {

void showPicture(QWidget *button, const char *picture)
{
    ControlEvents::of(button).backdrop = projectPicture(QLatin1String(picture));
    button->update();
}

} // namespace

bool ssWindow::CashPlus_MouseDown(int, int)
{
    showPicture(CashPlus, "plus_on");
    showPicture(CashMinus, "minus_off");
    rescaleGraph([](GraphScales &s) {
        if (s.cashFlow <= 10)
            s.cashFlow *= 10;
    });
    return true;
}

void ssWindow::CashPlus_MouseUp(int, int)
{
    showPicture(CashPlus, graphScale().cashFlow == 100 ? "plus_ghost" : "plus_off");
    GraphData();
}

bool ssWindow::CashMinus_MouseDown(int, int)
{
    showPicture(CashMinus, "minus_on");
    showPicture(CashPlus, "plus_off");
    rescaleGraph([](GraphScales &s) {
        if (s.cashFlow >= 10)
            s.cashFlow /= 10;
    });
    return true;
}

void ssWindow::CashMinus_MouseUp(int, int)
{
    showPicture(CashMinus, graphScale().cashFlow == 1 ? "minus_ghost" : "minus_off");
    GraphData();
}

bool ssWindow::PretaxPlus_MouseDown(int, int)
{
    showPicture(PretaxPlus, "plus_on");
    showPicture(PretaxMinus, "minus_off");
    rescaleGraph([](GraphScales &s) {
        if (s.pretax >= 10)
            s.pretax /= 10;
    });
    return true;
}

void ssWindow::PretaxPlus_MouseUp(int, int)
{
    showPicture(PretaxPlus, graphScale().pretax == 1 ? "plus_ghost" : "plus_off");
    GraphData();
}

bool ssWindow::PretaxMinus_MouseDown(int, int)
{
    showPicture(PretaxMinus, "minus_on");
    showPicture(PretaxPlus, "plus_off");
    rescaleGraph([](GraphScales &s) {
        if (s.pretax <= 100)
            s.pretax *= 10;
    });
    return true;
}

void ssWindow::PretaxMinus_MouseUp(int, int)
{
    showPicture(PretaxMinus, graphScale().pretax == 1000 ? "minus_ghost" : "minus_off");
    GraphData();
}

bool ssWindow::SalesPlus_MouseDown(int, int)
{
    showPicture(SalesPlus, "plus_on");
    showPicture(SalesMinus, "minus_off");
    rescaleGraph([](GraphScales &s) { s.sales = s.sales == 1000 ? 100 : 10; });
    return true;
}

void ssWindow::SalesPlus_MouseUp(int, int)
{
    showPicture(SalesPlus, graphScale().sales == 10 ? "plus_ghost" : "plus_off");
    GraphData();
}

bool ssWindow::SalesMinus_MouseDown(int, int)
{
    showPicture(SalesMinus, "minus_on");
    showPicture(SalesPlus, "plus_off");
    rescaleGraph([](GraphScales &s) { s.sales = s.sales == 10 ? 100 : 1000; });
    return true;
}

void ssWindow::SalesMinus_MouseUp(int, int)
{
    showPicture(SalesMinus, graphScale().sales == 1000 ? "minus_ghost" : "minus_off");
    GraphData();
}

bool ssWindow::GraphPlus_MouseDown(int, int)
{
    if (graphScale().extraCycles > 2)
        return true;
    showPicture(GraphPlus, "plus_on");
    rescaleGraph([](GraphScales &s) { ++s.extraCycles; });
    showPicture(GraphMinus, "minus_off");
    return true;
}

void ssWindow::GraphPlus_MouseUp(int, int)
{
    showPicture(GraphPlus, graphScale().extraCycles == 3 ? "plus_ghost" : "plus_off");
    GraphData();
}

bool ssWindow::GraphMinus_MouseDown(int, int)
{
    // Never fewer cycles than leave the value axis one decade.
    if (graphScale().extraCycles <= semilog::fewestExtraCycles(graphScales))
        return true;
    showPicture(GraphMinus, "minus_on");
    rescaleGraph([](GraphScales &s) { --s.extraCycles; });
    showPicture(GraphPlus, "plus_off");
    return true;
}

void ssWindow::GraphMinus_MouseUp(int, int)
{
    showPicture(GraphMinus,
                graphScale().extraCycles <= semilog::fewestExtraCycles(graphScales) ? "minus_ghost" : "minus_off");
    GraphData();
}

// ---- Graph menu: scale and expand

bool ssWindow::_ViewExpandChart_Action()
{
    if (graphScale().extraCycles <= 2)
        rescaleGraph([](GraphScales &s) { ++s.extraCycles; });
    GraphData();
    return false;
}

bool ssWindow::_ViewContractChart_Action()
{
    if (const qint64 cycles = graphScale().extraCycles;
        cycles >= -2 && cycles > semilog::fewestExtraCycles(graphScales))
        rescaleGraph([](GraphScales &s) { --s.extraCycles; });
    GraphData();
    return false;
}

bool ssWindow::_ViewScalePretaxUp_Action()
{
    rescaleGraph([](GraphScales &s) { s.pretax /= 10; });
    GraphData();
    return false;
}

bool ssWindow::_ViewScalePretaxDown_Action()
{
    rescaleGraph([](GraphScales &s) { s.pretax *= 10; });
    GraphData();
    return false;
}

bool ssWindow::_ViewScaleSalesUp_Action()
{
    rescaleGraph([](GraphScales &s) { s.sales = s.sales == 1000 ? 100 : 10; });
    GraphData();
    return false;
}

bool ssWindow::_ViewScaleSalesDown_Action()
{
    rescaleGraph([](GraphScales &s) { s.sales = s.sales == 10 ? 100 : 1000; });
    GraphData();
    return false;
}

bool ssWindow::_ViewScaleCashFlowUp_Action()
{
    rescaleGraph([](GraphScales &s) { s.cashFlow *= 10; });
    GraphData();
    return false;
}

bool ssWindow::_ViewScaleCashFlowDown_Action()
{
    rescaleGraph([](GraphScales &s) { s.cashFlow /= 10; });
    GraphData();
    return false;
}

// ---- Projection

void ssWindow::setProjectionItems(int current)
{
    MenuBar *bar = MenuBar::of(this);
    if (!bar)
        return;
    bar->enable(QStringLiteral("ProjectionEPS"), current != 0);
    bar->enable(QStringLiteral("ProjectionQTR"), current != 1);
    bar->enable(QStringLiteral("ProjectionTrend"), current != 2);
}

void ssWindow::rbprojection_Action(ArrayRadioButton *member)
{
    const int index = member->index();
    // Without quarters after the fiscal year there is nothing to project them from.
    if ((index == 1 || index == 3) && !m_document.quartersReported()) {
        rbprojection(0)->setChecked(true);
        return;
    }
    m_document.setProjectionType(index);
    setProjectionItems(index == 3 ? 1 : index);
    CompleteSection3();
    GraphData();
}

bool ssWindow::_ProjectionEPS_Action()
{
    m_document.setProjectionType(0);
    rbprojection(0)->setChecked(true);
    setProjectionItems(0);
    CompleteSection3();
    GraphData();
    return true;
}

bool ssWindow::_ProjectionQTR_Action()
{
    if (m_document.extraQuarters() > 0) {
        m_document.setProjectionType(1);
        rbprojection(1)->setChecked(true);
        setProjectionItems(1);
    }
    CompleteSection3();
    GraphData();
    return true;
}

bool ssWindow::_ProjectionTrend_Action()
{
    m_document.setProjectionType(2);
    rbprojection(2)->setChecked(true);
    setProjectionItems(2);
    CompleteSection3();
    GraphData();
    return true;
}

// ---- Legend

void ssWindow::stEPSlegend_Open()
{
    worksheet_window::setTextColour(stEPSlegend, QColor(QRgb(guiApp()->settings().eColor)));
}

void ssWindow::stSaleslegend_Open()
{
    worksheet_window::setTextColour(stSaleslegend, QColor(QRgb(guiApp()->settings().sColor)));
}

// ---- The thumbnail canvas: hidden, so these never run; a press is a click on the graph.

void ssWindow::SmallGraph_Paint(QPainter &)
{
    if (!graphShows(ssgdata(), lbAnnualData, 4))
        return;
    GraphTitle->setText(efCompanyName->text() + QStringLiteral("  (") + efTickerSymbol->text() + u')');
    GraphTitle->show();
    reloadDontPlot(m_document);
}

bool ssWindow::SmallGraph_MouseDown(int x, int y)
{
    plotCanv_MouseDown(x, y);
    return true;
}

void ssWindow::SmallGraph_MouseMove(int atX, int atY)
{
    const QPoint at = graphPoint(atX, atY);
    const int x = at.x(), y = at.y();
    for (int i = 1; i <= study::kYears; ++i) {
        const size_t k = size_t(i);
        if (semilog::yearAt(yearZones, x, y) == i)
            SmallGraph->setCursor(projectCursor(QStringLiteral("check"), 7, 15));
        if (x > yearZones.ClickZoneX2[k] || y < yearZones.ClickZoneY1[k] || y > yearZones.ClickZoneY2[k])
            SmallGraph->setCursor(Qt::ArrowCursor);
    }
}

void ssWindow::SmallGraph_MouseExit()
{
    SmallGraph->setCursor(Qt::ArrowCursor);
}

// ---- Growth estimates

// The growth rate that the preferred-procedure EPS implies; a rate with no meaning is not shown.
void ssWindow::showPreferredGrowthRate()
{
    const std::optional<float> rate = GetPrefRate();
    if (!rate) {
        stPrefGrowthRate->hide();
        return;
    }
    stPrefGrowthRate->setText(QStringLiteral("Preferred EPS Growth Rate = ") + format(*rate, u"-#.00") + u'%');
    ssgdata()[study::line::PreferredGrowthRate] = format(*rate / 100.0, u"-#.0000");
    stPrefGrowthRate->show();
}

namespace {

// An estimate typed as a percentage, as its line keeps it; an emptied field leaves the study
// without the estimate, and the graph without its projection.
QString estimateLine(QLineEdit *field)
{
    if (field->text().isEmpty())
        return {};
    const QString fraction = study::growthFraction(field->text());
    field->setText(format(toNumber(field->text()), u"-#.00"));
    return fraction;
}

} // namespace

void ssWindow::EstSalesGrowth_LostFocus()
{
    ssgdata()[study::line::EstimatedSalesGrowth] = estimateLine(EstSalesGrowth);
    GraphData();
    RefreshCanv(0, 0, plotCanv->width(), plotCanv->height());
    PreferredProcedure();
    showPreferredGrowthRate();
    m_document.setModified(true);
}

bool ssWindow::EstSalesGrowth_KeyDown(const QString &key)
{
    const bool nothingToTake =
        EstSalesGrowth->text().isEmpty() && m_document.line(study::line::EstimatedSalesGrowth).isEmpty();
    if ((key != kReturnKey && key != kEnterKey) || nothingToTake)
        return false;
    ssgdata()[study::line::EstimatedSalesGrowth] = estimateLine(EstSalesGrowth);
    GraphData();
    RefreshCanv(0, 0, plotCanv->width(), plotCanv->height());
    PreferredProcedure();
    showPreferredGrowthRate();
    m_document.setModified(true);
    return false;
}

void ssWindow::EstEPSGrowth_LostFocus()
{
    ssgdata()[study::line::EstimatedEPSGrowth] = estimateLine(EstEPSGrowth);
    GraphData();
    RefreshCanv(0, 0, plotCanv->width(), plotCanv->height());
    m_document.setModified(true);
}

bool ssWindow::EstEPSGrowth_KeyDown(const QString &key)
{
    const bool nothingToTake =
        EstEPSGrowth->text().isEmpty() && m_document.line(study::line::EstimatedEPSGrowth).isEmpty();
    if ((key == kReturnKey || key == kEnterKey) && !nothingToTake) {
        ssgdata()[study::line::EstimatedEPSGrowth] = estimateLine(EstEPSGrowth);
        GraphData();
        RefreshCanv(0, 0, plotCanv->width(), plotCanv->height());
        m_document.setModified(true);
        ChangeTitle();
    }
    // Typing over the estimate gives up a projected EPS the user typed.
    if (key != kTabKey && key != kEnterKey && key != kReturnKey)
        highepschange = false;
    return false;
}

void ssWindow::plotCanv_MouseExit()
{
    plotCanv->setCursor(Qt::ArrowCursor);
}

void ssWindow::stACEestimate_Open() {}

// The Graph page: each event goes to the handler named after its control and the event.
void ssWindow::connectGraphPage()
{
    on(EstSalesGrowth).lostFocus = whenEdited(EstSalesGrowth, [this] { EstSalesGrowth_LostFocus(); });
    on(EstSalesGrowth).keyDown = [this](const QString &key) { return EstSalesGrowth_KeyDown(key); };
    on(EstEPSGrowth).lostFocus = whenEdited(EstEPSGrowth, [this] { EstEPSGrowth_LostFocus(); });
    on(EstEPSGrowth).keyDown = [this](const QString &key) { return EstEPSGrowth_KeyDown(key); };
    on(plotCanv).mouseExit = [this] { plotCanv_MouseExit(); };
    on(plotCanv).mouseDown = [this](int x, int y) { return plotCanv_MouseDown(x, y); };
    on(plotCanv).mouseMove = [this](int x, int y) { plotCanv_MouseMove(x, y); };
    on(plotCanv).paint = [this](QPainter &g) { plotCanv_Paint(g); };
    on(plotCanv).contextualMenuAction = [this](QAction *item) { return plotCanv_ContextualMenuAction(item); };
    on(plotCanv).constructContextualMenu = [this](QMenu &base, int x, int y) {
        return plotCanv_ConstructContextualMenu(base, x, y);
    };
    on(StaticText2).mouseDown = [this](int x, int y) { return StaticText2_MouseDown(x, y); };
    on(CashPlus).mouseDown = [this](int x, int y) { return CashPlus_MouseDown(x, y); };
    on(CashPlus).mouseUp = [this](int x, int y) { CashPlus_MouseUp(x, y); };
    on(CashMinus).mouseDown = [this](int x, int y) { return CashMinus_MouseDown(x, y); };
    on(CashMinus).mouseUp = [this](int x, int y) { CashMinus_MouseUp(x, y); };
    on(PretaxPlus).mouseDown = [this](int x, int y) { return PretaxPlus_MouseDown(x, y); };
    on(PretaxPlus).mouseUp = [this](int x, int y) { PretaxPlus_MouseUp(x, y); };
    on(PretaxMinus).mouseDown = [this](int x, int y) { return PretaxMinus_MouseDown(x, y); };
    on(PretaxMinus).mouseUp = [this](int x, int y) { PretaxMinus_MouseUp(x, y); };
    on(SalesPlus).mouseDown = [this](int x, int y) { return SalesPlus_MouseDown(x, y); };
    on(SalesPlus).mouseUp = [this](int x, int y) { SalesPlus_MouseUp(x, y); };
    on(SalesMinus).mouseDown = [this](int x, int y) { return SalesMinus_MouseDown(x, y); };
    on(SalesMinus).mouseUp = [this](int x, int y) { SalesMinus_MouseUp(x, y); };
    on(GraphMinus).mouseDown = [this](int x, int y) { return GraphMinus_MouseDown(x, y); };
    on(GraphMinus).mouseUp = [this](int x, int y) { GraphMinus_MouseUp(x, y); };
    on(GraphPlus).mouseDown = [this](int x, int y) { return GraphPlus_MouseDown(x, y); };
    on(GraphPlus).mouseUp = [this](int x, int y) { GraphPlus_MouseUp(x, y); };
    // An option turned on from code acts as a click does, and only when it was off.
    for (ArrayRadioButton *member : rbprojectionMembers()) {
        connect(member, &QAbstractButton::toggled, this, [this, member](bool on) {
            if (on)
                rbprojection_Action(member);
        });
    }
}
