#include "study_window/ssWindow.h"

#include "study_window/ReportsPageView.h"

// The Reports page asks for a printout; the window prints it at once.
void ssWindow::connectReportsPage()
{
    connect(m_reportsPage, &ReportsPageView::printFrontAsked, this, &ssWindow::Printing);
    connect(m_reportsPage, &ReportsPageView::printBackAsked, this, [this] { _FilePrintBack_Action(); });
    connect(m_reportsPage, &ReportsPageView::printBothAsked, this, &ssWindow::Print2Pages);
    connect(m_reportsPage, &ReportsPageView::printPerformanceAsked, this, &ssWindow::PrintPerformanceReport);
    connect(m_reportsPage, &ReportsPageView::printCompanyDataAsked, this, &ssWindow::PrintCompanyData);
}
