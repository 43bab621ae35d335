#include "study_window/ssWindow.h"

#include "study_window/AnalysisPageView.h"
#include "study_window/GraphPageView.h"

#include "study/StudyLines.h"

// The window's side of the Analysis page: what the window works out for it, and what the window
// does after an edit there.

void ssWindow::workOutAnalysis()
{
    keepAddedYear();
    m_document.workOutAnalysis();
    // The Graph page shows what the work-out found: the series' rows and the trends' labels.
    m_graphPage->showGraphData();
    m_graphPage->showGraphFigures();
}

void ssWindow::completeAnalysis()
{
    m_document.completeAnalysis();
}

void ssWindow::connectAnalysisPage()
{
    connect(m_analysisPage, &AnalysisPageView::yearClicked, this, &ssWindow::flipYearLeftOut);
    connect(m_analysisPage, &AnalysisPageView::peValueClicked, this, &ssWindow::restoreExclusionLinesIfUnchanged);
    connect(m_analysisPage, &AnalysisPageView::epsEstimateFound, m_graphPage, &GraphPageView::showEpsEstimate);
    connect(m_analysisPage, &AnalysisPageView::sustainableGrowthFound, m_graphPage,
            &GraphPageView::showSustainableGrowth);
}
