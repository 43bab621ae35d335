// The data graph page: the Data Graphs page's chart and, under it, its information panel.
#include "study_window/ssWindow.h"

#include "dialogs/Printing.h"
#include "printing/PageSurface.h"
#include "printing/PrintLayout.h"

#include <cmath>

void ssWindow::PrintDataGraph(PageSurface &g, const QString &)
{
    const QImage chart = dataChartPicture();
    // The panel exists once it has been painted; until then it is painted for the page.
    if (mypic.isNull())
        GraphInfo->grab();
    const printout::DataGraphLayout layout = printout::dataGraphLayout(g.width(), mypic.width(), mypic.height());
    if (!chart.isNull())
        g.drawPicture(chart, layout.chart, QRectF(0, 0, chart.width(), chart.height()));
    if (!mypic.isNull())
        g.drawPicture(mypic, layout.panel, QRectF(0, 0, mypic.width(), mypic.height()));
}
