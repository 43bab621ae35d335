#include "study_window/ssWindow.h"

#include "study_window/PositionPageView.h"

// A figure typed on the Position page is in the study: the Company Data fields its lines fill
// show them again.
void ssWindow::connectPositionPage()
{
    connect(m_positionPage, &PositionPageView::edited, this, &ssWindow::SSGtoPosition);
}
