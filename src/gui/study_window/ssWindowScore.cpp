#include "study_window/ssWindow.h"

#include "study_window/ScorePageView.h"

// The document rates the study as it stands; the score page shows it.
void ssWindow::refreshScore()
{
    m_scorePage->showScore();
}
