#include "study_window/ssWindow.h"

#include "study_window/PerformancePageView.h"

void ssWindow::refreshShownCharts()
{
    if (TabPanel1->currentIndex() == PagePerformance)
        m_performancePage->plotCharts();
    else if (TabPanel1->currentIndex() == PageScore)
        refreshScore();
}

// The note under the Performance page's tables leads to the Extended Data page, where the
// history is typed.
void ssWindow::connectPerformancePage()
{
    connect(m_performancePage, &PerformancePageView::editDataAsked, this,
            [this] { TabPanel1->setCurrentIndex(PageExtendedData); });
}
