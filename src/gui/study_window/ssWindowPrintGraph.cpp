// The study's graph page (the front page) on a printed page. The page's arithmetic and layout
// are core's (printing/GraphPage); this reads the document and puts the recorded page on paper.
#include "study_window/ssWindow.h"

#include "study_window/GraphPageView.h"

#include "graph/GraphPreparation.h"
#include "graph/SemiLogPainter.h"
#include "printing/GraphPage.h"
#include "printing/PageSurface.h"
#include "study/StudyGrids.h"
#include "study/StudyLines.h"
#include "text/ShownText.h"

#include <QLocale>
#include <QTime>

namespace line = study::line;

namespace {

QColor colourOf(Rgb rgb)
{
    return QColor(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
}

// Each primitive carries its own colour, pen and text state; the surface keeps the last.
void drawOnPage(PageSurface &page, const semilog::DisplayList &list)
{
    using Kind = semilog::Primitive::Kind;
    for (const semilog::Primitive &p : list) {
        page.foreColor = colourOf(p.colour);
        page.penWidth = p.penWidth;
        page.penHeight = p.penHeight;
        switch (p.kind) {
        case Kind::Line:
            page.drawLine(p.x1, p.y1, p.x2, p.y2);
            break;
        case Kind::FillRect:
            page.fillRect(p.x1, p.y1, p.x2, p.y2);
            break;
        case Kind::FrameRect:
            page.drawRect(p.x1, p.y1, p.x2, p.y2);
            break;
        case Kind::FillOval:
            page.fillOval(p.x1, p.y1, p.x2, p.y2);
            break;
        case Kind::Text:
            page.textFont = QStringLiteral("Arial");
            page.textSize = p.textSize;
            page.bold = p.bold;
            page.drawText(p.text, p.x1, p.y1);
            break;
        }
    }
}

} // namespace

void ssWindow::PrintGraph(PageSurface &page, const QString &)
{
    // An added year lives in the annual grid until written back; the print job puts the study's
    // lines back afterwards, so printing leaves the study as it was.
    keepAddedYear();
    const study::StudyLines &lines = m_document.lines();
    const SSGgraph plot = m_document.graphSeries();

    // The page's scale defaults stay with the window, so the Graph page drawn later matches it.
    const graphpage::ScaleFactors factors =
        graphpage::printScaleFactors(graphScale().sales, graphScale().pretax, graphScale().cashFlow);
    rescaleGraph([&factors](GraphScales &s) {
        s.sales = factors.sales;
        s.pretax = factors.pretax;
        s.cashFlow = factors.cash;
    });

    graphpage::Input in;
    in.width = page.width();
    in.height = page.height();
    in.graph = m_graphPage->drawingInput(int(page.width()), int(page.height()));
    graphpage::takeStudyTexts(in, lines, QDate::currentDate());
    in.estimatedSalesLabel = m_graphPage->estimatedSalesLabel();
    in.estimatedEpsLabel = m_graphPage->estimatedEpsLabel();
    in.time = QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);

    const semilog::QtTextMetrics metrics;
    semilog::DisplayList list;
    const graphpage::Result result = graphpage::drawGraphPage(plot, in, metrics, list);
    m_graphPage->showHistorical(result.HistoricalSales, result.HistoricalEPS);

    // The title is set in the surface's own starting font.
    const QString title = text::shownInLine(lines[line::StudyCompanyName]) + QStringLiteral("  (") +
                          text::shownInLine(lines[line::TickerSymbol]) + u')';
    page.foreColor = Qt::black;
    page.drawText(title, graphpage::titleX(result.geometry.GraphWidth, page.textWidth(title)), 40);
    page.italic = false;
    page.underline = false;
    drawOnPage(page, list);

    // A page printed after this one starts from the footer's text and the edges' pen.
    page.textFont = QStringLiteral("Arial");
    page.textSize = 8;
    page.bold = false;
    page.italic = false;
    page.underline = false;
    page.foreColor = Qt::black;
    page.penHeight = 1;
}
