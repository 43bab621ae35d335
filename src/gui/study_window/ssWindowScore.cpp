#include "study_window/ssWindow.h"

#include "study_window/ScorePageView.h"

// The worksheet run hands over what only it finds; the document rates the study and the score
// page shows it.
void ssWindow::refreshScore()
{
    study::StudyDocument::Valuation valuation = m_document.valuation();
    valuation.latestPayout = ssGrid->cell(4, 7);
    m_document.setValuation(valuation);
    m_scorePage->showScore();
}
