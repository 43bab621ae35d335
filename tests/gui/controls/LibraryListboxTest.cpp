/*
 * Tests a list column with a header, selectable rows, a scroll bar, in-place renaming and row
 * buttons. The fixture puts the list in a shown, active window, gives its canvas a hand-driven
 * clock and logs the signals; a test then fills in rows, sends synthetic events to the canvas and
 * compares state, signal counts and rendered pixels. Time moves just when a test adds to the
 * clock, and two releases within 30 ticks and 5 pixels count as a double click, so clicks meant to
 * be separate need the clock advanced or some distance. The row button and a double-buffered
 * canvas are also tested on their own. Widgets need a QApplication to exist before any of this
 * runs.
 */
#include "controls/LibraryListbox.h"
#include "controls/LibraryListboxList.h"
#include "controls/LibraryListboxRow.h"
#include "controls/SimpleDoubleBufferCanvas.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Alpha is left out, so two colours compare equal on red, green and blue alone, however each was
// made.
QString rgb(const QColor &c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Qt's own list comparison trips the sanitizer on two empty lists.
std::vector<int> values(const QList<int> &list)
{
    return {list.begin(), list.end()};
}

QImage filledPicture(int width, int height, const QColor &colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    // The constructor leaves the pixels uninitialised; the fill sets them all, so a test can look
    // for the colour right at the picture's edges.
    picture.fill(colour);
    return picture;
}

// A source list of the form's design size on a shown, active window; the double-click clock is the
// test's.
struct SourceList : ::testing::Test {
    // Owned by the host as its child widget, so the fixture must not delete it.
    LibraryListbox *list = nullptr;
    LibraryListboxList *canvas = nullptr;
    // What the canvas reads as the current time. It stands still unless a test adds to it, which
    // makes the double-click limit exact to the tick.
    qint64 now = 1000;
    int changes = 0;
    QList<int> renamed;
    // Row and pixel offset of each StartEdit. The canvas asks for an edit even when the list then
    // refuses to open the field, so this log and the field's visibility are checked separately.
    QList<QPair<int, int>> edits;
    QList<int> resized;
    // Last, so that it and the list go first, while what their events write to still exists.
    QWidget host;

    void SetUp() override
    {
        // Tall enough for the tallest column used here, 663 pixels, to lie wholly inside the
        // window.
        host.resize(400, 700);
        list = new LibraryListbox(&host);
        list->setHeaderText(QStringLiteral("Source"));
        canvas = list->LibraryList;
        canvas->ticks = [this] { return now; };
        QObject::connect(list, &LibraryListbox::Change, [this] { ++changes; });
        QObject::connect(list, &LibraryListbox::RowTextChanged, [this](int row) { renamed.append(row); });
        QObject::connect(list, &LibraryListbox::Resized, [this](int delta) { resized.append(delta); });
        QObject::connect(canvas, &LibraryListboxList::StartEdit, [this](int row, int offset) {
            edits.append({row, offset});
        });
        host.show();
        QApplication::setActiveWindow(&host);
        // Activation arrives from the window system some time after show(), and no widget reports
        // focus before it. A failed assertion here makes gtest skip the test's body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    // Adds to the rows already there and starts its numbering at 0 again: fill(3) followed by
    // fill(7) gives ten rows, with "Row 0" on both row 0 and row 3.
    void fill(int count)
    {
        for (int i = 0; i < count; ++i)
            list->addRow(QStringLiteral("Row %1").arg(i));
    }

    // "Growth" becomes row 1, the row that the renaming tests hit at y = 42.
    void fillNamed()
    {
        for (const char *name : {"Stock Library", "Growth", "Dividends", "Watch List"})
            list->addRow(QLatin1String(name));
    }

    // Mouse events as the window system delivers them: to the canvas, passing to the container when
    // the canvas leaves them.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, canvas->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }
    // These four follow Qt's convention for the two button arguments: a press names its button in
    // both, a move names none but reports what is held, and a release no longer counts its own
    // button as held.
    void press(QPoint at) { mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void drag(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void release(QPoint at) { mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    void hover(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void click(QPoint at)
    {
        press(at);
        release(at);
    }
    void doubleClick(QPoint at)
    {
        // The jump keeps the first release from pairing with an earlier one; the two clicks then
        // share one tick and one point, well within the double-click limits.
        now += 1000;
        click(at);
        click(at);
    }
    void wheel(int angle)
    {
        // A point over the rows even in the shortest column used here, 105 pixels high.
        const QPoint at(40, 40);
        // The angle is in eighths of a degree, so 120 is one notch of a common wheel; a negative
        // angle moves towards the later rows.
        QWheelEvent event(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &event);
    }
    bool key(Qt::Key k, QWidget *to = nullptr)
    {
        QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(to ? to : canvas, &event);
        // A key event starts out accepted and is marked ignored by a widget that has no use for
        // it, so false means that neither the target nor a parent it passed to took the key.
        return event.isAccepted();
    }

    QImage picture()
    {
        QImage image(canvas->size(), QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels. Magenta is none of the colours the tests
        // expect, so a spot left unpainted can't pass by chance.
        image.fill(Qt::magenta);
        // Rendering runs the real paint code at once, without waiting for the event loop, and with
        // it the side effects of painting, such as placing a row's button.
        canvas->render(&image);
        return image;
    }

    int firstShown() const { return list->ListScrollBar->value(); }
    // isHidden() tells whether the bar itself was hidden, whatever the state of its parents, which
    // isVisible() would mix in.
    bool barShown() const { return !list->ListScrollBar->isHidden(); }
};

} // namespace

TEST_F(SourceList, HeaderAndSelectedRowColours)
{
    fill(3);
    list->setSelectedIndex(0);
    const QImage image = picture();
    ASSERT_EQ(image.size(), QSize(150, 337));

    struct Case {
        int x, y;
        QColor colour;
    } cases[] = {
        {20, 0, QColor(65, 65, 65)},
        {20, 1, QColor(233, 233, 233)},
        {20, 2, QColor(223, 223, 223)},
        {20, 3, QColor(217, 217, 217)},
        {20, 9, QColor(181, 181, 181)},
        {20, 15, QColor(145, 145, 145)},
        {20, 16, QColor(102, 102, 102)},
        // The selected row: its first line, then the band from its second line to its last.
        {130, 17, QColor(15, 145, 224)},
        {130, 18, QColor(75, 168, 232)},
        {130, 26, QColor(40, 144, 224)},
        {130, 34, QColor(4, 120, 216)},
        {130, 35, QColor(231, 237, 246)},  // the next row, not selected
        {130, 200, QColor(231, 237, 246)}, // below the rows
        {0, 200, QColor(Qt::black)},       // the frame
        {149, 200, QColor(Qt::black)},
        {75, 336, QColor(Qt::black)},
        {139, 8, QColor(85, 85, 85)}, // the resize grip
        {140, 8, QColor(220, 220, 220)},
        {142, 8, QColor(85, 85, 85)},
        {146, 8, QColor(220, 220, 220)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rgb(image.pixelColor(c.x, c.y)), rgb(c.colour)) << "at " << c.x << "," << c.y;

    list->setResizeable(false);
    EXPECT_EQ(rgb(picture().pixelColor(139, 8)), rgb(QColor(187, 187, 187)));
}

TEST_F(SourceList, InactiveWindowDrawsFlatSelectionAndGreyTitle)
{
    // The darkest pixel of the title's band, left of the grip.
    auto darkestTitlePixel = [](const QImage &image) {
        int darkest = 255;
        for (int y = 2; y <= 15; ++y)
            for (int x = 2; x < 130; ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        return darkest;
    };
    fill(3);
    list->setSelectedIndex(1);
    EXPECT_LT(darkestTitlePixel(picture()), 143);

    // Called directly instead of taking the focus away from the window, so the result doesn't hang
    // on the window system.
    list->Event_Deactivate();
    const QImage image = picture();
    for (int y : {35, 40, 52})
        EXPECT_EQ(rgb(image.pixelColor(130, y)), rgb(QColor(164, 180, 203))) << "line " << y;
    EXPECT_EQ(darkestTitlePixel(image), 143);

    list->Event_Activate();
    EXPECT_EQ(rgb(picture().pixelColor(130, 35)), rgb(QColor(15, 145, 224)));
}

TEST_F(SourceList, RowPictureAndTextPlaces)
{
    list->addRow(QStringLiteral("Growth"));
    list->setRowPicture(list->LastIndex(), filledPicture(16, 16, Qt::red));
    const QImage image = picture();
    // Centred in the 18-pixel row that starts on line 17, six pixels from the left.
    EXPECT_EQ(rgb(image.pixelColor(6, 18)), rgb(Qt::red));
    // The picture's last pixel: 6 + 16 - 1 = 21 across and 18 + 16 - 1 = 33 down, with (18 - 16) /
    // 2 = 1 free line above and below it.
    EXPECT_EQ(rgb(image.pixelColor(21, 33)), rgb(Qt::red));
    EXPECT_NE(rgb(image.pixelColor(5, 18)), rgb(Qt::red));
    EXPECT_NE(rgb(image.pixelColor(6, 17)), rgb(Qt::red));
    // The text begins at the picture's width + 10.
    bool textLeftOfStart = false;
    // A grey below 150 counts as ink, against about 236 for the background of an unselected row.
    // The scan starts at x = 22 because the red picture, which ends at 21, has a grey of 87 and
    // would count as ink too.
    bool textAfterStart = false;
    for (int y = 17; y < 35; ++y) {
        for (int x = 22; x < 26; ++x)
            textLeftOfStart |= qGray(image.pixel(x, y)) < 150;
        for (int x = 26; x < 40; ++x)
            textAfterStart |= qGray(image.pixel(x, y)) < 150;
    }
    EXPECT_FALSE(textLeftOfStart);
    EXPECT_TRUE(textAfterStart);
}

TEST_F(SourceList, PressSelectsTheRowUnderThePointer)
{
    // Header 15, rows 18, three rows; the middle one selected before each press.
    struct Case {
        int x, y, selected;
    } cases[] = {
        {20, 15, 1}, // the header: declined
        {20, 16, 0}, // the header's bottom line answers as the first row
        {20, 36, 0},  {20, 37, 1},  {20, 55, 2}, {20, 72, 2}, {20, 73, 1}, // below the last row: declined
        {146, 20, 0}, {147, 20, 1}, // the three rightmost pixels belong to the column's edge
    };
    fill(3);
    for (const auto &c : cases) {
        list->setSelectedIndex(1);
        // Takes the focus off the canvas, so that each press has to bring it back, even one that
        // is declined.
        host.setFocus();
        // More than the 30 ticks of a double click, so each case stays a single press.
        now += 100;
        click({c.x, c.y});
        EXPECT_EQ(list->SelectedIndex(), c.selected) << "press at " << c.x << "," << c.y;
        EXPECT_TRUE(canvas->hasFocus()) << "press at " << c.x << "," << c.y;
        EXPECT_TRUE(canvas->rowSelected(list->SelectedIndex()));
    }
}

TEST_F(SourceList, SelectedIndexOutsideTheRowsDeselects)
{
    fill(3);
    list->setSelectedIndex(2);
    const int before = changes;
    // Selecting the row that is already selected must not emit Change again.
    list->setSelectedIndex(2);
    EXPECT_EQ(changes, before);
    // The first index past the end, one far past it and a negative one other than -1 all end as
    // exactly -1, and the row selected before loses its mark.
    for (int index : {3, 9, -5}) {
        list->setSelectedIndex(1);
        list->setSelectedIndex(index);
        EXPECT_EQ(list->SelectedIndex(), -1) << index;
        EXPECT_FALSE(canvas->rowSelected(1));
    }
}

TEST_F(SourceList, ScrollBarShowsExactlyWhenRowsNoLongerFit)
{
    // Room for exactly 36 rows: 15 + 36 * 18 = 663. The maximum is the number of rows that don't
    // fit, so 50 rows give 14, and the last case checks that the bar goes away again.
    list->resize(150, 663);
    struct Case {
        int rows;
        bool shown;
        int maximum;
    } cases[] = {{36, false, 0}, {37, true, 1}, {50, true, 14}, {1, false, 0}};
    for (const auto &c : cases) {
        list->deleteAllRows();
        fill(c.rows);
        EXPECT_EQ(barShown(), c.shown) << c.rows << " rows";
        EXPECT_EQ(list->ListScrollBar->maximum(), c.maximum) << c.rows << " rows";
    }

    list->deleteAllRows();
    fill(37);
    list->setRowHeight(10); // no row change or resize: the bar stays as it was
    EXPECT_TRUE(barShown());
    list->setRowHeight(18);
    // Scrolled down by one before a row goes, so the removal has to bring the position back to 0
    // as well as hide the bar.
    list->ListScrollBar->setValue(1);
    list->removeRow(36);
    EXPECT_FALSE(barShown());
    EXPECT_EQ(firstShown(), 0);

    list->resize(150, 300); // a shorter column needs the bar again
    EXPECT_TRUE(barShown());
    // (300 - 15) / 18 leaves 15 whole rows; the part of a sixteenth doesn't count as shown.
    EXPECT_EQ(list->ListScrollBar->maximum(), 36 - 15);
}

TEST_F(SourceList, ArrowKeysMoveTheSelectionAndKeepItInView)
{
    list->resize(150, 105); // five whole rows below the header
    fill(10);
    // With nothing selected, Up picks the first row instead of doing nothing.
    list->setSelectedIndex(-1);
    EXPECT_TRUE(key(Qt::Key_Up));
    EXPECT_EQ(list->SelectedIndex(), 0);

    auto inView = [this] { return firstShown() <= list->SelectedIndex() && list->SelectedIndex() < firstShown() + 5; };
    for (int expected = 1; expected <= 9; ++expected) {
        EXPECT_TRUE(key(Qt::Key_Down));
        EXPECT_EQ(list->SelectedIndex(), expected);
        EXPECT_TRUE(inView()) << "row " << expected << " first shown " << firstShown();
    }
    // Row 9 is the last of the five shown, 5 to 9, so the list scrolled no further than it had to.
    EXPECT_EQ(firstShown(), 5);
    int before = changes;
    // At the last row the key is still taken, but the selection doesn't wrap round and no Change
    // is emitted. The same holds for Up at the first row further down.
    EXPECT_TRUE(key(Qt::Key_Down));
    EXPECT_EQ(list->SelectedIndex(), 9);
    EXPECT_EQ(changes, before);

    for (int expected = 8; expected >= 0; --expected) {
        EXPECT_TRUE(key(Qt::Key_Up));
        EXPECT_EQ(list->SelectedIndex(), expected);
        EXPECT_TRUE(inView()) << "row " << expected << " first shown " << firstShown();
    }
    before = changes;
    EXPECT_TRUE(key(Qt::Key_Up));
    EXPECT_EQ(list->SelectedIndex(), 0);
    EXPECT_EQ(changes, before);
    EXPECT_FALSE(key(Qt::Key_A));
}

TEST_F(SourceList, WheelAndBarScrollWithinTheRows)
{
    list->resize(150, 105);
    fill(3);
    wheel(-120);
    EXPECT_EQ(firstShown(), 0); // every row fits: nothing to scroll

    // Ten rows in all, five of which fit, so the last possible first row is 5.
    fill(7);
    ASSERT_EQ(list->ListScrollBar->maximum(), 5);
    list->setSelectedIndex(1);
    const int lines = QApplication::wheelScrollLines();
    wheel(-120);
    // One notch scrolls by the system's line count, which differs between machines, so the
    // expected value is computed and cut off at the end of the range. The selection stays where it
    // is.
    EXPECT_EQ(firstShown(), std::min(lines, 5));
    for (int i = 0; i < 5; ++i)
        wheel(-120);
    EXPECT_EQ(firstShown(), 5);
    EXPECT_EQ(list->SelectedIndex(), 1);
    wheel(120);
    EXPECT_EQ(firstShown(), std::max(5 - lines, 0));
    for (int i = 0; i < 5; ++i)
        wheel(120);
    EXPECT_EQ(firstShown(), 0);

    // The bar keeps to its range, and the rows follow it.
    list->ListScrollBar->setValue(99);
    EXPECT_EQ(firstShown(), 5);
    now += 100;
    click({20, 20});
    // The press at y = 20 lands on the first shown row, which is row 5 once the list is scrolled
    // by 5.
    EXPECT_EQ(list->SelectedIndex(), 5);
    // A key brings a selection scrolled out of view back into it.
    list->ListScrollBar->setValue(0);
    key(Qt::Key_Down);
    EXPECT_EQ(list->SelectedIndex(), 6);
    // Row 6 becomes the last of the five shown rows: 6 - 4 = 2.
    EXPECT_EQ(firstShown(), 2);
}

TEST_F(SourceList, RemovedRowsNeverKeepTheSelection)
{
    // A removed index of -1 stands for deleting all rows. Change is expected only where the
    // selected row itself goes; when a row above it goes, the index drops from 4 to 3 but the same
    // row stays selected, so nothing is emitted.
    struct Case {
        const char *what;
        int selected, removed, expected;
        bool change;
    } cases[] = {
        {"the selected row", 4, 4, -1, true}, {"a row above it", 4, 2, 3, false},
        {"a row below it", 4, 6, 4, false},   {"the last row, selected", 9, 9, -1, true},
        {"every row", 4, -1, -1, true},
    };
    for (const auto &c : cases) {
        list->deleteAllRows();
        fill(10);
        list->setSelectedIndex(c.selected);
        const QString selectedText = list->List(c.selected);
        // Taken after the row is selected, so that selection's own Change isn't counted.
        const int before = changes;
        if (c.removed < 0)
            list->deleteAllRows();
        else
            list->removeRow(c.removed);
        EXPECT_EQ(list->SelectedIndex(), c.expected) << c.what;
        EXPECT_EQ(changes - before, c.change ? 1 : 0) << c.what;
        if (c.expected >= 0) {
            EXPECT_EQ(list->List(c.expected), selectedText) << c.what;
            EXPECT_TRUE(canvas->rowSelected(c.expected)) << c.what;
        }
        // Exactly the selected row may carry the mark; a mark left on a shifted neighbour would
        // show up here.
        for (int row = 0; row < list->ListCount(); ++row)
            EXPECT_EQ(canvas->rowSelected(row), row == list->SelectedIndex()) << c.what << " row " << row;
        // The keys go on from the rows that are left.
        key(Qt::Key_Down);
        EXPECT_LT(list->SelectedIndex(), list->ListCount()) << c.what;
        EXPECT_EQ(list->SelectedIndex() >= 0, list->ListCount() > 0) << c.what;
    }

    list->deleteAllRows();
    fill(3);
    list->setSelectedIndex(1);
    list->insertRow(0, QStringLiteral("New"));
    // Inserting above the selection moves the index along with its row, from 1 to 2, and the text
    // shows that it is still the same row.
    EXPECT_EQ(list->SelectedIndex(), 2);
    EXPECT_EQ(list->List(2), QStringLiteral("Row 1"));
    // An index equal to the row count is ignored, so insertRow can't append; addRow does that.
    list->insertRow(list->ListCount(), QStringLiteral("Past the end"));
    EXPECT_EQ(list->ListCount(), 4);
}

TEST_F(SourceList, RowFieldsOutsideTheRows)
{
    fill(2);
    list->setRowTag(1, QStringLiteral("5"));
    // Row 2 doesn't exist: the setter drops the value without adding a row, and the getters answer
    // with an invalid variant, an empty text or a null picture.
    list->setRowTag(2, QStringLiteral("7"));
    EXPECT_EQ(list->rowTag(1).toString(), QStringLiteral("5"));
    EXPECT_FALSE(list->rowTag(2).isValid());
    EXPECT_EQ(list->List(2), QString());
    EXPECT_TRUE(list->rowPicture(-1).isNull());
    EXPECT_EQ(list->LastIndex(), 1);
    list->removeRow(1);
    EXPECT_EQ(list->LastIndex(), 0);
    list->deleteAllRows();
    EXPECT_EQ(list->LastIndex(), -1);
    EXPECT_EQ(list->ListCount(), 0);
}

TEST_F(SourceList, TwoQuickReleasesCloseTogetherStartRenaming)
{
    struct Case {
        qint64 ticks;
        int dx, dy;
        bool starts;
    } cases[] = {
        {30, 5, 0, true},  {30, 0, 5, true}, {30, -5, -5, true}, {0, 0, 0, true},
        {31, 0, 0, false}, {0, 6, 0, false}, {0, 0, 6, false},   {0, -6, 0, false},
    };
    fillNamed();
    list->InlineEditable = true;
    for (const auto &c : cases) {
        edits.clear();
        now += 1000;
        click({30, 42});
        now += c.ticks;
        click({30 + c.dx, 42 + c.dy});
        EXPECT_EQ(edits.size(), c.starts ? 1 : 0) << c.ticks << " ticks, " << c.dx << "," << c.dy;
        EXPECT_EQ(list->rowEditField->isVisible(), c.starts);
        // The field has to be closed before the next case, whose first click would otherwise land
        // while a name is being edited.
        if (list->isEditing())
            key(Qt::Key_Escape, list->rowEditField);
    }

    // A third quick release asks again.
    edits.clear();
    doubleClick({30, 42});
    key(Qt::Key_Escape, list->rowEditField);
    // The clock hasn't moved, so this release pairs with the second one of the double click: a
    // pair that started an edit doesn't use up its last release.
    click({30, 42});
    EXPECT_EQ(edits.size(), 2);
    key(Qt::Key_Escape, list->rowEditField);

    // The offset is the bottom of the selected row below the first shown row.
    list->resize(150, 105);
    fill(6);
    list->ListScrollBar->setValue(2);
    edits.clear();
    // Row 2 of the shown part, (60 - 19) / 18 = 2, which is row 4 with the list scrolled by 2. Its
    // bottom lies (4 - 2 + 1) * 18 = 54 pixels below the top of the first shown row.
    doubleClick({30, 19 + 2 * 18 + 5});
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits.first(), qMakePair(4, 3 * 18));
}

TEST_F(SourceList, RenamingEndsInOneTextChangeOrNone)
{
    enum Finish { Return, Enter, Escape, Tab, ClickList };
    // The new text is compared without regard to case when deciding on the signal, but is stored
    // as typed: "GROWTH" replaces "Growth" and emits nothing. An empty name is a change like any
    // other.
    struct Case {
        const char *what;
        const char *typed; // nullptr: the text is deleted
        Finish finish;
        QString shown;
        bool changed;
    } cases[] = {
        {"Return commits", "Value", Return, "Value", true},
        {"Enter commits", "Value", Enter, "Value", true},
        {"Escape restores", "Value", Escape, "Growth", false},
        {"Tab commits", "Value", Tab, "Value", true},
        {"a click on the list commits", "Value", ClickList, "Value", true},
        {"only the letter case differs", "GROWTH", Return, "GROWTH", false},
        {"an empty name", nullptr, Return, "", true},
    };
    for (const auto &c : cases) {
        list->deleteAllRows();
        fillNamed();
        list->InlineEditable = true;
        renamed.clear();
        doubleClick({30, 42});
        ASSERT_TRUE(list->rowEditField->isVisible()) << c.what;
        EXPECT_TRUE(list->rowEditField->hasFocus()) << c.what;
        EXPECT_EQ(list->rowEditField->text(), QStringLiteral("Growth")) << c.what;
        EXPECT_EQ(list->rowEditField->selectedText(), QStringLiteral("Growth")) << c.what;
        // The row's own text is blank while the field is open, so ending the edit has to put back
        // either the old or the new text.
        EXPECT_EQ(list->List(1), QString()) << c.what;

        // The whole old name is selected when the field opens, so the first typed letter replaces
        // it and a single Backspace empties it.
        if (c.typed)
            QTest::keyClicks(list->rowEditField, QLatin1String(c.typed));
        else
            QTest::keyClick(list->rowEditField, Qt::Key_Backspace);
        switch (c.finish) {
        case Return:
            QTest::keyClick(list->rowEditField, Qt::Key_Return);
            break;
        case Enter:
            QTest::keyClick(list->rowEditField, Qt::Key_Enter);
            break;
        case Escape:
            QTest::keyClick(list->rowEditField, Qt::Key_Escape);
            break;
        case Tab:
            QTest::keyClick(list->rowEditField, Qt::Key_Tab);
            break;
        case ClickList:
            now += 1000;
            // Lands on row 2, 18 pixels below the double click and 1000 ticks later, so it is a
            // plain press that ends the edit and can't start another.
            click({30, 60});
            break;
        }
        EXPECT_FALSE(list->rowEditField->isVisible()) << c.what;
        EXPECT_EQ(list->List(1), c.shown) << c.what;
        EXPECT_EQ(values(renamed), c.changed ? std::vector<int>({1}) : std::vector<int>()) << c.what;

        // Whatever takes the focus afterwards changes nothing more.
        canvas->setFocus();
        host.setFocus();
        EXPECT_EQ(renamed.size(), c.changed ? 1 : 0) << c.what;
        EXPECT_EQ(list->List(1), c.shown) << c.what;
    }
}

TEST_F(SourceList, RenamingNeedsInlineEditable)
{
    fillNamed();
    doubleClick({30, 42});
    // The request is emitted all the same; without InlineEditable the list leaves the field closed
    // and the row's text in place.
    EXPECT_EQ(edits.size(), 1);
    EXPECT_FALSE(list->rowEditField->isVisible());
    EXPECT_EQ(list->List(1), QStringLiteral("Growth"));
}

TEST_F(SourceList, RowsChangedDuringRenamingTakeTheTypedNameFirst)
{
    fillNamed();
    list->InlineEditable = true;
    doubleClick({30, 42});
    QTest::keyClicks(list->rowEditField, QStringLiteral("Value"));
    QList<QString> namesWhenRenamed;
    QObject::connect(list, &LibraryListbox::RowTextChanged, [&](int row) { namesWhenRenamed.append(list->List(row)); });
    // Deleting the rows has to finish the open edit first. The handler reads the name back from
    // the list while the signal is being sent, which works only if the row still exists and
    // already holds the typed text.
    list->deleteAllRows();
    EXPECT_EQ(renamed, QList<int>{1});
    EXPECT_EQ(namesWhenRenamed, QList<QString>{QStringLiteral("Value")});
    EXPECT_FALSE(list->rowEditField->isVisible());
}

TEST_F(SourceList, EditFieldSitsOverTheRowsText)
{
    const QString longName = QStringLiteral("A very long portfolio name for the investment club's meeting");
    struct Case {
        bool picture, bar;
        // Without a picture the field starts at 6; a picture 16 wide moves it to 24. The widest
        // size leaves 4 pixels free on the right, and 16 more when the bar is shown: 150 - 24 - 4
        // - 16 = 106.
        int left, widest;
    } cases[] = {
        {false, false, 6, 150 - 10},
        {true, false, 24, 150 - 24 - 4},
        {true, true, 24, 150 - 24 - 4 - 16},
    };
    list->InlineEditable = true;
    for (const auto &c : cases) {
        list->deleteAllRows();
        // 105 pixels hold five rows, so ten of them bring up the bar; three rows fit easily into
        // 337.
        list->resize(150, c.bar ? 105 : 337);
        fill(c.bar ? 10 : 3);
        // Too long for the column, so the field opens at its widest.
        list->setList(1, longName);
        if (c.picture)
            list->setRowPicture(1, filledPicture(16, 16, Qt::red));
        ASSERT_EQ(barShown(), c.bar);
        doubleClick({30, 42});
        QLineEdit *field = list->rowEditField;
        ASSERT_TRUE(field->isVisible());
        EXPECT_EQ(field->x(), c.left);
        // Over the second row exactly: the rows start 2 below the 15-pixel header, the canvas
        // 1 above the list's edge.
        EXPECT_EQ(field->geometry(), QRect(c.left, 15 + 1 + 18, c.widest, 18));
        // The field follows the text as it shrinks, and shows the whole of a short one: the
        // letters, the margins and the cursor after them.
        const QFontMetrics metrics(field->font());
        for (const QString &typed : {QStringLiteral("Ab"), QStringLiteral("Growth Stocks"), QString()}) {
            field->setText(typed);
            // Puts the cursor after the last letter without marking text; that is where a field
            // too narrow for its text would scroll the start out of view.
            field->end(false);
            EXPECT_LT(field->width(), metrics.horizontalAdvance(typed) + 12) << typed.toStdString();
            EXPECT_LE(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().right(), field->width() - 2)
                << typed.toStdString();
            // The cursor's rectangle is centred on it: the text before it is not scrolled away.
            EXPECT_GE(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(),
                      1 + metrics.horizontalAdvance(typed))
                << typed.toStdString();
        }
        key(Qt::Key_Escape, list->rowEditField);
    }
}

TEST_F(SourceList, ColumnEdgeAndGripDragTheWidth)
{
    struct Case {
        int x, y;
        bool resizeable, drags;
    } cases[] = {
        {148, 100, true, true},                        // the pointer strip
        {147, 100, true, true},                        // the press strip is a pixel wider
        {146, 100, true, false}, {140, 8, true, true}, // the header grip
        {137, 8, true, false},   {148, 100, false, false}, {140, 8, false, false},
    };
    fill(3);
    for (const auto &c : cases) {
        // Set back for each case, since a drag leaves the column 160 wide and the edge strips are
        // measured from the right.
        list->resize(150, 337);
        list->setResizeable(c.resizeable);
        // Cleared after the width is set back, so that just the reports of this drag are compared.
        resized.clear();
        now += 1000;
        press({c.x, c.y});
        drag({c.x + 10, c.y});
        release({c.x + 10, c.y});
        // A drag gives two reports, 10 and then 0, which add up to the 10 pixels by which the
        // column grows. A press outside the strips gives none.
        EXPECT_EQ(values(resized), c.drags ? std::vector<int>({10, 0}) : std::vector<int>()) << c.x << "," << c.y;
        EXPECT_EQ(list->width(), c.drags ? 160 : 150) << c.x << "," << c.y;
    }

    list->resize(150, 337);
    list->setResizeable(true);
    hover({148, 100});
    EXPECT_EQ(list->cursor().shape(), Qt::SplitHCursor);
    // The pointer changes one pixel later than a press takes hold: x = 147 starts a drag but still
    // shows the arrow.
    hover({147, 100});
    EXPECT_EQ(list->cursor().shape(), Qt::ArrowCursor);
    hover({139, 10});
    EXPECT_EQ(list->cursor().shape(), Qt::SplitHCursor);
}

TEST_F(SourceList, RowButtonReportsAReleaseOverItself)
{
    fill(3);
    list->InlineEditable = true;
    auto button =
        std::make_shared<LibraryListboxRowButton>(filledPicture(10, 8, Qt::blue), QImage(), QImage(), QImage());
    list->setRowButton(1, button);
    list->setRowButton(
        2, std::make_shared<LibraryListboxRowButton>(filledPicture(10, 8, Qt::blue), QImage(), QImage(), QImage()));
    // The button is shown and can be pressed only on the selected row, so row 1 is selected before
    // anything is painted.
    list->setSelectedIndex(1);
    QList<int> actions;
    QObject::connect(list, &LibraryListbox::RowButtonAction, [&](int row) { actions.append(row); });
    picture(); // painting places the button: 5 pixels from the right, centred in the row
    EXPECT_EQ(button->x, 150 - 10 - 5);
    // Counted from the top of its row: (18 - 8) / 2 = 5.
    EXPECT_EQ(button->y, 5);

    const QPoint onButton(140, 19 + 18 + 8);
    click(onButton);
    EXPECT_EQ(actions, QList<int>{1});
    // Released off the button: no action, and the release counts toward no double click.
    press(onButton);
    release({100, 45});
    EXPECT_EQ(actions, QList<int>{1});
    EXPECT_TRUE(edits.isEmpty());
    EXPECT_EQ(list->SelectedIndex(), 1);

    // On a row that is not selected the button is not shown, and a press there selects the row.
    click({140, 19 + 2 * 18 + 8});
    EXPECT_EQ(list->SelectedIndex(), 2);
    EXPECT_EQ(actions, QList<int>{1});
}

TEST(SourceListRowButton, HitAreaAndStates)
{
    LibraryListboxRowButton button(filledPicture(10, 8, Qt::blue), QImage(), QImage(), QImage());
    // Set by hand here, where no painting places the button.
    button.x = 20;
    button.y = 5;
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {{20, 5, true}, {30, 13, true}, {31, 13, false}, {30, 14, false}, {19, 5, false}};
    for (const auto &c : cases) {
        EXPECT_EQ(button.mouseDown(c.x, c.y), c.hit) << c.x << "," << c.y;
        // Lets go away from the button, so that no case starts with it still pressed.
        button.mouseUp(0, 0);
    }

    // Moving within reports no change; crossing the edge either way reports one.
    EXPECT_TRUE(button.mouseMove(25, 8));
    EXPECT_FALSE(button.mouseMove(26, 9));
    EXPECT_TRUE(button.mouseMove(40, 9));
    EXPECT_TRUE(button.mouseMove(25, 9));

    // Pressed and hovered when it is hidden: from then on each mouse call answers false, and
    // neither state may be left over.
    button.mouseDown(25, 9);
    button.visible = false;
    EXPECT_FALSE(button.mouseDown(25, 9));
    EXPECT_FALSE(button.mouseMove(40, 9));
    EXPECT_FALSE(button.mouseUp(25, 9));
    EXPECT_FALSE(button.isClicked());
    EXPECT_FALSE(button.isHovered());

    // The first picture is required; the button above shows that the other three may be null.
    EXPECT_THROW(LibraryListboxRowButton(QImage(), QImage(), QImage(), QImage()), std::invalid_argument);
}

TEST(SimpleDoubleBufferCanvas, SizeHooksComeOncePerSizeBeforeThePaint)
{
    SimpleDoubleBufferCanvas canvas;
    QStringList heard;
    QColor surfaceColour;
    QColor pen;
    QObject::connect(&canvas, &SimpleDoubleBufferCanvas::AboutToUpdateBufferSize, [&] { heard << "about"; });
    QObject::connect(&canvas, &SimpleDoubleBufferCanvas::BufferSizeChanged, [&] { heard << "size"; });
    QObject::connect(&canvas, &SimpleDoubleBufferCanvas::Paint, [&](QPainter &g) {
        heard << "paint";
        pen = g.pen().color();
        // The painter works on a QImage when the canvas is buffered. The pixel is read as painting
        // begins, so it holds what the canvas itself put there beforehand.
        if (auto *buffer = dynamic_cast<QImage *>(g.device()))
            surfaceColour = buffer->pixelColor(3, 3);
    });
    auto paint = [&] {
        QImage image(canvas.size(), QImage::Format_ARGB32);
        canvas.render(&image);
    };
    canvas.resize(40, 30);
    paint();
    paint();
    // One pixel in width, and then one in height, is enough to count as a new size, while the
    // second paint at 40 by 30 brings no size signal.
    canvas.resize(41, 30);
    paint();
    canvas.resize(41, 31);
    paint();
    EXPECT_EQ(heard, QStringList({"size", "paint", "paint", "size", "paint", "size", "paint"}));
    EXPECT_TRUE(canvas.backBuffer().isNull());

    heard.clear();
    canvas.setDoubleBuffered(true);
    paint();
    paint();
    // Turning buffering on announces the size once more although it is still 41 by 31, and the
    // "about" signal, absent without a buffer, comes before it. The second paint reuses the
    // buffer.
    EXPECT_EQ(heard, QStringList({"about", "size", "paint", "paint"}));
    EXPECT_EQ(canvas.backBuffer().size(), QSize(41, 31));
    EXPECT_EQ(rgb(surfaceColour), rgb(canvas.palette().color(QPalette::Window)));
    EXPECT_EQ(rgb(pen), rgb(Qt::black));
}
