#include "study_window/ssWindow.h"

#include "study_window/ExtendedDataPageView.h"
#include "study_window/PerformancePageView.h"

#include "performance/Performance.h"
#include "study/DataCommands.h"

// The window's side of the Extended Data page: an edit of the history moves everything computed
// from the quarters.

namespace line = study::line;

void ssWindow::findNextQuarter()
{
    if (const auto next = performance::nextQuarter(m_document.line(line::QuarterEndDate))) {
        NextQTR = next->month;
        NextQTRyy = next->year;
    }
}

void ssWindow::FillQrtlyPRTtable2()
{
    const performance::VariantHistoryGrid grid = performance::variantHistoryGrid(m_document.lines());
    if (grid.latestPeriod)
        m_performancePage->showLatestPeriod(*grid.latestPeriod);
    m_extendedPage->showVariantHistory(grid);
    findNextQuarter();
}

void ssWindow::addQuarterOnExtendedPage()
{
    // Every quarterly series and the quarter end move together, so what is typed into the new top
    // row is the new latest quarter and each row keeps its date.
    const bool dated = study::isQuarterEndMonth(m_companyPage->fieldText(CompanyDataPageView::Field::QuarterEnd));
    AddaQuarter();
    if (dated)
        findNextQuarter();
}

// Everything computed from the quarters follows an edit of the history.
void ssWindow::quartersChanged()
{
    countQuarters();
    SSGdataToLastQuarter();
    ExtraQTRs();
}

void ssWindow::connectExtendedDataPage()
{
    connect(m_extendedPage, &ExtendedDataPageView::historyEdited, this, &ssWindow::quartersChanged);
    connect(m_extendedPage, &ExtendedDataPageView::addQuarterAsked, this, &ssWindow::addQuarterOnExtendedPage);
}
