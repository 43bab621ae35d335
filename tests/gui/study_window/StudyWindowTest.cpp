/*
 * Checks a newly built study window against its form: size, pages, captions, fixed rows, colours,
 * pictures and tab order, and the handlers that copy what is typed or clicked into other fields
 * and the study. Each test makes its own ssWindow, so no window state passes from one to the next.
 * Controls are looked up by object name through control(), or by index for those that share a
 * name, and compared with fixed values. Tests that depend on deferred work or a new layout run the
 * event loop before they look, and the size tests count the content apart from the menu bar.
 */
#include "app/Application.h"
#include "controls/ArrowButton.h"
#include "controls/ControlEvents.h"
#include "controls/TabPanel.h"
#include "resources/ProjectPictures.h"
#include "study_window/ssWindow.h"

#include "controls/GraphCanvas.h"

#include "Controls.h"
#include "StudyWindowFixtures.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The macro must expand to a string literal, since it is joined to the folder at compile time. The
// tables are therefore read from the source tree, not from the build folder.
QString tablePath(const QString &name)
{
    return QStringLiteral(MERIVANE_SOURCE_DIR "/tests/gui/study_window/") + name;
}

// The rows of a tab-separated table, comment lines left out; "\n" in a cell is a line break.
QList<QStringList> readTable(const QString &name)
{
    QFile file(tablePath(name));
    // A file that does not open fails the test here but does not stop it: readAll() then gives
    // nothing and the caller gets an empty list, so callers have to check the row count before
    // relying on the rows.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QList<QStringList> rows;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // The line is split before the escapes are replaced, so a "\t" written in a cell becomes a
        // tab inside that cell and starts no new one. Empty cells are kept, which leaves the later
        // columns at their own indexes.
        QStringList cells = QString::fromUtf8(line).split(u'\t');
        for (QString &cell : cells)
            cell.replace(QLatin1String("\\n"), QLatin1String("\n")).replace(QLatin1String("\\t"), QLatin1String("\t"));
        rows.append(cells);
    }
    return rows;
}

// The controls the window's forms place: every named widget on the window or a page, in a frame or
// a group box, but not the parts of another control.
QList<QWidget *> formControls(const ssWindow &window)
{
    QList<QWidget *> controls;
    for (QWidget *w : window.centralWidget()->findChildren<QWidget *>()) {
        // The holder's exact class is compared, not its base classes. A list or another control
        // derived from QFrame is no match, so its viewport, header and other inner widgets are
        // left out.
        const QMetaObject *holder = w->parentWidget()->metaObject();
        // A page's own controls, whether the page is a plain widget or a view of its own class.
        const bool onPage = qobject_cast<const QStackedWidget *>(w->parentWidget()->parentWidget());
        const bool placed = holder == &QWidget::staticMetaObject || holder == &QFrame::staticMetaObject ||
                            qobject_cast<const QGroupBox *>(w->parentWidget()) || onPage;
        // Qt gives its own inner widgets names that begin with "qt_", such as the stack inside a
        // tab widget; the form did not place those.
        if (placed && !w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
            controls.append(w);
    }
    return controls;
}

// A control whose text the form sizes: bevel buttons show pictures, canvases draw their own.
bool showsText(const QWidget *w)
{
    // Push buttons are decided first because they are also QAbstractButtons and would pass the
    // list below. One that takes no focus counts as a picture button, so its font is not checked.
    if (auto *button = qobject_cast<const QPushButton *>(w))
        return button->focusPolicy() != Qt::NoFocus;
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QGroupBox *>(w) ||
           qobject_cast<const FormList *>(w) || qobject_cast<const QTabWidget *>(w);
}

} // namespace

TEST(StudyWindow, IsCreatedHiddenUntitledAtItsDesignSizeWithNinePages)
{
    ssWindow window;
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(window.size(), QSize(795, 600));
    EXPECT_EQ(window.contentSize(), QSize(795, 600));
    EXPECT_EQ(control<TabPanel>(window, "TabPanel1")->geometry(), QRect(0, 0, 785, 594));
    QStringList captions;
    for (int i = 0; i < control<TabPanel>(window, "TabPanel1")->count(); ++i)
        captions.append(control<TabPanel>(window, "TabPanel1")->tabText(i));
    EXPECT_EQ(captions, (QStringList{"Company Data", "Graph", "Analysis", "Performance", "Data Graphs", "Reports",
                                     "Position", "Extended Data", "MRV Score"}));
    EXPECT_EQ(control<TabPanel>(window, "TabPanel1")->currentIndex(), 0);
    // The exchange popup opens on NASDAQ, which its change handler writes into the study.
    study::StudyLines expected;
    // The whole set of lines is compared, so any other line filled in while the window is built
    // fails the test.
    expected[study::line::ExchangeCode] = QStringLiteral("NASDAQ");
    EXPECT_EQ(window.studyLines(), expected);
}

// The lower limit applies to the content, and a request below it in both directions ends at 795 by
// 600. Growing is not limited: 1000 by 700 is taken as asked.
TEST(StudyWindow, CannotShrinkBelowItsDesignSize)
{
    ssWindow window;
    window.show();
    window.resize(500, 400);
    QApplication::processEvents();
    EXPECT_EQ(window.contentSize(), QSize(795, 600));
    window.resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(1000, 700));
}

TEST(StudyWindow, SettingUpTheFormRaisesNoChangeHandler)
{
    ssWindow window;
    // The lists' Open handlers run from the event loop, after the constructor. Without this call
    // the checks below could pass simply because nothing had run yet; the editable column proves
    // that it has.
    QApplication::processEvents();
    EXPECT_TRUE(control<FormList>(window, "lbMRVscore")->isColumnEditable(1)) << "the score list's Open has run";
    // The exchange written into the study at opening must not count as an edit, or a window just
    // opened would already have something to save.
    EXPECT_FALSE(window.hasUnsavedChanges());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Untitled"));
}

// The values are set from code, not typed, so the handlers have to answer to changes of either
// kind. They must also act at once, as no events are processed before the study's lines are read.
TEST(StudyWindow, HandlersAreConnectedAfterTheForm)
{
    ssWindow window;
    control<QLineEdit>(window, "efCompanyName")->setText(QStringLiteral("Widgets Inc."));
    // The index has to differ from the one the popup opens on, because a combo box signals no
    // change when it is set to its current index.
    control<QComboBox>(window, "pmExchange")->setCurrentIndex(1);
    control<QLineEdit>(window, "efYearLow")->setText(QStringLiteral("12"));
    EXPECT_EQ(window.studyLines()[study::line::StudyCompanyName], "Widgets Inc.");
    EXPECT_EQ(window.studyLines()[study::line::ExchangeCode], "ASE");
    EXPECT_EQ(window.studyLines()[study::line::FiftyTwoWeekLow], "12");
}

TEST(StudyWindow, GraphLegendsOpenInThePlotColours)
{
    ssWindow window;
    QApplication::processEvents();
    // A QColor made from a QRgb ignores the alpha byte, so the setting is compared as an opaque
    // colour.
    EXPECT_EQ(textColour(control<QLabel>(window, "stEPSlegend")), QColor(QRgb(App->settings().eColor)));
    EXPECT_EQ(textColour(control<QLabel>(window, "stSaleslegend")), QColor(QRgb(App->settings().sColor)));
}

TEST(StudyWindow, ScalesEveryControlWithTheWindow)
{
    ssWindow window;
    window.show();
    QApplication::processEvents();
    // What a control looked like before the resize. Its geometry is relative to its parent, and
    // points is 0 for a control whose text size is not checked.
    struct Before {
        QPointer<QWidget> control;
        QRect geometry;
        double points;
    };
    QList<Before> design;
    const QList<QWidget *> controls = formControls(window);
    // Guards the loops below, which would pass without checking anything if formControls() found
    // no controls. All states are recorded before the resize, as the old sizes cannot be read
    // afterwards.
    ASSERT_GT(controls.size(), 290);
    for (QWidget *w : controls)
        design.append({w, w->geometry(), showsText(w) ? w->font().pointSizeF() : 0.0});
    // The menu bar comes on top of the content.
    window.resize(window.size() - window.contentSize() + QSize(1590, 1200));
    QApplication::processEvents();
    // Every expectation below uses the factor 2, so the test stops here if the content did not
    // reach exactly twice 795 by 600.
    ASSERT_EQ(window.contentSize(), QSize(1590, 1200));
    for (const Before &b : design) {
        const std::string what = b.control->objectName().toStdString();
        // Since positions are relative to the parent, plain doubling holds at every depth:
        // TabPanel1 at 0, 0 with 785 by 594 has to become 0, 0 with 1570 by 1188.
        const QRect g = b.geometry;
        // The section-3 summary labels too: they keep under the P/E history's columns.
        EXPECT_EQ(b.control->geometry(), QRect(2 * g.x(), 2 * g.y(), 2 * g.width(), 2 * g.height())) << what;
        // A caption shown smaller than the form's size to fit its room is fitted again to its
        // doubled room, in half points, never above the form's size doubled.
        const ElasticWindowControl *record = window.record(b.control);
        // With a form size of 10, a caption shown at 8 may end between 15 and 17 points, and in no
        // case above 20. A caption already at the form's size has no such leeway and must double
        // exactly.
        if (b.points > 0 && record && b.points < double(record->TextSize())) {
            EXPECT_NEAR(b.control->font().pointSizeF(), 2 * b.points, 1) << what;
            EXPECT_LE(b.control->font().pointSizeF(), 2 * double(record->TextSize())) << what;
        } else if (b.points > 0) {
            EXPECT_EQ(b.control->font().pointSizeF(), 2 * b.points) << what;
        }
    }
}

// The P/E history's five years stand whole above the TOTAL band at every size, their decimal
// points as far into their columns as at the form's size.
TEST(StudyWindow, PEHistoryRowsStayAboveTheBandAtEverySize)
{
    ssWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    // The rows are measured only once the window is active; a window that never becomes active
    // ends the test here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    control<TabPanel>(window, "TabPanel1")->setCurrentIndex(2); // the Analysis page
    auto *grid = control<FormList>(window, "ssGrid");
    auto *band = control<QWidget>(window, "Canvas7");
    const QSize design = window.contentSize();
    const int designOffset = grid->columnAlignmentOffset(1);
    // The expected offsets are worked out from this value: -40 at the design size, -72 at 1.8 and
    // -60 at 1.5, each within 2 pixels.
    ASSERT_EQ(designOffset, -40);
    // The last case stretches the width by 2 and the height by 1.5, and the text is expected to
    // follow the smaller of the two.
    const struct Case {
        QSize content;
        double scale; // of the text
    } cases[] = {{design, 1}, {design * 1.8, 1.8}, {QSize(design.width() * 2, design.height() * 3 / 2), 1.5}};
    for (const Case &c : cases) {
        // The difference between window and content is the room the menu bar takes. It is added so
        // that the content, not the window, gets the size of the case.
        window.resize(c.content + (window.size() - window.contentSize()));
        QApplication::processEvents();
        ASSERT_EQ(window.contentSize(), c.content);
        const std::string what = std::to_string(c.content.width()) + "x" + std::to_string(c.content.height());
        for (int row = 0; row < grid->rowCount(); ++row) {
            // visualRect() is in the viewport's coordinates and the band's y in its parent's, so
            // the corner is mapped to that parent before the two are compared.
            const QRect shown(
                grid->viewport()->mapTo(band->parentWidget(), grid->visualRect(grid->model()->index(row, 1)).topLeft()),
                grid->visualRect(grid->model()->index(row, 1)).size());
            // QRect::bottom() is the last pixel row inside the rectangle. A row at 100 with height
            // 20 ends at 119, so it passes with the band at 119 and fails with it at 118.
            EXPECT_LE(shown.bottom(), band->y()) << what << " row " << row;
        }
        EXPECT_NEAR(grid->columnAlignmentOffset(1), designOffset * c.scale, 2) << what;
    }
}

TEST(StudyWindow, ListsHoldTheirFixedRows)
{
    ssWindow window;
    // Lists with 0 rows have their columns from the start but hold nothing until a study supplies
    // it.
    const struct {
        FormList *list;
        int rows;
        int columns;
        int rowHeight; // at the design size; 0 when the list's own height does not set it
    } cases[] = {
        {control<FormList>(window, "lbQTRdata"), 5, 4, 15},   {control<FormList>(window, "lbAnnualData"), 10, 10, 13},
        {control<FormList>(window, "Data"), 10, 8, 0},        {control<FormList>(window, "ssGrid"), 5, 9, 14},
        {control<FormList>(window, "lbSection2"), 3, 12, 16}, {control<FormList>(window, "lbQtrPRT"), 17, 8, 13},
        {control<FormList>(window, "lbYrPRT"), 17, 7, 13},    {control<FormList>(window, "series"), 0, 2, 0},
        {control<FormList>(window, "ChartListbox"), 5, 1, 0}, {control<FormList>(window, "lbPRTdata"), 21, 4, 12},
        {control<FormList>(window, "lbExtended"), 10, 3, 16}, {control<FormList>(window, "lbLastQuarter"), 3, 2, 0},
        {control<FormList>(window, "values"), 0, 2, 0},       {control<FormList>(window, "seriesprt2"), 0, 2, 0},
        {control<FormList>(window, "valuesprt2"), 0, 2, 0},   {control<FormList>(window, "lbMRVscore"), 35, 8, 0},
        {control<FormList>(window, "Matchlist"), 0, 2, 0},    {control<FormList>(window, "lbPosition"), 9, 4, 0},
        {control<FormList>(window, "lbmonthly"), 30, 5, 0},
    };
    for (const auto &c : cases) {
        const std::string what = c.list->objectName().toStdString();
        EXPECT_EQ(c.list->rowCount(), c.rows) << what;
        EXPECT_EQ(c.list->columnCount(), c.columns) << what;
        if (c.rowHeight > 0) {
            EXPECT_EQ(c.list->rowHeight(0), c.rowHeight) << what;
        }
    }
    // One cell holds a single space and its neighbour nothing at all. The two look alike on screen
    // but are different values, so both are checked.
    EXPECT_EQ(control<FormList>(window, "ssGrid")->cell(0, 5), QStringLiteral(" "));
    EXPECT_EQ(control<FormList>(window, "ssGrid")->cell(0, 6), QString());
    EXPECT_EQ(control<FormList>(window, "lbPosition")->cell(8, 0), QStringLiteral("Total Assets"));
    EXPECT_EQ(control<FormList>(window, "lbPosition")->cell(7, 0), QString());
    EXPECT_EQ(control<FormList>(window, "ChartListbox")->cell(4, 0), QStringLiteral("High & Low PE"));
    EXPECT_TRUE(control<FormList>(window, "ChartListbox")->selectedItems().isEmpty());
}

TEST(StudyWindow, ScoreListHoldsItsCriteriaAndBands)
{
    ssWindow window;
    const QList<QStringList> rows = readTable(QStringLiteral("score_rows.tsv"));
    // Stops the test if the table could not be read; with no rows the loop below would check
    // nothing.
    ASSERT_EQ(rows.size(), 35);
    ASSERT_EQ(control<FormList>(window, "lbMRVscore")->rowCount(), 35);
    for (const QStringList &r : rows) {
        // The first cell names the list's row, so the order of lines in the file does not matter.
        // The second is the criterion, and cells 2 to 6 are the five bands, at the same indexes as
        // their columns in the list. Columns 1 and 7, value and score, start empty.
        const int row = r[0].toInt();
        EXPECT_EQ(control<FormList>(window, "lbMRVscore")->cell(row, 0), r[1]) << row;
        EXPECT_EQ(control<FormList>(window, "lbMRVscore")->cell(row, 1), QString()) << "value of row " << row;
        for (int band = 0; band < 5; ++band)
            EXPECT_EQ(control<FormList>(window, "lbMRVscore")->cell(row, band + 2), r[band + 2])
                << row << " band " << band;
        EXPECT_EQ(control<FormList>(window, "lbMRVscore")->cell(row, 7), QString()) << "score of row " << row;
    }
}

// The members of a control array share one object name, so a lookup by name cannot tell them
// apart; the window's accessors take the index instead.
TEST(StudyWindow, ControlArraysShareOneHandler)
{
    ssWindow window;
    window.show();
    QList<ArrayRadioButton *> low;
    for (int i = 1; i <= 5; ++i) {
        ArrayRadioButton *member = window.RadioButton1(i);
        ASSERT_TRUE(member) << i;
        EXPECT_EQ(member->index(), i);
        EXPECT_EQ(member->objectName(), QStringLiteral("RadioButton1"));
        EXPECT_FALSE(member->isChecked()) << i;
        // Makes sure that each index leads to a widget of its own, not five times to the same one.
        EXPECT_FALSE(low.contains(member));
        low.append(member);
    }
    EXPECT_EQ(window.RadioButton1(1)->mapTo(window.centralWidget(), QPoint(0, 0)).x(), 672);
    // This array starts at 1 and an index outside it gives a null pointer, whereas rbprojection
    // below starts at 0.
    EXPECT_EQ(window.RadioButton1(0), nullptr);

    QStringList projections;
    for (int i = 0; i <= 3; ++i)
        projections.append(window.rbprojection(i)->text());
    EXPECT_EQ(projections, (QStringList{"Last FY", "Last QTR", "Trend Line", "Last 4 QTR EPS"}));
    EXPECT_TRUE(window.rbprojection(0)->isChecked());

    control<TabPanel>(window, "TabPanel1")->setCurrentIndex(2);
    // Both source fields are filled before the clicks, because the shared handler copies from the
    // field that belongs to the clicked member: 3 takes efSevereLow, 5 takes efPriceVariant.
    control<QLineEdit>(window, "efSevereLow")->setText(QStringLiteral("18.5"));
    control<QLineEdit>(window, "efPriceVariant")->setText(QStringLiteral("21.0"));
    QTest::mouseClick(window.RadioButton1(3), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(window, "efLowPrice")->text(), QStringLiteral("18.5"));
    QTest::mouseClick(window.RadioButton1(5), Qt::LeftButton);
    // A click on one member has to release the one chosen before it, so only a single source for
    // the low price is marked.
    EXPECT_FALSE(window.RadioButton1(3)->isChecked());
    EXPECT_TRUE(window.RadioButton1(5)->isChecked());
    EXPECT_EQ(control<QLineEdit>(window, "efLowPrice")->text(), QStringLiteral("21.0"));
}

TEST(StudyWindow, SymbolFieldTakesCapitalsUpToSevenCharacters)
{
    ssWindow window;
    window.show();
    // The keys are sent one by one, as a user would type them, so the field's filtering of input
    // takes part; setText() would go past a validator.
    QTest::keyClicks(control<QLineEdit>(window, "efTickerSymbol"), QStringLiteral("ibm"));
    EXPECT_EQ(control<QLineEdit>(window, "efTickerSymbol")->text(), QStringLiteral("IBM"));
    control<QLineEdit>(window, "efTickerSymbol")->clear();
    // Eight characters are typed and the last is dropped: the seven before it stay, the digit
    // included.
    QTest::keyClicks(control<QLineEdit>(window, "efTickerSymbol"), QStringLiteral("abcde6gh"));
    EXPECT_EQ(control<QLineEdit>(window, "efTickerSymbol")->text(), QStringLiteral("ABCDE6G"));
    control<QLineEdit>(window, "efTickerSymbol")->clear();
    // Class shares and exchange prefixes are tickers too.
    for (const char *ticker : {"brk.b", "au:bhp", "rci-b"}) {
        // Emptied before each ticker, as characters left over would count towards the limit of
        // seven.
        control<QLineEdit>(window, "efTickerSymbol")->clear();
        QTest::keyClicks(control<QLineEdit>(window, "efTickerSymbol"), QLatin1String(ticker));
        EXPECT_EQ(control<QLineEdit>(window, "efTickerSymbol")->text(), QString::fromLatin1(ticker).toUpper());
    }
    control<QLineEdit>(window, "efTickerSymbol")->clear();
    // The refused sign is skipped without ending the input: the d typed after it still arrives.
    QTest::keyClicks(control<QLineEdit>(window, "efTickerSymbol"), QStringLiteral("ab$d"));
    EXPECT_EQ(control<QLineEdit>(window, "efTickerSymbol")->text(), QStringLiteral("ABD")) << "other signs stay out";
}

TEST(StudyWindow, TabOrderFollowsTheFormsIndexes)
{
    ssWindow window;
    EXPECT_EQ(control<QLineEdit>(window, "efTickerSymbol")->nextInFocusChain(),
              control<QLineEdit>(window, "efPreparer"));
    EXPECT_EQ(control<QLineEdit>(window, "efPreparer")->nextInFocusChain(), control(window, "btpreparer"));
    EXPECT_EQ(control(window, "btpreparer")->nextInFocusChain(), control<QLineEdit>(window, "efCompanyName"));
    // The chain goes from the low price to member 2 of the radio buttons, not to member 1.
    EXPECT_EQ(control<QLineEdit>(window, "efLowPrice")->nextInFocusChain(), window.RadioButton1(2));
    EXPECT_EQ(control<ProgressWheel>(window, "progresswheel2")->focusPolicy(), Qt::NoFocus);
    // Only the Tab bit is tested, so the list may still take the focus by a click.
    EXPECT_FALSE(control<FormList>(window, "Matchlist")->focusPolicy() & Qt::TabFocus);
    // Tab moves on from the text areas as from every other field.
    EXPECT_TRUE(control<QPlainTextEdit>(window, "efNotes")->tabChangesFocus() &&
                control<QPlainTextEdit>(window, "efDescription")->tabChangesFocus());
}

TEST(StudyWindow, DrawsTheFormsFixedColours)
{
    ssWindow window;
    window.show();
    control<TabPanel>(window, "TabPanel1")->setCurrentIndex(2);
    QApplication::processEvents();
    const QColor lightBlue(237, 243, 254);
    const QColor paleYellow(246, 255, 163);
    const QImage band = control<QWidget>(window, "Canvas7")->grab().toImage();
    // The sample points follow the band's grid of nine columns and three rows. Dividing by 9.01
    // and cutting off keeps a column slightly narrow: a width of 910 gives 100, where 9 would give
    // 101. The points then lie at x 50, 103 and 350, in the first, second and fourth columns.
    const int c = int(control<QWidget>(window, "Canvas7")->width() / 9.01);
    const int r = control<QWidget>(window, "Canvas7")->height() / 3;
    EXPECT_EQ(band.pixelColor(c / 2, r / 2), lightBlue) << "TOTAL row";
    EXPECT_EQ(band.pixelColor(c + 3, r + 2), paleYellow) << "average high price";
    EXPECT_EQ(band.pixelColor(3 * c + c / 2, r + r / 2), lightBlue) << "no average EPS";
    EXPECT_EQ(band.pixelColor(0, 0), QColor(Qt::black)) << "frame";

    // Most entries pair a coloured cell with a white neighbour, so a list painted in one colour
    // fails. In lbQTRdata and lbAnnualData the shade changes from one row to the next; in
    // lbSection2 it changes between columns 4 and 5 of the same row.
    const struct {
        FormList *list;
        int page;
        int row;
        int column;
        QColor colour;
    } cells[] = {
        {control<FormList>(window, "lbQTRdata"), 0, 0, 1, lightBlue},
        {control<FormList>(window, "lbQTRdata"), 0, 1, 1, Qt::white},
        {control<FormList>(window, "lbAnnualData"), 0, 2, 4, lightBlue},
        {control<FormList>(window, "lbAnnualData"), 0, 3, 4, Qt::white},
        {control<FormList>(window, "lbSection2"), 2, 0, 5, lightBlue},
        {control<FormList>(window, "lbSection2"), 2, 0, 4, Qt::white},
        {control<FormList>(window, "lbYrPRT"), 3, 12, 4, QColor(200, 200, 200)},
        {control<FormList>(window, "lbYrPRT"), 3, 11, 4, Qt::white},
        {control<FormList>(window, "lbPRTdata"), 7, 0, 2, lightBlue},
        {control<FormList>(window, "lbExtended"), 7, 1, 2, Qt::white},
    };
    for (const auto &cell : cells) {
        // The list's page is brought to the front and its events are run first, so that the cell's
        // rectangle and the picture come from the same finished layout.
        control<TabPanel>(window, "TabPanel1")->setCurrentIndex(cell.page);
        QApplication::processEvents();
        const QRect rect = cell.list->visualRect(cell.list->model()->index(cell.row, cell.column));
        const QImage shot = cell.list->viewport()->grab().toImage();
        // The rectangle and the picture both use the viewport's coordinates. The centre shows the
        // background only as long as no text covers it, so a cell chosen here must leave its
        // middle free.
        EXPECT_EQ(shot.pixelColor(rect.center()), cell.colour)
            << cell.list->objectName().toStdString() << " " << cell.row << "," << cell.column;
    }
}

TEST(StudyWindow, CanvasesShowTheirPictures)
{
    ssWindow window;
    // The stored backdrop is measured, not what is painted, so the window need not be shown and
    // the canvas may have another size than its picture.
    const struct {
        QWidget *canvas;
        QSize picture;
    } cases[] = {
        {control<QWidget>(window, "Canvas1"), {76, 108}},  {control<QWidget>(window, "Canvas2"), {76, 108}},
        {control<QWidget>(window, "Canvas3"), {76, 108}},  {control<QWidget>(window, "Canvas4"), {76, 108}},
        {control<QWidget>(window, "Canvas5"), {76, 108}},  {control<QWidget>(window, "Canvas6"), {76, 108}},
        {control<QWidget>(window, "CashPlus"), {23, 20}},  {control<QWidget>(window, "CashMinus"), {23, 20}},
        {control<QWidget>(window, "GraphPlus"), {23, 20}}, {control<QWidget>(window, "closewidgetcanvas"), {13, 13}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ControlEvents::of(c.canvas).backdrop.size(), c.picture) << c.canvas->objectName().toStdString();
    // The arrow buttons draw their picture, and another while the mouse is down on them.
    for (const char *picture : {"OrangeArrow", "OrangeArrow_pressed"})
        EXPECT_EQ(projectPicture(QLatin1String(picture)).size(), QSize(13, 13)) << picture;
    for (ArrowButton *arrow :
         {control<ArrowButton>(window, "btpreparer"), control<ArrowButton>(window, "bt5yrYield")}) {
        // The picture at rest is taken before the press and compared pixel by pixel. It has to
        // differ while the button is down and be the same again after the release.
        const QImage up = arrow->grab().toImage();
        QTest::mousePress(arrow, Qt::LeftButton);
        EXPECT_NE(arrow->grab().toImage(), up) << arrow->objectName().toStdString();
        QTest::mouseRelease(arrow, Qt::LeftButton);
        EXPECT_EQ(arrow->grab().toImage(), up) << arrow->objectName().toStdString();
    }
    // The greyed button is a picture of its own.
    EXPECT_NE(ControlEvents::of(control<QWidget>(window, "CashMinus")).backdrop.toImage(),
              ControlEvents::of(control<QWidget>(window, "SalesMinus")).backdrop.toImage());
    // These two are looked up by name alone, so the test can only tell that a picture is found for
    // each.
    for (const char *pointer : {"check", "checkmark"})
        EXPECT_FALSE(projectPicture(QLatin1String(pointer)).isNull()) << pointer;
}
