// The data graph page: the Data Graphs page's chart and, under it, its information panel.
#include "study_window/ssWindow.h"

#include "study_window/DataGraphsPageView.h"

#include "dialogs/Printing.h"
#include "printing/PageSurface.h"
#include "printing/PrintLayout.h"

#include <cmath>

void ssWindow::PrintDataGraph(PageSurface &g, const QString &)
{
    const QImage chart = m_dataGraphsPage->chartPicture();
    const QImage &panel = m_dataGraphsPage->panelPicture();
    const printout::DataGraphLayout layout = printout::dataGraphLayout(g.width(), panel.width(), panel.height());
    if (!chart.isNull())
        g.drawPicture(chart, layout.chart, QRectF(0, 0, chart.width(), chart.height()));
    if (!panel.isNull())
        g.drawPicture(panel, layout.panel, QRectF(0, 0, panel.width(), panel.height()));
}
