#include "study_window/ssWindow.h"

#include "study_window/PerformancePageView.h"

// The note under the Performance page's tables leads to the Extended Data page, where the
// history is typed.
void ssWindow::connectPerformancePage()
{
    connect(m_performancePage, &PerformancePageView::editDataAsked, this,
            [this] { TabPanel1->setCurrentIndex(PageExtendedData); });
}
