/*
 * Carries results from the study document to the rest of the window: m_document holds or works out
 * the figures, and the methods here copy them into a plain struct, pass a label to the Graph page
 * or return a rate. The title's asterisk is derived from the document's modified state, so it has
 * to be refreshed after that state or the title changes.
 */
#include "study_window/ssWindow.h"

#include "study_window/AnalysisPageView.h"
#include "study_window/GraphPageView.h"

#include "study/CompanyFields.h"
#include "study/StudyLines.h"
#include "text/NumberText.h"
#include "worksheet/Analysis.h"
#include "worksheet/PreferredProcedure.h"
#include "worksheet/Section2.h"
#include "worksheet/Section3.h"
#include "worksheet/Section4.h"
#include "worksheet/Section5.h"

#include <QLineEdit>
#include <QSignalBlocker>

// The window's side of the worksheet: the figures tests and printouts read, the preferred
// procedure, and the change mark.

using namespace worksheet;
using text::format;
using text::toNumber;

ssWindow::WorksheetFigures ssWindow::worksheetFigures() const
{
    WorksheetFigures f;
    const worksheet::Zones &zones = m_document.zonesShown().zones;
    f.buyZone = zones.buyZone;
    f.holdZone = zones.holdZone;
    const study::StudyDocument::Valuation valuation = m_document.valuation();
    // An absent yield becomes 0, which readers of the struct cannot tell from a true zero.
    f.fiveYearYield = valuation.fiveYearYield.value_or(0);
    f.relativeValue = valuation.relativeValue;
    f.pegRatio = valuation.pegRatio;
    const Section2 &section2 = m_document.section2();
    for (int r = 0; r < kSection2Rows; ++r) {
        f.trends[r] = section2.averages[size_t(r)];
        f.trendWords[r] = section2.trends[size_t(r)];
    }
    return f;
}

// Preferred procedure

void ssWindow::PreferredProcedure()
{
    const std::optional<Preferred> result = m_document.workOutPreferredEps();
    // The page is called without a result too, with nullopt in place of a label.
    m_graphPage->showPreferred(result ? std::optional(result->label) : std::nullopt);
}

std::optional<float> ssWindow::GetPrefRate()
{
    return m_document.workOutPreferredRate();
}

void ssWindow::showChangeMark()
{
    const QString title = windowTitle();
    // Testing for the mark first keeps repeated calls from stacking it: "*ABC.ssg" stays as it is
    // while modified, then becomes "ABC.ssg".
    const bool marked = title.startsWith(u'*');
    if (m_document.isModified() && !marked)
        setWindowTitle(u'*' + title);
    else if (!m_document.isModified() && marked)
        setWindowTitle(title.mid(1));
}
