// The data graph page: the Data Graphs page's chart and, under it, its information panel; and the
// price chart page, which nothing prints.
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
    const printout::DataGraphLayout layout =
        printout::dataGraphLayout(g.width(), panel.width(), panel.height(), textScale());
    if (!chart.isNull())
        g.drawPicture(chart, layout.chart, QRectF(0, 0, chart.width(), chart.height()));
    if (!panel.isNull())
        g.drawPicture(panel, layout.panel, QRectF(0, 0, panel.width(), panel.height()));
}

void ssWindow::PrintPriceChart()
{
    printJob([this](PageSurface &g) {
        g.bold = true;
        g.textSize = 14;
        const printout::PriceChartLayout layout = printout::priceChartLayout(
            g.width(), m_companyPage->fieldText(CompanyDataPageView::Field::CompanyName), m_companyPage->ticker(),
            [&g](const QString &title) { return g.textWidth(title); });
        g.drawText(layout.title, layout.titleX, layout.titleBaseline);
        // Nothing draws the chart, so its frame stays blank.
        if (!bigchart.isNull())
            g.drawPicture(bigchart, layout.chart, layout.source);
        g.textSize = 10;
        g.bold = false;
    });
}
