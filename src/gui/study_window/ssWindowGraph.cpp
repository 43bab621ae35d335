// The window's side of the Graph page: the page shows the document's graph; a year left out, a
// projection chosen or an estimate entered there moves the worksheet, which the window keeps.
#include "study_window/ssWindow.h"

#include "study_window/AnalysisPageView.h"
#include "study_window/GraphPageView.h"
#include "study_window/PageControls.h"

#include "app/GuiApplication.h"
#include "graph/GraphPreparation.h"
#include "menus/MenuBar.h"
#include "study/StudyGrids.h"
#include "study/StudyLines.h"
#include "text/NumberText.h"

#include <QPainter>
#include <QSignalBlocker>

#include <optional>

using wiring::on;

namespace line = study::line;
using text::format;

const SSGgraph &ssWindow::graph() const
{
    return m_graphPage->graph();
}

const QImage &ssWindow::graphPicture() const
{
    return m_graphPage->picture();
}

const semilog::ClickZones &ssWindow::yearLabelZones() const
{
    return m_graphPage->yearLabelZones();
}

const semilog::Scales &ssWindow::graphRange() const
{
    return m_graphPage->range();
}

ArrayRadioButton *ssWindow::rbprojection(int index) const
{
    return m_graphPage->rbprojection(index);
}

void ssWindow::DataToGraphListBox()
{
    // The derived pretax income goes into the study; the grid only shows the study's rows.
    m_document.derivePretaxProfit();
    m_graphPage->showGraphData();
}

void ssWindow::GraphData()
{
    m_graphPage->draw();
}

void ssWindow::rescaleGraph(const std::function<void(GraphScales &)> &change)
{
    GraphScales scales = m_document.graphScales();
    change(scales);
    m_document.setGraphScales(scales);
}

// ---- Leaving years out

void ssWindow::flipYearLeftOut(int year)
{
    const study::StudyDocument::UserEdit edit(m_document);
    m_document.flipYearLeftOut(year);
    restoreExclusionLinesIfUnchanged();
    // The graph's projection and the worksheet follow at once, so the page in front shows what a
    // save stores.
    followNow();
}

void ssWindow::rememberExclusionLines()
{
    for (int k = 0; k < study::kYears; ++k)
        loadedYearFlags[size_t(k)] = m_document.line(line::YearExcludedFlag + k);
    loadedPeExclusions = m_document.line(line::PEExclusionList);
}

void ssWindow::restoreExclusionLinesIfUnchanged()
{
    m_document.edit([this](study::StudyLines &lines) { keepLoadedExclusionLines(lines); });
}

void ssWindow::keepLoadedExclusionLines(study::StudyLines &lines) const
{
    // "0" and an empty line both take a year in, so a year left out and taken back in would
    // otherwise leave a study that was never changed with different lines.
    for (int k = 0; k < study::kYears; ++k) {
        const bool out = lines[line::YearExcludedFlag + k] == u"1";
        if (out != (loadedYearFlags[size_t(k)] == u"1"))
            return;
    }
    if (study::peExclusions(lines[line::PEExclusionList]) != study::peExclusions(loadedPeExclusions))
        return;
    for (int k = 0; k < study::kYears; ++k)
        lines[line::YearExcludedFlag + k] = loadedYearFlags[size_t(k)];
    lines[line::PEExclusionList] = loadedPeExclusions;
}

// ---- Graph menu: scale and expand

bool ssWindow::_ViewExpandChart_Action()
{
    m_graphPage->expandChart();
    return false;
}

bool ssWindow::_ViewContractChart_Action()
{
    m_graphPage->contractChart();
    return false;
}

bool ssWindow::_ViewScalePretaxUp_Action()
{
    m_graphPage->scalePretax(true);
    return false;
}

bool ssWindow::_ViewScalePretaxDown_Action()
{
    m_graphPage->scalePretax(false);
    return false;
}

bool ssWindow::_ViewScaleSalesUp_Action()
{
    m_graphPage->scaleSales(true);
    return false;
}

bool ssWindow::_ViewScaleSalesDown_Action()
{
    m_graphPage->scaleSales(false);
    return false;
}

bool ssWindow::_ViewScaleCashFlowUp_Action()
{
    m_graphPage->scaleCashFlow(true);
    return false;
}

bool ssWindow::_ViewScaleCashFlowDown_Action()
{
    m_graphPage->scaleCashFlow(false);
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

void ssWindow::chooseProjection(int type)
{
    // Without quarters after the fiscal year there is nothing to project them from.
    if ((type == 1 || type == 3) && !m_document.quartersReported())
        type = 0;
    {
        // Another projection is the user's edit, which marks the study whether or not a figure moves.
        std::optional<study::StudyDocument::UserEdit> edit;
        if (type != m_document.projectionType())
            edit.emplace(m_document);
        // One work-out for the choice, as the option's action and the menu's meet here.
        const auto once = followOnce();
        m_document.setProjectionType(type);
        // The option shows the choice; its action, which chooses, is this.
        const QSignalBlocker quiet(rbprojection(type));
        rbprojection(type)->setChecked(true);
        setProjectionItems(type == 3 ? 1 : type);
    }
    GraphData();
}

bool ssWindow::_ProjectionEPS_Action()
{
    chooseProjection(0);
    return true;
}

bool ssWindow::_ProjectionQTR_Action()
{
    if (m_document.extraQuarters() > 0)
        chooseProjection(1);
    return true;
}

bool ssWindow::_ProjectionTrend_Action()
{
    chooseProjection(2);
    return true;
}

// ---- The thumbnail canvas: hidden, so these never run; a press is a click on the graph.

void ssWindow::SmallGraph_Paint(QPainter &)
{
    if (!m_graphPage->showsGraph(4))
        return;
    m_graphPage->showTitle();
    m_graphPage->reloadYearsLeftOut();
}

bool ssWindow::SmallGraph_MouseDown(int x, int y)
{
    m_graphPage->canvasPressed(x, y);
    return true;
}

void ssWindow::SmallGraph_MouseMove(int atX, int atY)
{
    const QPoint at = m_graphPage->graphPoint(atX, atY);
    const int x = at.x(), y = at.y();
    const semilog::ClickZones &zones = m_graphPage->yearLabelZones();
    for (int i = 1; i <= study::kYears; ++i) {
        const size_t k = size_t(i);
        if (semilog::yearAt(zones, x, y) == i)
            SmallGraph->setCursor(projectCursor(QStringLiteral("check"), 7, 15));
        if (x > zones.ClickZoneX2[k] || y < zones.ClickZoneY1[k] || y > zones.ClickZoneY2[k])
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
        m_graphPage->showPreferredRate(std::nullopt);
        // Nor kept for the score as though it were this study's.
        m_document.setLine(study::line::PreferredGrowthRate, QString());
        return;
    }
    m_graphPage->showPreferredRate(QStringLiteral("Preferred EPS Growth Rate = ") + format(*rate, u"-#.00") + u'%');
    m_document.setLine(study::line::PreferredGrowthRate, format(*rate / 100.0, u"-#.0000"));
}

// The Graph page tells what the user did there; the worksheet follows.
void ssWindow::connectGraphPage()
{
    connect(m_graphPage, &GraphPageView::yearClicked, this, [this](int year) {
        flipYearLeftOut(year);
        GraphData();
    });
    connect(m_graphPage, &GraphPageView::projectionChosen, this, &ssWindow::chooseProjection);
    connect(m_graphPage, &GraphPageView::salesEstimateEntered, this, [this] {
        PreferredProcedure();
        showPreferredGrowthRate();
    });
    // The graph projects from the estimate and sections 4 and 5 read it, also one emptied: one
    // work-out, and the graph drawn from it.
    connect(m_graphPage, &GraphPageView::epsEstimateEntered, this, [this] {
        if (m_document.line(line::LastFiscalYear).isEmpty()) {
            m_document.workOutSections();
            GraphData();
        } else {
            followNow();
            // Drawn by the follow only with the page in front and a graph to show.
            if (TabPanel1->currentIndex() != PageGraph || !m_graphPage->hasEps())
                GraphData();
        }
    });
    connect(m_graphPage, &GraphPageView::epsEstimateTyped, this,
            [this] { m_document.markTypedOver(&study::StudyDocument::TypedOver::projectedEps, false); });
    // A projection the graph finds anew is the projected EPS in use, whichever page is in front.
    connect(m_graphPage, &GraphPageView::figuresTaken, this, [this] {
        if (!m_following && m_document.takeNewProjection())
            m_document.workOutSections();
    });
    connect(m_graphPage, &GraphPageView::preferredAsked, this, [this] { StaticText2_MouseDown(0, 0); });
}
