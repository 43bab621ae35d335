// The comparison report page: a fixed form of eighteen column heads and the list's rows drawn into
// it as report lines. No command prints it; the window's Print goes through the list printer.
#include "comparison/CARwindow.h"

#include "printing/PageSurface.h"
#include "review/ReviewTable.h"

#include <QDate>
#include <QLocale>

namespace {

constexpr std::array<int, 18> kFormColumns = {20,  100, 130, 160, 190, 220, 250, 280, 389,
                                              422, 455, 474, 521, 560, 596, 630, 660, 693};
// Where a line's texts start, apart from the heads above: column 1 has its head at 100 but its
// text at 37, and the width of 59 given to that text ends it at 96, short of column 2 at 100.
constexpr std::array<int, 18> kLineColumns = {15,  37,  100, 124, 146, 206, 259, 325, 385,
                                              415, 446, 473, 523, 560, 595, 625, 658, 690};
constexpr int kLinesPerPage = 13;

} // namespace

// Draws the page's fixed parts and leaves the surface at 9 point Arial, not bold. It sets neither
// the text colour nor italic, so a caller that changed them must reset them first.
void CARwindow::PrintForm(PageSurface &surface)
{
    for (size_t i = 0; i < kFormColumns.size(); ++i)
        TT[i] = kFormColumns[i];
    surface.textSize = 36;
    surface.bold = true;
    surface.textFont = QStringLiteral("Times");
    surface.drawText(QStringLiteral("Stock Comparison"), 30, 30);
    surface.bold = false;
    surface.textFont = QStringLiteral("Arial");
    surface.textSize = 9;

    for (int i = 0; i <= 2; ++i) {
        const QTableWidgetItem *heading = lbCAR->horizontalHeaderItem(i);
        surface.drawText(heading ? heading->text() : QString(), TT[size_t(i)], 80);
    }
    // Each head is placed relative to its column's entry in TT, so TT must be filled before this.
    for (const review::PrintedHeading &head : review::kPrintedHeadings)
        surface.drawText(QString::fromLatin1(head.text), TT[size_t(head.column)] + head.dx, head.y);

    const int right = int(surface.width() - 15 + 5);
    const int bottom = int(surface.height() - 30);
    const int left = 17;
    const int top = 51;
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    // Right-aligned to the frame by its measured width, which depends on the font set above.
    surface.drawText(date, right - surface.textWidth(date), top - 10);

    surface.penWidth = surface.penHeight = 1;
    surface.drawLine(left, top, right, top);
    surface.drawLine(left, top, left, bottom);
    surface.drawLine(right, top, right, bottom);
    surface.drawLine(left, bottom, right, bottom);
    // The rule under the heads is thicker; the pen goes back to 1 for the column lines.
    surface.penWidth = surface.penHeight = 2;
    surface.drawLine(left, 81, right, 81);
    surface.penWidth = surface.penHeight = 1;
    for (int x : {220, 290, 360, 430, 500})
        surface.drawLine(x, top, x, bottom);
}

// Draws the form only after moving to a further page, so the first page's form must already be
// there. The page count comes from numpages, which FillTable sets; at 0 nothing is drawn.
void CARwindow::PrintReport(PageSurface &surface)
{
    surface.textSize = 9;
    surface.textFont = QStringLiteral("Arial");
    for (int page = 0; page < numpages; ++page) {
        for (int k = kLinesPerPage * page; k < kLinesPerPage * (page + 1); ++k) {
            if (k > Filecount)
                continue;
            // Lines start afresh on each page: row 14 is the second line of page 1, at 105 + 35 *
            // (14 - 13) = 140.
            const int y = 105 + 35 * (k - kLinesPerPage * page);
            for (int i = 0; i < int(kLineColumns.size()); ++i) {
                surface.foreColor = getcellcolor(k, i);
                const QRgb rgb = surface.foreColor.rgb() & 0xFFFFFF;
                surface.italic = rgb == 0xFF0000 || rgb == 0x555550;
                const int x = kLineColumns[size_t(i)];
                const QString text = lbCAR->cell(k, i);
                if (i == 1) {
                    // A text of 25 characters stays whole, while one of 26 is cut to its first 22.
                    surface.drawText(text.size() > 25 ? text.left(22) : text, x, y, 59);
                } else if (i == 14) {
                    // This column alone is set smaller and narrower; size and font are put back
                    // because the columns after it use them too.
                    surface.textSize -= 1;
                    surface.textFont = QStringLiteral("Arial Narrow");
                    surface.drawText(text, x, y);
                    surface.textFont = QStringLiteral("Arial");
                    surface.textSize += 1;
                } else {
                    surface.drawText(text, x, y);
                }
            }
        }
        // No page is begun after the last one, which would print an empty form.
        if (page != numpages - 1) {
            surface.nextPage();
            // The last cell drawn may have left its own colour and slant, which the next form
            // would otherwise take on.
            surface.foreColor = Qt::black;
            surface.italic = false;
            PrintForm(surface);
        }
    }
}
