/*
 * Prints small made-up lists onto a surface that records each text, box and line, then checks the
 * recorded positions, sizes, colours and page numbers. TableList supplies the cells and column
 * widths, PrintListBox or PrintLibraryList draws them, and the helpers pick rows and fills out of
 * the record. Each test creates a FreshApp before it prints, and settings or titles must be in
 * place before the print call. The expected numbers are in points and are worked out from the page
 * size and the width text.
 */
#include "printing/ListBoxPrinter.h"
#include "AppState.h"
#include "RecordingSurface.h"
#include "app/Application.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using Shape = RecordingSurface::Shape;

// A list held as plain tables: row r's cells are "r:c" unless given.
struct TableList : PrintedList {
    int columns = 3;
    int rows = 4;
    // Three ways to give a width appear in these tests: a percentage, a share of what is left ("*"
    // is one share, "2*" two) and a plain number.
    QString widths = QStringLiteral("30%,*,2*");
    QStringList headings = {QStringLiteral("Ticker"), QStringLiteral("Name"), QStringLiteral("Price")};
    // Keyed by row, then column; a cell without an entry falls back to its "r:c" text, which
    // printedRows relies on to recognise rows.
    QHash<QPair<int, int>, QString> texts;
    QSet<QPair<int, int>> marks;
    QSet<int> ticks;
    // Makes the whole first column check boxes; which of them are ticked comes from the row
    // numbers in ticks.
    bool checkColumn0 = false;
    QHash<int, Align> alignments;

    int columnCount() const override { return columns; }
    int rowCount() const override { return rows; }
    QString heading(int column) const override { return headings.value(column); }
    QString cell(int row, int column) const override
    {
        return texts.value({row, column}, QString::number(row) + QLatin1Char(':') + QString::number(column));
    }
    bool marked(int row, int column) const override { return marks.contains({row, column}); }
    bool isCheckBox(int, int column) const override { return checkColumn0 && column == 0; }
    bool ticked(int row, int) const override { return ticks.contains(row); }
    Align alignment(int column) const override { return alignments.value(column, Align::Default); }
    QString fontName() const override { return QStringLiteral("Arial"); }
    double fontSize() const override { return 12; }
    QString columnWidthText() const override { return widths; }
};

// The rows whose first-column text was printed, in order.
QStringList printedRows(const RecordingSurface &page, int column = 0)
{
    QStringList rows;
    // For column 0 the text "12:0" ends in ":0" and gives row "12". A cell whose text was replaced
    // through texts lacks the suffix and is not counted.
    const QString suffix = QLatin1Char(':') + QString::number(column);
    for (const auto &t : page.texts) {
        if (t.text.endsWith(suffix))
            rows.append(t.text.section(u':', 0, 0));
    }
    return rows;
}

QList<RecordingSurface::Mark> fillsIn(const RecordingSurface &page, const QColor &colour)
{
    // Kept in the order recorded, so tests can index heading boxes by column. In a filled box x1
    // and y1 are the corner, while x2 and y2 are its width and height.
    QList<RecordingSurface::Mark> found;
    for (const auto &m : page.marksOf(Shape::FilledRect))
        if (m.colour == colour)
            found.append(m);
    return found;
}

// The first page of Letter with quarter-inch margins, 576 x 756 points.
RecordingSurface page()
{
    // Letter is 612 x 792 points, and two margins of 18 points come off each direction.
    return RecordingSurface(576, 756);
}

} // namespace

TEST(ListBoxPrinter, ComparisonTableBandsFollowOneAnotherFromTheTopGiven)
{
    FreshApp app;
    TableList list;
    RecordingSurface surface = page();
    // The last two arguments are the first row and the row to stop before. Here -1 stops before
    // the last row, so four rows print as 0, 1 and 2.
    ListBoxPrinter::PrintListBox(surface, list, 65, false, QStringLiteral("100%"), 0, -1);

    EXPECT_EQ(surface.find(QStringLiteral("Stock Comparison"))->size, 36);
    EXPECT_EQ(surface.find(QStringLiteral("Stock Comparison"))->y, 30);
    // The last row is left out, as the comparison's empty last row is.
    EXPECT_EQ(printedRows(surface), (QStringList{"0", "1", "2"}));

    // Heading band 65 - h to 65 in grey; row k from 65 + k h; texts 2 above a band's bottom.
    const auto headings = fillsIn(surface, QColor(224, 224, 224));
    // The boxes are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(headings.size(), 3);
    const double h = headings[0].y2; // a filled box's height
    EXPECT_EQ(headings[0].y1, 65 - h);
    EXPECT_EQ(headings[0].x1, 15);
    // Page 576 less 32 is 544: widths 30% of 536 = 160, then 1 and 2 shares of 376.
    EXPECT_EQ(headings[0].x2, 160 + 4);
    // Shares are cut to whole points, 376 / 3 to 125 and twice that share to 250, and each box is
    // 4 wider than its column. The second box therefore starts at 15 + 164 = 179.
    EXPECT_EQ(headings[1].x1, 15 + 164);
    EXPECT_EQ(headings[1].x2, 125 + 4);
    EXPECT_EQ(headings[2].x2, 250 + 4);
    EXPECT_EQ(surface.find(QStringLiteral("Ticker"))->y, 63);
    // The list's 12 points scale to 7 on this page, which gives 9 for headings, 8 for row 0 and
    // for the first column, and 9 for the other cells.
    EXPECT_EQ(surface.find(QStringLiteral("Ticker"))->size, 9) << "headings at the scaled size + 2";
    // Row 2 fills the band from 65 + 2h to 65 + 3h, and its text sits 2 above the lower edge.
    EXPECT_EQ(surface.find(QStringLiteral("2:0"))->y, 65 + 3 * h - 2);
    EXPECT_EQ(surface.find(QStringLiteral("0:1"))->size, 8) << "row 0 at the scaled size + 1";
    EXPECT_EQ(surface.find(QStringLiteral("1:1"))->size, 9);
    EXPECT_EQ(surface.find(QStringLiteral("1:0"))->size, 8) << "captions at the scaled size + 1";
    EXPECT_EQ(surface.pages, 1);
}

TEST(ListBoxPrinter, RowRangesAndHiddenColumns)
{
    FreshApp app;
    struct Case {
        int first;
        int end;
        QStringList rows;
    };
    // The end row is not printed, so 3 to 3 prints nothing, and with four rows -1 gives the same
    // result as 3.
    const Case cases[] = {{0, 3, {"0", "1", "2"}}, {1, 3, {"1", "2"}}, {3, 3, {}}, {0, -1, {"0", "1", "2"}}};
    for (const Case &c : cases) {
        TableList list;
        RecordingSurface surface = page();
        ListBoxPrinter::PrintListBox(surface, list, 65, false, QStringLiteral("100%"), c.first, c.end);
        EXPECT_EQ(printedRows(surface), c.rows) << c.first << " " << c.end;
    }

    // A hidden column takes no room: the next one starts where it would have.
    TableList list;
    // A plain width gains 4 points and its box 4 more, so 100 makes a box of 108. The star column
    // must then start at 15 + 108 = 123, just where the hidden one would have.
    list.widths = QStringLiteral("100,0,*");
    RecordingSurface surface = page();
    ListBoxPrinter::PrintListBox(surface, list, 65, false, QStringLiteral("100%"), 0, -1);
    EXPECT_EQ(surface.find(QStringLiteral("0:1")), nullptr);
    EXPECT_EQ(surface.find(QStringLiteral("Name")), nullptr);
    const auto headings = fillsIn(surface, QColor(224, 224, 224));
    // One box each for the first and third columns; the hidden column must not leave an empty one.
    ASSERT_EQ(headings.size(), 2);
    EXPECT_EQ(headings[1].x1, 15 + 104 + 4);
}

TEST(ListBoxPrinter, MarkedCellsFillInTheComparisonColour)
{
    FreshApp app;
    TableList list;
    list.marks = {{1, 2}};
    for (const auto &[stored, fill] :
         {std::pair<Rgb, QColor>{0, QColor(0xFF, 0xFF, 0x88)}, {0x88CCFF, QColor(0x88, 0xCC, 0xFF)}}) {
        // Set before printing, because the fill is taken from the settings. A stored 0 prints as
        // the pale yellow rather than black, and other values are read as red, green, blue from
        // the high byte down.
        App->settings().CARcolor = stored;
        RecordingSurface surface = page();
        ListBoxPrinter::PrintListBox(surface, list, 65, false, QStringLiteral("100%"), 0, -1);
        const auto filled = fillsIn(surface, fill);
        ASSERT_EQ(filled.size(), 1);
        // Framed in black just inside the same box, where the next row's fill leaves it whole.
        bool framed = false;
        // Other outlines may be recorded too, so one that matches is enough. Its bottom edge must
        // lie strictly above the bottom of the fill.
        for (const auto &m : surface.marksOf(Shape::Rect))
            framed |= m.colour == QColor(Qt::black) && m.x1 == filled[0].x1 + 0.5 && m.y1 == filled[0].y1 + 0.5 &&
                      m.y1 + m.y2 < filled[0].y1 + filled[0].y2;
        EXPECT_TRUE(framed);
        EXPECT_EQ(surface.find(QStringLiteral("1:2"))->colour, QColor(Qt::black));
    }
}

TEST(ListBoxPrinter, CentredCellsAndLongCaptions)
{
    FreshApp app;
    TableList list;
    list.alignments = {{1, PrintedList::Align::Centre}};
    list.texts = {{{0, 0}, QStringLiteral("A caption far too long for the narrow first column of this table")}};
    list.widths = QStringLiteral("80,*,*");
    RecordingSurface surface = page();
    ListBoxPrinter::PrintListBox(surface, list, 65, false, QStringLiteral("100%"), 0, -1);

    const RecordingSurface::Text *caption = nullptr;
    // Looked up by its beginning, since the printed caption is expected to be shortened and a
    // search for the full text would miss it.
    for (const auto &t : surface.texts)
        if (t.text.startsWith(QStringLiteral("A caption")))
            caption = &t;
    ASSERT_TRUE(caption);
    EXPECT_TRUE(caption->text.endsWith(QStringLiteral("...")));
    RecordingSurface measure = page();
    // First-column texts print at size 8, so the width has to be measured at that size; the limit
    // comes to 104 points.
    measure.textSize = 8;
    EXPECT_LT(measure.textWidth(caption->text), 84 - 2 + 16 + 6);

    // Centred in the text area of its column: the left gap equals the right.
    const auto *centred = surface.find(QStringLiteral("1:1"));
    // The second measurement needs the centred cell's own size, not the 8 left from the caption.
    measure.textSize = centred->size;
    const double left = centred->x - (15 + 84 + 4);
    // The two star columns share 544 - 8 - 84 = 452 points, 226 each, and the text area is 2 less,
    // 224. The check below allows a point for rounding.
    const double column = (544 - 8 - 84) / 2 - 2;
    EXPECT_NEAR(left, (column - int(measure.textWidth(QStringLiteral("1:1")))) / 2, 1);
}

// A figure of twenty digits keeps to its own cell in both tables, whatever its alignment: at a
// smaller size, or cut with "..." where that is not enough.
TEST(ListBoxPrinter, FiguresTooWideForTheirCellKeepToIt)
{
    FreshApp app;
    const QString wide = QStringLiteral("12345678901234567890");
    using Align = PrintedList::Align;
    // Both print functions take the same arguments, so each alignment is tried with one list on
    // either of them.
    for (const bool library : {false, true}) {
        for (const Align align : {Align::Default, Align::Right, Align::Centre}) {
            SCOPED_TRACE(library ? "library list" : "comparison");
            SCOPED_TRACE(int(align));
            TableList list;
            list.widths = QStringLiteral("60,60,*");
            list.alignments = {{1, align}};
            list.texts = {{{1, 1}, wide}};
            RecordingSurface surface = page();
            if (library)
                ListBoxPrinter::PrintLibraryList(surface, list, 65, false, QStringLiteral("100%"), 0, -1);
            else
                ListBoxPrinter::PrintListBox(surface, list, 65, false, QStringLiteral("100%"), 0, -1);
            // Column 1's box: after column 0's 64 + 4 points, 64 + 4 wide.
            const double left = 15 + 68, right = left + 68;
            const RecordingSurface::Text *figure = nullptr;
            // Only the first digits are compared, because the figure may have been cut and end in
            // "...".
            for (const auto &t : surface.texts)
                if (t.text.startsWith(QStringLiteral("12345")))
                    figure = &t;
            ASSERT_TRUE(figure);
            RecordingSurface measure = page();
            // Measured at the size it was actually drawn in, which may be smaller than the row's.
            measure.textSize = figure->size;
            EXPECT_GE(figure->x, left);
            EXPECT_LE(figure->x + measure.textWidth(figure->text), right);
            // Its neighbours keep the row's size.
            ASSERT_TRUE(surface.find(QStringLiteral("1:2")));
            // Row 2 holds no wide figure, so it shows the normal size. If the shrunken size leaked
            // into the next cell of row 1, these two would differ.
            EXPECT_EQ(surface.find(QStringLiteral("1:2"))->size, surface.find(QStringLiteral("2:2"))->size);
            EXPECT_EQ(surface.find(QStringLiteral("1:2"))->size, surface.find(QStringLiteral("2:1"))->size);
        }
    }
}

TEST(ListBoxPrinter, LibraryListBreaksPagesAndRepeatsItsHeadings)
{
    FreshApp app;
    TableList list;
    list.rows = 150;
    list.checkColumn0 = true;
    list.ticks = {1};
    // Title and total are static members that outlive the test, so a test that checks them has to
    // set its own.
    ListBoxPrinter::PortfolioTitle = QStringLiteral("Portfolio: Growth");
    ListBoxPrinter::PortfolioTotal = QStringLiteral("Total: $12,345.00");
    RecordingSurface surface = page();
    // Unlike in PrintListBox, -1 here runs through the last row, so all 150 rows are printed.
    ListBoxPrinter::PrintLibraryList(surface, list, 60, false, QStringLiteral("100%"), 0, -1);

    EXPECT_EQ(surface.find(QStringLiteral("Portfolio: Growth"))->size, 24);
    EXPECT_EQ(surface.find(QStringLiteral("Total Number of Stocks: 150"))->y, 45);
    EXPECT_GT(surface.pages, 1);
    QStringList all = printedRows(surface);
    EXPECT_EQ(all.size(), 150);
    EXPECT_EQ(all.first(), "0");
    EXPECT_EQ(all.last(), "149");

    // Every page shows the headings, every row lies within its page, and the banding runs on.
    for (int p = 1; p <= surface.pages; ++p) {
        int headings = 0;
        for (const auto &t : surface.textsOnPage(p)) {
            // The comparison adds 1 for each match, and exactly one per page means the headings
            // are neither missing nor doubled.
            headings += t.text == QStringLiteral("Ticker");
            EXPECT_LE(t.y, 756) << t.text.toStdString();
        }
        EXPECT_EQ(headings, 1) << "page " << p;
    }
    const auto blue = fillsIn(surface, QColor(237, 243, 254));
    const auto white = fillsIn(surface, QColor(Qt::white));
    // Alternate rows make 75 of each colour, with three cells filled in each row. Starting the
    // colours afresh on each page could upset this balance.
    EXPECT_EQ(blue.size(), 75 * 3);
    EXPECT_EQ(white.size(), 75 * 3);

    // The total once, under the last row, on the last page; the check boxes follow the ticks.
    int totals = 0;
    for (const auto &t : surface.texts)
        if (t.text == ListBoxPrinter::PortfolioTotal) {
            ++totals;
            EXPECT_EQ(t.page, surface.pages);
            EXPECT_EQ(t.x, 576 - 200);
        }
    EXPECT_EQ(totals, 1);
    // The three heading boxes on each page are outlined as well, so they are taken off before the
    // check boxes are counted.
    EXPECT_EQ(surface.marksOf(Shape::Rect).size() - 3 * surface.pages, 150u) << "one box a row";
    // That is 900 cell edges, 3 pieces of closing line, one per column, and 2 strokes for the
    // single tick: 905 lines.
    EXPECT_EQ(surface.marksOf(Shape::Line).size(), 150u * 3 * 2 + 3 + 2)
        << "two edges a cell, the closing line, one tick";
}

TEST(ListBoxPrinter, LibraryRowThatEndsExactlyAtThePageBottomStillFits)
{
    FreshApp app;
    TableList list;
    list.rows = 2;
    RecordingSurface probe = page();
    ListBoxPrinter::PrintLibraryList(probe, list, 60, false, QStringLiteral("100%"), 0, -1);
    // The row height is measured from two neighbouring rows of a trial print, so the limits below
    // follow the font instead of a fixed number.
    const double h = probe.find(QStringLiteral("1:0"))->y - probe.find(QStringLiteral("0:0"))->y;

    // The heading band ends at 60, so the first row's reference is 60 + h; the row fits while
    // that reference plus its height stays within the page.
    for (const auto &[height, pages] : {std::pair{60 + 2 * h, 1}, {60 + 2 * h - 1, 2}}) {
        TableList one;
        one.rows = 1;
        RecordingSurface surface(576, height);
        ListBoxPrinter::PrintLibraryList(surface, one, 60, false, QStringLiteral("100%"), 0, -1);
        EXPECT_EQ(surface.pages, pages) << height;
    }
}

TEST(ListBoxPrinter, EmptyLibraryListPrintsTitleAndHeadingsOnly)
{
    FreshApp app;
    TableList list;
    list.rows = 0;
    ListBoxPrinter::PortfolioTitle = QStringLiteral("Stock Library");
    ListBoxPrinter::PortfolioTotal = QStringLiteral("Total: $0.00");
    RecordingSurface surface = page();
    ListBoxPrinter::PrintLibraryList(surface, list, 60, false, QStringLiteral("100%"), 0, -1);
    EXPECT_TRUE(surface.find(QStringLiteral("Total Number of Stocks: 0")));
    EXPECT_TRUE(surface.find(QStringLiteral("Price")));
    // With no last row to stand under, the total is left out even though it is set.
    EXPECT_EQ(surface.find(QStringLiteral("Total: $0.00")), nullptr);
    // The count line ends in ": 0" with a blank, not ":0", so it is not mistaken for a row.
    EXPECT_TRUE(printedRows(surface).isEmpty());
}

// A heading too wide for its column is drawn on one line within its box: without its end blanks,
// in a smaller size, and only then shortened, with "..." saying so; never cut at the box's edge or
// wrapped onto a line under it.
TEST(ListBoxPrinter, LibraryHeadingsFitTheirBoxesWhole)
{
    FreshApp app;
    TableList list;
    list.columns = 5;
    list.widths = QStringLiteral("*,*,*,*,*");
    list.headings = {QStringLiteral("Ticker"), QStringLiteral("MRV EPS % "), QStringLiteral("ACE  % "),
                     QStringLiteral("Projected Annual Return Over Five Years"), QStringLiteral("Up/Down")};
    // The narrow page puts the same five headings in much smaller boxes, to force shrinking and
    // shortening.
    for (const double width : {576.0, 330.0}) {
        RecordingSurface surface(width, 756);
        ListBoxPrinter::PrintLibraryList(surface, list, 60, false, QStringLiteral("100%"), 0, -1);
        const auto boxes = fillsIn(surface, QColor(224, 224, 224));
        ASSERT_EQ(boxes.size(), 5);
        for (int c = 0; c < 5; ++c) {
            const QString heading = list.headings[c];
            // Finds the first text that starts inside this column's heading box. A heading drawn
            // left of its box or below it is not found, and the check after this stops the test.
            const auto drawn = std::find_if(surface.texts.cbegin(), surface.texts.cend(), [&](const auto &t) {
                return t.x >= boxes[c].x1 && t.x < boxes[c].x1 + boxes[c].x2 && t.y < boxes[c].y1 + boxes[c].y2 &&
                       t.y > boxes[c].y1;
            });
            ASSERT_NE(drawn, surface.texts.cend()) << heading.toStdString();
            const QString text = drawn->text;
            EXPECT_EQ(drawn->wrapWidth, 0) << text.toStdString();
            // Three forms are accepted: unchanged, without its end blanks, or cut. For a cut one,
            // what stands before the "..." must be the true beginning of the heading.
            EXPECT_TRUE(text == heading || text == heading.trimmed() ||
                        (text.endsWith(QStringLiteral("...")) && heading.startsWith(text.chopped(3))))
                << text.toStdString();
            // The surface measures with its current font, so the one this heading was drawn in is
            // put back first; later drawing has changed it.
            surface.textFont = drawn->font;
            surface.textSize = drawn->size;
            surface.bold = drawn->bold;
            EXPECT_GE(drawn->x, boxes[c].x1) << text.toStdString();
            EXPECT_LE(drawn->x + surface.textWidth(text), boxes[c].x1 + boxes[c].x2) << text.toStdString();
        }
        // Only the wide page has to show this heading uncut, with or without its end blank.
        if (width > 500) {
            EXPECT_TRUE(surface.find(QStringLiteral("MRV EPS %")) || surface.find(QStringLiteral("MRV EPS % ")));
        }
    }
}
