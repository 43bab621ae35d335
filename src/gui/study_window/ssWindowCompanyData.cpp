// The window's side of the Company Data page: what an edit there changes elsewhere.
#include "study_window/ssWindow.h"

#include "study_window/AnalysisPageView.h"
#include "study_window/GraphPageView.h"

#include "app/GuiApplication.h"

// What an edit on the Company Data page changes on the window and its other pages.
void ssWindow::connectCompanyDataPage()
{
    m_companyPage->setSymbols([]() -> const QSqlDatabase & { return guiApp()->symbolsDb(); });
    connect(m_companyPage, &CompanyDataPageView::fiscalYearToEnter, this, &ssWindow::keepAddedYear);
    connect(m_companyPage, &CompanyDataPageView::fiscalYearEntered, this, [this] {
        countQuarters();
        readAnnualLines();
    });
    connect(m_companyPage, &CompanyDataPageView::quarterEndEntered, this, &ssWindow::countQuarters);
    connect(m_companyPage, &CompanyDataPageView::aceEstimateEntered, m_graphPage, [this](const QString &percent) {
        if (percent.isEmpty())
            m_graphPage->showAceEstimate(false);
        else
            m_graphPage->setAceEstimate(QStringLiteral("ACE 5-year EPS Growth Estimate: ") + percent + u'%');
    });
    connect(m_companyPage, &CompanyDataPageView::quartersEdited, this, [this] {
        SSGdataToLastQuarter();
        findNextQuarter();
        ExtraQTRs();
        QuarterAdded = false;
        m_quarterUndo.clear();
    });
    connect(m_companyPage, &CompanyDataPageView::yearsEdited, this, [this] {
        DataToGraphListBox();
        YearAdded = false;
        m_yearUndo.clear();
    });
    connect(m_companyPage, &CompanyDataPageView::fetchAsked, this, &ssWindow::pbFetchSSG_Action);
    // An undo compares the lines alone: any other change since an addition, or a save, which holds
    // the addition, leaves the undone study marked.
    connect(&m_document, &study::StudyDocument::changed, this, [this](study::StudyDocument::Changes what) {
        using Change = study::StudyDocument::Change;
        const bool saved = what.testFlag(Change::Modified) && !m_document.isModified();
        if (saved || (what & ~study::StudyDocument::Changes(Change::Lines | Change::Modified | Change::Quarters)))
            m_unmarkedBeforeAddition = false;
    });
}
