/*
 * Drives a shown study window by mouse, keys and page switches, and checks that the Performance,
 * Extended Data and Score pages agree with one another and with the study's stored lines. The
 * LoadedStudy fixture loads the same sample study into a new window and clears its change flag
 * before a test begins. Edits go in through grids and fields, then pages are shown and their
 * cells, chart sets and pixels read back. Expected values come from the performance and score
 * functions, from the stored lines or from another page. Tests with several cases call SetUp
 * again, so they must look widgets up after it.
 */
#include "MenuCommands.h"
#include "QtPrinters.h"
#include "ShownStudyWindow.h"

#include "Controls.h"
#include "app/Application.h"
#include "controls/GraphCanvas.h"
#include "performance/Performance.h"
#include "score/Score.h"
#include "study/StudyText.h"
#include "text/NumberText.h"
#include "worksheet/YearAgoChange.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace line = study::line;

namespace {

// Tab indices of TabPanel1, as showPage passes them on. If the tabs are reordered these must
// follow, or the tests would read one page while showing another. Page 0, which holds the annual
// grid, is written as a plain 0 where it is needed.
constexpr int kGraph = 1;
constexpr int kPerformance = 3;
constexpr int kAnalysis = 2;
constexpr int kExtended = 7;
constexpr int kScore = 8;

// A shown window with a sample study loaded, as opening a study file does.
struct LoadedStudy : ::testing::Test {
    // Declared before the window, so it is built first and destroyed last: members go in reverse
    // order, and the window must not outlive the application state it uses.
    FreshApp app;
    std::unique_ptr<ssWindow> window;
    // Not an owner, only a shorthand for window.get(). SetUp renews it together with the window; a
    // widget pointer taken from an earlier window dies with that window.
    ssWindow *w = nullptr;

    // Besides the test framework, tests with a table of cases call this themselves to begin each
    // case with an unedited study in a new window.
    void SetUp() override
    {
        // Set before the window is made, so that the tests run with the same zoning whatever the
        // preference was before.
        App->settings().ZoningPref = QStringLiteral("Normal");
        QFile file(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // On a repeated call the new window is built first, and the assignment then destroys the
        // old one. Until the next line has run, w still points to the destroyed window.
        window = std::make_unique<ssWindow>(QString::fromUtf8(file.readAll()));
        w = window.get();
        w->show();
        // Focus moves properly only in an active window, and the tests rely on fields and cell
        // editors taking focus and giving it up to commit what was typed.
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // Loading may leave the document flagged as modified; cleared here, a flag found later
        // comes from the test's own actions.
        w->document().setModified(false);
    }

    void showPage(int page)
    {
        // Changing the index starts the page's update; processing the pending events afterwards
        // lets queued work and painting finish before a test reads cells or grabs pixels.
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(page);
        QApplication::processEvents();
    }

    // The change mark as the user sees it, a leading asterisk in the title. Tests check it beside
    // hasUnsavedChanges, because the title could lag behind the flag.
    bool marked() const { return w->windowTitle().startsWith(u'*'); }
};

// The names come in the order the canvas holds its sets, so comparing the list checks the order
// too. Other checks depend on it when they pick a set by index, such as 1 for Sales.
QStringList legend(GraphCanvas *canvas)
{
    QStringList names;
    for (const auto &set : canvas->getSets())
        names << set->name();
    return names;
}

} // namespace

TEST_F(LoadedStudy, ThePerformancePageShowsBothTablesAndCharts)
{
    showPage(kPerformance);
    // Worked out afresh from the stored lines, without the widgets. The trailing table takes the
    // quarterly one as input, so the quarterly table must be computed first.
    const performance::QuarterlyTable quarterly = performance::quarterlyTable(w->studyLines());
    const performance::TrailingTable trailing = performance::trailingTable(w->studyLines(), quarterly);
    // Twenty quarters of history give sixteen rows, since the year-ago quarter lies four further
    // back: row 15 is set against quarter 19, the last one there is.
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(control<FormList>(w, "lbQtrPRT")->cell(row, column), quarterly.cells[size_t(row)][size_t(column)])
                << row << "," << column;
        for (int column = 0; column < 7; ++column)
            EXPECT_EQ(control<FormList>(w, "lbYrPRT")->cell(row, column), trailing[size_t(row)][size_t(column)])
                << row << "," << column;
    }
    // Row 0 is the latest quarter, and rows run back in time, so the quarter ending in December
    // 2023 follows the one ending in March 2024.
    EXPECT_EQ(control<FormList>(w, "lbQtrPRT")->cell(0, 0), "3-24");
    EXPECT_EQ(control<FormList>(w, "lbQtrPRT")->cell(1, 0), "12-23");

    const QStringList names = {"PTPsales", "Sales", "PTP", "EPS"};
    EXPECT_EQ(legend(control<GraphCanvas>(w, "GraphCanvasprt1")), names);
    EXPECT_EQ(legend(control<GraphCanvas>(w, "GraphCanvasprt2")), names);
    // Set 1 holds the change in sales. The quarterly chart has one for all sixteen rows; in the
    // trailing table a change needs the row four below, and row 11 is the last with one (row 15),
    // which makes twelve.
    EXPECT_EQ(control<GraphCanvas>(w, "GraphCanvasprt1")->getSets()[1]->count(), 16);
    EXPECT_EQ(control<GraphCanvas>(w, "GraphCanvasprt2")->getSets()[1]->count(), 12);
    // Set 0 is a ratio within one period and needs no year-ago figure, so it keeps sixteen points
    // where the changes have twelve.
    EXPECT_EQ(control<GraphCanvas>(w, "GraphCanvasprt2")->getSets()[0]->count(), 16);
    // Labels are stored by x position, and x is 15 minus the table row: the latest quarter, row 0,
    // stands at the right end under x 15.
    EXPECT_EQ(control<GraphCanvas>(w, "GraphCanvasprt1")->prtlabels.value(15), "3-24");
    EXPECT_EQ(control<GraphCanvas>(w, "GraphCanvasprt1")->graphName(), "Quarterly Data");
    EXPECT_EQ(control<GraphCanvas>(w, "GraphCanvasprt2")->graphName(), "Trailing 4 Quarters");

    // Showing the page again replaces the charts' sets.
    showPage(kAnalysis);
    showPage(kPerformance);
    // Four again, not eight: sets added to those of the first showing would double the count and
    // draw old curves under new ones.
    EXPECT_EQ(control<GraphCanvas>(w, "GraphCanvasprt1")->getSets().size(), 4);
    // The quarterly chart's value labels, as the chart asks for them.
    const auto label = control<GraphCanvas>(w, "GraphCanvasprt1")->FormatValue;
    ASSERT_TRUE(label);
    // Two decimals are kept where the value has them, a whole number still gets one, and a zero
    // before the point is dropped: 20 becomes 20.0, and 0.5 becomes .5.
    EXPECT_EQ(label(-3.25, true), "-3.25");
    EXPECT_EQ(label(20, true), "20.0");
    EXPECT_EQ(label(0.5, true), ".5");
}

// A period without a figure is no point of either chart: a study without quarters draws none, one
// with eight quarters only the periods they give.
TEST_F(LoadedStudy, PeriodsWithoutFiguresAreNoPoints)
{
    // Copied before the first case, because Loaddata replaces the window's study. Each case cuts
    // down this complete copy, not what the case before left over.
    const study::StudyLines full = w->studyLines();
    struct Case {
        const char *what;
        int quartersKept;
    };
    for (const Case &c : {Case{"twenty quarters", 20}, Case{"eight quarters", 8}, Case{"no quarters", 0}}) {
        SCOPED_TRACE(c.what);
        study::StudyLines lines = full;
        // Quarters are counted back from the latest, which is 0. With eight kept, clearing starts
        // at 8, so quarters 0 to 7 stay and all older ones lose their sales, pretax profit and
        // EPS.
        for (int back = c.quartersKept; back < performance::kHistory; ++back)
            for (auto figure : {performance::Figure::Sales, performance::Figure::Pretax, performance::Figure::EPS})
                lines[performance::historyLine(figure, back)].clear();
        w->Loaddata(study::serialise(lines));
        // From the second case on, the Performance page is already the current one. Going by way
        // of Analysis makes the switch back a real page change, which fills tables and charts.
        showPage(kAnalysis);
        showPage(kPerformance);
        // Ties a chart to the table that shows the same figures: columns gives the table column
        // for each set in legend order, and lastChangeRow the deepest row whose change can be
        // plotted.
        struct Chart {
            const char *canvas, *table;
            std::array<int, 4> columns;
            int lastChangeRow;
        };
        for (const Chart &chart : {Chart{"GraphCanvasprt1", "lbQtrPRT", {4, 2, 5, 7}, 15},
                                   Chart{"GraphCanvasprt2", "lbYrPRT", {2, 4, 5, 6}, 11}}) {
            const auto sets = control<GraphCanvas>(w, chart.canvas)->getSets();
            ASSERT_EQ(sets.size(), 4);
            const FormList *table = control<FormList>(w, chart.table);
            for (int i = 0; i < 4; ++i) {
                QList<double> expected;
                // Set 0 is the ratio and may reach down to row 15, the changes only to
                // lastChangeRow. Going from the deepest row upwards gives the x values in rising
                // order: a figure in row 3 is expected at 15 - 3 = 12. Empty cells and change
                // markers expect no point.
                for (int row = i == 0 ? 15 : chart.lastChangeRow; row >= 0; --row)
                    if (const QString cell = table->cell(row, chart.columns[size_t(i)]);
                        !cell.isEmpty() && !worksheet::isChangeMarker(cell))
                        expected << 15 - row;
                QList<double> plotted;
                for (qint64 k = 0; k < sets[i]->count(); ++k)
                    plotted << sets[i]->xvalue(k);
                // Sets may hold their newest point first, while the expected list rises. Sorting
                // leaves duplicates in place, so a point drawn twice still fails the comparison.
                std::sort(plotted.begin(), plotted.end());
                EXPECT_EQ(plotted, expected) << chart.canvas << " " << sets[i]->name().toStdString();
            }
        }
    }
}

namespace {

// Whether any of a cell's pixels is drawn in red.
bool redInk(const QImage &shown, const QRect &cell)
{
    // QRect's bottom and right are the last coordinates inside the rectangle, hence the inclusive
    // bounds. The rectangle is read as pixels of the image, so both must use the same scale.
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            // Strong red with little green and blue. The margins admit the softened edges of red
            // glyphs, while black, grey and white fail because their three channels are about
            // equal.
            const QColor c = shown.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 100 && c.blue() < 100)
                return true;
        }
    }
    return false;
}

} // namespace

// The latest quarter and the one a year earlier typed on the Extended Data page: a change from a
// loss, or from 0, is on the Performance page the marker the Score page gives the quarter, and
// never drawn in the red of a fall.
TEST_F(LoadedStudy, AChangeFromALossOrFromZeroShowsTheScoresMarkerAndIsNeverRed)
{
    // In both pairs index 0 is the latest quarter and index 1 the one a year before; the typing
    // loop reaches them as back / 4.
    const struct {
        const char *what;
        const char *pretax[2]; // the latest quarter's, the year-ago quarter's
        const char *eps[2];
        const char *pretaxChange;
        const char *epsChange;
        const char *scored;       // the Score page's quarterly EPS
        const char *scoredPretax; // and quarterly pretax profit, which earns nothing for a marker
        // True just for the plain fall. There 100 against 145.8 is -45.8 / 145.8, shown as -31.4%
        // on the Performance page and as -31.41 on the Score page; 1.00 against 1.10 likewise
        // gives -9.1% and -9.09.
        bool red;
    } cases[] = {
        {"loss to profit", {"15", "-20"}, {"0.10", "-0.20"}, "NMF (P)", "NMF (P)", "NMF (P)", "NMF (P)", false},
        {"loss to smaller loss", {"-15", "-20"}, {"-0.10", "-0.20"}, "NMF", "NMF", "NMF", "NMF", false},
        {"profit to loss", {"-5", "145.8"}, {"-0.10", "1.10"}, "NMF (L)", "NMF (L)", "NMF (L)", "NMF (L)", false},
        {"from 0", {"158.6", "0"}, {"1.22", "0"}, "NMF", "NMF", "NMF", "NMF", false},
        {"a fall", {"100", "145.8"}, {"1.00", "1.10"}, "-31.4%", "-9.1%", "-9.09", "-31.41", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp(); // a window of its own, the study as loaded
        showPage(kExtended);
        // Looked up after SetUp, since the grid of the previous case was destroyed with its
        // window.
        FormList *history = control<FormList>(w, "lbPRTdata");
        // Row 0 is the latest quarter and row 4 the same quarter a year earlier.
        for (const int back : {0, 4}) {
            // Editing starts in the pretax column; Tab commits and moves on to the EPS column
            // beside it, so the second text needs no new startEditing.
            startEditing(history, back, 2);
            typeAndPress(QString::fromLatin1(c.pretax[back / 4]), Qt::Key_Tab);
            typeAndPress(QString::fromLatin1(c.eps[back / 4]), Qt::Key_Return);
        }

        showPage(kPerformance);
        FormList *quarterly = control<FormList>(w, "lbQtrPRT");
        // Grabbed from the viewport because visualRect gives cell positions in viewport
        // coordinates; a grab of the whole list could be shifted by its frame or header.
        const QImage shown = quarterly->viewport()->grab().toImage();
        // Columns 5 and 7 of the quarterly table hold the changes in pretax profit and EPS.
        for (const auto &[column, change] : {std::pair{5, c.pretaxChange}, std::pair{7, c.epsChange}}) {
            EXPECT_EQ(quarterly->cell(0, column), QString::fromLatin1(change)) << "column " << column;
            const QRect cell = quarterly->visualRect(quarterly->model()->index(0, column));
            EXPECT_EQ(redInk(shown, cell), c.red) << "column " << column;
        }
        showPage(kScore);
        FormList *list = control<FormList>(w, "lbMRVscore");
        EXPECT_EQ(list->cell(6, score::kValueColumn), QString::fromLatin1(c.scored));
        EXPECT_EQ(list->cell(8, score::kValueColumn), QString::fromLatin1(c.scoredPretax));
        // A tag of -1 on the score cell means that no band is ticked. For the real fall the band
        // is left unchecked, as this test is about markers.
        if (!c.red) {
            EXPECT_EQ(list->cellTag(8, score::kScoreColumn).toInt(), -1) << "no band for a marker";
        }
    }
}

// A year added and not yet typed, or a loss in the latest year, gives the Score page no figure
// for the latest year's margin, return, debt or payout: none is shown, marked or scored.
TEST_F(LoadedStudy, AnEmptyOrLossLatestYearScoresNothingForIt)
{
    const struct {
        const char *what;
        std::function<void(ssWindow *)> edit;
        // Row 22 tells the two cases apart: a year without figures leaves it empty, while a loss
        // shows NMF. Neither may score.
        std::vector<std::pair<int, const char *>> shown; // Score rows and their values
    } cases[] = {
        {"a year added",
         [](ssWindow *study) { ASSERT_TRUE(chooseMenuItem(*study, "DataAdd1Year")); },
         {{9, ""}, {14, ""}, {15, ""}, {18, ""}, {22, ""}, {32, ""}, {33, ""}, {34, ""}}},
        {"a loss in the latest year",
         [](ssWindow *study) {
             // Row 9 is the latest year of the annual grid. Tab commits the cell, without which
             // the loss would stay in the editor.
             startEditing(control<FormList>(study, "lbAnnualData"), 9, 3);
             typeAndPress(QStringLiteral("-0.40"), Qt::Key_Tab);
         },
         {{9, ""}, {10, ""}, {22, "NMF"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp(); // a window of its own, the study as loaded
        FormList *list = control<FormList>(w, "lbMRVscore");
        showPage(kScore);
        // Each of these rows must carry a band beforehand. If one were unrated from the start,
        // finding it unrated after the edit would prove nothing.
        for (const auto &[row, value] : c.shown)
            ASSERT_GE(list->cellTag(row, score::kScoreColumn).toInt(), 2) << "row " << row << " rated before";

        // Both edits work on the annual data, so its page is brought up first, and the Score page
        // is shown again afterwards to be rated anew.
        showPage(0);
        c.edit(w);
        showPage(kScore);
        for (const auto &[row, value] : c.shown) {
            EXPECT_EQ(list->cell(row, score::kValueColumn), QString::fromLatin1(value)) << "row " << row;
            EXPECT_EQ(list->cell(row, score::kScoreColumn), QString()) << "row " << row;
            EXPECT_EQ(list->cellTag(row, score::kScoreColumn).toInt(), -1) << "row " << row;
        }
        // toInt gives 0 for an empty score cell, so unrated rows add nothing, and the total must
        // equal what the remaining rows add up to.
        int sum = 0;
        for (int row = 0; row < score::kRows; ++row)
            sum += list->cell(row, score::kScoreColumn).toInt();
        EXPECT_EQ(control<QLabel>(w, "stTotalScore")->text(), QStringLiteral("Total Score = %1").arg(sum));
    }
}

// The label acts as a link: a click on it changes the tab without the tab bar being touched.
TEST_F(LoadedStudy, EditDataLeadsToTheExtendedDataPage)
{
    showPage(kPerformance);
    QTest::mouseClick(control<QLabel>(w, "stEditData"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(control<TabPanel>(w, "TabPanel1")->currentIndex(), kExtended);
    // The grid lists twenty quarters, latest first: nineteen steps of three months back from 3-24
    // lead to 6-19 in row 19.
    EXPECT_EQ(control<FormList>(w, "lbPRTdata")->cell(0, 0), "3-24");
    EXPECT_EQ(control<FormList>(w, "lbPRTdata")->cell(0, 1), "1322.00");
    EXPECT_EQ(control<FormList>(w, "lbPRTdata")->cell(19, 0), "6-19");
    EXPECT_EQ(control<QLabel>(w, "stCoName")->text(), control<QLineEdit>(w, "efCompanyName")->text());
}

TEST_F(LoadedStudy, TypedQuartersAreTidiedStoredAndMarkTheStudy)
{
    showPage(kExtended);
    // The stored text, not its value: merely retyping what the cell shows must not rewrite the
    // line in another number format.
    const QString pretaxBefore = w->studyLines()[line::QuarterPretaxProfit + 7];
    startEditing(control<FormList>(w, "lbPRTdata"), 0, 1);
    typeAndPress(QStringLiteral("12.34"), Qt::Key_Tab);
    // Typed sales are rounded to one decimal, and the stored line takes the tidied text. Offset 7
    // is the latest of eight recent quarters, which are stored oldest first.
    EXPECT_EQ(control<FormList>(w, "lbPRTdata")->cell(0, 1), "12.3");
    EXPECT_EQ(w->studyLines()[line::QuarterSales + 7], "12.3");
    EXPECT_TRUE(w->hasUnsavedChanges());
    EXPECT_TRUE(marked());
    // The Performance table has taken the new figure although its page has not been shown since
    // the edit.
    EXPECT_EQ(control<FormList>(w, "lbQtrPRT")->cell(0, 1), "12.3");
    // This grid runs the other way, with the latest quarter in row 4, and shows sales with two
    // decimals.
    EXPECT_EQ(control<FormList>(w, "lbQTRdata")->cell(4, 1), "12.30");

    // Passing through the pretax cell with Tab stores nothing.
    typeAndPress(control<FormList>(w, "lbPRTdata")->cell(0, 2), Qt::Key_Tab);
    EXPECT_EQ(w->studyLines()[line::QuarterPretaxProfit + 7], pretaxBefore);

    // The Tab before has moved the editor to the EPS column, where two decimals are kept: 1.276
    // becomes 1.28.
    typeAndPress(QStringLiteral("1.276"), Qt::Key_Return);
    EXPECT_EQ(control<FormList>(w, "lbPRTdata")->cell(0, 3), "1.28");
    EXPECT_EQ(w->studyLines()[line::QuarterEPS + 7], "1.28");
    // Return goes one row down in the same column, so this figure lands in row 1, the quarter
    // before the latest, and is stored one offset lower, at 6.
    typeAndPress(QStringLiteral("-2"), Qt::Key_Return);
    EXPECT_EQ(control<FormList>(w, "lbPRTdata")->cell(1, 3), "-2.00");
    EXPECT_EQ(w->studyLines()[line::QuarterEPS + 6], "-2.00");

    // An older quarter's emptied cell empties its line.
    startEditing(control<FormList>(w, "lbPRTdata"), 12, 1);
    typeAndPress(QString(), Qt::Key_Return);
    // Rows 0 to 7 lie in the block of recent quarters, rows 8 to 19 in the older one. Its last
    // offset, 11, belongs to row 8, so row 12 is 11 - 4 = 7.
    EXPECT_EQ(w->studyLines()[line::OlderQuarterSales + 7], "");
    EXPECT_EQ(control<FormList>(w, "lbQtrPRT")->cell(12, 1), "");
}

TEST_F(LoadedStudy, AddQuarterMakesRoomForTheNextQuarter)
{
    showPage(kExtended);
    const QString latestSales = w->studyLines()[line::QuarterSales + 7];
    const QString olderEps = w->studyLines()[line::OlderQuarterEPS + 11];
    // The sample's last quarter ends in March, so the first one added must end in June; the labels
    // expected below depend on this.
    ASSERT_EQ(w->nextQuarterMonth(), "6");
    QStringList labels;
    // Five presses pass a year's end and come round to June again, which tests the month and the
    // year of the labels.
    for (int press = 0; press < 5; ++press) {
        QTest::mouseClick(control<QPushButton>(w, "BevelButton1"), Qt::LeftButton);
        labels << control<FormList>(w, "lbPRTdata")->cell(0, 0);
        EXPECT_EQ(control<FormList>(w, "lbPRTdata")->cell(0, 1), "");
    }
    // Each new quarter is labelled as the page labels the others.
    EXPECT_EQ(labels, QStringList({"6-24", "9-24", "12-24", "3-25", "6-25"}));
    EXPECT_EQ(control<FormList>(w, "lbPRTdata")->cell(5, 0), "3-24");
    // The stored date moves with the presses: five quarters after 3/31/2024.
    EXPECT_EQ(w->studyLines()[line::QuarterEndDate], "6/30/2025");
    // The study moved with the grid: nothing typed into the new top row overwrites a quarter.
    EXPECT_EQ(w->studyLines()[line::QuarterSales + 2], latestSales);
    // Five presses shift a figure by five offsets: the latest sales from 7 to 2, and the newest of
    // the older EPS figures from 11 to 6.
    EXPECT_EQ(w->studyLines()[line::OlderQuarterEPS + 6], olderEps);
    EXPECT_EQ(w->studyLines()[line::QuarterSales + 7], "");
    EXPECT_TRUE(marked()) << "the added quarters are a change of the study";

    startEditing(control<FormList>(w, "lbPRTdata"), 0, 1);
    typeAndPress(QStringLiteral("1400"), Qt::Key_Tab);
    EXPECT_EQ(w->studyLines()[line::QuarterSales + 7], "1400.0");
    EXPECT_EQ(w->studyLines()[line::QuarterSales + 2], latestSales);
    EXPECT_TRUE(marked());
}

TEST_F(LoadedStudy, TheScoreFollowsTheProjectedEps)
{
    showPage(kScore);
    const QString total = control<QLabel>(w, "stTotalScore")->text();
    EXPECT_TRUE(total.startsWith(QStringLiteral("Total Score = ")));
    // The label and the stored line must name the same total, yet writing that line may not count
    // as an edit.
    EXPECT_EQ(QStringLiteral("Total Score = ") + w->studyLines()[line::TotalScore], total);
    EXPECT_FALSE(w->hasUnsavedChanges()) << "rating the study is no change";
    // Rows 27 and 28 hold the PEG ratio and the relative value, both of which depend on the
    // projected EPS. They are kept so that the test can see them move.
    const QString peg = control<FormList>(w, "lbMRVscore")->cell(27, 1);
    const QString relative = control<FormList>(w, "lbMRVscore")->cell(28, 1);

    showPage(kAnalysis);
    control<QLineEdit>(w, "efProjEPS")->setFocus();
    // With the old text selected, typing replaces it; Tab then leaves the field and commits the
    // value.
    control<QLineEdit>(w, "efProjEPS")->selectAll();
    QTest::keyClicks(control<QLineEdit>(w, "efProjEPS"), QStringLiteral("50"));
    QTest::keyClick(control<QLineEdit>(w, "efProjEPS"), Qt::Key_Tab);
    showPage(kScore);
    EXPECT_NE(control<FormList>(w, "lbMRVscore")->cell(27, 1), peg);
    EXPECT_EQ(control<FormList>(w, "lbMRVscore")->cell(27, 1), w->worksheetFigures().pegRatio);
    EXPECT_EQ(control<FormList>(w, "lbMRVscore")->cell(28, 1), w->worksheetFigures().relativeValue);
    EXPECT_NE(control<FormList>(w, "lbMRVscore")->cell(28, 1), relative);
    // Added up from the cells on show, so the total and the letter are checked against what the
    // user could add up.
    int sum = 0;
    for (int row = 0; row < 35; ++row)
        sum += control<FormList>(w, "lbMRVscore")->cell(row, 7).toInt();
    EXPECT_EQ(control<QLabel>(w, "stTotalScore")->text(), QStringLiteral("Total Score = %1").arg(sum));
    EXPECT_EQ(control<QLabel>(w, "stStockScore")->text(), score::grade(sum).letter);
}

// The current P/E, PEG and relative value score while there is one above 0: emptying the growth
// estimate leaves none, a loss projected one below 0. Either scores nothing and ticks no band.
TEST_F(LoadedStudy, APriceRatioThatIsNoneOrALossScoresNothing)
{
    const struct {
        const char *what;
        std::function<void(ssWindow *)> edit;
        bool negative; // the three ratios shown below zero, else empty
    } cases[] = {
        {"the EPS growth estimate emptied",
         [](ssWindow *study) {
             QLineEdit *field = control<QLineEdit>(study, "EstEPSGrowth");
             field->setFocus();
             field->selectAll();
             QTest::keyClick(field, Qt::Key_Backspace);
             QTest::keyClick(field, Qt::Key_Tab);
         },
         false},
        // The last four quarters then sum to a loss, and so does next year's EPS.
        {"a loss in the latest quarter",
         [](ssWindow *study) {
             // This edit is made on another page than the first one, so it switches there itself.
             control<TabPanel>(study, "TabPanel1")->setCurrentIndex(kExtended);
             startEditing(control<FormList>(study, "lbPRTdata"), 0, 3);
             typeAndPress(QStringLiteral("-6"), Qt::Key_Tab);
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp(); // a window of its own, the study as loaded
        FormList *list = control<FormList>(w, "lbMRVscore");
        showPage(kScore);
        // Rows 26 to 28 are the current P/E, the PEG ratio and the relative value. They must be
        // rated before the edit for their later -1 to mean anything.
        for (const int row : {26, 27, 28})
            ASSERT_GE(list->cellTag(row, score::kScoreColumn).toInt(), 2) << "row " << row << " rated before";

        showPage(kGraph);
        c.edit(w);
        showPage(kScore);
        for (const int row : {26, 27, 28}) {
            const QString value = list->cell(row, score::kValueColumn);
            // A ratio below 0 is still shown, only not scored, while a ratio that cannot be formed
            // leaves its cell empty.
            if (c.negative)
                EXPECT_LT(text::toNumber(value), 0) << "row " << row << " " << value.toStdString();
            else
                EXPECT_EQ(value, QString()) << "row " << row;
            EXPECT_EQ(list->cell(row, score::kScoreColumn), QString()) << "row " << row;
            EXPECT_EQ(list->cellTag(row, score::kScoreColumn).toInt(), -1) << "row " << row;
        }
        int sum = 0;
        for (int row = 0; row < score::kRows; ++row)
            sum += list->cell(row, score::kScoreColumn).toInt();
        EXPECT_EQ(control<QLabel>(w, "stTotalScore")->text(), QStringLiteral("Total Score = %1").arg(sum));
        EXPECT_EQ(control<QLabel>(w, "stStockScore")->text(), score::grade(sum).letter);
    }
}

TEST_F(LoadedStudy, CopyGraphPutsThatChartOnTheClipboard)
{
    showPage(kPerformance);
    GraphCanvas *chart = control<GraphCanvas>(w, "GraphCanvasprt2");
    // Painted at once, so that the picture is taken from a chart that has already been drawn.
    chart->repaint();
    // A right click on the chart; `answer` deals with the menu it shows.
    const auto rightClick = [chart](std::function<void(QMenu *)> answer) {
        // Arranged before the event is sent, because the menu runs while sendEvent is still
        // waiting; whatever came after that call would be too late to answer it.
        whenShown([answer] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            answer(menu);
        });
        const QPoint at(40, 40);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, chart->mapToGlobal(at));
        QApplication::sendEvent(chart, &event);
    };

    // A known text on the clipboard, so that a menu closed with Escape can be seen to have left it
    // alone.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    rightClick([](QMenu *menu) { QTest::keyClick(menu, Qt::Key_Escape); });
    EXPECT_EQ(QApplication::clipboard()->text(), "kept") << "a dismissed menu copies nothing";

    QStringList items;
    rightClick([&items](QMenu *menu) {
        for (QAction *a : menu->actions())
            items << a->text();
        menu->setActiveAction(menu->actions().value(0));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    EXPECT_EQ(items, QStringList({"Copy Graph"}));
    EXPECT_EQ(QApplication::clipboard()->image(), chart->getPicture());
    // Two null images compare equal, so the equality above needs this: the chart must really give
    // a picture.
    EXPECT_FALSE(control<GraphCanvas>(w, "GraphCanvasprt2")->getPicture().isNull());
}

TEST_F(LoadedStudy, AStudyLoadedInPlaceReplacesTheChartsAndTheScoreOnShow)
{
    QFile other(QStringLiteral(MERIVANE_TEST_DATA "/young-no-dividend.ssg"));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    const QString otherText = QString::fromUtf8(other.readAll());

    showPage(kPerformance);
    // Column 2 of the latest quarter is its change in sales, which differs between the two sample
    // studies.
    const QString shownBefore = control<FormList>(w, "lbQtrPRT")->cell(0, 2);
    w->Loaddata(otherText);
    ASSERT_NE(control<FormList>(w, "lbQtrPRT")->cell(0, 2), shownBefore);
    // Point 0 of the Sales set is the latest quarter, so it must match row 0 of the table. That
    // shows the chart was refilled along with the cells, with no change of page.
    EXPECT_DOUBLE_EQ(control<GraphCanvas>(w, "GraphCanvasprt1")->getSets()[1]->yvalue(0),
                     text::toNumber(control<FormList>(w, "lbQtrPRT")->cell(0, 2)));

    // The same for the Score page: the first study is loaded back while the page is on show, and
    // the total must follow at once.
    showPage(kScore);
    const QString totalBefore = control<QLabel>(w, "stTotalScore")->text();
    QFile first(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    w->Loaddata(QString::fromUtf8(first.readAll()));
    EXPECT_NE(control<QLabel>(w, "stTotalScore")->text(), totalBefore);
    EXPECT_EQ(control<QLabel>(w, "stTotalScore")->text(),
              QStringLiteral("Total Score = ") + w->studyLines()[line::TotalScore]);
}

TEST_F(LoadedStudy, AnEmptyQuarterEndFieldNeverClearsTheStoredDate)
{
    // The text is emptied by code, not typed by a user, so nothing asks for the date to be
    // cleared. Showing the Extended Data page reads the quarter's end and must still find the
    // stored date.
    control<QLineEdit>(w, "efQtrEnds")->setText(QString());
    showPage(kExtended);
    EXPECT_EQ(w->studyLines()[line::QuarterEndDate], "3/31/2024");
    EXPECT_EQ(control<FormList>(w, "lbPRTdata")->cell(0, 0), "3-24");
}
