#include "study_window/ssWindow.h"

#include "study_window/DataGraphsPageView.h"

#include <QApplication>
#include <QClipboard>

// A whole picture or nothing: the clipboard is given a finished picture only.
void ssWindow::copyPicture(const QImage &picture)
{
    if (!picture.isNull())
        QApplication::clipboard()->setImage(picture);
}

bool ssWindow::_EditCopy_Action()
{
    switch (TabPanel1->currentIndex()) {
    case PageGraph:
        // The semi-log graph as last drawn; before any drawing there is nothing to copy.
        if (!graph().offScrGraph.isEmpty())
            copyPicture(graphPicture());
        break;
    case PageDataGraphs:
        m_dataGraphsPage->copyChart();
        break;
    default:
        break;
    }
    return false;
}

// The performance charts' hidden series and value lists answer as the Data Graphs page's do.
void ssWindow::connectDataGraphsPage()
{
    m_dataGraphsPage->editAlso(seriesprt2, valuesprt2);
}
