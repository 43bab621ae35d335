// The data graph page: the Data Graphs page's chart and, under it, its information panel; and the
// price chart page.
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

void ssWindow::PrintPriceChart()
{
    // The dialog starts from the stored set-up; what the user picks there is for this print only.
    QString settings = PrinterSettings;
    printPages(nullptr, settings, [this](PageSurface &g) {
        g.bold = true;
        g.textSize = 14;
        const QString title = efCompanyName->text() + QStringLiteral("  (") + efTickerSymbol->text() + u')';
        g.drawText(title, std::trunc(g.width() / 2) - std::trunc(g.textWidth(title) / 2), 30);
        if (!bigchart.isNull())
            g.drawPicture(bigchart, QRectF(25, 50, 525, 304), QRectF(0, 0, 579, 335));
        g.textSize = 10;
        g.bold = false;
    });
}
