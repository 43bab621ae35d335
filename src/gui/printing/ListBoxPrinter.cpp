/*
 * Prints two kinds of list on a page surface: the stock comparison and the library list.
 * FormListPrint and TreeListPrint put a table widget or an item model behind the PrintedList
 * interface, so the drawing code does not care which it has. PrintListBox and PrintLibraryList
 * draw the title, measure the row height, call startPrint to reset the shared state, then print
 * the headings and each row in turn. The position, widths and headings live in one file-wide
 * State, so one printout has to finish before the next begins.
 */
#include "printing/ListBoxPrinter.h"

#include "app/GuiApplication.h"
#include "controls/FormList.h"
#include "printing/ListGeometry.h"
#include "printing/PageSurface.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QLocale>

#include <algorithm>

FormListPrint::FormListPrint(const FormList &list, const QString &fontName, double fontSize)
    : m_list(list), m_fontName(fontName), m_fontSize(fontSize)
{
}

int FormListPrint::columnCount() const
{
    return m_list.columnCount();
}

int FormListPrint::rowCount() const
{
    return m_list.rowCount();
}

QString FormListPrint::heading(int column) const
{
    // A column without a header item has a null pointer here; it gets an empty heading, so
    // headings and columns keep the same numbering.
    const QTableWidgetItem *item = m_list.horizontalHeaderItem(column);
    return item ? item->text() : QString();
}

QString FormListPrint::cell(int row, int column) const
{
    return m_list.cell(row, column);
}

bool FormListPrint::marked(int row, int column) const
{
    // The cell's tag serves as the mark, and a cell without a tag counts as unmarked.
    return m_list.cellTag(row, column).toBool();
}

PrintedList::Align FormListPrint::alignment(int column) const
{
    switch (m_list.columnAlignment(column)) {
    case FormList::AlignCenter:
        return Align::Centre;
    case FormList::AlignRight:
        return Align::Right;
    default:
        return Align::Default;
    }
}

QString FormListPrint::columnWidthText() const
{
    return m_list.columnWidths();
}

// The model is held by reference and read while printing, so it has to outlive this object and
// stay unchanged until the printout is done.
TreeListPrint::TreeListPrint(const QAbstractItemModel &list, const QString &widthText,
                             const QHash<int, Align> &alignments)
    : m_list(list), m_widthText(widthText), m_alignments(alignments)
{
}

int TreeListPrint::columnCount() const
{
    return m_list.columnCount();
}

int TreeListPrint::rowCount() const
{
    return m_list.rowCount();
}

QString TreeListPrint::heading(int column) const
{
    return m_list.headerData(column, Qt::Horizontal).toString();
}

QString TreeListPrint::cell(int row, int column) const
{
    // No parent index is given, so only top-level rows are printed, in step with rowCount().
    return m_list.index(row, column).data().toString();
}

bool TreeListPrint::ticked(int row, int column) const
{
    // A partly checked cell prints as not ticked, and so does one that has no check state at all.
    return m_list.index(row, column).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

namespace ListBoxPrinter {

namespace {

// The page surface works in points: 72 drawing units an inch.
constexpr int kDpi = 72;

// Rows of the comparison table the printer treats apart.
constexpr int kManagementRow = 10;
// The comparison row that gets a line along its bottom edge when its cell is not filled as marked.
constexpr int kWhereTradedRow = 42;
// From this row on a mark is ignored and cells are drawn plain: a marked cell in row 42 is filled,
// one in row 43 is not.
constexpr int kFirstUnmarkedRow = 43;

const QColor kHeadingFill(224, 224, 224);
const QColor kHeadingFrame(192, 192, 192);
const QColor kEdge(160, 160, 160);
const QColor kEvenBand(237, 243, 254);

// Shared by the functions below for the length of one printout. vPos is the bottom of an unwrapped
// row, not its top: with vPos 100 and TextHeight 20 the row covers 80 to 100, and the next vPos is
// 120. A function that prints a row returns the next vPos, and its caller stores it.
struct State {
    int vPos = 0;
    int TextHeight = 0;
    bool Wrap = false;
    int PageWidth = 0;
    int PageHeight = 0;
    // Runs parallel to Headers, by column. A width of 0 or less hides the column, and the columns
    // after it close up.
    QVector<int> ColumnWidths;
    QStringList Headers;
    QColor MyColor = Qt::black;
};
State state;

int PS(int points)
{
    return listprint::pixelScale(kDpi, points);
}

int TS(const PrintedList &list)
{
    return listprint::textScale(kDpi, int(list.fontSize()));
}

// A column beyond the known widths counts as 0 wide, so it is left out instead of read past the
// end.
int widthOf(int column)
{
    return state.ColumnWidths.value(column, 0);
}

QString TruncateString(const PageSurface &surface, const QString &text, int width)
{
    // Measures with the surface's current font, so the text size has to be set before the call.
    return listprint::truncated(text, width, [&surface](const QString &t) { return surface.textWidth(t); });
}

int wrappedHeight(const PageSurface &surface, const QString &text, int width)
{
    // With three lines of height 12 the result is 3 * 12 + 4 = 40. It depends on the font set on
    // the surface at the time of the call.
    return int(surface.wrapLines(text, width).size() * surface.lineHeight() + 4);
}

QString today()
{
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

void GetHeaders(const PrintedList &list)
{
    // Headings are appended, one a column even when empty, because the loops below take the number
    // of columns from Headers.size(). startPrint has to clear the list first.
    for (int column = 0; column < list.columnCount(); ++column)
        state.Headers.append(list.heading(column));
}

void SetColumnWidths(const PrintedList &list)
{
    state.ColumnWidths += listprint::columnWidths(kDpi, state.PageWidth, list.columnWidthText(), list.columnCount());
}

// A small square, ticked or not, whose bottom sits on the text's baseline 2 points below (x, y).
void DrawCheckBox(PageSurface &surface, int x, int y, bool ticked)
{
    constexpr int side = 6;
    const int bottom = y + PS(2);
    surface.drawRect(x, bottom - side, side, side);
    if (ticked) {
        // The tick is two strokes: for x = 50 it runs from 51 down to 53 at the bottom of the box,
        // then up to 55 near the top right corner.
        surface.drawLine(x + 1, bottom - side / 2, x + side / 2, bottom - 1);
        surface.drawLine(x + side / 2, bottom - 1, x + side - 1, bottom - side + 1);
    }
}

// Only moves to the new page and resets the position; the caller draws the headings again.
void NextPage(PageSurface &surface)
{
    surface.nextPage();
    state.vPos = kContinuationTop;
}

// A one-line heading drawn whole in its box: where it is too wide, its blanks at the ends dropped,
// then fitted to the box; the surface takes the size it fitted at.
QString fittedHeading(PageSurface &surface, const QString &heading, int width)
{
    if (surface.textWidth(heading) <= width)
        return heading;
    const printout::FittedText fit = surface.fitted(heading.trimmed(), width);
    // The smaller size stays on the surface so that the caller centres and draws with it; the
    // caller has to put the old size back afterwards.
    surface.textSize = fit.size;
    return fit.text;
}

// Draws the comparison's heading row two sizes larger than the table text and returns the vPos for
// the first row. That row's top is its vPos less TextHeight, which is exactly the bottom of the
// headings, so no gap is left.
int PrintHeader(PageSurface &surface)
{
    surface.textSize += 2;
    const int top = state.vPos - state.TextHeight;
    int x = 15;
    int h = state.TextHeight;
    if (state.Wrap) {
        // When wrapping, the tallest heading sets the height of the whole row, and hidden columns
        // don't count.
        h = 0;
        for (int c = 0; c < state.Headers.size(); ++c) {
            if (widthOf(c) > 0)
                h = std::max(h, wrappedHeight(surface, state.Headers[c], widthOf(c)));
        }
    }
    for (int c = 0; c < state.Headers.size(); ++c) {
        const int w = widthOf(c);
        if (w <= 0)
            continue;
        // The order matters: the fill would cover the frame or the text if it came after them.
        surface.foreColor = kHeadingFill;
        surface.fillRect(x, top, w + PS(4), h);
        surface.foreColor = kHeadingFrame;
        surface.drawRect(x, top, w + PS(4), h);
        surface.foreColor = Qt::black;
        const double size = surface.textSize;
        if (state.Wrap) {
            const QString &text = state.Headers[c];
            surface.drawText(text, x + PS(2) + int((w - surface.textWidth(text)) / 2), state.vPos - PS(2), w);
        } else {
            const QString text = fittedHeading(surface, state.Headers[c], w);
            surface.drawText(text, x + PS(2) + int((w - surface.textWidth(text)) / 2), state.vPos - PS(2));
        }
        // Undoes the shrinking of a fitted heading, so one long heading does not make the next
        // ones small.
        surface.textSize = size;
        x += w + PS(4);
    }
    surface.textSize -= 2;
    return state.vPos + h;
}

// Text sizes of the comparison table's rows.
int rowTextSize(const PrintedList &list, int row)
{
    if (row == 0)
        return TS(list) + 1;
    if (row == 14 || row == 26 || row == 27 || row == 28)
        return TS(list);
    return TS(list) + 2;
}

// Draws one comparison cell and returns the x of the next one. A hidden column draws nothing and
// returns x unchanged. The background goes first, then the text size is chosen, the text fitted
// and measured, and last of all placed, as each step depends on the one before.
int DoCell(PageSurface &surface, const PrintedList &list, int row, int column, int x, int top, int h)
{
    const int cw = widthOf(column);
    if (cw < 1)
        return x;
    const int w = cw + PS(4);
    if (row < kFirstUnmarkedRow && list.marked(row, column)) {
        surface.foreColor = state.MyColor;
        surface.fillRect(x, top, w, h);
        // Inside the cell, so the next row's fill leaves the frame whole.
        surface.foreColor = Qt::black;
        surface.drawRect(x + 0.5, top + 0.5, w - 1, h - 1);
    } else {
        // An unmarked cell has side lines only, so the rows run together without rules between
        // them.
        surface.foreColor = Qt::white;
        surface.fillRect(x, top, w, h);
        surface.foreColor = kEdge;
        surface.drawLine(x, top, x, top + h);
        surface.drawLine(x + w, top, x + w, top + h);
        if (row == kWhereTradedRow)
            surface.drawLine(x, top + h, x + w, top + h);
    }
    surface.foreColor = Qt::black;
    const bool checkBox = list.isCheckBox(row, column);
    const int avail = checkBox ? cw : cw - PS(2);
    if (!checkBox) // the text is measured at the size it is drawn in, so centring holds
        surface.textSize = column == 0 ? TS(list) + 1 : rowTextSize(list, row);
    QString text = list.cell(row, column);
    // Taken after the size is chosen but before the text is fitted, so shrinking one figure does
    // not carry over to the next cell.
    const double rowSize = surface.textSize;
    if (!state.Wrap && column == 0) {
        // Row 10 prints this fixed label whatever the list holds there. Other labels may run 16
        // points past the cell before they are cut.
        text = row == kManagementRow ? QStringLiteral("(7) % of Common Owned by Mgt")
                                     : TruncateString(surface, text, avail + 16);
    } else if (!state.Wrap && !checkBox) {
        // A figure keeps to its own cell, at a smaller size or cut where it is too wide.
        const printout::FittedText fit = surface.fitted(text, avail - PS(1));
        text = fit.text;
        surface.textSize = fit.size;
    }
    const int tw = int(surface.textWidth(text));
    int offset = PS(2);
    switch (list.alignment(column)) {
    case PrintedList::Align::Centre:
        // With 56 available and a text 20 wide, the text starts (56 - 20) / 2 = 18 from the cell's
        // left edge.
        offset = (avail - tw) / 2;
        break;
    case PrintedList::Align::Right:
        offset = checkBox ? avail - state.TextHeight - PS(1) : avail - tw - PS(1);
        break;
    default:
        break;
    }
    if (checkBox) {
        DrawCheckBox(surface, x + offset + PS(4), state.vPos - PS(4), list.ticked(row, column));
        surface.drawText(text, x + offset + state.TextHeight + PS(2), state.vPos - PS(2), cw);
    } else {
        surface.drawText(text, x + offset, state.vPos - PS(2), cw);
    }
    surface.textSize = rowSize;
    return x + cw + PS(4);
}

// Draws one row of the comparison from left to right. It makes no page break, so the range of rows
// given to PrintListBox has to fit on the page.
int PrintRow(PageSurface &surface, const PrintedList &list, int row)
{
    const int top = state.vPos - state.TextHeight;
    int x = 15;
    int h = state.TextHeight;
    if (state.Wrap) {
        h = 0;
        for (int c = 0; c < state.Headers.size(); ++c) {
            if (widthOf(c) >= 1)
                h = std::max(h, wrappedHeight(surface, list.cell(row, c), widthOf(c)));
        }
    }
    surface.textSize = rowTextSize(list, row);
    for (int c = 0; c < state.Headers.size(); ++c)
        x = DoCell(surface, list, row, c, x, top, h);
    return state.vPos + h;
}

int rowHeight(const PageSurface &surface, const QStringList &texts)
{
    // Unwrapped rows all have the same height, so nothing needs measuring.
    if (!state.Wrap)
        return state.TextHeight;
    int h = 0;
    for (int c = 0; c < texts.size(); ++c) {
        // Hidden columns are passed over, so a long text that isn't printed cannot stretch the
        // row.
        if (widthOf(c) > 0)
            h = std::max(h, wrappedHeight(surface, texts[c], widthOf(c)));
    }
    return h;
}

// The library's heading row keeps the table's text size, where PrintHeader enlarges it. It serves
// the first page and each continuation page, and returns the vPos of the row that follows.
int PrintLibraryHeader(PageSurface &surface)
{
    const int top = state.vPos - state.TextHeight;
    int x = 15;
    const int h = rowHeight(surface, state.Headers);
    for (int c = 0; c < state.Headers.size(); ++c) {
        const int w = widthOf(c);
        if (w <= 0)
            continue;
        surface.foreColor = kHeadingFill;
        surface.fillRect(x, top, w + PS(4), h);
        surface.foreColor = kHeadingFrame;
        surface.drawRect(x, top, w + PS(4), h);
        surface.foreColor = Qt::black;
        const double size = surface.textSize;
        if (state.Wrap) {
            const QString &text = state.Headers[c];
            surface.drawText(text, x + PS(2) + int(0.5 * (w - surface.textWidth(text))), state.vPos - PS(2), w);
        } else {
            const QString text = fittedHeading(surface, state.Headers[c], w);
            surface.drawText(text, x + PS(2) + int(0.5 * (w - surface.textWidth(text))), state.vPos - PS(2));
        }
        surface.textSize = size;
        x += w + PS(4);
    }
    return state.vPos + h;
}

int DoLibraryCell(PageSurface &surface, const PrintedList &list, int row, int column, int x, int top, int h, int last)
{
    const int w = widthOf(column);
    if (w <= 0)
        return x;
    // The band follows the row's number in the list, not its place on the page: rows 0 and 2 are
    // tinted and row 1 is white, and the pattern carries on over a page break.
    surface.foreColor = row % 2 == 0 ? kEvenBand : QColor(Qt::white);
    surface.fillRect(x, top, w + PS(4), h);
    surface.foreColor = kEdge;
    surface.drawLine(x, top, x, top + h);
    // This right edge lies at the x where the next cell starts, so neighbouring cells share one
    // line.
    surface.drawLine(x + w + PS(4), top, x + w + PS(4), top + h);
    if (row == last)
        surface.drawLine(x, top + h, x + w + PS(4), top + h);
    surface.foreColor = Qt::black;
    const bool checkBox = list.isCheckBox(row, column);
    const int tw = checkBox ? w : w - PS(2);
    QString text = list.cell(row, column);
    // Put back at the end of the cell, so that a figure fitted at a smaller size leaves the rest
    // of the row alone.
    const double rowSize = surface.textSize;
    if (!state.Wrap && column == 0) {
        // The first column keeps its size and is cut only when it runs more than 16 points past
        // its cell; the other columns shrink instead.
        text = TruncateString(surface, text, tw + 16);
    } else if (!state.Wrap && !checkBox) {
        // A figure keeps to its own cell, at a smaller size or cut where it is too wide.
        const printout::FittedText fit = surface.fitted(text, tw - PS(1));
        text = fit.text;
        surface.textSize = fit.size;
    }
    const int sw = int(surface.textWidth(text));
    int offset = PS(2);
    switch (list.alignment(column)) {
    case PrintedList::Align::Centre:
        offset = (tw - sw) / 2;
        break;
    case PrintedList::Align::Right:
        offset = checkBox ? tw - state.TextHeight - PS(1) : tw - sw - PS(1);
        break;
    default:
        break;
    }
    if (checkBox) {
        DrawCheckBox(surface, x + offset + PS(4), state.vPos - PS(4), list.ticked(row, column));
        surface.drawText(text, x + offset + state.TextHeight + PS(2), state.vPos - PS(2), w);
    } else {
        surface.drawText(text, x + offset + PS(2), state.vPos - PS(2), w);
    }
    surface.textSize = rowSize;
    return x + w + PS(4);
}

// Prints one library row, starting a new page with its own headings when the row does not fit. The
// height is worked out first, because the page decision needs it.
int PrintLibraryRow(PageSurface &surface, const PrintedList &list, int row, int last)
{
    QStringList texts;
    for (int c = 0; c < state.Headers.size(); ++c)
        texts.append(list.cell(row, c));
    const int h = rowHeight(surface, texts);
    // With PageHeight 700 and h 14, a row at vPos 686 still fits and one at 687 moves to the next
    // page. The row's box ends TextHeight above vPos + h, so that much room stays free at the foot
    // of the page.
    if (state.PageHeight < state.vPos + h) {
        NextPage(surface);
        // The heading row of the first page again, so every page's headings read alike.
        state.vPos = PrintLibraryHeader(surface);
    }
    // Worked out only after the possible page break, which changes vPos.
    const int top = state.vPos - state.TextHeight;
    int x = 15;
    for (int c = 0; c < state.Headers.size(); ++c)
        x = DoLibraryCell(surface, list, row, c, x, top, h, last);
    // Once under the last row, not once a column.
    if (row == last && !PortfolioTotal.isEmpty()) {
        surface.foreColor = Qt::black;
        surface.drawText(PortfolioTotal, surface.width() - 200, state.vPos + 9);
    }
    return state.vPos + h;
}

// Title font, table font and the state every printout starts from.
void startPrint(PageSurface &surface, const PrintedList &list, int top, bool wrap, const QString &widthText)
{
    // Headings and widths are appended further down, so those left from the last printout have to
    // go first.
    state.ColumnWidths.clear();
    state.Headers.clear();
    surface.textFont = list.fontName();
    surface.textSize = TS(list);
    surface.bold = false;
    surface.underline = false;
    state.PageHeight = int(surface.height());
    // Has to be known before SetColumnWidths, which divides the table by it. The 30 taken off
    // covers the 15 at which rows start on the left and as much again on the right.
    state.PageWidth = listprint::pageWidth(int(surface.width()) - 30, widthText);
    state.Wrap = wrap;
    state.vPos = top;
    GetHeaders(list);
    SetColumnWidths(list);
}

} // namespace

// Prints the comparison's title, date and headings, then the rows from firstRow up to but not
// including endRow: 5 and 10 print rows 5 to 9. PrintLibraryList, by contrast, includes its last
// row.
void PrintListBox(PageSurface &surface, const PrintedList &list, int top, bool wrap, const QString &widthText,
                  int firstRow, int endRow)
{
    // A stored colour of 0 means none was chosen, so black cannot be picked as the mark colour;
    // the default also serves when there is no application object.
    const Rgb colour =
        guiApp() && guiApp()->settings().CARcolor != 0 ? guiApp()->settings().CARcolor : kDefaultComparisonColor;
    // Splits the number into red, green and blue bytes: 0x3366CC gives 51, 102 and 204.
    state.MyColor = QColor(int((colour >> 16) & 0xFF), int((colour >> 8) & 0xFF), int(colour & 0xFF));

    surface.textFont = QStringLiteral("Times");
    surface.textSize = 36;
    surface.bold = true;
    surface.drawText(QStringLiteral("Stock Comparison"), 20, 30);
    surface.bold = false;
    surface.textSize = 11;
    surface.drawText(today(), surface.width() - 60, 45);

    surface.textFont = list.fontName();
    surface.textSize = TS(list);
    // Measured after the switch to the list's font, since the title's font would give a wrong
    // height. It has to come before the headings are drawn, and startPrint does not set it.
    state.TextHeight = int(surface.lineHeight() + PS(2) + 6);
    startPrint(surface, list, top, wrap, widthText);
    state.vPos = PrintHeader(surface);
    const int end = endRow >= 0 ? endRow : list.rowCount() - 1;
    for (int row = firstRow; row < end; ++row)
        state.vPos = PrintRow(surface, list, row);
}

// Prints the library's title, stock count and date, then its rows. The count is that of the whole
// list, even when only a range of rows is printed.
void PrintLibraryList(PageSurface &surface, const PrintedList &list, int top, bool wrap, const QString &widthText,
                      int firstRow, int lastRow)
{
    surface.textFont = QStringLiteral("Times");
    surface.textSize = 24;
    surface.bold = true;
    surface.foreColor = Qt::black;
    surface.drawText(PortfolioTitle, 20, 30);
    surface.bold = false;
    surface.textSize = 11;
    surface.drawText(QStringLiteral("Total Number of Stocks: ") + QString::number(list.rowCount()), 20, 45);
    surface.drawText(today(), surface.width() - 60, 45);

    surface.textFont = list.fontName();
    surface.textSize = TS(list);
    state.TextHeight = int(surface.lineHeight() + PS(2));
    startPrint(surface, list, top, wrap, widthText);
    state.vPos = PrintLibraryHeader(surface);
    // lastRow is included, and a negative one means the end of the list. For an empty list the end
    // is -1, so with firstRow 0 only the titles and headings appear.
    const int end = lastRow >= 0 ? lastRow : list.rowCount() - 1;
    // The end of the range is passed along as the last row, so the closing line and the portfolio
    // total come under the last row printed, even if the list goes on.
    for (int row = firstRow; row <= end; ++row)
        state.vPos = PrintLibraryRow(surface, list, row, end);
}

} // namespace ListBoxPrinter
