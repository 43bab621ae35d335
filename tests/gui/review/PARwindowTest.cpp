/*
 * Drives the portfolio review from the library window's toolbar, or fills it directly with
 * ready-made rows, and checks its rows, sorting, highlight, column key, menus and printing. Tests
 * about what reaches the review store studies with makeLibrary, tick stocks or holdings and press
 * "PAR"; those about the window alone mostly use shownReview. A print test must queue an answer in
 * app.prompts before pressing Print, then reads the recorded texts and lines. Screen colours are
 * judged from grabbed cell pictures, printed ones from the recording.
 */
#include "review/PARwindow.h"
#include "Controls.h"
#include "LibraryWindowFixture.h"
#include "PortfolioReviews.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "controls/LibraryListbox.h"
#include "dialogs/PrefsWindow.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"
#include "printing/PrintLayout.h"
#include "printing/PrinterSetup.h"
#include "study/StudyText.h"
#include "text/NumberText.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMap>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace review;

namespace {

// The library window with stored studies; `count` of them, IDs from 1, tickers "T1" ...
struct PortfolioReview : LibraryWindowFixture {
    // `adjust` changes a study's lines before it is stored.
    void makeLibrary(int count, const QStringList &more = {},
                     const std::function<void(int, study::StudyLines &)> &adjust = {})
    {
        writeLibrary([&](QSqlDatabase &db) {
            execAll(db, olderLibraryTables());
            QSqlQuery query(db);
            query.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG, Description, "
                          "Notes, Projection) VALUES (?,?,?,?,?,?,?,?,?,?)");
            for (int i = 0; i < count; ++i) {
                study::StudyLines lines = reviewStudy(i);
                if (adjust)
                    adjust(i, lines);
                for (const QVariant &value :
                     QVariantList{i + 1, QStringLiteral("T%1").arg(i + 1), lines[236], "1/2/2025", lines[91],
                                  "1/3/2025", study::serialise(lines), "", "", ""})
                    query.addBindValue(value);
                ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
            }
            // `more` runs after the studies are in, and before start() brings up the window, so
            // the library it opens already holds the extra rows.
            execAll(db, more);
        });
        start();
    }

    // Closes reviews and preferences windows a test left open, so that the next test's search
    // through the top-level widgets does not find them. processEvents leaves deferred deletions
    // waiting when no event loop is running, so they are sent explicitly afterwards.
    void TearDown() override
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if ((qobject_cast<PARwindow *>(top) || qobject_cast<PrefsWindow *>(top)) && top->isVisible())
                top->close();
        }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Hidden windows are left out: a closed review may still exist until its deferred deletion,
    // and counting it would make the closing tests fail.
    static QList<PARwindow *> reviews()
    {
        QList<PARwindow *> out;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *review = qobject_cast<PARwindow *>(top); review && review->isVisible())
                out.append(review);
        }
        return out;
    }

    // The library toolbar's "PAR", as the user presses it; the review it opened.
    PARwindow *pressReview()
    {
        // The open reviews are noted before the press, and the first one that was not among them
        // is the new one. With no new window the result is null, so callers assert on it before
        // using it.
        const QList<PARwindow *> before = reviews();
        pressLibraryToolbar(QStringLiteral("PAR"));
        for (PARwindow *review : reviews()) {
            if (!before.contains(review))
                return review;
        }
        return nullptr;
    }

    // A snapshot of six library tables, read in ID order so that two snapshots can be compared
    // directly. Take it after the ticks are set and before the action that must not write.
    QStringList everything() const
    {
        QStringList out;
        for (const char *table : {"Stocks", "PortfolioList", "ListOrder", "Investments", "InvestList", "iListOrder"})
            out += rowsOf(App->libraryDb(), QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table)));
        return out;
    }
};

// Reads the names from the review's own rows, where cellShown asks the table's model. A test that
// uses both also checks that the model follows the rows after a sort.
QStringList names(const PARwindow &review)
{
    QStringList out;
    for (const Row &row : review.rows())
        out.append(row.cell(Name).toString());
    return out;
}

QString cellShown(const PARwindow &review, int row, int column)
{
    return reviewTable(review)->model()->index(row, column).data().toString();
}

// What the list draws in a cell.
QImage reviewCellImage(const PARwindow &review, int row, int column)
{
    // visualRect answers in viewport coordinates, so the viewport is grabbed and not the table,
    // whose frame and headings would shift the picture.
    const QRect cell = reviewTable(review)->visualRect(reviewTable(review)->model()->index(row, column));
    return reviewTable(review)->viewport()->grab(cell).toImage();
}

// The strongest ink of a cell's text: the pixel farthest from the background.
QColor ink(const QImage &image)
{
    // Pixel (1, 1) has to be free of text, since it stands for the background. Distance is the sum
    // of the three channel differences: on white, pure red is 255 + 255 = 510 away, while a
    // half-blended edge pixel of about (255, 128, 128) is only 254 away, so the core of a stroke
    // wins over its smoothed edge. A blank cell gives back its background.
    const QColor ground = image.pixelColor(1, 1);
    QColor strongest = ground;
    int distance = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                          std::abs(c.blue() - ground.blue());
            if (d > distance) {
                distance = d;
                strongest = c;
            }
        }
    }
    return strongest;
}

// The green limit keeps a blank white cell from counting as red, and the red limit rules out black
// and the dark grey of incomplete rows. The gap between the limits allows for smoothed strokes.
bool inkIsRed(const QColor &c)
{
    return c.red() > 200 && c.green() < 100;
}

// Clicks the middle of the section, away from the edges where a press would start resizing a
// column. The position is relative to the header's viewport, so it also holds when the table is
// scrolled sideways.
void clickHeading(PARwindow &review, int column)
{
    QHeaderView *header = reviewTable(review)->horizontalHeader();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

} // namespace

TEST_F(PortfolioReview, TheToolbarOpensAReviewOfTheTickedStocksInListOrderAndChangesNothing)
{
    makeLibrary(4);
    // Ticked in reverse on purpose: the review must follow the list, T2 before T4, and not the
    // order of the ticks. T2 is CompanyNames[1] and T4 is CompanyNames[3].
    tick(stockList(), "T4");
    tick(stockList(), "T2");
    // Selected but not ticked: left out.
    stockList()->selectionModel()->select(stockList()->model()->index(0, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QStringList before = everything();

    PARwindow *review = pressReview();
    ASSERT_TRUE(review);
    EXPECT_EQ(review->windowTitle(), "Portfolio Analysis Review");
    EXPECT_EQ(review->Filecount, 2);
    EXPECT_EQ(names(*review), QStringList({CompanyNames[1], CompanyNames[3]}));
    EXPECT_EQ(cellShown(*review, 0, Name), CompanyNames[1]);
    EXPECT_EQ(review->numpages, 1);
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join('|').toStdString();

    // Another press opens another review; the first keeps its rows.
    tick(stockList(), "T1");
    PARwindow *second = pressReview();
    ASSERT_TRUE(second);
    EXPECT_EQ(names(*second), QStringList({CompanyNames[0], CompanyNames[1], CompanyNames[3]}));
    EXPECT_EQ(names(*review), QStringList({CompanyNames[1], CompanyNames[3]}));

    // Closing writes nothing: no study, no library row, no window size.
    review->close();
    second->close();
    QApplication::processEvents();
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(QFileInfo::exists(paths::windowSizeFile()));
}

TEST_F(PortfolioReview, NoTickedStudyOpensAnEmptyReview)
{
    makeLibrary(3);
    PARwindow *review = pressReview();
    ASSERT_TRUE(review);
    EXPECT_EQ(review->Filecount, 0);
    EXPECT_EQ(reviewTable(review)->model()->rowCount(), 0);
    // A review without rows still counts one page, the same count the printing test expects for 0
    // studies.
    EXPECT_EQ(review->numpages, 1);
    EXPECT_TRUE(app.prompts.messages.isEmpty());
}

TEST_F(PortfolioReview, AnInvestmentPortfolioHandsOverItsTickedHoldingsAndLeavesOutAStudyThatIsGone)
{
    // The last value of each holding is its study's ID. makeLibrary(3) stores IDs 1 to 3, so 99
    // points to no study, while 3 and 1 lead to T3 and T1. The InvestList row names its holdings
    // by ID, as a comma-separated text.
    makeLibrary(3, {"INSERT INTO Investments VALUES (7, 'T3', 'x', '5', '1', '1', '4/5/2025', '3')",
                    "INSERT INTO Investments VALUES (8, 'GONE', 'Gone', '5', '1', '1', '4/5/2025', '99')",
                    "INSERT INTO Investments VALUES (9, 'T1', 'x', '5', '1', '1', '4/5/2025', '1')",
                    "INSERT INTO InvestList VALUES (4, 'Retirement', '7,8,9,')"});
    selectSource("Retirement");
    ASSERT_EQ(holdingsList()->rowCount(), 3);
    for (const char *ticker : {"T3", "GONE", "T1"})
        tick(holdingsList(), ticker);
    // The stock list's ticks are not the holdings'.
    PARwindow *review = pressReview();
    ASSERT_TRUE(review);
    EXPECT_EQ(app.prompts.messages,
              QStringList{"SSG data file not found in the Stock Library. You may need to fetch the data again"});
    QStringList expected;
    // The expected order is read from the holdings list as it stands, so the test does not depend
    // on how that list sorts. The user role of the first column carries the study's ID, and ID n
    // belongs to CompanyNames[n - 1]; 99 is skipped because it would index far past the names.
    for (int i = 0; i < holdingsList()->rowCount(); ++i) {
        const qint64 id = holdingsList()->model()->index(i, 0).data(Qt::UserRole).toLongLong();
        if (id != 99)
            expected.append(CompanyNames[id - 1]);
    }
    EXPECT_EQ(names(*review), expected);
    EXPECT_EQ(review->Filecount, 2);
}

TEST_F(PortfolioReview, OpensAtTheRememberedSizeOnlyWhenBothSidesAreKept)
{
    makeLibrary(1);
    struct Case {
        qint64 width;
        qint64 height;
        QSize content;
    };
    // A 0 marks a side that is not kept. With 1000 by 0 the width is dropped too and the window
    // opens at 800 by 580; the remembered size is taken when both sides are there, as in 1000 by
    // 700.
    const Case cases[] = {{0, 0, {800, 580}}, {1000, 0, {800, 580}}, {0, 700, {800, 580}}, {1000, 700, {1000, 700}}};
    for (const Case &c : cases) {
        // The size is set before the press because it is the opening that applies it. Each review
        // is closed before the next case.
        App->setRememberedWindowSize({c.width, c.height});
        PARwindow *review = pressReview();
        ASSERT_TRUE(review);
        EXPECT_EQ(review->contentSize(), c.content) << c.width << " x " << c.height;
        review->close();
        QApplication::processEvents();
    }
}

TEST_F(PortfolioReview, RowHeightFollowsTheWindowHeight)
{
    auto review = shownReview(rowsOfStudies(3));
    // Heights on both sides of the two limits: up to 750 a row is 39 high, from 751 to 900 it is
    // 42, and from 901 it is 47. The closing 580 checks that rows shrink again after the window
    // has been taller.
    const std::pair<int, int> cases[] = {{750, 39}, {751, 42}, {900, 42}, {901, 47}, {580, 39}};
    for (const auto &[height, rowHeight] : cases) {
        // size() minus contentSize() is what the window takes up around its content. Adding it
        // back makes the content, on which the row height depends, exactly 900 by the wanted
        // height; the assertion below confirms this before the row is measured.
        review->resize(review->size() - review->contentSize() + QSize(900, height));
        QApplication::processEvents();
        ASSERT_EQ(review->contentSize().height(), height);
        EXPECT_EQ(reviewTable(review)->rowHeight(0), rowHeight) << height;
    }
}

TEST_F(PortfolioReview, CloseCommandsCloseAtOnceAndTheMenusThisWindowAnswers)
{
    makeLibrary(2);
    tick(stockList(), "T1");
    PARwindow *review = pressReview();
    ASSERT_TRUE(review);
    MenuBar *bar = MenuBar::of(review);
    ASSERT_TRUE(bar);
    bar->prepare();
    for (const char *name : {"FileClose", "FilePageSetup", "FilePrintPage", "Preferences", "ViewShowKey"})
        EXPECT_TRUE(bar->item(QLatin1String(name))->isEnabled()) << name;

    // One Preferences command, one preferences window.
    bar->item(QStringLiteral("Preferences"))->trigger();
    QApplication::processEvents();
    int preferences = 0;
    // The && binds before the +=, so each widget adds 1 if it is a visible preferences window and
    // 0 otherwise. A command wired up twice would give 2.
    for (QWidget *top : QApplication::topLevelWidgets())
        preferences += qobject_cast<PrefsWindow *>(top) && top->isVisible();
    EXPECT_EQ(preferences, 1);
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<PrefsWindow *>(top))
            top->close();
    }
    QApplication::processEvents();

    bar->item(QStringLiteral("FileClose"))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(reviews().isEmpty());

    review = pressReview();
    ASSERT_TRUE(review);
    // A window shortcut is matched against the active window, so the review is activated before
    // Ctrl+W is sent.
    review->activateWindow();
    QTest::keyClick(review, Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(reviews().isEmpty());

    review = pressReview();
    ASSERT_TRUE(review);
    EXPECT_TRUE(review->close()); // the close box
    // Covers the three ways of closing tried above, the menu, the shortcut and close(): none of
    // them may have asked a question.
    EXPECT_TRUE(app.prompts.questions.isEmpty());
}

TEST_F(PortfolioReview, ColumnKeyFromTheToolbarAndFromTheViewMenu)
{
    auto review = shownReview(rowsOfStudies(3));
    // The pixel positions in the steps hold for this content size only, so the test stops here if
    // the window opens at another one.
    ASSERT_EQ(review->contentSize(), QSize(800, 580));
    QAction *menuItem = MenuBar::of(review.get())->item(QStringLiteral("ViewShowKey"));
    EXPECT_TRUE(control<QTableWidget>(review, "lbKey")->isHidden());
    EXPECT_EQ(menuItem->text(), "Show Column Key");

    struct Step {
        bool toolbar; // else the View menu
        bool keyShown;
        int listTop;
        int listHeight;
        int keyTop;
        const char *menuText;
    };
    // The steps build on one another: the toolbar shows and hides the key, then the menu does the
    // same from the state the toolbar left. The two ways use slightly different positions. After
    // the toolbar shows the key the list covers 27 to 27 + 530 = 557, and after the menu shows it
    // 25 to 25 + 548 = 573. Hiding also moves the key, to a top above the content.
    const Step steps[] = {
        {true, true, 27, 530, 7, "Hide Column Key"},
        {true, false, 7, 548, -10, "Show Column Key"},
        {false, true, 25, 548, 8, "Hide Column Key"},
        {false, false, 8, 565, -8, "Show Column Key"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(testing::Message() << (s.toolbar ? "toolbar" : "menu") << " to " << s.keyShown);
        if (s.toolbar) {
            pressToolbar(*review, "ColumnKey");
        } else {
            MenuBar::of(review.get())->prepare();
            menuItem->trigger();
        }
        QApplication::processEvents();
        EXPECT_EQ(!control<QTableWidget>(review, "lbKey")->isHidden(), s.keyShown);
        EXPECT_EQ(reviewTable(review)->geometry().top(), s.listTop);
        EXPECT_EQ(reviewTable(review)->height(), s.listHeight);
        EXPECT_EQ(control<QTableWidget>(review, "lbKey")->geometry().top(), s.keyTop);
        // Checked after toolbar steps too: the menu text has to follow the key's state whichever
        // way it was changed.
        EXPECT_EQ(menuItem->text(), s.menuText);
    }

    // The key keeps its place over a taller window, and its columns stand over the list's.
    pressToolbar(*review, "ColumnKey");
    review->resize(review->size() + QSize(200, 300));
    QApplication::processEvents();
    EXPECT_FALSE(control<QTableWidget>(review, "lbKey")->isHidden());
    EXPECT_EQ(reviewTable(review)->geometry().top(), 27);
    // QRect::bottom() is top + height - 1, so 1 is added to get the edge itself. The list keeps 23
    // below it: 580 - 23 = 557 matches the first step, and a content 300 taller ends at 880 - 23 =
    // 857.
    EXPECT_EQ(reviewTable(review)->geometry().bottom() + 1, review->contentSize().height() - 23);
    for (int column = 0; column < ShownColumns; ++column)
        EXPECT_EQ(control<QTableWidget>(review, "lbKey")->columnWidth(column), reviewTable(review)->columnWidth(column))
            << column;
}

TEST_F(PortfolioReview, HeadingsSortByTheValueBehindTheCellAndRefusingOnesTakeTheHighlight)
{
    // EPS changes 10 %, -20 % and 40 %, with labels that would order the other way as text.
    const auto row = [](const char16_t *name, const char16_t *date, const char16_t *now) {
        // Starts from the same study for the three rows, so they differ in name, date and the
        // current quarter's EPS alone. Against a year-ago 1.00, a current 0.80 is a change of -20
        // %.
        study::StudyLines lines = reviewStudy(0);
        lines[236] = QString::fromUtf16(name);
        lines[255] = QString::fromUtf16(date);
        lines[213] = QStringLiteral("1.00");
        lines[217] = QString::fromUtf16(now);
        return reviewRow(lines);
    };
    auto review = shownReview({row(u"Alpha", u"3/31/2024", u"1.10"), row(u"Bravo", u"12/31/2023", u"0.80"),
                               row(u"Charlie", u"6/30/2024", u"1.40")});
    // Selects Bravo at row 1. Its -20 % is the lowest change, so the ascending sort brings it to
    // row 0, where the selection is looked for.
    clickRow(*review, 1);
    EXPECT_FALSE(review->RowToggle);

    clickHeading(*review, QuarterEPS);
    EXPECT_EQ(names(*review), QStringList({"Bravo", "Alpha", "Charlie"}));
    EXPECT_EQ(cellShown(*review, 0, Name), "Bravo");
    // The selection goes with its row.
    EXPECT_TRUE(reviewTable(review)->selectionModel()->isRowSelected(0, {}));
    clickHeading(*review, QuarterEPS);
    EXPECT_EQ(names(*review), QStringList({"Charlie", "Alpha", "Bravo"}));
    EXPECT_EQ(reviewTable(review)->horizontalHeader()->sortIndicatorSection(), QuarterEPS);
    EXPECT_EQ(reviewTable(review)->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    // These five columns refuse to sort: the order from the last sort stays, the highlight goes
    // (RowToggle turns true) and the sort indicator is cleared to -1.
    for (int column : {Dividend, EstimatedEPS, FiveYearPE, LowPrice, HighPrice}) {
        SCOPED_TRACE(column);
        clickRow(*review, 0);
        // Sets the flag to "highlight shown" whatever the click on the row made of it, so the true
        // found below can come from nothing but the heading.
        review->RowToggle = false;
        clickHeading(*review, column);
        EXPECT_EQ(names(*review), QStringList({"Charlie", "Alpha", "Bravo"}));
        EXPECT_TRUE(review->RowToggle);
        EXPECT_EQ(reviewTable(review)->horizontalHeader()->sortIndicatorSection(), -1);
    }
    // After a refused heading the same column starts again from ascending.
    clickHeading(*review, QuarterEPS);
    EXPECT_EQ(names(*review), QStringList({"Bravo", "Alpha", "Charlie"}));
    clickHeading(*review, Name);
    EXPECT_EQ(names(*review), QStringList({"Alpha", "Bravo", "Charlie"}));
}

// The review's model keeps to the rules of a model through its fill, every heading's sorts both
// ways and a click on a row.
TEST_F(PortfolioReview, TheModelHoldsTogetherThroughFillSortAndSelection)
{
    auto review = std::make_unique<PARwindow>();
    review->show();
    // Attached while the table is empty, so that the insertions made by FillTable are watched too.
    // In Fatal mode the first broken rule ends the run. Declared after the review, the tester is
    // destroyed before the model it watches.
    QAbstractItemModelTester tester(reviewTable(review)->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    review->FillTable(rowsOfStudies(8));
    QApplication::processEvents();
    ASSERT_EQ(reviewTable(review)->model()->rowCount(), 8);
    // A selected row gives the sorts something to carry along, which tests the model's handling of
    // persistent indexes as well as its data.
    clickRow(*review, 2);
    for (int column = 0; column < ShownColumns; ++column) {
        clickHeading(*review, column);
        clickHeading(*review, column);
    }
    clickRow(*review, 5);
    EXPECT_TRUE(reviewTable(review)->selectionModel()->isRowSelected(5, {}));
}

TEST_F(PortfolioReview, ClicksOnASelectedRowTakeItsHighlightAwayAndBringItBack)
{
    auto review = shownReview(rowsOfStudies(3));
    // A click on another row starts with the highlight on (false), and further clicks on the same
    // row flip it. The row stays selected through this, so RowToggle and not the selection tells
    // whether it is drawn highlighted.
    const std::pair<int, bool> clicks[] = {{0, false}, {0, true}, {0, false}, {0, true}, {2, false}};
    for (const auto &[row, toggled] : clicks) {
        clickRow(*review, row);
        EXPECT_TRUE(reviewTable(review)->selectionModel()->isRowSelected(row, {}));
        EXPECT_EQ(review->RowToggle, toggled) << row;
    }
}

TEST_F(PortfolioReview, TwoHundredRowsOfEqualValuesSortTwiceByEveryHeadingStably)
{
    QVector<Row> rows;
    for (int i = 0; i < 200; ++i) {
        study::StudyLines lines = reviewStudy(i % 3);
        lines[236] = i % 2 ? QStringLiteral("Same Name") : QStringLiteral("Other Name");
        lines[110] = QString::number(i); // names the row; "Low Pr" never sorts
        rows.append(reviewRow(lines));
    }
    auto review = shownReview(rows);
    const auto id = [](const Row &row) { return int(text::toNumber(row.cell(LowPrice))); };
    for (int column = 0; column < ShownColumns; ++column) {
        for (int press = 0; press < 2; ++press) {
            // Noted anew ahead of each press: a stable sort keeps ties in the order they had just
            // before it, not in the order the table was filled with.
            QVector<int> before;
            for (const Row &row : review->rows())
                before.append(id(row));
            clickHeading(*review, column);
            QApplication::processEvents();
            const QVector<Row> &after = review->rows();
            ASSERT_EQ(after.size(), 200);
            // A refusing column must leave the rows exactly as they were, on both presses.
            if (!sorts(column)) {
                QVector<int> same;
                for (const Row &row : after)
                    same.append(id(row));
                EXPECT_EQ(same, before) << column;
                continue;
            }
            // A newly chosen column starts ascending, so the second press on it is the descending
            // one.
            const bool descending = press == 1;
            for (int i = 1; i < after.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "column " << column << " press " << press << " row " << i);
                const Row &a = after[i - 1];
                const Row &b = after[i];
                // Asks that no row belong before its predecessor. Asking for rowLess(a, b) instead
                // would fail on the ties.
                ASSERT_FALSE(rowLess(b, a, column, descending));
                // Two rows tie when neither is less than the other. Ties must keep their earlier
                // order in the descending sort as well, so sorting ascending and then reversing
                // the rows would fail here.
                if (!rowLess(a, b, column) && !rowLess(b, a, column)) {
                    ASSERT_LT(before.indexOf(id(a)), before.indexOf(id(b)));
                }
                EXPECT_EQ(cellShown(*review, i, column), b.cell(column).toString());
            }
        }
    }
}

TEST_F(PortfolioReview, TheWarningShowsWithAnIncompleteRowAndItsValuesDrawGrey)
{
    auto complete = shownReview(rowsOfStudies(6)); // the seventh study is the first incomplete one
    EXPECT_TRUE(control<QLabel>(complete, "stwarning")->isHidden());

    auto review = shownReview(rowsOfStudies(7));
    EXPECT_FALSE(control<QLabel>(review, "stwarning")->isHidden());
    EXPECT_EQ(control<QLabel>(review, "stwarning")->text(), "Gray Entries Indicate Incomplete Analysis");

    // What the list draws: grey text on the incomplete row, red where a complete row is outside
    // its guideline, and the review's own highlight, never the list's selection colour.
    const auto cellImage = [&review](int row, int column) { return reviewCellImage(*review, row, column); };
    // The limits form a range because smoothing on a white ground can leave thin strokes lighter
    // than the text colour. Equal red and blue tell grey from a tinted colour.
    const QColor grey = ink(cellImage(6, Price));
    EXPECT_EQ(grey.red(), grey.blue());
    EXPECT_GE(grey.red(), 0x55);
    EXPECT_LT(grey.red(), 0xA0);
    // Makes sure the row is really outside its guideline before its ink is checked, so a changed
    // sample study fails here and not as a colour fault.
    ASSERT_EQ(cellMark(review->rows()[0], Return), Mark::Outside);
    const QColor red = ink(cellImage(0, Return));
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 100);
    EXPECT_LT(ink(cellImage(0, Price)).red(), 0x40);

    // The corner pixel shows the ground: white without a highlight, pale yellow after the first
    // click, and white again after the second although the row is still selected.
    EXPECT_EQ(cellImage(0, Price).pixelColor(1, 1), QColor(Qt::white));
    clickRow(*review, 0);
    EXPECT_EQ(cellImage(0, Price).pixelColor(1, 1), QColor(0xF7, 0xFD, 0x95));
    clickRow(*review, 0);
    EXPECT_EQ(cellImage(0, Price).pixelColor(1, 1), QColor(Qt::white));
}

namespace {

// The texts printed at one baseline of one page, by where they start.
QMap<double, QString> printedAt(const RecordingSurface &page, int pageNumber, double baseline)
{
    QMap<double, QString> out;
    for (const RecordingSurface::Text &t : page.textsOnPage(pageNumber)) {
        if (t.y == baseline)
            out.insert(t.x, t.text);
    }
    return out;
}

} // namespace

TEST_F(PortfolioReview, PrintsThirteenStudiesAPageInTheOrderShown)
{
    struct Case {
        int studies;
        int pages;
    };
    // Counts on both sides of each page limit: 13 rows fill a page, the 14th needs a second and
    // the 27th a third. An empty review still prints one page with the form.
    for (const Case c : {Case{0, 1}, Case{13, 1}, Case{14, 2}, Case{26, 2}, Case{27, 3}}) {
        SCOPED_TRACE(c.studies);
        auto review = shownReview(rowsOfStudies(c.studies));
        EXPECT_EQ(review->numpages, c.pages);
        app.prompts.printTo.enqueue(QString());
        pressToolbar(*review, "Print");
        ASSERT_EQ(app.prompts.recordings.size(), 1);
        // Taken out of the list so that the next case again finds exactly one recording. The
        // shared pointer keeps it alive while the references into it are used.
        const std::shared_ptr<RecordingSurface> job = app.prompts.recordings.takeFirst();
        const RecordingSurface &printed = *job;
        EXPECT_EQ(printed.pages, c.pages);
        // Every page carries the form.
        for (int page = 1; page <= c.pages; ++page) {
            EXPECT_EQ(printedAt(printed, page, 30).value(25), "PAR");
            EXPECT_EQ(printedAt(printed, page, 44).value(25), "Portfolio Analysis Review");
        }
        if (c.studies == 14) {
            // The 14th study opens the second page at the first row's baseline.
            const QMap<double, QString> first = printedAt(printed, 2, 105);
            EXPECT_EQ(first.value(36), printedName(review->rows()[13].cell(Name)));
            EXPECT_EQ(first.value(414), review->rows()[13].cell(Price).toString());
            EXPECT_TRUE(printedAt(printed, 2, 140).isEmpty());
        }
        if (c.studies == 13) {
            // The last row's name, its lines closed up to keep inside the frame where they must.
            QStringList name;
            // The last row starts at 105 + 35 * 12 = 525. The lines of a name can be separate
            // texts at x 36, so they are gathered from there down and joined with blanks before
            // comparing.
            for (const RecordingSurface::Text &t : printed.textsOnPage(1))
                if (t.x == 36 && t.y >= 105 + 35 * 12)
                    name.append(t.text);
            EXPECT_EQ(name.join(u' '), printedName(review->rows()[12].cell(Name)));
        }
    }
}

// A figure of twenty digits keeps between its column's rules, on each of its lines.
TEST_F(PortfolioReview, PrintedFiguresKeepToTheirColumns)
{
    QVector<review::Row> rows = rowsOfStudies(2);
    const QString wide = QStringLiteral("12345678901234567890");
    rows[0].setCell(Price, wide);
    // The wide figure is the middle line of this cell, so it is expected one line height below the
    // second row's baseline of 140. That shows the limit applies to each line and not just to the
    // first.
    rows[1].setCell(QuarterEPS, QStringLiteral("1.10\n") + wide + QStringLiteral("\n12%"));
    auto review = shownReview(rows);
    app.prompts.printTo.enqueue(QString());
    pressToolbar(*review, "Print");
    ASSERT_EQ(app.prompts.recordings.size(), 1);
    const RecordingSurface &printed = *app.prompts.recordings.first();
    RecordingSurface rows9;
    rows9.textSize = 9;
    struct Case {
        double left, right; // the column's value start and the rule on its right
        double baseline;
    } cases[] = {{414, 441, 105}, {145, 201, 140 + rows9.lineHeight()}};
    for (const Case &c : cases) {
        const RecordingSurface::Text *figure = nullptr;
        // Searches by the first digits only, so a figure that was shortened to fit is still found
        // and measured.
        for (const RecordingSurface::Text &t : printed.texts)
            if (t.text.startsWith(u"1234") && t.y == c.baseline)
                figure = &t;
        ASSERT_TRUE(figure) << c.left;
        // Measured at the size and slant the figure was printed with, since either changes its
        // width. The start must stay at the column's left: a figure may not gain room by moving
        // over the rule before it.
        RecordingSurface ruler;
        ruler.textSize = figure->size;
        ruler.italic = figure->italic;
        EXPECT_EQ(figure->x, c.left);
        EXPECT_LE(figure->x + ruler.textWidth(figure->text), c.right) << figure->text.toStdString();
    }
}

// The headings keep the figures' clearance from the rules on either side, whole, at a smaller
// size before a cut.
TEST_F(PortfolioReview, PrintedHeadingsKeepClearOfTheRules)
{
    auto review = shownReview(rowsOfStudies(1));
    app.prompts.printTo.enqueue(QString());
    pressToolbar(*review, "Print");
    ASSERT_EQ(app.prompts.recordings.size(), 1);
    const RecordingSurface &printed = *app.prompts.recordings.first();
    const double clearance = 2;
    struct Case {
        const char *text;
        double baseline;
        double leftRule, rightRule;
    } cases[] = {
        {"Est.", 66, 117, 141},       {"EPS", 80, 117, 141},         {"Trailing 12", 62, 323, 379},
        {"Months EPS", 71, 323, 379}, {"5Yr Ave PE", 80, 468, 518},  {"PE% of", 66, 553, 587},
        {"Gr Rate", 80, 553, 587},    {"$ Sales Chg", 90, 255, 323}, {"Yld", 80, 95, 117},
    };
    for (const Case &c : cases) {
        const RecordingSurface::Text *heading = nullptr;
        // The baseline alone does not single out a heading, so the column's rules limit the search
        // too. Reaching 5 to the left of the rule allows for headings whose text begins with
        // blanks and so starts before the visible letters do.
        for (const RecordingSurface::Text &t : printed.texts)
            if (t.text.trimmed() == QLatin1String(c.text) && t.y == c.baseline && t.x > c.leftRule - 5 &&
                t.x < c.rightRule)
                heading = &t;
        ASSERT_TRUE(heading) << c.text;
        RecordingSurface ruler;
        ruler.textSize = heading->size;
        ruler.bold = heading->bold;
        const QString shown = heading->text.trimmed();
        // Adds the width of the leading blanks to get where the visible letters begin. "Est."
        // between the rules at 117 and 141 must then lie within 119 and 139.
        const double start = heading->x + ruler.textWidth(heading->text.left(heading->text.indexOf(shown)));
        EXPECT_GE(start, c.leftRule + clearance) << c.text;
        EXPECT_LE(start + ruler.textWidth(shown), c.rightRule - clearance) << c.text;
        // A heading may shrink to fit, but not below size 7.
        EXPECT_GE(heading->size, 7) << c.text;
    }
}

// A value of three lines keeps above the rule under its row: the separator, or for a page's last
// row the frame's bottom, on a letter page and on the default one.
TEST_F(PortfolioReview, PrintedLinesKeepAboveTheRuleUnderTheirRow)
{
    auto review = shownReview(rowsOfStudies(13));
    PrinterSetup letter = PrinterSetup::platformDefault();
    // Points are chosen before the margins are set, so that 18 means 18 points. A landscape letter
    // page is 612 high; less 18 above and below it leaves 576, and the frame's bottom 30 above
    // that is the 546 checked further down.
    letter.layout.setUnits(QPageLayout::Point);
    letter.layout.setPageSize(QPageSize(QPageSize::Letter));
    letter.layout.setOrientation(QPageLayout::Landscape);
    letter.layout.setMargins(QMarginsF(18, 18, 18, 18));
    for (const bool ownSetup : {true, false}) {
        SCOPED_TRACE(ownSetup ? "letter" : "default");
        if (ownSetup) {
            app.prompts.pageSetups.enqueue(letter.toText());
            MenuBar::of(review.get())->item(QStringLiteral("FilePageSetup"))->trigger();
        } else {
            // Without a stored set-up the next print starts from the default one. This has to come
            // second, since the page set-up confirmed in the first pass would otherwise still
            // apply.
            review->PrinterSettings.clear();
        }
        app.prompts.printTo.enqueue(QString());
        pressToolbar(*review, "Print");
        ASSERT_FALSE(app.prompts.recordings.isEmpty());
        // The recordings of both passes pile up in one list, so the newest one is taken.
        const RecordingSurface &printed = *app.prompts.recordings.last();
        const double bottom = std::floor(printed.height() - 30);
        if (ownSetup) {
            EXPECT_EQ(bottom, 546);
        }
        for (int slot = 0; slot < 13; ++slot) {
            SCOPED_TRACE(slot);
            const double first = 105 + 35 * slot;
            // Rows 0 to 11 have a separator 23 below their baseline, such as 105 and 128. Row 12
            // has the frame's bottom instead: on the letter page that is 546 - 525 = 21, less room
            // than the others get, which makes it the critical row.
            const double rule = slot == 12 ? bottom : 128 + 35 * slot;
            QMap<double, QStringList> baselines;
            for (const RecordingSurface::Text &t : printed.textsOnPage(1)) {
                if (t.y < first || t.y >= first + 35)
                    continue;
                RecordingSurface ruler;
                ruler.textSize = t.size;
                ruler.italic = t.italic;
                // A wrapped text's last line, a line height under the one before.
                const QStringList wrapped =
                    t.wrapWidth > 0 ? ruler.wrapLines(t.text, t.wrapWidth) : QStringList{t.text};
                const double last = t.y + ruler.lineHeight() * double(wrapped.size() - 1);
                // The descent counts because letters such as "g" reach below the baseline;
                // comparing the baseline alone would let them touch the rule.
                EXPECT_LE(last + ruler.descent(), rule) << wrapped.last().toStdString();
                baselines[t.y].append(t.text.trimmed());
            }
            // The five-year P/E's "High", "Ave" and "Low", each on its own line.
            EXPECT_EQ(baselines.size(), 3);
            ASSERT_FALSE(baselines.isEmpty());
            EXPECT_TRUE(baselines.last().join(u'|').contains(u"Low: ")) << baselines.last().join(u'|').toStdString();
        }
    }
}

TEST_F(PortfolioReview, ThePrintedFormAndItsKeyLetters)
{
    auto review = shownReview(rowsOfStudies(3));
    app.prompts.printTo.enqueue(QString());
    pressToolbar(*review, "Print");
    ASSERT_EQ(app.prompts.recordings.size(), 1);
    const RecordingSurface &printed = *app.prompts.recordings.first();
    // The key is hidden at first, so no letters may be printed at 555. The second print further
    // down, with the key shown, is the counterpart.
    EXPECT_TRUE(printedAt(printed, 1, 555).isEmpty());

    // The form follows the page's right and bottom edges only.
    const double right = std::floor(printed.width() - 5);
    const double bottom = std::floor(printed.height() - 30);
    const QList<RecordingSurface::Mark> lines = printed.marksOf(RecordingSurface::Shape::Line);
    // Finds a line by its exact end points and gives null if there is none. The cast gives both
    // returns the same pointer type, which the lambda's deduced return type requires. The result
    // points into `lines`, which has to outlive it.
    const auto drawn = [&lines](double x1, double y1, double x2, double y2) {
        for (const RecordingSurface::Mark &m : lines)
            if (m.x1 == x1 && m.y1 == y1 && m.x2 == x2 && m.y2 == y2)
                return &m;
        return static_cast<const RecordingSurface::Mark *>(nullptr);
    };
    ASSERT_TRUE(drawn(12, 51, right, 51));
    ASSERT_TRUE(drawn(12, bottom, right, bottom));
    ASSERT_TRUE(drawn(12, 94, right, 94));
    EXPECT_EQ(drawn(12, 94, right, 94)->penWidth, 2);
    for (int x : {32, 95, 117, 141, 201, 255, 323, 379, 410, 441, 468, 518, 553, 587, 620, 653, 686})
        EXPECT_TRUE(drawn(x, 51, x, bottom)) << x;
    // Thirteen rows need twelve separators, at 128, 163 and so on to 513. With three studies in
    // the review this also shows that empty rows are ruled.
    for (int k = 0; k < 12; ++k) {
        const RecordingSurface::Mark *separator = drawn(12, 128 + 35 * k, right, 128 + 35 * k);
        ASSERT_TRUE(separator) << k;
        EXPECT_EQ(separator->colour, QColor(150, 150, 150));
    }
    const QMap<double, QString> headings = printedAt(printed, 1, 80);
    EXPECT_EQ(headings.value(15), "Div");
    EXPECT_EQ(headings.value(45), "Name");
    RecordingSurface ruler;
    ruler.textSize = 9;
    EXPECT_EQ(headings.value(688 + ruler.textWidth(QStringLiteral(" "))), "High Pr") << "placed by its leading blank";

    // With the key shown on screen every page carries its letters.
    pressToolbar(*review, "ColumnKey");
    app.prompts.printTo.enqueue(QString());
    pressToolbar(*review, "Print");
    ASSERT_EQ(app.prompts.recordings.size(), 2);
    const QMap<double, QString> keys = printedAt(*app.prompts.recordings.last(), 1, 555);
    EXPECT_EQ(keys.size(), 18);
    EXPECT_EQ(keys.value(19), "B");
    EXPECT_EQ(keys.value(155), "F  G  H");
    EXPECT_EQ(keys.value(700), "AB");
}

TEST_F(PortfolioReview, PrintedValuesTakeTheScreensColoursAndNamesLoseTheirEllipsis)
{
    QVector<Row> rows = rowsOfStudies(7);
    study::StudyLines longName = reviewStudy(1);
    longName[236] = QStringLiteral("Fictional Consolidated Widget Holdings");
    // Replaces a complete study before the review is shown, to bring in a name too long for its
    // cell. The sort by price may move it, so it is looked up by its text later on.
    rows[1] = reviewRow(longName);
    auto review = shownReview(rows);
    // Sorted by price, as on screen.
    clickHeading(*review, Price);
    // Slots are compared with the rows as sorted, so a print that used the order of filling would
    // fail.
    const QVector<Row> &shown = review->rows();
    app.prompts.printTo.enqueue(QString());
    MenuBar::of(review.get())->item(QStringLiteral("FilePrintPage"))->trigger();
    ASSERT_EQ(app.prompts.recordings.size(), 1);
    const RecordingSurface &printed = *app.prompts.recordings.first();

    for (int slot = 0; slot < shown.size(); ++slot) {
        const Row &row = shown[slot];
        const double y = 105 + 35 * slot;
        for (const RecordingSurface::Text &t : printed.textsOnPage(1)) {
            if (t.y != y || t.x < 14)
                continue;
            SCOPED_TRACE(testing::Message() << "slot " << slot << " text " << t.text.toStdString());
            EXPECT_EQ(t.font, "Arial");
            EXPECT_EQ(t.size, 9);
            // Grey takes precedence for an incomplete row: none of its texts may be slanted, the
            // mark of a value outside its guideline.
            if (!isComplete(row)) {
                EXPECT_EQ(t.colour, QColor(0x55, 0x55, 0x55));
                EXPECT_FALSE(t.italic);
            }
        }
        const QMap<double, QString> at = printedAt(printed, 1, y);
        EXPECT_EQ(at.value(414), row.cell(Price).toString());
        const Mark returnMark = cellMark(row, Return);
        for (const RecordingSurface::Text &t : printed.textsOnPage(1)) {
            // The Return value starts at x 624. Outside its guideline it is red and slanted, so it
            // can also be told apart on a black-and-white printer.
            if (t.y == y && t.x == 624) {
                EXPECT_EQ(t.italic, returnMark == Mark::Outside);
                EXPECT_EQ(t.colour, returnMark == Mark::Outside      ? QColor(255, 0, 0)
                                    : returnMark == Mark::Incomplete ? QColor(0x55, 0x55, 0x55)
                                                                     : QColor(0, 0, 0));
            }
        }
        // On screen the cut name ends in "..."; on paper the same cut text is printed without it.
        if (row.cell(Name).startsWith(QLatin1String("Fictional Consolidated"))) {
            EXPECT_EQ(row.cell(Name).toString(), "Fictional Consolidated ...");
            EXPECT_EQ(at.value(36), "Fictional Consolidated");
        }
    }
    // A multi-line cell prints its lines one under another from the row's baseline.
    const RecordingSurface::Text *eps = nullptr;
    for (const RecordingSurface::Text &t : printed.texts)
        if (t.x == 145 && t.y == 105)
            eps = &t;
    ASSERT_TRUE(eps);
    EXPECT_EQ(eps->text, shown[0].cell(QuarterEPS).toString().section(u'\n', 0, 0));
}

TEST_F(PortfolioReview, TheFirstPrintKeepsLandscapeAndPageSetUpDecidesLaterPrints)
{
    auto review = shownReview(rowsOfStudies(2));
    // A cancelled first print still keeps the landscape set-up it started from.
    pressToolbar(*review, "Print");
    EXPECT_TRUE(app.prompts.recordings.isEmpty());
    ASSERT_FALSE(review->PrinterSettings.isEmpty());
    EXPECT_EQ(PrinterSetup::fromText(review->PrinterSettings).layout.orientation(), QPageLayout::Landscape);

    // Page Setup starts afresh; a cancelled one changes nothing, a confirmed portrait one is used.
    const QString landscape = review->PrinterSettings;
    MenuBar::of(review.get())->item(QStringLiteral("FilePageSetup"))->trigger();
    // The page set-up dialog was given an empty text, not the stored landscape one. Since it was
    // cancelled, the stored text must be unchanged.
    EXPECT_EQ(app.prompts.printSettings.last(), QString());
    EXPECT_EQ(review->PrinterSettings, landscape);
    PrinterSetup portrait;
    app.prompts.pageSetups.enqueue(portrait.toText());
    MenuBar::of(review.get())->item(QStringLiteral("FilePageSetup"))->trigger();
    EXPECT_EQ(review->PrinterSettings, portrait.toText());
    app.prompts.printTo.enqueue(QString());
    pressToolbar(*review, "Print");
    EXPECT_EQ(app.prompts.printSettings.last(), portrait.toText());
    ASSERT_EQ(app.prompts.recordings.size(), 1);
    // A default PrinterSetup is portrait, so a page narrower than it is high proves that the
    // confirmed set-up replaced the landscape one.
    EXPECT_LT(app.prompts.recordings.first()->width(), app.prompts.recordings.first()->height());

    // Another window has its own set-up.
    auto other = shownReview(rowsOfStudies(2));
    EXPECT_TRUE(other->PrinterSettings.isEmpty());
}

// A loss ahead, no next year's EPS and no return with meaning: shown for what they are, on screen
// and printed, and never red as outside a guideline; a dividend not given shows none, and an
// up/down ratio without downside keeps its "99.9+".
TEST_F(PortfolioReview, ALossOrAFigureWithoutMeaningShowsAsItIsAndIsNeverRed)
{
    makeLibrary(3, {}, [](int i, study::StudyLines &lines) {
        const std::pair<int, const char *> changes[][4] = {
            {{92, "-95.2"}, {93, ""}, {133, "99.9+"}, {213, ""}},
            {{92, "NMF"}, {197, "NMF"}, {93, ""}, {205, "0"}},
            {{197, "9.5"}, {92, "12"}, {132, "20"}, {126, "0.30"}},
        };
        for (const auto &[n, text] : changes[i])
            lines[n] = QString::fromLatin1(text);
    });
    for (const char *ticker : {"T1", "T2", "T3"})
        tick(stockList(), QLatin1String(ticker));
    PARwindow *review = pressReview();
    ASSERT_TRUE(review);
    // The cases below name studies by row number, so the order is settled first.
    ASSERT_EQ(names(*review), QStringList({CompanyNames[0], CompanyNames[1], CompanyNames[2]}));

    struct Case {
        int row;
        int column;
        const char *shown;
        bool red;
    };
    const Case cases[] = {
        {0, Dividend, "", false},
        {0, CurrentPE, " -95.2", false},
        {0, RelativeValue, "-634.7", false},
        {0, UpDown, "  99.9+", false},
        {1, Dividend, "", false},
        {1, CurrentPE, " NMF", false},
        {1, RelativeValue, "", false},
        {1, PEOfGrowth, "", false},
        {1, Return, "  NMF", false},
        {2, RelativeValue, "60.0", true},
        {2, Return, "  9.5", true},
        // No year-ago EPS, year-ago sales of 0: no change to show or to fall short of the EPS rate.
        {0, QuarterEPS, "3/24   1.00\n3/23   \n", false},
        {1, QuarterSales, "1270.0\n.0\nNMF", false},
        {2, TwelveMonthEPS, " 4.47\n 4.12\n  8.50%", true},
    };
    app.prompts.printTo.enqueue(QString());
    pressToolbar(*review, "Print");
    ASSERT_EQ(app.prompts.recordings.size(), 1);
    const QList<RecordingSurface::Text> page = app.prompts.recordings.first()->textsOnPage(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        EXPECT_EQ(cellShown(*review, c.row, c.column), QString::fromLatin1(c.shown));
        EXPECT_EQ(cellMark(review->rows()[c.row], c.column), c.red ? Mark::Outside : Mark::Normal);
        // Printed line by line; a line with nothing to show prints nothing.
        RecordingSurface rows9;
        rows9.textSize = 9;
        // A trailing line break gives an empty last part: "3/24   1.00\n3/23   \n" splits into
        // three, and the third must print nothing. The second holds blanks after its date, so it
        // is not empty and is expected as it stands.
        const QStringList lines = QString::fromLatin1(c.shown).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const double y = 105 + 35 * c.row + rows9.lineHeight() * double(i);
            const RecordingSurface::Text *text = nullptr;
            for (const RecordingSurface::Text &t : page) {
                if (t.y == y && t.x == printout::ReviewFrame::ValueX[size_t(c.column)])
                    text = &t;
            }
            if (lines[i].isEmpty()) {
                // The message reads through `text`, which is fine because gtest evaluates it only
                // when the expectation fails, and then `text` is not null.
                EXPECT_FALSE(text) << "line " << i << ": " << text->text.toStdString();
                continue;
            }
            ASSERT_TRUE(text) << "line " << i;
            EXPECT_EQ(text->text, lines[i]);
            EXPECT_EQ(text->colour, c.red ? QColor(255, 0, 0) : QColor(0, 0, 0));
            EXPECT_EQ(text->italic, c.red);
        }
    }
}

// From a loss, or from 0, a quarter's change means nothing: each column shows the study's own
// marker, as its Score page does, in black on screen and on paper, and sorts after every figure
// whichever way, though each of these studies estimates a growth that any figure would fall short of.
TEST_F(PortfolioReview, AChangeFromALossOrFromZeroShowsTheStudysMarkerNeverRedAndSortsLast)
{
    makeLibrary(5, {}, [](int i, study::StudyLines &lines) {
        const std::vector<std::pair<int, const char *>> changes[] = {
            // A loss a year ago, a profit now.
            {{210, "-0.30"},
             {211, "-0.25"},
             {212, "-0.20"},
             {213, "-0.20"},
             {217, "0.10"},
             {318, "-20.0"},
             {322, "15.0"}},
            // A smaller loss than a year ago.
            {{210, "-0.30"},
             {211, "-0.25"},
             {212, "-0.20"},
             {213, "-0.20"},
             {214, "-0.10"},
             {215, "-0.10"},
             {216, "-0.10"},
             {217, "-0.10"},
             {318, "-20.0"},
             {322, "-15.0"}},
            // A profit a year ago, a loss now.
            {{214, "-0.10"}, {215, "-0.10"}, {216, "-0.10"}, {217, "-0.10"}, {322, "-5.0"}},
            // Nothing a year ago.
            {{205, "0"}, {210, "0.10"}, {211, "-0.10"}, {212, "0"}, {213, "0"}, {318, "0"}},
            // Growing, more slowly than its estimate: red.
            {},
        };
        for (const auto &[n, text] : changes[i])
            lines[n] = QString::fromLatin1(text);
    });
    for (const char *ticker : {"T1", "T2", "T3", "T4", "T5"})
        tick(stockList(), QLatin1String(ticker));
    PARwindow *review = pressReview();
    ASSERT_TRUE(review);
    ASSERT_EQ(review->rows().size(), 5);

    struct Case {
        int row;
        int column;
        const char *shown;
        bool red;
    };
    // A loss turned into a profit shows "NMF (P)", a profit turned into a loss "NMF (L)", and a
    // loss that stays one, or a start from 0, plain "NMF". The unchanged fifth study has a real
    // figure: (1.16 - 1.10) / 1.10 = 5.45 %. Pretax lines add the share of sales, so 158.0 of
    // 1310.0 is 12.1 %, and year-ago sales of 0 leave that share blank.
    const Case cases[] = {
        {0, QuarterEPS, "3/24   0.10\n3/23   -0.20\n    NMF (P)", false},
        {0, QuarterPretax, "15.0  1.2%\n-20.0  -1.6%\nNMF (P)", false},
        {0, TwelveMonthEPS, " 3.49\n -.95\n  NMF (P)", false},
        {1, QuarterEPS, "3/24   -0.10\n3/23   -0.20\n    NMF", false},
        {1, QuarterPretax, "-15.0  -1.2%\n-20.0  -1.6%\nNMF", false},
        {1, TwelveMonthEPS, " -.40\n -.95\n  NMF", false},
        {2, QuarterEPS, "3/24   -0.10\n3/23   1.10\n    NMF (L)", false},
        {2, QuarterPretax, "-5.0  -.4%\n145.8  12.0%\nNMF (L)", false},
        {2, TwelveMonthEPS, " -.40\n 4.12\n  NMF (L)", false},
        {3, QuarterEPS, "3/24   1.12\n3/23   0\n    NMF", false},
        {3, QuarterSales, "1310.0\n.0\nNMF", false},
        {3, QuarterPretax, "158.0  12.1%\n.0  \nNMF", false},
        {3, TwelveMonthEPS, " 4.51\n .00\n  NMF", false},
        {4, QuarterEPS, "3/24   1.16\n3/23   1.10\n    5.45%", true},
    };
    app.prompts.printTo.enqueue(QString());
    pressToolbar(*review, "Print");
    ASSERT_EQ(app.prompts.recordings.size(), 1);
    const QList<RecordingSurface::Text> page = app.prompts.recordings.first()->textsOnPage(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        EXPECT_EQ(cellShown(*review, c.row, c.column), QString::fromLatin1(c.shown));
        // Judged from the pixels drawn, so it covers the painting and not just the mark the row
        // carries. The whole cell has one colour, and the print check below expects the same for
        // each of its lines.
        EXPECT_EQ(inkIsRed(ink(reviewCellImage(*review, c.row, c.column))), c.red);
        RecordingSurface rows9;
        rows9.textSize = 9;
        const QStringList lines = QString::fromLatin1(c.shown).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const double y = 105 + 35 * c.row + rows9.lineHeight() * double(i);
            const RecordingSurface::Text *text = nullptr;
            for (const RecordingSurface::Text &t : page) {
                if (t.y == y && t.x == printout::ReviewFrame::ValueX[size_t(c.column)])
                    text = &t;
            }
            ASSERT_TRUE(text) << "line " << i;
            EXPECT_EQ(text->text, lines[i]);
            EXPECT_EQ(text->colour, c.red ? QColor(255, 0, 0) : QColor(0, 0, 0));
            EXPECT_EQ(text->italic, c.red);
        }
    }

    // The one figure first, then the four without one in the order they came, either way.
    const QStringList figureFirst = {CompanyNames[4], CompanyNames[0], CompanyNames[1], CompanyNames[2],
                                     CompanyNames[3]};
    for (const int column : {QuarterEPS, QuarterPretax, TwelveMonthEPS}) {
        SCOPED_TRACE(column);
        clickHeading(*review, column);
        const Qt::SortOrder first = reviewTable(review)->horizontalHeader()->sortIndicatorOrder();
        // The list is the same for both directions: one figure leaves nothing to reverse, and the
        // four markers are ties that keep their order behind it. The changed sort indicator proves
        // that the second press really sorted the other way.
        EXPECT_EQ(names(*review), figureFirst);
        clickHeading(*review, column);
        EXPECT_NE(reviewTable(review)->horizontalHeader()->sortIndicatorOrder(), first);
        EXPECT_EQ(names(*review), figureFirst);
    }
}

// Three quarters are no twelve months: with one missing, now or a year ago, the review shows no
// twelve months' EPS for it and no change, in black, though the study estimates a growth that the
// three quarters' sum would fall short of.
TEST_F(PortfolioReview, TwelveMonthsWithAQuarterMissingShowNoFigureAndNoChange)
{
    makeLibrary(3, {}, [](int i, study::StudyLines &lines) {
        // An estimate of 0.30 is far above the third study's 8.50 % change, (4.47 - 4.12) / 4.12,
        // so that study is red. It serves as the control: the other two have the same estimate and
        // must stay black for want of a figure.
        lines[126] = QStringLiteral("0.30");
        // The first study loses one of this year's quarters (216), the second one of last year's
        // (211), and the third stays whole. The sum for the year that is still complete has to be
        // shown, with a blank in the other's place and an empty line for the change.
        if (i < 2)
            lines[i == 0 ? 216 : 211] = QString();
    });
    for (const char *ticker : {"T1", "T2", "T3"})
        tick(stockList(), QLatin1String(ticker));
    PARwindow *review = pressReview();
    ASSERT_TRUE(review);
    ASSERT_EQ(review->rows().size(), 3);

    const struct {
        int row;
        const char *shown;
        bool red;
    } cases[] = {
        {0, " \n 4.12\n", false},
        {1, " 4.43\n \n", false},
        {2, " 4.47\n 4.12\n  8.50%", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(cellShown(*review, c.row, TwelveMonthEPS), QString::fromLatin1(c.shown));
        EXPECT_EQ(inkIsRed(ink(reviewCellImage(*review, c.row, TwelveMonthEPS))), c.red);
    }
}
