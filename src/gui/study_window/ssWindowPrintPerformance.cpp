// The performance page: the Performance page's two charts and two tables on one printed page.
#include "study_window/ssWindow.h"

#include "study_window/PerformancePageView.h"

#include "controls/ChartPicture.h"
#include "performance/Performance.h"
#include "printing/PageSurface.h"
#include "printing/PrintLayout.h"
#include "text/ShownText.h"

#include <QPainter>

namespace {

// Ends the text at anchor. The width is measured with the font, size and weight set on g at the
// time, so set those before calling. Table cells pass whole as true, headings leave it false.
void drawRight(PageSurface &g, const QString &text, double anchor, double y, bool whole = false)
{
    g.drawText(text, printout::rightAligned(anchor, g.textWidth(text), whole), y);
}

// Each number is the right edge of its heading, not the left, so a longer heading grows leftwards.
void headings(PageSurface &g, double y, std::initializer_list<std::pair<const char *, int>> texts)
{
    for (const auto &[text, x] : texts)
        drawRight(g, QString::fromLatin1(text), x, y);
}

} // namespace

void ssWindow::PrintPerformancePageImage(PageSurface &g, const QString &)
{
    const printout::PerformanceLayout layout = printout::performanceLayout(g.width());
    // Moves both tables down together. The chart frames and caption baseline come from the layout
    // as they are.
    const double shift = layout.shift;
    g.textFont = QStringLiteral("Arial");
    g.foreColor = Qt::black;
    g.textSize = 10;
    g.bold = true;
    g.drawText(QStringLiteral("Company: ") + text::shownInLine(m_document.line(study::line::StudyCompanyName)), 5, 20);
    g.drawText(QStringLiteral("Symbol: ") + text::shownInLine(m_document.line(study::line::TickerSymbol)), 250, 20);

    // The page's tables follow the study; each chart is plotted from them afresh at its size.
    const QImage quarterly = m_performancePage->quarterlyChart();
    const QImage trailing = m_performancePage->trailingChart();
    // The pairs hold pointers to the two images, which must therefore stay named locals that
    // outlive the loop.
    for (const auto &[chart, frame] :
         {std::pair{&quarterly, layout.quarterlyChart}, std::pair{&trailing, layout.trailingChart}}) {
        // A null chart leaves its frame blank, but its caption is still printed.
        if (!chart->isNull())
            g.drawPicture(*chart, frame, QRectF(0, 0, chart->width(), chart->height()));
    }
    g.drawText(QStringLiteral("Quarterly Performance"), 90, layout.captionBaseline);
    g.drawText(QStringLiteral("Trailing Twelve Months"), 370, layout.captionBaseline);

    const auto cellColour = [](const QString &cell) { return QColor::fromRgb(performance::changeColour(cell)); };

    // The sixteen rows run from T + 50 to T + 200, so the last baseline is 510 + shift, just above
    // the second table's top at 520 + shift.
    double T = 310 + shift;
    g.textSize = 14;
    g.drawText(QStringLiteral("Quarterly Performance"), 200, T + 10);
    g.textSize = 10;
    headings(g, T + 30, {{"S A L E S", 195}, {"PRETAX PROFIT", 340}, {"EARNINGS", 450}});
    // These edges are set by hand to sit near the cell edges at 110 + 50 * c, so a change to one
    // needs the other.
    headings(g, T + 40,
             {{"Period", 112},
              {"$ mil", 157},
              {"% Chg", 210},
              {"$ mil", 259},
              {"% Sales", 312},
              {"% Chg", 358},
              {"$", 404},
              {"% Chg", 458}});
    g.bold = false;
    for (int k = 0; k < 16; ++k) {
        for (int c = 0; c < 8; ++c) {
            const QString cell = m_performancePage->quarterlyCell(k, c);
            // The three "% Chg" columns, whose colour is worked out from the cell's own text.
            const bool change = c == 2 || c == 5 || c == 7;
            g.foreColor = change ? cellColour(cell) : QColor(Qt::black);
            drawRight(g, cell, 110 + 50 * c, T + 50 + 10 * k, true);
        }
    }
    g.foreColor = Qt::black;

    T = 520 + shift;
    g.bold = true;
    g.textSize = 14;
    g.drawText(QStringLiteral("Trailing Twelve Months"), 195, T + 10);
    g.textSize = 10;
    headings(g, T + 30, {{"SALES", 160}, {"PRETAX PROFIT", 262}, {"EPS", 310}, {"PERCENT CHANGE", 440}});
    headings(g, T + 40,
             {{"Period", 112},
              {"$ mil", 156},
              {"$ mil", 207},
              {"% Sales", 262},
              {"$", 304},
              {"Sales", 360},
              {"PTP", 407},
              {"EPS", 457}});
    g.bold = false;
    for (int k = 0; k < 16; ++k) {
        const double y = T + 50 + 10 * k;
        // Trailing cells carry no period, so it is taken from the same row of the quarterly table.
        // Trailing column 0 therefore prints second, ending at 160.
        drawRight(g, m_performancePage->quarterlyCell(k, 0), 110, y, true);
        for (int c = 0; c < 7; ++c) {
            const QString cell = m_performancePage->trailingCell(k, c);
            // Columns 4 to 6 are the percent changes, ending at 360, 410 and 460.
            g.foreColor = c >= 4 ? cellColour(cell) : QColor(Qt::black);
            drawRight(g, cell, 160 + 50 * c, y, true);
        }
        // The last cell leaves its change colour set, which would otherwise tint the next row's
        // period.
        g.foreColor = Qt::black;
    }
}
