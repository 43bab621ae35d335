#include "study_window/ssWindow.h"

#include "study_window/AnalysisPageView.h"
#include "study_window/GraphPageView.h"

#include "study/StudyLines.h"

// The window's side of the Analysis page: what showing it recomputes, and what the window does
// after an edit there.

namespace line = study::line;

void ssWindow::refreshAnalysisPage()
{
    recomputeThroughSection3();
    m_analysisPage->showStoredAverages();
    m_analysisPage->completeSection3();
}

void ssWindow::recomputeThroughSection3()
{
    // The graph comes first: the worksheet reads what it leaves in the window.
    keepAddedYear();
    DataToGraphListBox();
    takeGraphFigures();
    // A projected EPS the user typed or the study came with stays: only a projection the graph
    // drew anew replaces it.
    if (m_document.takeNewProjection())
        m_analysisPage->showProjectedEps(m_document.line(line::ProjectedEPS));
    m_analysisPage->fillSection2();
    m_analysisPage->fillSection3();
}

void ssWindow::connectAnalysisPage()
{
    m_analysisPage->setEpsEstimate([this] { return m_graphPage->epsEstimate(); });
    connect(m_analysisPage, &AnalysisPageView::yearClicked, this, &ssWindow::flipYearLeftOut);
    connect(m_analysisPage, &AnalysisPageView::peValueClicked, this, &ssWindow::restoreExclusionLinesIfUnchanged);
    connect(m_analysisPage, &AnalysisPageView::studyChanged, this, &ssWindow::ChangeTitle);
    connect(m_analysisPage, &AnalysisPageView::epsEstimateFound, m_graphPage, &GraphPageView::showEpsEstimate);
    connect(m_analysisPage, &AnalysisPageView::sustainableGrowthFound, m_graphPage,
            &GraphPageView::showSustainableGrowth);
}
