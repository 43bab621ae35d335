#include "study_window/ssWindow.h"

#include "study_window/AnalysisPageView.h"
#include "study_window/DataGraphsPageView.h"
#include "study_window/ExtendedDataPageView.h"
#include "study_window/GraphPageView.h"
#include "study_window/PageControls.h"
#include "study_window/PageFollower.h"
#include "study_window/PerformancePageView.h"
#include "study_window/PositionPageView.h"
#include "study_window/ScorePageView.h"

#include "dialogs/NumberFields.h"

// Every event of the form goes to the handler named after its control and the event, page by
// page, in the order the form made them.
void ssWindow::connectHandlers()
{
    connectCompanyDataPage();
    connectGraphPage();
    connectAnalysisPage();
    connectPerformancePage();
    connectDataGraphsPage();
    connectReportsPage();
    connectExtendedDataPage();
    connectShell();
    connectServices();
    // The fields that take a number: their handlers see only number text. (The forecast high price
    // takes no typing: each key gives it the product of its factors again.)
    QList<QLineEdit *> numberFields = m_companyPage->numberFields();
    numberFields += m_analysisPage->numberFields();
    for (QLineEdit *field : numberFields)
        numberfields::takeNumbers(field, this, [this] {
            return numberfields::Kept{studyAsItStands(m_document), unmarkedIfUnchanged(m_document)};
        });
}

// Each control's Open event, once, in the order the form made the controls.
void ssWindow::openControls()
{
    m_companyPage->open();
    m_graphPage->open();
    m_analysisPage->open();
    m_performancePage->open();
    m_extendedPage->open();
    lbLastQuarter_Open();
    pbFreeData_Open();
    m_scorePage->open();
    m_positionPage->open();
    m_dataGraphsPage->open();
}
