// The data graph page: the Data Graphs page's chart and, under it, its information panel; and the
// price chart page.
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

void ssWindow::PrintPriceChart()
{
    // The dialog starts from the stored set-up; what the user picks there is for this print only.
    commitEditing();
    QString settings = PrinterSettings;
    printPages(nullptr, settings, [this](PageSurface &g) {
        g.bold = true;
        g.textSize = 14;
        const QString title = m_document.line(study::line::StudyCompanyName) + QStringLiteral("  (") +
                              m_document.line(study::line::TickerSymbol) + u')';
        g.drawText(title, std::trunc(g.width() / 2) - std::trunc(g.textWidth(title) / 2), 30);
        if (!bigchart.isNull())
            g.drawPicture(bigchart, QRectF(25, 50, 525, 304), QRectF(0, 0, 579, 335));
        g.textSize = 10;
        g.bold = false;
    });
}
