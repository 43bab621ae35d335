// The study's graph page (the front page) on a printed page.
#include "study_window/ssWindow.h"

void ssWindow::PrintGraph(PageSurface &, const QString &)
{
    notBuiltYet(__func__);
}
