#include "study_window/ssWindow.h"

#include "study_window/ExtendedDataPageView.h"

#include "performance/Performance.h"
#include "study/DataCommands.h"

// The window's side of the Extended Data page: the company's name and the quarter end come from
// the Company Data page, and an edit of the history moves everything computed from the quarters.

namespace line = study::line;

void ssWindow::FillExtended()
{
    m_extendedPage->showCompanyName(m_companyPage->fieldText(CompanyDataPageView::Field::CompanyName));
    m_extendedPage->showAnnual();
    // The field holds line 255 as the user left it; an empty field never clears a stored date.
    if (const QString quarterEnd = m_companyPage->fieldText(CompanyDataPageView::Field::QuarterEnd);
        !quarterEnd.isEmpty())
        m_document.setLine(line::QuarterEndDate, quarterEnd);
    m_extendedPage->showHistory(performance::HistoryFill::Extended);
}

void ssWindow::FillQrtlyPRTtable()
{
    if (const auto next = performance::nextQuarter(m_document.line(line::QuarterEndDate)))
        NextQTR = next->month;
    m_extendedPage->showHistory(performance::HistoryFill::Quarterly);
    m_extendedPage->showCompanyName(m_companyPage->fieldText(CompanyDataPageView::Field::CompanyName));
}

void ssWindow::addQuarterOnExtendedPage()
{
    // Every quarterly series and the quarter end move together, so what is typed into the new top
    // row is the new latest quarter and each row keeps its date.
    const bool dated = study::isQuarterEndMonth(m_companyPage->fieldText(CompanyDataPageView::Field::QuarterEnd));
    AddaQuarter();
    if (!dated)
        return;
    FillExtended();
    if (const auto next = performance::nextQuarter(m_document.line(line::QuarterEndDate)))
        NextQTR = next->month;
}

// Everything computed from the quarters follows an edit of the history, which is a change.
void ssWindow::quartersChanged()
{
    m_companyPage->showQuarters(false);
    SSGdataToLastQuarter();
    ExtraQTRs();
    m_document.setModified(true);
    ChangeTitle();
}

void ssWindow::connectExtendedDataPage()
{
    connect(m_extendedPage, &ExtendedDataPageView::historyEdited, this, &ssWindow::quartersChanged);
    connect(m_extendedPage, &ExtendedDataPageView::addQuarterAsked, this, &ssWindow::addQuarterOnExtendedPage);
}
