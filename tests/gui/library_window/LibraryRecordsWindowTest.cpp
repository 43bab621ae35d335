/*
 * These GoogleTest cases drive the program's library, study and comparison windows much as a user
 * would, then read the SQLite library, the exported files and the recorded prompts to see what was
 * stored. Every test runs on a fresh home whose library the fixture has opened. Prompts do not
 * wait for a person: a test queues file paths and answers in app.prompts before the action that
 * asks for them, and reads the messages and questions collected there afterwards. Those records
 * pile up over a test, so a check for an exact count relies on what came before or on a clear of
 * the list. Work done straight in the database bypasses the windows, and the library list shows it
 * after UpdateLibraryList.
 */
#include "Controls.h"
#include "LibraryWindowFixture.h"
#include "LibraryWindowUnreached.h"
#include "MenuCommands.h"
#include "QtPrinters.h"
#include "SourceListClicks.h"
#include "SqlHelpers.h"
#include "StudyFixtures.h"
#include "StudyTyping.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "comparison/CARwindow.h"
#include "controls/LibraryListbox.h"
#include "library/LibraryTransfer.h"
#include "library/PortfolioRecords.h"
#include "library/StudyRecords.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"
#include "text/ShownText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileOpenEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

// Zero-based index into the study window's TabPanel1. The worksheet test moves one window to this
// page and checks that the others stayed on page 0.
constexpr int kAnalysisPage = 2;

// The library as the program makes it at start-up in a fresh home, with its window.
struct LibraryRecordsWindow : LibraryWindowFixture {
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use
    // App->libraryDb() without checking it again.
    void SetUp() override
    {
        start(false);
        ASSERT_TRUE(App->libraryDb().isOpen());
    }
    // Runs on the connection the program itself uses, so a trigger created or a row deleted here
    // is met by the program's very next statement. Open windows and the list are not told of the
    // change.
    void exec(const QString &sql) { execAll(App->libraryDb(), {sql}); }

    // A study window showing a sample study, in front, as a user has it.
    std::unique_ptr<ssWindow> openStudy(const char *file = "steady-grower.ssg")
    {
        return openStudyText(QString::fromUtf8(readFile(samplePath(file))));
    }
    // The caller owns the window, and its destruction closes it. The study has no library row yet,
    // so the first save inserts one. The wait for activation matters because the key helpers send
    // to the focused widget, which exists only in an active window. The check is an EXPECT because
    // an ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<ssWindow> openStudyText(const QString &text)
    {
        auto w = std::make_unique<ssWindow>(text);
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // Ctrl+S where the user's focus is.
    static void pressSave(ssWindow &w)
    {
        // The shortcut goes to the field that has the focus, so text still being typed there is
        // part of what is tested. With nothing focused the window itself takes the key.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
    }
    static void typeNotes(ssWindow &w, const QString &text)
    {
        // The old notes are selected first, so the typed text replaces them. The focus stays in
        // the notes field, which is where a following pressSave sends its key.
        control<QPlainTextEdit>(w, "efNotes")->setFocus();
        control<QPlainTextEdit>(w, "efNotes")->selectAll();
        QTest::keyClicks(control<QPlainTextEdit>(w, "efNotes"), text);
    }

    // NWI (ID 1), BRM and KSW imported through the menu, NWI in a portfolio, as a user has them.
    void importThreeStudies()
    {
        // The ASSERTs in this helper return from the helper alone; a test that calls it plainly
        // runs on after a failure, though it is marked as failed.
        MenuBar *bar = MenuBar::of(App->libraryWindow());
        for (const char *file : {"steady-grower.ssg", "cyclical-with-loss.ssg", "young-no-dividend.ssg"}) {
            // The path has to be queued before the trigger, since the file prompt comes up while
            // trigger is still running.
            app.prompts.files.enqueue(samplePath(file));
            bar->item(u"ImportSSG"_s)->trigger();
        }
        bar->item(u"NewPortfolio"_s)->trigger();
        // The stock is linked straight in the database. The 1 is the row ID of the first study
        // imported into the fresh library.
        ASSERT_TRUE(library::addStockToPortfolio(App->libraryDb(),
                                                 rows(u"SELECT ID FROM PortfolioList"_s).value(0).toLongLong(), 1)
                        .ok);
        ASSERT_EQ(libraryForm::stockList(App->libraryWindow())->model()->rowCount(), 3);
        ASSERT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    }
    // Lists the comparison windows among all top-level widgets, hidden ones too, so a caller finds
    // a new one by comparing the lists from before and after its action.
    static QList<CARwindow *> comparisons()
    {
        QList<CARwindow *> shown;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *car = qobject_cast<CARwindow *>(top))
                shown.append(car);
        return shown;
    }
    // Leaves exactly the given stock ticked: its row is set to checked and every other row to
    // unchecked. Ticks from an earlier step are thereby cleared, and an ID that is not in the list
    // unticks everything.
    void tick(qint64 id)
    {
        StockList *list = libraryForm::stockList(App->libraryWindow());
        for (int row = 0; row < list->model()->rowCount(); ++row)
            list->rows()->setData(list->model()->index(row, 0), list->stockId(row) == id ? Qt::Checked : Qt::Unchecked,
                                  Qt::CheckStateRole);
    }
    // A file dropped from the file manager onto the library window.
    static void drop(const QString &path)
    {
        // The data can live on the stack because sendEvent returns after the event has been
        // handled.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(App->libraryWindow(), &enter);
        // Qt delivers a drop only to a widget that accepted the drag. The events are sent by hand
        // here, so the test has to hold to that rule itself.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(App->libraryWindow(), &dropped);
    }
    // The study of the ticker's row, opened from the stock list by a double-click, in front.
    ssWindow *openFromList(const QString &ticker)
    {
        // The new window is found by comparing the open study windows from before and after the
        // double-click. If no window was added, for instance because the study could not be
        // opened, the result is null, and callers assert on it. The returned window is not owned
        // by the caller.
        App->libraryWindow()->show();
        const QList<ssWindow *> before = studyWindows();
        doubleClick(libraryForm::stockList(App->libraryWindow()), ticker);
        for (ssWindow *w : studyWindows()) {
            if (!before.contains(w)) {
                QApplication::setActiveWindow(w);
                EXPECT_TRUE(QTest::qWaitForWindowActive(w));
                return w;
            }
        }
        return nullptr;
    }
    // The study window a file manager's open of the file made, in front.
    static ssWindow *openFile(const QString &path)
    {
        // Works by the same comparison as openFromList, with null when the file gave no new
        // window. The event is sent to the application object, which is where Qt reports a file
        // opened from outside.
        const QList<ssWindow *> before = studyWindows();
        QFileOpenEvent opening(path);
        QCoreApplication::sendEvent(App, &opening);
        for (ssWindow *w : studyWindows()) {
            if (!before.contains(w)) {
                QApplication::setActiveWindow(w);
                EXPECT_TRUE(QTest::qWaitForWindowActive(w));
                return w;
            }
        }
        return nullptr;
    }
    // A small library file made by a test, with these statements run in it.
    static QString makeLibrary(const QString &path, const QStringList &statements)
    {
        // The connection name is the same on each call, so the connection must be closed before
        // this returns or the next library could not be made under it.
        QSqlDatabase made = openTestDatabase(path, u"made-library"_s);
        execAll(made, statements);
        // Qt counts a connection as in use while any QSqlDatabase copy of it lives, so the handle
        // is emptied before the connection is closed by its name.
        made = QSqlDatabase();
        closeTestDatabase(u"made-library"_s);
        return path;
    }
};

} // namespace

// The first save must insert a row and tie the window to its ID; the second must then update that
// row. Were the ID not kept in the window, the second save would leave two rows and a stock count
// of 2.
TEST_F(LibraryRecordsWindow, SavingTwiceFromANewWindowKeepsOneRow)
{
    auto w = openStudy();
    typeNotes(*w, u"the firm's plan"_s);
    ASSERT_TRUE(w->hasUnsavedChanges());
    ASSERT_TRUE(w->windowTitle().startsWith(u'*'));
    pressSave(*w);

    // Fatal on purpose: without exactly one row the ID read next would be empty or arbitrary. The
    // prompts are printed because a refused save explains itself there.
    ASSERT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList{"1"}) << app.prompts.messages.join(u'|').toStdString();
    const QString id = rows("SELECT ID FROM Stocks").value(0);
    EXPECT_EQ(w->stockRowId(), id);
    EXPECT_FALSE(w->hasUnsavedChanges());
    EXPECT_EQ(w->windowTitle(), u"Northwind Instruments Inc");
    EXPECT_EQ(App->stockCount(), 1);
    // The Notes column keeps apostrophes doubled: the typed "the firm's plan" is stored as "the
    // firm''s plan". The rows helper joins the columns of a row with '|'.
    EXPECT_EQ(rows("SELECT StockTicker, Name, Notes, Projection FROM Stocks"),
              QStringList{u"NWI|Northwind Instruments Inc|the firm''s plan|0"_s});
    ASSERT_EQ(libraryForm::stockList(App->libraryWindow())->model()->rowCount(), 1)
        << "the library list shows the new row";

    const QString ssg = rows("SELECT SSG FROM Stocks").value(0);
    // A whole study has 537 lines, each ended by CR LF. Counting 537 pairs here and 537 line feeds
    // below shows that each line feed belongs to a pair.
    EXPECT_EQ(ssg.count(u"\r\n"_s), 537);
    EXPECT_TRUE(ssg.endsWith(u"\r\n"_s));
    EXPECT_EQ(ssg.count(u'\n'), 537) << "no bare line ends";
    study::StudyLines stored;
    study::splitText(ssg, stored);
    // The window's own lines must match what was stored, the version stamp included, so that the
    // next save starts from the same study as the row holds.
    EXPECT_EQ(stored, w->studyLines());
    EXPECT_EQ(stored[line::VersionStamp], study::versionStamp());

    // The stored study opens into the same study.
    ssWindow reopened(ssg);
    // A study must come through being opened and written again without any change, even in the
    // lines the window computes.
    EXPECT_EQ(study::serialise(reopened.studyLines()), ssg);

    typeNotes(*w, u"sold half"_s);
    pressSave(*w);
    // The same ID with new notes shows that the row was updated in place, not deleted and inserted
    // again.
    EXPECT_EQ(rows("SELECT ID, Notes FROM Stocks"), QStringList{id + u"|sold half"_s});
    EXPECT_EQ(App->stockCount(), 1);
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
}

TEST_F(LibraryRecordsWindow, AFreeStudyKeepsOnlyTheFigureOfItsLastQuarter)
{
    // The value "a>b>c" must become "b", which rules out taking everything after the first '>' or
    // the part after the last. A value without '>' has no second part and stays as it is.
    struct Case {
        const char *service, *line321, *stored321;
        bool olderKept;
    } cases[] = {
        {"Free", "abc>12.5", "12.5", false},
        {"Free", "a>b>c", "b", false},
        {"Free", "12.5", "12.5", false}, // as a study already stored once holds it
        {"NAIC", "abc>12.5", "abc>12.5", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line321);
        // The setting belongs to the running application and outlasts a loop pass, so each case
        // sets it before its study is opened and saved.
        App->settings().DataService = QLatin1String(c.service);
        study::StudyLines lines;
        study::splitText(QString::fromUtf8(readFile(samplePath("steady-grower.ssg"))), lines);
        lines[321] = QLatin1String(c.line321);
        lines[413] = u"41.3"_s;
        lines[414] = u".414"_s;
        auto w = openStudyText(study::serialise(lines));
        pressSave(*w);
        study::StudyLines stored;
        // Rows from the earlier cases are still in the library, so the row is picked by the ID the
        // window got from its own save.
        study::splitText(rows(u"SELECT SSG FROM Stocks WHERE ID="_s + w->stockRowId()).value(0), stored);
        EXPECT_EQ(stored[321], QLatin1String(c.stored321));
        EXPECT_EQ(stored[413], c.olderKept ? u"41.3"_s : QString());
        EXPECT_EQ(stored[414], c.olderKept ? u".414"_s : QString());
        // Saved again, the study stays as it was stored.
        const QStringList once = rows(u"SELECT SSG FROM Stocks WHERE ID="_s + w->stockRowId());
        // The cut must be harmless when repeated: "abc>12.5" became "12.5" in the first save, and
        // the second must not empty it for lack of a '>'. The whole study text is compared, not
        // just the three lines.
        pressSave(*w);
        EXPECT_EQ(rows(u"SELECT SSG FROM Stocks WHERE ID="_s + w->stockRowId()), once);
    }
}

// An UPDATE that matches no row is no SQL error, so the program has to notice the lost row itself.
// The test checks that it asks, that No leaves the change unsaved, and that Yes stores the study
// again.
TEST_F(LibraryRecordsWindow, ASaveIntoARowThatIsGoneIsNoSuccess)
{
    auto w = openStudy();
    pressSave(*w);
    ASSERT_FALSE(w->stockRowId().isEmpty());
    // The row goes behind the window's back: the window still holds the ID from its first save.
    exec(u"DELETE FROM Stocks"_s);
    typeNotes(*w, u"changed"_s);

    pressSave(*w); // answered No
    ASSERT_EQ(app.prompts.questions.size(), 1);
    EXPECT_TRUE(app.prompts.questions[0].contains(u"no longer in the Library"));
    EXPECT_TRUE(w->hasUnsavedChanges());
    EXPECT_TRUE(w->windowTitle().startsWith(u'*'));
    EXPECT_TRUE(rows(u"SELECT * FROM Stocks"_s).isEmpty());

    // The answer is queued before the save because the question comes up during it.
    app.prompts.answers.enqueue(QMessageBox::Yes);
    pressSave(*w);
    // The ID is read from the window after the save, so the check asks that window and row agree,
    // not that the old number is used again.
    EXPECT_EQ(rows(u"SELECT ID, Notes FROM Stocks"_s), QStringList{w->stockRowId() + u"|changed"_s});
    EXPECT_FALSE(w->hasUnsavedChanges());
}

// After a failed insert the window must still count as changed and have no row ID. A wrongly kept
// ID would turn the next save into an update of a row that was never made.
TEST_F(LibraryRecordsWindow, AFailedSaveKeepsTheMarkAndTheCloseAsksAgain)
{
    auto w = openStudy();
    // RAISE(ABORT) in a BEFORE INSERT trigger makes every insert into Stocks fail with the given
    // text, which stands in for a write error without touching the file system.
    exec(u"CREATE TRIGGER full BEFORE INSERT ON Stocks BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
    typeNotes(*w, u"keep me"_s);
    pressSave(*w);
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].startsWith(u"Database Error: "));
    EXPECT_TRUE(app.prompts.messages[0].contains(u"disk full"));
    EXPECT_TRUE(w->hasUnsavedChanges());
    EXPECT_TRUE(w->windowTitle().startsWith(u'*'));
    EXPECT_TRUE(w->stockRowId().isEmpty());
    EXPECT_EQ(App->stockCount(), 0);

    // The close prompt's Yes stores the study once the library takes it.
    exec(u"DROP TRIGGER full"_s);
    // Closing takes the same path as a save once the answer is Yes. The window closes only if the
    // study was stored, which the true result and the row checked below show together.
    app.prompts.answers.enqueue(QMessageBox::Yes);
    EXPECT_TRUE(w->close());
    // This is the full list of questions, so the failed save before it reported an error without
    // asking anything.
    EXPECT_EQ(app.prompts.questions, QStringList{u"Do you want to save changes to the Library?"_s});
    EXPECT_EQ(rows(u"SELECT Notes FROM Stocks"_s), QStringList{u"keep me"_s});
}

// An open cell editor holds text the grid has not taken yet. Both commands have to bring it into
// the study before writing, or the last figure typed would be lost without notice.
TEST_F(LibraryRecordsWindow, TheCellBeingTypedIsSavedWithTheStudy)
{
    // Saved to the library with Ctrl+S, and exported to a file with Ctrl+E, the cell still open.
    for (Qt::Key key : {Qt::Key_S, Qt::Key_E}) {
        auto w = openStudy();
        typeNotes(*w, u"changed"_s); // Export .ssg waits for a change
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(0);
        // Row 9, column 3 of the annual grid is the cell behind line AnnualEPS + 9, the one read
        // back at the end.
        FormList *grid = control<FormList>(w, "lbAnnualData");
        grid->setFocus();
        grid->setCurrentCell(9, 3);
        static_cast<QAbstractItemView *>(grid)->edit(grid->model()->index(9, 3));
        // The editor is created by the view and takes the focus, so the focus widget is the way to
        // reach it. A null here means the cell did not open for editing.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, u"7.77"_s);
        const QString file = app.home.file(u"typed.ssg"_s);
        // Ctrl+S asks for no file and leaves this path in the queue. The Ctrl+E pass queues the
        // same path again, so it gets the right file whichever entry is taken.
        app.prompts.files.enqueue(file);
        // The key goes to the editor itself, with no Tab or Return before it that would have
        // closed the cell.
        QTest::keyClick(editor, key, Qt::ControlModifier);

        study::StudyLines stored;
        study::splitText(
            key == Qt::Key_S ? rows(u"SELECT SSG FROM Stocks"_s).value(0) : QString::fromUtf8(readFile(file)), stored);
        // The typed 7.77 is stored as 7.770: the figure went through the grid's formatting to
        // three decimals and was not copied raw from the editor.
        EXPECT_EQ(stored[line::AnnualEPS + 9], u"7.770"_s) << (key == Qt::Key_S ? "library" : "file");
        EXPECT_FALSE(w->hasUnsavedChanges());
    }
}

// Some stored figures come from the worksheet on the Analysis page. A window that was taken to
// that page before saving gives the expected values, and three ways of saving without a visit to
// it must store the same. This guards against a row whose figures depend on which pages the user
// happened to open.
TEST_F(LibraryRecordsWindow, TheRowTakesTheWorksheetFiguresWhetherOrNotTheAnalysisPageWasShown)
{
    // Each study with a chosen low price, so the zones and the up/down ratio count too.
    const struct {
        // The file to start from, and words for the failure trace. The edit below changes an input
        // of the worksheet, so figures stored in the file are no longer enough.
        const char *study, *change;
        std::function<void(ssWindow &)> type;
    } studies[] = {
        {"steady-grower.ssg", "no projection yet, a new price",
         [](ssWindow &w) {
             QTest::mouseClick(control<QLineEdit>(w, "efCurrentPrice"), Qt::LeftButton);
             control<QLineEdit>(w, "efCurrentPrice")->selectAll();
             QTest::keyClicks(control<QLineEdit>(w, "efCurrentPrice"), u"90"_s);
         }},
        {"stored-projection.ssg", "a stored projection, a new latest EPS",
         [](ssWindow &w) {
             FormList *grid = control<FormList>(w, "lbAnnualData");
             grid->setFocus();
             grid->setCurrentCell(9, 3);
             static_cast<QAbstractItemView *>(grid)->edit(grid->model()->index(9, 3));
             auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
             // In a void lambda this ASSERT leaves the lambda alone; the test goes on, but is
             // marked as failed.
             ASSERT_TRUE(editor);
             editor->selectAll();
             QTest::keyClicks(editor, u"4.10"_s);
             // Tab closes the editor and so commits the figure before any of the saves. The
             // open-editor case has its own test above.
             QTest::keyClick(editor, Qt::Key_Tab);
         }},
    };
    const struct {
        const char *way;
        std::function<void(ssWindow &)> save;
    } ways[] = {
        {"Ctrl+S", [](ssWindow &w) { pressSave(w); }},
        {"the menu",
         [](ssWindow &w) {
             MenuBar *bar = MenuBar::of(&w);
             // The menu's items are brought up to date for this window before one is triggered,
             // since a disabled QAction ignores trigger.
             bar->prepare();
             bar->item(u"SaveToLibrary"_s)->trigger();
         }},
        {"Yes on closing",
         [this](ssWindow &) {
             // Yes is the answer to the save question that Ctrl+W brings up. The window object is
             // held by the caller's unique_ptr, so it can still be asked for its row ID after
             // closing.
             app.prompts.answers.enqueue(QMessageBox::Yes);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
         }},
    };
    // Collects the figures that depend on the worksheet, three from the row's columns and three
    // from the study text, as four strings with the columns joined in the first.
    const auto figures = [&](const ssWindow &w) {
        const QString row =
            rows(u"SELECT HighPrice, LowPrice, Yield, SSG FROM Stocks WHERE ID="_s + w.stockRowId()).value(0);
        study::StudyLines ssg;
        // SSG is selected last so that a '|' inside it does no harm: section from field 3 on takes
        // all the rest. For a row "120|60|1.2|text", fields 0 to 2 give "120|60|1.2" and the rest
        // is "text".
        study::splitText(row.section(u'|', 3), ssg);
        return QStringList{row.section(u'|', 0, 2), ssg[line::ProjectedEPS], ssg[line::UpDownRatio],
                           ssg[line::ProjectedAnnualReturn]};
    };
    // The ID is left out because each save here makes a new row; all the other listed columns have
    // to agree.
    const auto wholeRow = [&](const ssWindow &w) {
        return rows(u"SELECT StockTicker, Name, UpdateDate, Price, PriceDate, SSG, Projection, Description, Notes, "
                    "HighPrice, LowPrice, Yield FROM Stocks WHERE ID="_s +
                    w.stockRowId());
    };

    for (const auto &study : studies) {
        SCOPED_TRACE(study.change);
        study::StudyLines lines;
        study::splitText(QString::fromUtf8(readFile(samplePath(study.study))), lines);
        lines[line::SelectedLowPrice] = u"60"_s;
        const QString text = study::serialise(lines);
        // Each window starts from the same text and gets the same edit, so the differences between
        // rows can come only from the page shown or the way of saving.
        const auto openAndType = [&] {
            auto w = std::make_unique<ssWindow>(text);
            w->show();
            QApplication::setActiveWindow(w.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
            study.type(*w);
            return w;
        };

        // What the same save stores once the Analysis page has been looked at.
        auto looked = openAndType();
        control<TabPanel>(looked, "TabPanel1")->setCurrentIndex(kAnalysisPage);
        pressSave(*looked);
        const QStringList expected = figures(*looked);
        ASSERT_EQ(expected.size(), 4);
        // A high price of ".0" would mean that no forecast was stored. With this and the next
        // check, the expected values are known to be computed ones, so that equal but empty
        // figures cannot let the test pass.
        EXPECT_NE(expected[0].section(u'|', 0, 0), u".0"_s) << "a forecast high price";
        EXPECT_NE(expected[1], lines[line::ProjectedEPS]) << "the graph's new projection";

        for (const auto &way : ways) {
            auto w = openAndType();
            ASSERT_TRUE(w->hasUnsavedChanges()) << way.way;
            way.save(*w);
            ASSERT_FALSE(w->stockRowId().isEmpty()) << way.way;
            // Still on the first page, so the figures came from the save and not from a page
            // switch made on the way.
            EXPECT_EQ(control<TabPanel>(w, "TabPanel1")->currentIndex(), 0) << way.way;
            EXPECT_EQ(figures(*w), expected) << way.way;
            // Compared as a plain truth value, which keeps two whole study texts out of the
            // failure output.
            EXPECT_TRUE(wholeRow(*w) == wholeRow(*looked)) << way.way << ": the whole row as after the Analysis page";
        }
    }
}

// Importing and exporting must hand a study through unchanged, from the bytes of a file to the row
// and back to a file. The export takes its rows from the tick boxes, not from the selection.
TEST_F(LibraryRecordsWindow, StudyFilesComeInByMenuAndGoOutForTheTickedRows)
{
    LibraryWindow &library = *App->libraryWindow();
    MenuBar *bar = MenuBar::of(&library);
    app.prompts.files.enqueue(samplePath("steady-grower.ssg"));
    bar->item(u"ImportSSG"_s)->trigger();
    app.prompts.files.enqueue(samplePath("cyclical-with-loss.ssg"));
    bar->item(u"ImportSSG"_s)->trigger();
    // These columns are filled from the study itself during the import; nothing else has set them.
    EXPECT_EQ(rows(u"SELECT StockTicker, Name, UpdateDate, Price, PriceDate FROM Stocks ORDER BY ID"_s),
              QStringList({"NWI|Northwind Instruments Inc|3/31/2024|98.40|3/31/2024",
                           "BRM|Blue Ridge Materials Corp|12/31/2023|41.75|12/31/2023"}));
    // The window keeps the lines of the last import, so after two files it is the second one's
    // ticker that stands here.
    EXPECT_EQ(LibraryWindowUnreached::importedLines(library)[line::TickerSymbol], u"BRM");
    EXPECT_EQ(rows(u"SELECT SSG FROM Stocks WHERE StockTicker='NWI'"_s),
              QStringList{QString::fromUtf8(readFile(samplePath("steady-grower.ssg")))});
    EXPECT_EQ(App->stockCount(), 2);
    ASSERT_EQ(libraryForm::stockList(&library)->model()->rowCount(), 2);

    // A file that cannot be read changes nothing.
    app.prompts.files.enqueue(app.home.file(u"missing.ssg"_s));
    // The path names a file that was never written. One message and an unchanged count show that
    // no empty row was left behind.
    bar->item(u"ImportSSG"_s)->trigger();
    EXPECT_EQ(app.prompts.messages, QStringList{u"Import Error\n\nThere was an error when opening the  file."_s});
    EXPECT_EQ(App->stockCount(), 2);

    // Export writes each ticked row, whichever row is selected (rows stand in ticker order).
    libraryForm::stockList(&library)->selectionModel()->select(libraryForm::stockList(&library)->model()->index(1, 0),
                                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Row 0 is BRM and row 1 is NWI, though NWI came in first. With NWI selected and BRM ticked,
    // an export that went by the selection would propose NWI.ssg.
    libraryForm::stockList(&library)->rows()->setData(libraryForm::stockList(&library)->model()->index(0, 0),
                                                      Qt::Checked, Qt::CheckStateRole);
    const QString out = app.home.file(u"out.ssg"_s);
    app.prompts.files.enqueue(out);
    bar->prepare();
    ASSERT_TRUE(bar->item(u"FileExportSSG"_s)->isEnabled());
    bar->item(u"FileExportSSG"_s)->trigger();
    ASSERT_EQ(app.prompts.proposedPaths.size(), 1);
    EXPECT_TRUE(app.prompts.proposedPaths[0].endsWith(u"/BRM.ssg"_s));
    const QByteArray written = readFile(out);
    EXPECT_EQ(written.count("\r\n"), 537);
    // Equal bytes with the sample, so neither the import nor the export changed line ends,
    // encoding or figures.
    EXPECT_EQ(written, readFile(samplePath("cyclical-with-loss.ssg")));
}

// Two ticked studies go out to a library file and come back in as new rows beside the originals.
// In between, a file that is not a library has to be refused.
TEST_F(LibraryRecordsWindow, LibrariesGoOutWithTheTickedStudiesAndComeBackChecked)
{
    LibraryWindow &library = *App->libraryWindow();
    MenuBar *bar = MenuBar::of(&library);
    for (const char *file : {"steady-grower.ssg", "cyclical-with-loss.ssg", "young-no-dividend.ssg"}) {
        app.prompts.files.enqueue(samplePath(file));
        bar->item(u"ImportSSG"_s)->trigger();
    }
    ASSERT_EQ(libraryForm::stockList(&library)->model()->rowCount(), 3);
    // The rows are found by stock ID because the list stands in ticker order, where row numbers do
    // not follow the order of import.
    for (int row = 0; row < 3; ++row)
        if (const qint64 id = libraryForm::stockList(&library)->stockId(row); id == 1 || id == 3)
            libraryForm::stockList(&library)->rows()->setData(libraryForm::stockList(&library)->model()->index(row, 0),
                                                              Qt::Checked, Qt::CheckStateRole);
    const QString exported = app.home.file(u"two.rsd"_s);
    app.prompts.files.enqueue(exported);
    bar->item(u"FileExportDatabase"_s)->trigger();
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_TRUE(app.prompts.proposedPaths.value(0).endsWith(u"/untitled.rsd"_s));

    // Bad files are refused with a message and leave the library as it was.
    writeFile(app.home.file(u"text.rsd"_s), "not a library");
    // Taken with all columns, so that the refused import below is shown to have changed no field
    // of any row.
    const QStringList before = rows(u"SELECT * FROM Stocks ORDER BY ID"_s);
    app.prompts.files.enqueue(app.home.file(u"text.rsd"_s));
    bar->item(u"FileImportDatabase"_s)->trigger();
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].startsWith(u"Unable to import database"));
    EXPECT_EQ(rows(u"SELECT * FROM Stocks ORDER BY ID"_s), before);
    // A failed import must not end the program either.
    EXPECT_FALSE(App->quitRequested());

    app.prompts.files.enqueue(exported);
    bar->item(u"FileImportDatabase"_s)->trigger();
    // Three studies plus the two exported ones. They are added though the library holds the same
    // tickers already.
    EXPECT_EQ(App->stockCount(), 5);
    EXPECT_EQ(libraryForm::stockList(&library)->model()->rowCount(), 5);
    // The copies have new IDs above 3, so both sides are sorted by ticker to line them up.
    EXPECT_EQ(rows(u"SELECT SSG, StockTicker FROM Stocks WHERE ID > 3 ORDER BY StockTicker"_s),
              rows(u"SELECT SSG, StockTicker FROM Stocks WHERE ID IN (1, 3) ORDER BY StockTicker"_s));
}

// A stock can sit in portfolios and in investment lists. Deleting one that is held asks twice, and
// the second question names the holding. Once both are answered Yes, the holdings and the ID lists
// must lose it along with the row.
TEST_F(LibraryRecordsWindow, DeletingAHeldStudyNamesItsHoldings)
{
    LibraryWindow &library = *App->libraryWindow();
    // The study is inserted by the library function without the window, so it appears in the list
    // only after the UpdateLibraryList call further down.
    const qint64 stock =
        library::insertStudyText(App->libraryDb(), QString::fromUtf8(readFile(samplePath("steady-grower.ssg")))).id;
    libraryForm::toolbar(&library)->item(u"Investment"_s)->trigger();
    exec(u"UPDATE InvestList SET PortfolioName='Retirement'"_s);
    ASSERT_TRUE(library::addHolding(App->libraryDb(), rows(u"SELECT ID FROM InvestList"_s)[0].toLongLong(), stock).ok);
    MenuBar::of(&library)->item(u"NewPortfolio"_s)->trigger();
    ASSERT_TRUE(
        library::addStockToPortfolio(App->libraryDb(), rows(u"SELECT ID FROM PortfolioList"_s)[0].toLongLong(), stock)
            .ok);
    library.UpdateLibraryList();
    // The study selected in the library's list and deleted with the Delete key.
    StockList *list = libraryForm::stockList(&library);
    ASSERT_EQ(list->model()->rowCount(), 1);
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    // Yes to the deletion, then Cancel at the question about the holdings. The row must survive,
    // so nothing may be deleted before the second answer.
    app.prompts.answers.enqueue(QMessageBox::Yes);
    app.prompts.answers.enqueue(QMessageBox::Cancel);
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(app.prompts.questions.size(), 2);
    EXPECT_TRUE(app.prompts.questions[0].startsWith(u"Are you sure you want to delete the selected stock"));
    EXPECT_TRUE(app.prompts.questions[1].contains(u"NWI in Retirement"));
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM Stocks"_s), QStringList{"1"});

    app.prompts.answers.enqueue(QMessageBox::Yes);
    app.prompts.answers.enqueue(QMessageBox::Yes);
    QTest::keyClick(list, Qt::Key_Delete);
    // Questions are collected over the whole test: two from the cancelled attempt and two from
    // this one.
    EXPECT_EQ(app.prompts.questions.size(), 4);
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM Stocks"_s), QStringList{"0"});
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM Investments"_s), QStringList{"0"});
    // One portfolio and one investment list exist, and each must have an empty ID list. A leftover
    // ID would point to a stock that is gone.
    EXPECT_EQ(rows(u"SELECT IDlist FROM PortfolioList UNION ALL SELECT IDlist FROM InvestList"_s),
              QStringList({"", ""}));
    EXPECT_EQ(App->stockCount(), 0);
}

// A name is kept in both PortfolioList and ListOrder. A rename must reach both or neither, and the
// list on screen must show what is stored.
TEST_F(LibraryRecordsWindow, ARenameThatFailsPutsTheOldNameBack)
{
    LibraryWindow &library = *App->libraryWindow();
    MenuBar::of(&library)->item(u"NewPortfolio"_s)->trigger();
    LibraryListbox *list = libraryForm::sourceList(&library);
    ASSERT_EQ(list->ListCount(), 2);
    list->setSelectedIndex(1);
    // Whether a name can be edited follows the selected row: the portfolio in row 1 can be
    // renamed, while row 0 cannot, as the end of the test checks.
    ASSERT_TRUE(list->InlineEditable);
    // The list's clock: the second rename's clicks come long after the first's.
    qint64 now = 1000;
    // The clock is replaced by a variable captured by reference, so raising now moves the list's
    // time without waiting.
    list->LibraryList->ticks = [&now] { return now; };
    const auto rename = [&](const QString &name) {
        now += 100;
        doubleClickSourceRow(list, 1);
        ASSERT_TRUE(list->rowEditField->isVisible());
        list->rowEditField->selectAll();
        QTest::keyClicks(list->rowEditField, name);
        QTest::keyClick(list->rowEditField, Qt::Key_Return);
    };

    // The apostrophe has to reach both tables single, neither doubled nor ending the SQL text
    // early.
    rename(u"O'Neil picks"_s);
    EXPECT_EQ(rows(u"SELECT PortfolioName FROM PortfolioList UNION ALL SELECT PortfolioName FROM ListOrder"_s),
              QStringList({"O'Neil picks", "O'Neil picks"}));

    // This fails the update of one of the two tables. PortfolioList must then still hold the old
    // name, whichever table was written first.
    exec(u"CREATE TRIGGER locked BEFORE UPDATE ON ListOrder BEGIN SELECT RAISE(ABORT, 'locked'); END"_s);
    rename(u"Later"_s);
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].contains(u"locked"));
    // The visible row goes back to the old name too, else the screen would show a name the library
    // does not have.
    EXPECT_EQ(list->List(1), u"O'Neil picks");
    EXPECT_EQ(rows(u"SELECT PortfolioName FROM PortfolioList"_s), QStringList{"O'Neil picks"});

    list->setSelectedIndex(0);
    EXPECT_FALSE(list->InlineEditable);
}

// Covers reading stored rows back: the texts and projection of a study, rows that are empty or not
// there, and the data columns that comparisons are filled from.
TEST_F(LibraryRecordsWindow, StoredStudiesReadBackWithTheirTextsAsStored)
{
    LibraryWindow &library = *App->libraryWindow();
    const QString sample = QString::fromUtf8(readFile(samplePath("steady-grower.ssg")));
    QSqlQuery insert(App->libraryDb());
    // Both spellings of an apostrophe are stored. Inside an SQL literal two apostrophes mean one,
    // so the description is stored as "the firm''s plan", doubled as a save does it, and the notes
    // as "It's", single. Both have to be shown with one apostrophe.
    insert.prepare(u"INSERT INTO Stocks (ID, SSG, Description, Notes, Projection) VALUES "
                   "(4, ?, 'the firm''''s plan', 'It''s', '3'), (5, '', '', '', '0')"_s);
    insert.addBindValue(sample);
    ASSERT_TRUE(insert.exec());

    // The study opens with its lines, its texts (their apostrophes as typed) and its projection.
    ssWindow *opened = library.openStoredStudy(u"4"_s, QString(), QString(), true);
    ASSERT_TRUE(opened);
    study::StudyLines lines;
    study::splitText(sample, lines);
    // The window fills the computed lines the file leaves empty; every line the file gives stays in its place.
    for (int n = 1; n <= study::kLineCount; ++n) {
        if (!lines[n].isEmpty()) {
            EXPECT_EQ(opened->studyLines()[n], lines[n]) << "line " << n;
        }
    }
    EXPECT_EQ(opened->document().description(), u"the firm's plan");
    EXPECT_EQ(opened->document().notes(), u"It's");
    EXPECT_EQ(opened->projection(), 3);
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    opened->close();
    QApplication::processEvents();
    // An empty text is read as it is, not as a missing row.
    EXPECT_FALSE(library.openStoredStudy(u"5"_s, QString(), QString(), true));
    // Row 5 exists with an empty SSG. It gets a different message from the one for a row that is
    // not found, so the two cases stay apart.
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].startsWith(u"The stored study could not be opened"))
        << app.prompts.messages[0].toStdString();

    // A number with no row, a text that is no number, and an empty ID. The middle one would match
    // rows if it became part of the statement's own text; taken as a value it matches none.
    for (const char *missing : {"99", "4' OR '1'='1", ""}) {
        app.prompts.messages.clear();
        // Set to a known text first, so that the check below can tell a kept value from one that
        // was emptied by the failed read.
        LibraryWindowUnreached::description(library) = u"kept"_s;
        EXPECT_FALSE(library.openStoredStudy(QLatin1String(missing), QString(), QString(), true)) << missing;
        EXPECT_EQ(app.prompts.messages,
                  QStringList{u"SSG data file not found in the Stock Library. You may need to fetch the data again"_s});
        EXPECT_EQ(LibraryWindowUnreached::description(library), u"kept") << "a failed read keeps the last row's texts";
    }

    // A comparison's column filled again keeps nothing of the study it held before.
    exec(u"INSERT INTO Stocks (ID, StockTicker, SSG) VALUES (6, 'AAA', 'A\r\nB\r\nC'), (7, 'XXX', 'X\r\n\r\nZ')"_s);
    library.UpdateLibraryList();
    // Ticks one study, opens a comparison from the toolbar and returns the window that was not
    // there before, or null if none came. The first window stays open during the second call,
    // hence the comparison with the earlier list.
    const auto compareOnly = [&](qint64 id) -> CARwindow * {
        tick(id);
        QApplication::processEvents();
        const QList<CARwindow *> before = comparisons();
        libraryForm::toolbar(&library)->item(u"CAR"_s)->trigger();
        for (CARwindow *shown : comparisons())
            if (!before.contains(shown))
                return shown;
        return nullptr;
    };
    CARwindow *first = compareOnly(6);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->ssgdata.size(), 1);
    EXPECT_EQ(first->ssgdata[0][3], u"C");
    CARwindow *second = compareOnly(7);
    ASSERT_TRUE(second);
    ASSERT_EQ(second->ssgdata.size(), 1);
    EXPECT_EQ(second->ssgdata[0][1], u"X");
    EXPECT_EQ(second->ssgdata[0][2], QString());
    EXPECT_EQ(second->ssgdata[0][3], u"Z");
    first->close();
    second->close();

    using Unreached = LibraryWindowUnreached;
    // The last argument is the column to fill, and 1000 is the highest one taken. Filling it first
    // makes the array grow in one step, to 1001 columns.
    Unreached::parsePARdata(library, u"Error"_s, 1000);
    EXPECT_EQ(Unreached::parData(library)[1000][1], u"Error");
    EXPECT_EQ(Unreached::parData(library)[999][1], QString()) << "the columns before the one filled are there, empty";
    Unreached::parsePARdata(library, u"Beyond"_s, 1001);
    Unreached::parsePARdata(library, u"Before"_s, -1);
    // Still 1001 columns after the calls with 1001 and -1, so an index out of range is ignored and
    // does not grow the array.
    EXPECT_EQ(Unreached::parData(library).size(), 1001) << "columns outside 0 to 1000 are not filled";

    // Each apostrophe is doubled for itself, so a text that is doubled already gets four: the
    // function does not try to tell whether its input was escaped before.
    const std::pair<QString, QString> escapes[] = {
        {u"It's"_s, u"It''s"_s}, {u"''"_s, u"''''"_s}, {u"plain"_s, u"plain"_s}};
    for (const auto &[text, escaped] : escapes) {
        EXPECT_EQ(Unreached::escapeSQLData(text), escaped);
    }
    // The currency sign, the space and the thousands comma are dropped before the number is read.
    EXPECT_EQ(Unreached::moneyToDouble(u"$ 1,234.50"_s), 1234.5);
}

// An export writes a new library file, and aimed at the open one it would destroy it. The test
// names that file in four ways: its own path, the path spelled differently, a symbolic link and a
// hard link. Each must be refused before anything is written.
TEST_F(LibraryRecordsWindow, ExportDatabaseNeverReplacesTheOpenLibraryHoweverItIsNamed)
{
    importThreeStudies();
    MenuBar *bar = MenuBar::of(App->libraryWindow());
    const QString libraryFile = App->libraryDb().databaseName();
    const QFileInfo info(libraryFile);
    const QString symlink = app.home.file(u"links/library-link.rsd"_s);
    const QString hardLink = app.home.file(u"links/library-hard.rsd"_s);
    QDir().mkpath(QFileInfo(symlink).absolutePath());
    ASSERT_TRUE(QFile::link(libraryFile, symlink));
    std::error_code linked;
    // A hard link is a second, equal name for the same file. Resolving its path leads to a
    // different name, so a comparison of paths alone does not find it out.
    std::filesystem::create_hard_link(QFile::encodeName(libraryFile).toStdString(),
                                      QFile::encodeName(hardLink).toStdString(), linked);
    ASSERT_FALSE(linked) << linked.message();
    // For a file /a/b/lib.rsd this gives /a/b/../b/./lib.rsd, the same file in a spelling that a
    // plain text comparison takes for another.
    const QString respelled = info.absolutePath() + u"/../"_s + info.dir().dirName() + u"/./"_s + info.fileName();

    // The dump shows whether the contents changed, and the checksum whether the file was
    // rewritten, even with the same contents.
    const QStringList dump = libraryDump(App->libraryDb());
    const QString checksum = fileChecksum(libraryFile);
    // Lists hidden files as well, so a temporary file left next to the target would show up.
    const auto besideIt = [](const QString &file) {
        return QDir(QFileInfo(file).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList beside = besideIt(libraryFile) + besideIt(symlink);
    for (const QString &path : {libraryFile, respelled, symlink, hardLink}) {
        SCOPED_TRACE(path.toStdString());
        app.prompts.messages.clear();
        tick(1);
        app.prompts.files.enqueue(path);
        bar->item(u"FileExportDatabase"_s)->trigger();
        ASSERT_EQ(app.prompts.messages.size(), 1);
        EXPECT_TRUE(app.prompts.messages[0].contains(u"is the library open in the program"))
            << app.prompts.messages[0].toStdString();
        EXPECT_EQ(libraryDump(App->libraryDb()), dump);
        EXPECT_EQ(fileChecksum(libraryFile), checksum);
        EXPECT_EQ(besideIt(libraryFile) + besideIt(symlink), beside) << "no part file, the links kept";
        // An export that replaced the link by a plain file would leave the library whole and still
        // lose the link.
        EXPECT_TRUE(QFileInfo(symlink).isSymLink());
    }

    // Another name is exported to as before.
    const QString other = app.home.file(u"Documents/NWI only.rsd"_s);
    app.prompts.messages.clear();
    // The tick on study 1 is still set from the loop, which is why the new file holds NWI alone.
    app.prompts.files.enqueue(other);
    bar->item(u"FileExportDatabase"_s)->trigger();
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_EQ(fileChecksum(libraryFile), checksum);
    QSqlDatabase exported = openTestDatabase(other, u"exported"_s);
    EXPECT_EQ(rowsOf(exported, u"SELECT StockTicker FROM Stocks"_s), QStringList{u"NWI"_s});
    exported = QSqlDatabase();
    closeTestDatabase(u"exported"_s);
}

// The menu and the drop have to apply the same rules: a file that is no whole study is refused
// with a message that names it and gives the reason, and the library file stays the same to the
// byte.
TEST_F(LibraryRecordsWindow, ImportSsgByMenuOrDropRefusesWhatTheLibraryCouldNotOpen)
{
    importThreeStudies();
    MenuBar *bar = MenuBar::of(App->libraryWindow());
    const QByteArray whole = readFile(samplePath("steady-grower.ssg"));
    // Writes the bytes under Documents and returns the path, so the table of cases can make its
    // files in place.
    const auto file = [&](const QString &name, const QByteArray &bytes) {
        const QString path = app.home.file(u"Documents/"_s + name);
        writeFile(path, bytes);
        return path;
    };
    // A folder with a study file's name, to see that the name alone does not decide.
    QDir().mkpath(app.home.file(u"Documents/folder.ssg"_s));
    // The unusual files are built from a whole study: 63 extra lines bring its 537 to 600, the
    // first 16 bytes of a PNG are put in front of it, and it is repeated until it passes one
    // megabyte. The PNG bytes are given with their length because they contain zeros, at which a
    // plain C string would end.
    const struct {
        QString path;
        const char16_t *told;
    } cases[] = {
        {file(u"empty.ssg"_s, {}), u"not hold a whole study"},
        {file(u"one-line.ssg"_s, "Northwind Instruments Inc\r\n"), u"not hold a whole study"},
        {file(u"six-hundred.ssg"_s, whole + QByteArray("extra\r\n").repeated(63)), u"not hold a whole study"},
        {file(u"binary.ssg"_s, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + whole), u"binary data"},
        {makeLibrary(app.home.file(u"Documents/library.ssg"_s), library::exportTableStatements()), u"is a database"},
        {file(u"big.ssg"_s, whole.repeated(1024 * 1024 / whole.size() + 1)), u"not hold a whole study"},
        {app.home.file(u"Documents/folder.ssg"_s), u"not an ordinary file"},
    };
    const QStringList dump = libraryDump(App->libraryDb());
    const QString checksum = fileChecksum(App->libraryDb().databaseName());
    for (const auto &c : cases) {
        const QString name = QFileInfo(c.path).fileName();
        for (const char *way : {"menu", "drop"}) {
            SCOPED_TRACE(name.toStdString() + " by " + way);
            app.prompts.messages.clear();
            // The string_view makes this a comparison of the text; two char pointers would be
            // compared by address.
            if (way == std::string_view("menu")) {
                app.prompts.files.enqueue(c.path);
                bar->item(u"ImportSSG"_s)->trigger();
            } else {
                drop(c.path);
            }
            ASSERT_EQ(app.prompts.messages.size(), 1);
            EXPECT_TRUE(app.prompts.messages[0].contains(u'"' + name + u'"')) << app.prompts.messages[0].toStdString();
            EXPECT_TRUE(app.prompts.messages[0].contains(c.told)) << app.prompts.messages[0].toStdString();
            EXPECT_EQ(libraryDump(App->libraryDb()), dump);
            EXPECT_EQ(fileChecksum(App->libraryDb().databaseName()), checksum);
            EXPECT_EQ(App->stockCount(), 3);
        }
    }

    // A whole study with LF line ends and no last line end is one.
    app.prompts.messages.clear();
    drop(samplePath("accented-mixed.ssg"));
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    // The library already has a BRM from the three imports. The new one gets a row of its own,
    // with ID 4, and replaces nothing.
    EXPECT_EQ(rows(u"SELECT ID, StockTicker FROM Stocks WHERE ID > 3"_s), QStringList{u"4|BRM"_s});
    EXPECT_EQ(libraryForm::stockList(App->libraryWindow())->model()->rowCount(), 4);
}

// Notes may be far longer than the field displays. Each case writes such a study to a file, then
// takes it through File > Open, Save to Library and Import .ssg, and the full text must come out
// each time.
TEST_F(LibraryRecordsWindow, AStudyExportedWithLongNotesOpensAgainAndIsSavedWhole)
{
    LibraryWindow &library = *App->libraryWindow();
    MenuBar *bar = MenuBar::of(&library);
    const QString sg = app.home.file(u"Documents/sg.ssg"_s);
    const struct {
        const char *what;
        qsizetype length;
        bool fromLibrary; // exported from a library row; else pasted into the file's window, Ctrl+E
    } cases[] = {
        {"40,000 characters pasted", 40'000, false},
        {"1.1 MB pasted", 1'100'000, false},
        {"1.1 MB from the library", 1'100'000, true},
        {"5 MB from the library", 5'000'000, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied at the start of each pass, so that the queries without a WHERE find just the row
        // made in it.
        exec(u"DELETE FROM Stocks"_s);
        // The phrase is 16 characters long, so it is repeated once more than needed and then cut:
        // 40,000 / 16 + 1 = 2,501 copies make 40,016 characters, of which 40,000 are kept. The
        // accented letter makes the length in characters differ from the length in UTF-8 bytes.
        const QString notes = u"Margins widen \u00e9 "_s.repeated(c.length / 16 + 1).left(c.length);
        // The export of the pass before wrote its long notes into this same file, so it is set
        // back to the sample.
        writeFile(sg, readFile(samplePath("steady-grower.ssg")));
        if (c.fromLibrary) {
            app.prompts.files.enqueue(sg);
            bar->item(u"ImportSSG"_s)->trigger();
            study::StudyLines lines;
            study::splitText(rows(u"SELECT SSG FROM Stocks"_s).value(0), lines);
            lines[line::StudyNotes] = notes;
            QSqlQuery update(App->libraryDb());
            // The notes go both into the study text and into the row's own column, as a save from
            // a window would leave them.
            update.prepare(u"UPDATE Stocks SET SSG = ?, Notes = ?"_s);
            update.addBindValue(study::serialise(lines));
            update.addBindValue(notes);
            ASSERT_TRUE(update.exec());
            tick(rows(u"SELECT ID FROM Stocks"_s).value(0).toLongLong());
            app.prompts.files.enqueue(sg);
            bar->prepare();
            bar->item(u"FileExportSSG"_s)->trigger();
        } else {
            QFileOpenEvent opening(sg); // from the file manager
            QCoreApplication::sendEvent(App, &opening);
            ASSERT_EQ(studyWindows().size(), 1) << app.prompts.messages.join(u'|').toStdString();
            ssWindow *w = studyWindows().constFirst();
            QApplication::setActiveWindow(w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            auto *field = control<QPlainTextEdit>(w, "efNotes");
            // In a text edit the mouse is handled by the viewport, so the click is sent there and
            // the keys to the field itself.
            QTest::mouseClick(field->viewport(), Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            // Pasted, because a million single key presses would take far too long.
            QGuiApplication::clipboard()->setText(notes);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            ASSERT_EQ(field->toPlainText(), notes);
            // No path is queued: the study came from this file, and the text read from sg below
            // shows that the export went back into it.
            QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier);
            closeStudyWindowsUnsaved();
        }
        ASSERT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
        study::StudyLines written;
        study::splitText(study::decodeText(readFile(sg)), written);
        ASSERT_EQ(written[line::StudyNotes], notes);

        // File > Open shows the notes in part and keeps them whole; Save to Library stores them so.
        bar->prepare();
        // The Open command is used from a study window's menu, so a new, empty window is made
        // first.
        bar->item(u"FileNew"_s)->trigger();
        ASSERT_EQ(studyWindows().size(), 1);
        app.prompts.files.enqueue(sg);
        ASSERT_TRUE(chooseMenuItem(*studyWindows().constFirst(), "FileImportSSG"));
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').left(200).toStdString();
        ssWindow *opened = nullptr;
        // The opened study is told from the blank one by its title, which is the file's name.
        for (ssWindow *w : studyWindows())
            opened = w->windowTitle() == u"sg.ssg" ? w : opened;
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->studyLines()[line::StudyNotes], notes);
        auto *field = control<QPlainTextEdit>(opened, "efNotes");
        // The field holds no more than the first kShownInField characters and is read-only. The
        // whole notes stay in the study's lines, so an edit of the shortened text cannot replace
        // them.
        EXPECT_EQ(field->toPlainText(), notes.left(text::kShownInField));
        EXPECT_TRUE(field->isReadOnly());
        exec(u"DELETE FROM Stocks"_s);
        ASSERT_TRUE(chooseMenuItem(*opened, "SaveToLibrary"));
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').left(200).toStdString();
        // Stored whole although the field showed a part: the save takes the notes from the study,
        // not from the field.
        EXPECT_EQ(rows(u"SELECT Notes FROM Stocks"_s), QStringList{notes});
        study::StudyLines saved;
        study::splitText(rows(u"SELECT SSG FROM Stocks"_s).value(0), saved);
        EXPECT_EQ(saved[line::StudyNotes], notes);
        closeStudyWindowsUnsaved();

        // Import .ssg stores the study as the file holds it.
        exec(u"DELETE FROM Stocks"_s);
        app.prompts.files.enqueue(sg);
        bar->item(u"ImportSSG"_s)->trigger();
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').left(200).toStdString();
        // The row must equal the file's decoded text exactly, with no detour through a window that
        // could add computed lines.
        EXPECT_EQ(rows(u"SELECT SSG FROM Stocks"_s), QStringList{study::decodeText(readFile(sg))});
        app.prompts.messages.clear();
    }
}

// A source library with seventeen rows, of which four are whole studies within the size limit.
// Those four come in, the other thirteen are counted, and the ones over the limit are named. Long
// but whole studies and one with bare line feeds belong to the accepted ones.
TEST_F(LibraryRecordsWindow, ImportDatabaseLeavesOutAndCountsStudiesTheLibraryCouldNotOpen)
{
    importThreeStudies();
    const QString whole = QString::fromUtf8(readFile(samplePath("steady-grower.ssg")));
    const QString lfOnly = QString::fromUtf8(readFile(samplePath("accented-mixed.ssg")));
    study::StudyLines lines;
    study::splitText(whole, lines);
    // The string literal carries its length, so the zero character in the middle stays part of the
    // text.
    lines[line::PreparedBy] = u"W\0J"_s;
    const QString withNul = study::serialise(lines);
    lines[line::PreparedBy].clear();
    lines[line::StudyCompanyName] = QString(40000, u'N');
    const QString longName = study::serialise(lines);
    lines[line::StudyNotes] = QString(1'100'000, u'n');
    const QString longNotes = study::serialise(lines);
    // Larger than any study: in characters, and in UTF-8 bytes alone.
    lines[line::StudyNotes].clear();
    // The bytes still free under the limit when the notes are empty, measured as the study would
    // be written.
    const qint64 room = study::kLargestStudy - study::writtenSize(lines);
    // One ASCII character more than fits, so the study is over the limit by a single byte.
    lines[line::StudyNotes] = QString(room + 1, u'n');
    const QString over = study::serialise(lines);
    // The accented letter takes two bytes in UTF-8. With room for 10 bytes this makes 6 characters
    // and 12 bytes: too large when written, though few enough when characters are counted.
    lines[line::StudyNotes] = QString(room / 2 + 1, u'\u00e9');
    const QString wide = study::serialise(lines);
    // Confirms that the study is within the limit by characters, so only a count of bytes can
    // refuse it.
    ASSERT_LE(wide.size(), study::kLargestStudy);
    // Another window's edit stays what it was.
    auto edited = openStudy("cyclical-with-loss.ssg");
    control<QLineEdit>(*edited, "efCompanyName")->setText(u"Typed Co"_s);
    ASSERT_TRUE(edited->hasUnsavedChanges());

    // The study column declared without a type holds whatever was put in, as in a library another
    // program damaged.
    const QString source = app.home.file(u"Documents/mixed.rsd"_s);
    QString table = library::exportTableStatements()[0];
    // SQLite turns numbers put into a varchar column into text. Without the type they stay what
    // they are, so 42 is kept as an integer and 1.5 as a real.
    table.replace(u"SSG varchar"_s, u"SSG"_s).replace(u"Description varchar"_s, u"Description"_s);
    makeLibrary(source, {table});
    {
        QSqlDatabase made = openTestDatabase(source, u"made-library"_s);
        QSqlQuery insert(made);
        insert.prepare(u"INSERT INTO Stocks (StockTicker, SSG, Description) VALUES (?, ?, ?)"_s);
        const struct {
            const char *ticker;
            // An empty pair of braces gives an invalid QVariant, which is bound as NULL.
            QVariant ssg, description;
        } stored[] = {
            {"GOOD", whole, u"kept"_s},
            {"BLOB", whole.toUtf8(), {}},
            {"INT", 42, {}},
            {"REAL", 1.5, {}},
            {"EMPTY", u""_s, {}},
            {"NULL", QVariant(QMetaType::fromType<QString>()), {}},
            {"ONE", u"Northwind Instruments Inc"_s, {}},
            {"NUL", withNul, {}},
            {"LONG", longName, {}},
            {"NOTES", longNotes, {}},
            {"DESCBLOB", whole, QByteArray("\x01\x02", 2)},
            {"LF", lfOnly, {}},
            {"OVER", over, {}},
            {"WIDE", wide, {}},
            {"LONGDESC", whole, QString(study::kLargestStudy + 1, u'd')},
        };
        for (const auto &row : stored) {
            insert.addBindValue(QString::fromLatin1(row.ticker));
            insert.addBindValue(row.ssg);
            insert.addBindValue(row.description);
            ASSERT_TRUE(insert.exec()) << row.ticker;
        }
        // The query still refers to the connection, so it is emptied before the connection can be
        // let go.
        insert = QSqlQuery();
        // SQLite makes these two values itself, so the test need not build them in memory. The
        // first is a blob of 150 MB. The second is 2,200,000 characters of text, since hex writes
        // two for each byte: below the size limit, but a single line and so no whole study.
        execAll(made, {u"INSERT INTO Stocks (StockTicker, SSG) VALUES ('HUGE', zeroblob(150 * 1024 * 1024))"_s,
                       u"INSERT INTO Stocks (StockTicker, SSG) VALUES ('BIGTEXT', hex(zeroblob(1100000)))"_s});
        made = QSqlDatabase();
        closeTestDatabase(u"made-library"_s);
    }
    ASSERT_GT(QFileInfo(source).size(), 150 * 1024 * 1024);
    const QStringList dump = libraryDump(App->libraryDb());

    app.prompts.files.enqueue(source);
    MenuBar::of(App->libraryWindow())->item(u"FileImportDatabase"_s)->trigger();
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].startsWith(u"4 of 17 studies imported. 13 left out"))
        << app.prompts.messages[0].toStdString();
    // LONGDESC is named for its description, as its study is a good one. BIGTEXT is left out and
    // counted but not named, because it is under the limit.
    EXPECT_TRUE(app.prompts.messages[0].endsWith(u"(empty, binary, not a whole study or larger than 16 MB). Larger "
                                                 u"than 16 MB: OVER, WIDE, LONGDESC, HUGE."))
        << app.prompts.messages[0].toStdString();
    EXPECT_EQ(control<QLineEdit>(*edited, "efCompanyName")->text(), u"Typed Co");
    EXPECT_TRUE(edited->hasUnsavedChanges());
    // The ticker, the type and the description of the rows that came in. A missing description
    // stays NULL and is not turned into an empty text.
    EXPECT_EQ(rows(u"SELECT StockTicker, typeof(SSG), Description FROM Stocks WHERE ID > 3 ORDER BY ID"_s),
              QStringList({u"GOOD|text|kept"_s, u"LONG|text|NULL"_s, u"NOTES|text|NULL"_s, u"LF|text|NULL"_s}));
    EXPECT_EQ(rows(u"SELECT SSG FROM Stocks WHERE ID > 3 ORDER BY ID"_s),
              QStringList({whole, longName, longNotes, lfOnly}));
    EXPECT_EQ(App->stockCount(), 7);
    EXPECT_EQ(libraryForm::stockList(App->libraryWindow())->model()->rowCount(), 7);
    // SQLite does not by default give freed pages back to the file system, so a large value copied
    // in and deleted again would still show in the file's size.
    EXPECT_LT(QFileInfo(App->libraryDb().databaseName()).size(), 4 * 1024 * 1024);
    // Apart from the two new rows the library is as it was.
    exec(u"DELETE FROM Stocks WHERE ID > 3"_s);
    EXPECT_EQ(libraryDump(App->libraryDb()), dump);
}

// The open library cannot be its own source, whether named directly or through a link, and a
// source locked by another connection is reported as busy. In each case there is one message, no
// question and no change.
TEST_F(LibraryRecordsWindow, ImportDatabaseRefusesTheOpenLibraryAndSaysWhenASourceIsBusy)
{
    importThreeStudies();
    const QString libraryFile = App->libraryDb().databaseName();
    const QString symlink = app.home.file(u"library-link.rsd"_s);
    ASSERT_TRUE(QFile::link(libraryFile, symlink));
    const QString locked = makeLibrary(app.home.file(u"Documents/locked.rsd"_s), library::exportTableStatements());
    QSqlDatabase otherProgram = openTestDatabase(locked, u"other-program"_s);
    // An exclusive transaction keeps other connections from reading the file. It stays open
    // through all the cases and is rolled back at the end, when the connection can be closed.
    execAll(otherProgram, {u"BEGIN EXCLUSIVE"_s, u"INSERT INTO Stocks (StockTicker) VALUES ('OTHER')"_s});

    const struct {
        QString path;
        const char16_t *told;
    } cases[] = {
        {libraryFile, u"is the library open in the program"},
        {symlink, u"is the library open in the program"},
        {locked, u"is busy: another program is using it"},
    };
    const QStringList dump = libraryDump(App->libraryDb());
    const QString checksum = fileChecksum(libraryFile);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        app.prompts.messages.clear();
        app.prompts.files.enqueue(c.path);
        MenuBar::of(App->libraryWindow())->item(u"FileImportDatabase"_s)->trigger();
        ASSERT_EQ(app.prompts.messages.size(), 1);
        EXPECT_TRUE(app.prompts.messages[0].startsWith(u"Unable to import database"));
        EXPECT_TRUE(app.prompts.messages[0].contains(c.told)) << app.prompts.messages[0].toStdString();
        EXPECT_TRUE(app.prompts.questions.isEmpty());
        EXPECT_EQ(libraryDump(App->libraryDb()), dump);
        EXPECT_EQ(fileChecksum(libraryFile), checksum);
        EXPECT_EQ(libraryForm::stockList(App->libraryWindow())->model()->rowCount(), 3);
    }
    execAll(otherProgram, {u"ROLLBACK"_s});
    otherProgram = QSqlDatabase();
    closeTestDatabase(u"other-program"_s);
}

// A study export replaces its target, so a library chosen by mistake would be lost. Both ways of
// exporting are tried on the open library and on another one that no connection holds.
TEST_F(LibraryRecordsWindow, NoStudyFileIsWrittenOverALibrary)
{
    importThreeStudies();
    const QString libraryFile = App->libraryDb().databaseName();
    const QString otherLibrary = makeLibrary(app.home.file(u"Documents/Other.rsd"_s), library::exportTableStatements());
    const struct {
        const char *way;
        std::function<void()> exportTo;
    } ways[] = {
        {"Export .ssg of the library window",
         [&] {
             // The library window exports ticked rows, so without a tick there would be nothing to
             // write and the refusal could not be seen.
             tick(1);
             MenuBar *bar = MenuBar::of(App->libraryWindow());
             bar->prepare();
             bar->item(u"FileExportSSG"_s)->trigger();
         }},
        {"Ctrl+E in a study window",
         [&] {
             auto w = openStudy();
             // Ctrl+E in a study window needs a change to export.
             typeNotes(*w, u"changed"_s);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
             // A refused export has stored nothing, so the window must go on counting the change
             // as unsaved.
             EXPECT_TRUE(w->hasUnsavedChanges());
         }},
    };
    for (const QString &target : {libraryFile, otherLibrary}) {
        const QStringList dump = libraryDump(App->libraryDb());
        // Taken of the target, which in the second round is not the library the dump describes.
        const QString checksum = fileChecksum(target);
        for (const auto &way : ways) {
            SCOPED_TRACE(way.way + (" to " + QFileInfo(target).fileName().toStdString()));
            app.prompts.messages.clear();
            app.prompts.files.enqueue(target);
            way.exportTo();
            ASSERT_EQ(app.prompts.messages.size(), 1);
            EXPECT_TRUE(app.prompts.messages[0].contains(u"is a database, not a study file"))
                << app.prompts.messages[0].toStdString();
            EXPECT_EQ(fileChecksum(target), checksum);
            EXPECT_EQ(libraryDump(App->libraryDb()), dump);
        }
    }
}

// The commands refill the source list while a name is still in the edit field. The typed name has
// to be stored before the refill, or the field would go and the name with it.
TEST_F(LibraryRecordsWindow, ARenameInProgressIsStoredWhenAToolbarCommandRefillsTheSourceList)
{
    LibraryWindow &library = *App->libraryWindow();
    MenuBar::of(&library)->item(u"NewPortfolio"_s)->trigger();
    LibraryListbox *list = libraryForm::sourceList(&library);
    ASSERT_EQ(list->ListCount(), 2);
    // The list's clock: each renaming's clicks come long after the last.
    qint64 now = 1000;
    list->LibraryList->ticks = [&now] { return now; };
    struct Case {
        const char *command; // a toolbar item pressed while the name is still being typed
        const char *typed;
    };
    // Both passes rename the same row: the first portfolio becomes "Growth", then "Income". The
    // lists added by the commands must not push it from row 1.
    for (const Case &c : {Case{"NewPortfolio", "Growth"}, Case{"Investment", "Income"}}) {
        now += 100;
        list->setSelectedIndex(1);
        ASSERT_TRUE(list->InlineEditable) << c.command;
        doubleClickSourceRow(list, 1);
        ASSERT_TRUE(list->rowEditField->isVisible()) << c.command;
        list->rowEditField->selectAll();
        QTest::keyClicks(list->rowEditField, QLatin1String(c.typed));
        // The text is in the field and no Return has been sent, so at this point nothing has
        // committed the name.
        ASSERT_EQ(list->rowEditField->text(), QLatin1String(c.typed)) << c.command;
        // A toolbar button takes no focus: the field is still open when the command runs.
        libraryForm::toolbar(&library)->item(c.command)->trigger();
        // The row's tag is its ID in PortfolioList. It is read after the refill, which checks that
        // the renamed portfolio still stands in this row with the right ID.
        const QString firstTag = list->rowTag(1).toString();
        EXPECT_EQ(rows(u"SELECT PortfolioName FROM PortfolioList WHERE ID = "_s + firstTag), QStringList{c.typed})
            << c.command;
        EXPECT_EQ(list->List(1), QLatin1String(c.typed)) << c.command;
    }
}

// The quote date typed is the row's price date from the study's first Save to Library on, and the
// study opened from the row shows it; a new row without one takes the study's own date (line 240).
TEST_F(LibraryRecordsWindow, TheQuoteDateTypedIsTheRowsPriceDateFromTheFirstSave)
{
    const QString grower = samplePath("steady-grower.ssg");
    // Goes by Ctrl+N from the library window, which must be active to get the key, and fills in a
    // ticker, a company and a price. These make a study that can be saved.
    const auto newStudy = [] {
        LibraryWindow *library = App->libraryWindow();
        library->show();
        QApplication::setActiveWindow(library);
        EXPECT_TRUE(QTest::qWaitForWindowActive(library));
        QTest::keyClick(library, Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(studyWindows().size(), 1);
        ssWindow *w = studyWindows().value(0);
        // The lambda returns a value and so cannot use ASSERT; the null goes back to the loop,
        // which asserts on it.
        if (!w)
            return w;
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        type(control<QLineEdit>(w, "efTickerSymbol"), u"ZTL"_s);
        type(control<QLineEdit>(w, "efCompanyName"), u"Zeta Tools"_s);
        typeOver(control<QLineEdit>(w, "efCurrentPrice"), u"50"_s);
        return w;
    };
    const auto fromLibrary = [&] {
        app.prompts.files.enqueue(grower);
        EXPECT_TRUE(chooseMenuItem(*App->libraryWindow(), "ImportSSG"));
        return openFromList(u"NWI"_s);
    };
    // How the study is opened, then what is typed and what must be stored. The third case types
    // nothing, and so expects the date the study file itself gives, 3/31/2024.
    const struct {
        const char *what;
        std::function<ssWindow *()> open;
        const char *ticker;
        const char *typed;     // into the quote date field; nothing typed when empty
        const char *priceDate; // the row's, and the field's once opened from it
    } cases[] = {
        {"a new study", newStudy, "ZTL", "12/15/2024", "12/15/2024"},
        {"a study file", [&] { return openFile(grower); }, "NWI", "12/15/2024", "12/15/2024"},
        {"a study file, no date typed", [&] { return openFile(grower); }, "NWI", "", "3/31/2024"},
        {"a study of the library", fromLibrary, "NWI", "12/15/2024", "12/15/2024"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec(u"DELETE FROM Stocks"_s);
        ssWindow *w = c.open();
        ASSERT_TRUE(w);
        // An empty string begins with its ending zero, so this is false when the case types no
        // date.
        if (*c.typed)
            typeOver(control<QLineEdit>(w, "efQuoteDate"), QLatin1String(c.typed));
        pressSave(*w);
        ASSERT_FALSE(w->stockRowId().isEmpty()) << app.prompts.messages.join(u'|').toStdString();
        EXPECT_EQ(rows(u"SELECT StockTicker, PriceDate FROM Stocks"_s),
                  QStringList{QLatin1String(c.ticker) + u'|' + QLatin1String(c.priceDate)});
        // Closed before the study is opened from the list, because openFromList recognises its
        // window by its being new.
        closeStudyWindowsUnsaved();

        ssWindow *reopened = openFromList(QLatin1String(c.ticker));
        ASSERT_TRUE(reopened);
        EXPECT_EQ(control<QLineEdit>(reopened, "efQuoteDate")->text(), c.priceDate);
        // Filling the date field from the row must not count as an edit, or every study opened
        // would ask to be saved on closing.
        EXPECT_FALSE(reopened->hasUnsavedChanges());
        closeStudyWindowsUnsaved();
    }
}

// A study taken in by Import .ssg or a drop has its notes in its notes line alone: opened from the
// library it shows them, and an edit of them is what the next save stores. A row's own notes stay
// what the window shows.
TEST_F(LibraryRecordsWindow, AnImportedStudyShowsItsNotesAndAnEditOfThemIsSaved)
{
    // The notes are put into the study's text before the file is written, so the import has them
    // from the notes line and nowhere else.
    study::StudyLines lines;
    study::splitText(study::decodeText(readFile(samplePath("steady-grower.ssg"))), lines);
    lines[line::StudyNotes] = u"Margins widen each year"_s;
    const QString path = app.home.file(u"Documents/NWI.ssg"_s);
    writeFile(path, study::serialise(lines).toUtf8());
    const auto importByMenu = [&] {
        app.prompts.files.enqueue(path);
        ASSERT_TRUE(chooseMenuItem(*App->libraryWindow(), "ImportSSG"));
    };
    // In the last case the row has notes of its own that differ from the notes line, and the row's
    // notes are the ones to be shown.
    const struct {
        const char *what;
        std::function<void()> takeIn;
        const char *rowNotes; // set into the row's own column; none when empty
        const char *shown;
    } cases[] = {
        {"Import .ssg", importByMenu, "", "Margins widen each year"},
        {"a drop", [&] { drop(path); }, "", "Margins widen each year"},
        {"notes of the row's own", importByMenu, "Met the CFO", "Met the CFO"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec(u"DELETE FROM Stocks"_s);
        // A failed ASSERT inside takeIn ends only that function, so this check is needed to stop
        // the test as well.
        ASSERT_NO_FATAL_FAILURE(c.takeIn());
        // The import leaves the row's Notes column without text. COALESCE makes a NULL and an
        // empty text look the same here.
        ASSERT_EQ(rows(u"SELECT StockTicker, COALESCE(Notes, '') FROM Stocks"_s), QStringList{u"NWI|"_s});
        if (*c.rowNotes) {
            execAll(App->libraryDb(), {u"UPDATE Stocks SET Notes = '"_s + QLatin1String(c.rowNotes) + u'\''});
            // The column was changed in the database directly, so the window is told to read its
            // list again before the study is opened from it.
            App->libraryWindow()->UpdateLibraryList();
        }
        ssWindow *w = openFromList(u"NWI"_s);
        ASSERT_TRUE(w);
        auto *notes = control<QPlainTextEdit>(w, "efNotes");
        EXPECT_EQ(notes->toPlainText(), c.shown);
        EXPECT_FALSE(w->hasUnsavedChanges());

        notes->setFocus();
        // Ctrl+End puts the cursor behind the last character, so the typed words are added: "Met
        // the CFO" becomes "Met the CFO, cash grows".
        QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(notes, u", cash grows"_s);
        const QString edited = QLatin1String(c.shown) + u", cash grows"_s;
        EXPECT_EQ(notes->toPlainText(), edited);
        pressSave(*w);
        EXPECT_EQ(rows(u"SELECT Notes FROM Stocks"_s), QStringList{edited});
        study::StudyLines saved;
        study::splitText(rows(u"SELECT SSG FROM Stocks"_s).value(0), saved);
        // The save has to bring the row's column and the notes line of the study text to the same
        // words. If one kept the old notes, an export or the next opening could bring them back.
        EXPECT_EQ(saved[line::StudyNotes], edited);
        closeStudyWindowsUnsaved();

        ssWindow *reopened = openFromList(u"NWI"_s);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(control<QPlainTextEdit>(reopened, "efNotes")->toPlainText(), edited);
        closeStudyWindowsUnsaved();
    }
}
