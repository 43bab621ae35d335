/*
 * Checks how stored studies open from the library window, and what becomes of their changes on
 * saving and quitting. The fixture fills a library before the window starts; tests then click and
 * type as a user would and compare the study windows with the database rows. Prompts take their
 * answers from queues, which must be filled before the action that asks. A window has to be active
 * before shortcuts are sent to it, and tests that quit read the library file again through a
 * connection of their own.
 */
#include "Controls.h"
#include "KeyPresses.h"
#include "LibraryWindowFixture.h"
#include "MenuCommands.h"
#include "SqlHelpers.h"
#include "StudyWindows.h"
#include "TempHome.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "app/WebWindows.h"
#include "controls/FormList.h"
#include "controls/LibraryListbox.h"
#include "library_window/LibraryWindow.h"
#include "menus/Toolbar.h"
#include "study/CompanyFields.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <functional>

namespace line = study::line;

namespace {

// MERIVANE_TEST_DATA is a string literal set at build time, so the compiler joins it to the slash.
// The bytes are read as UTF-8.
QString sampleText(const char *name)
{
    return QString::fromUtf8(readFile(QStringLiteral(MERIVANE_TEST_DATA "/") + QLatin1String(name)));
}

// Stands in for the web window, which the windows' tests do not link: each opened is a shown window
// with a download under way, which its close stops. Installed for the life of the object.
class DownloadingWebWindows : public WebWindowOpener {
public:
    DownloadingWebWindows() { setWebWindowOpener(this); }
    ~DownloadingWebWindows() override
    {
        // Uninstalled first, so that no request can reach this object while its windows are being
        // deleted.
        setWebWindowOpener(nullptr);
        // A window that has closed deletes itself and its QPointer turns null, and deleting null
        // does nothing; what remains here are windows still open.
        for (const QPointer<QWidget> &window : std::as_const(windows))
            delete window.data();
    }

    void open(const WebWindowRequest &) override
    {
        // The window has no parent. It frees itself on closing, which is why the list holds
        // QPointers and not plain pointers.
        auto *window = new Downloading(stopped);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        windows.append(window);
    }

    int stopped = 0; // downloads stopped by a window's close
    QList<QPointer<QWidget>> windows;

private:
    // Counts into the opener's own counter by reference, so the opener must outlive its windows;
    // its destructor deletes those that are left.
    struct Downloading : QWidget {
        explicit Downloading(int &count) : stops(count) {}
        void closeEvent(QCloseEvent *event) override
        {
            ++stops;
            QWidget::closeEvent(event);
        }
        int &stops;
    };
};

// A library of three stored studies (one damaged) and a holding of the first, opened as at start-up.
struct LibraryOpenStudy : LibraryWindowFixture {
    QString steady = sampleText("steady-grower.ssg");

    // Rows are written before start(), so the window finds them as it opens. The bound texts keep
    // their doubled quotes: the column really holds the firm''s plan, which the study window shows
    // with a single quote.
    void SetUp() override
    {
        writeLibrary([this](QSqlDatabase &db) {
            execAll(db, olderLibraryTables());
            QSqlQuery query(db);
            query.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG, Description, "
                          "Notes, Projection) VALUES (?,?,?,?,?,?,?,?,?,?)");
            // Values follow the column order of the statement above. Row 1's projection of 2.7
            // tests reading a fraction, and row 3 holds the first half of a good study text to
            // make it damaged.
            const QVariantList studies[] = {
                {1, "STDY", "Steady", "1/2/2025", "10", "1/3/2025", steady, "the firm''s plan", "watch ''this''",
                 "2.7"},
                {2, "YNG", "Young", "1/2/2025", "10", "1/3/2025", sampleText("young-no-dividend.ssg"), "", "", ""},
                {3, "BAD", "Damaged", "1/2/2025", "10", "1/3/2025", steady.left(steady.size() / 2), "", "", "2"},
            };
            for (const QVariantList &values : studies) {
                // Binding starts again at the first placeholder after each exec, so one prepared
                // query serves the three rows.
                for (const QVariant &value : values)
                    query.addBindValue(value);
                ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
            }
            // Holding 7 has its own quote date, 4/5/2025, unlike the stock row's 1/3/2025, so
            // tests can tell which row a date came from.
            execAll(db, {"INSERT INTO Investments VALUES (7, 'STDY', 'Steady', '5', '1', '1', '4/5/2025', '1')",
                         "INSERT INTO InvestList VALUES (4, 'Retirement', '7,')"});
        });
        start();
    }

    // Tests may leave changed studies open; closing them unsaved keeps them from carrying over
    // into the next test.
    void TearDown() override { closeStudyWindowsUnsaved(); }
};

} // namespace

TEST_F(LibraryOpenStudy, DoubleClickOpensTheRowsStudyWithItsLibraryTexts)
{
    ASSERT_EQ(App->studyWindowCount(), 0);
    doubleClick(stockList(), "STDY");
    QList<ssWindow *> opened = studyWindows();
    ASSERT_EQ(opened.size(), 1);
    ssWindow *study = opened[0];
    study::StudyLines lines;
    // The expected title is taken from the same text that was stored, so it need not be written
    // out here.
    study::splitText(steady, lines);
    EXPECT_EQ(study->windowTitle(), lines[line::StudyCompanyName]);
    EXPECT_EQ(control<QPlainTextEdit>(study, "efDescription")->toPlainText(), "the firm's plan");
    EXPECT_EQ(control<QPlainTextEdit>(study, "efNotes")->toPlainText(), "watch 'this'");
    // The stored 2.7 loses its fraction; rounding would give 3.
    EXPECT_EQ(study->projection(), 2);
    EXPECT_EQ(study->stockRowId(), "1");
    // Opened from the stock list, so no holding is tied to it; the holdings list would give 7.
    EXPECT_TRUE(study->holdingRowId().isEmpty());
    EXPECT_EQ(control<QLineEdit>(study, "efQuoteDate")->text(), "1/3/2025");
    // Filling the fields on opening must not count as an edit, or closing an untouched study would
    // ask about saving.
    EXPECT_FALSE(study->hasUnsavedChanges());
    EXPECT_EQ(App->studyWindowCount(), 1);

    // Its save goes back to the same row, and only there.
    const QStringList others = rows("SELECT * FROM Stocks WHERE ID <> 1 ORDER BY ID");
    QApplication::setActiveWindow(study);
    // Ctrl+S below is a shortcut, which works only in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(study));
    control<QPlainTextEdit>(study, "efNotes")->setFocus();
    // Ctrl+End puts the cursor after the existing text, so the typed words are appended.
    QTest::keyClick(control<QPlainTextEdit>(study, "efNotes"), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(control<QPlainTextEdit>(study, "efNotes"), " soon");
    QTest::keyClick(control<QPlainTextEdit>(study, "efNotes"), Qt::Key_S, Qt::ControlModifier);
    // The save doubles the quotes again: the field's watch 'this' soon is stored as watch ''this''
    // soon.
    EXPECT_EQ(rows("SELECT Notes FROM Stocks WHERE ID=1"), QStringList{"watch ''this'' soon"});
    // Still three rows: the save updated row 1 and did not add one.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList{"3"});
    EXPECT_EQ(rows("SELECT * FROM Stocks WHERE ID <> 1 ORDER BY ID"), others);
}

// The row's notes are shown in place of the study's notes line, and a save stores them as shown,
// line breaks and all, also when only another field was typed.
TEST_F(LibraryOpenStudy, ASaveStoresTheNotesAsShown)
{
    doubleClick(stockList(), "STDY");
    ASSERT_EQ(studyWindows().size(), 1);
    ssWindow *study = studyWindows()[0];
    QApplication::setActiveWindow(study);
    ASSERT_TRUE(QTest::qWaitForWindowActive(study));
    auto *description = control<QPlainTextEdit>(study, "efDescription");
    description->setFocus();
    QTest::keyClick(description, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(description, " grows");
    QTest::keyClick(description, Qt::Key_S, Qt::ControlModifier);
    // Only the description was typed, yet the notes are written too and must come out as they
    // were, quotes doubled once and not twice.
    EXPECT_EQ(rows("SELECT Description, Notes FROM Stocks WHERE ID=1"),
              QStringList{"the firm''s plan grows|watch ''this''"});

    auto *notes = control<QPlainTextEdit>(study, "efNotes");
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    // Return puts a line break in the field. The Notes column keeps it, while the study's own
    // notes line has a space in its place.
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, "later");
    QTest::keyClick(notes, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(rows("SELECT Notes FROM Stocks WHERE ID=1"), QStringList{"watch ''this''\nlater"});
    EXPECT_EQ(study->studyLines()[line::StudyNotes], "watch 'this' later");
}

// Return and Enter on a list's row open its study as a double-click does: the row clicked, or the
// one Tab into the list frames without selecting it (here the one row a search leaves, as in a
// library of one study).
TEST_F(LibraryOpenStudy, ReturnAndEnterOpenTheRowsStudy)
{
    // Each entry gives the list, the source row that shows it and the holding ID the opened study
    // must carry. The view is a function, called once the source has been chosen.
    const struct {
        const char *list;
        int source; // the source list's row that shows it
        std::function<QAbstractItemView *()> view;
        const char *holding;
    } lists[] = {
        {"stock list", 0, [this] { return stockList(); }, ""},
        {"holdings list", 1, [this] { return holdingsList(); }, "7"},
    };
    // Two ways in, two lists and two keys make eight passes. Each pass must end with no study open
    // and an empty search, as the next expects exactly one window and its own rows.
    for (const bool tabbed : {false, true}) {
        for (const auto &l : lists) {
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                SCOPED_TRACE(testing::Message()
                             << l.list << (tabbed ? ", tabbed into" : ", clicked") << ", key " << key);
                // The study window of the pass before may have been active, and the clicks and
                // keys below are meant for the library window.
                QApplication::setActiveWindow(window);
                sourceList()->setSelectedIndex(l.source);
                QApplication::processEvents();
                QAbstractItemView *view = l.view();
                ASSERT_TRUE(view->isVisible());
                if (tabbed) {
                    searchField()->setFocus();
                    // The search leaves STDY as the one row, so the row that Tab frames is known.
                    QTest::keyClicks(searchField(), "STDY");
                    pressTab();
                    ASSERT_EQ(QApplication::focusWidget(), view);
                    ASSERT_EQ(view->currentIndex().row(), 0);
                    // The row is current but not selected, so the key has to act on the current
                    // row; code that went by the selection would open nothing here.
                    ASSERT_FALSE(view->selectionModel()->hasSelection());
                } else {
                    // On the ticker, which opens no cell for typing.
                    const QModelIndex ticker = indexOf(view, "STDY");
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(ticker).center());
                    ASSERT_TRUE(view->hasFocus());
                }
                // Qt marks the Enter key of the number pad with the keypad modifier, so the test
                // sends it that way.
                QTest::keyClick(view, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                const QList<ssWindow *> opened = studyWindows();
                ASSERT_EQ(opened.size(), 1);
                EXPECT_EQ(opened[0]->stockRowId(), "1");
                EXPECT_EQ(opened[0]->holdingRowId(), QLatin1String(l.holding));
                closeStudyWindowsUnsaved();
                searchField()->clear();
            }
        }
    }
    // Checked once after the eight passes, since messages pile up over the whole test.
    EXPECT_TRUE(app.prompts.messages.isEmpty());
}

TEST_F(LibraryOpenStudy, AHoldingOpensItsStudyAndADamagedTextOpensNothing)
{
    QApplication::setActiveWindow(window);
    sourceList()->setSelectedIndex(1);
    QApplication::processEvents();
    ASSERT_TRUE(holdingsList()->isVisible());
    doubleClick(holdingsList(), "STDY");
    QList<ssWindow *> opened = studyWindows();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0]->stockRowId(), "1");
    EXPECT_EQ(opened[0]->holdingRowId(), "7");
    // The quote date comes from the holding's row, while the notes below still come from the stock
    // row.
    EXPECT_EQ(control<QLineEdit>(opened[0], "efQuoteDate")->text(), "4/5/2025");
    EXPECT_EQ(control<QPlainTextEdit>(opened[0], "efNotes")->toPlainText(), "watch 'this'");

    sourceList()->setSelectedIndex(0);
    QApplication::processEvents();
    doubleClick(stockList(), "BAD");
    // The one window is the holding's study, still open from above.
    EXPECT_EQ(studyWindows().size(), 1) << "nothing opens";
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].contains("damaged")) << app.prompts.messages[0].toStdString();

    // A row whose study is gone gives the library's message.
    QSqlQuery(App->libraryDb()).exec("DELETE FROM Stocks WHERE ID=2");
    doubleClick(stockList(), "YNG");
    EXPECT_EQ(studyWindows().size(), 1);
    // The second message, after the damaged one. value() gives an empty string if it is absent, so
    // the check fails without reading past the end.
    EXPECT_EQ(app.prompts.messages.value(1),
              "SSG data file not found in the Stock Library. You may need to fetch the data again");
}

TEST_F(LibraryOpenStudy, AnalysisOpensTheChosenStudyAsNewOrABlankOne)
{
    ASSERT_EQ(App->studyWindowCount(), 0);
    QAction *analysis = libraryForm::toolbar(window)->item(QStringLiteral("Analysis"));
    // The click goes to the button the toolbar made for the action, as a user's would.
    QTest::mouseClick(libraryForm::toolbar(window)->widgetForAction(analysis), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(studyWindows().size(), 1);
    // No row is ticked yet, so a blank study opens.
    EXPECT_EQ(studyWindows()[0]->windowTitle(), "Untitled 1");
    // Closed so that the count of one further down means the study opened from the ticked row.
    studyWindows()[0]->close();
    QApplication::processEvents();

    // A ticked row opens as a new study: a save adds a row rather than replacing this one.
    tick(stockList(), "YNG");
    QTest::mouseClick(libraryForm::toolbar(window)->widgetForAction(analysis), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(studyWindows().size(), 1);
    // An empty row ID leaves the save no row to replace, though the study still knows that it came
    // from the library.
    EXPECT_TRUE(studyWindows()[0]->stockRowId().isEmpty());
    EXPECT_TRUE(studyWindows()[0]->openedFromLibrary());
    EXPECT_EQ(App->studyWindowCount(), 1);
}

// Opening a study shows its ticker without looking it up: the match list answers what the user
// types in the field, and only that.
TEST_F(LibraryOpenStudy, OpeningAStudyLooksUpNoTickerUntilTheUserTypes)
{
    // Both symbols begin with NWI, the ticker inside the sample text, though its row is filed as
    // STDY. A look-up on opening would therefore find matches and show up in the row count.
    execAll(App->symbolsDb(),
            {"DELETE FROM SymbolsList", "INSERT INTO SymbolsList VALUES ('NWI', 'Northwind Instruments Inc'), "
                                        "('NWIX', 'Northwind Index Fund')"});
    // The two ways of opening end in the same window, so the checks below run unchanged for both.
    // The file name is queued before the menu command asks for it.
    const struct {
        const char *from;
        std::function<void()> open;
    } openings[] = {
        {"the library", [this] { doubleClick(stockList(), "STDY"); }},
        {"a file",
         [this] {
             app.prompts.files.enqueue(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
             ASSERT_TRUE(chooseMenuItem(*window, "FileImportSSG"));
         }},
    };
    for (const auto &opening : openings) {
        SCOPED_TRACE(opening.from);
        opening.open();
        // Gives a look-up put off to the event loop its chance to run before the list is found
        // empty.
        QApplication::processEvents();
        ASSERT_EQ(studyWindows().size(), 1);
        ssWindow *study = studyWindows()[0];
        auto *ticker = control<QLineEdit>(study, "efTickerSymbol");
        auto *matches = control<FormList>(study, "Matchlist");
        ASSERT_EQ(ticker->text(), "NWI");
        EXPECT_FALSE(matches->isVisible());
        EXPECT_EQ(matches->rowCount(), 0) << "the study's own ticker was looked up";

        QApplication::setActiveWindow(study);
        ASSERT_TRUE(QTest::qWaitForWindowActive(study));
        ticker->setFocus();
        QTest::keyClick(ticker, Qt::Key_Down);
        EXPECT_EQ(matches->rowCount(), 0) << "Down lists matches of a ticker nobody typed";
        // Closes the list if Down has opened it, so that the match list seen after typing is a new
        // one.
        QTest::keyClick(matches, Qt::Key_Escape);

        ticker->setFocus();
        QTest::keyClick(ticker, Qt::Key_End);
        // Turns NWI into NW, the first edit by the user; both symbols begin with it, hence two
        // rows.
        QTest::keyClick(ticker, Qt::Key_Backspace);
        EXPECT_TRUE(matches->isVisible());
        EXPECT_EQ(matches->rowCount(), 2);
        // The ticker was edited, so the study is closed without saving, and the next opening again
        // finds a single window.
        closeStudyWindowsUnsaved();
    }
}

// Quitting from the library window asks about the changed study first and saves it into its row;
// the library is compacted only after that, and is whole afterwards.
TEST_F(LibraryOpenStudy, QuittingSavesAChangedStudyIntoItsRowBeforeCompacting)
{
    // The study is changed below but not saved, which leaves the saving to the quit.
    doubleClick(stockList(), "STDY");
    QList<ssWindow *> opened = studyWindows();
    ASSERT_EQ(opened.size(), 1);
    ssWindow *study = opened[0];
    QApplication::setActiveWindow(study);
    ASSERT_TRUE(QTest::qWaitForWindowActive(study));
    control<QPlainTextEdit>(study, "efNotes")->setFocus();
    QTest::keyClick(control<QPlainTextEdit>(study, "efNotes"), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(control<QPlainTextEdit>(study, "efNotes"), " soon");
    // Taken before the quit, to show afterwards that saving and compacting left the other rows
    // alone.
    const QStringList others = rows("SELECT * FROM Stocks WHERE ID <> 1 ORDER BY ID");

    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Must be queued before Ctrl+Q, which asks while the key is being handled.
    app.prompts.answers.enqueue(QMessageBox::Yes);
    QTest::keyClick(stockList(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(app.prompts.questions, QStringList{"Do you want to save changes to the Library?"});
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_TRUE(App->quitRequested());
    EXPECT_FALSE(window->isVisible());
    // Quitting also writes the window size file, not just the library.
    EXPECT_TRUE(QFileInfo::exists(paths::windowSizeFile()));

    // Reads the file itself through a separate connection, so the checks see what the quit left on
    // disk.
    QSqlDatabase db = openTestDatabase(paths::defaultLibraryFile(), "quit-check");
    EXPECT_EQ(rowsOf(db, "PRAGMA integrity_check"), QStringList{"ok"});
    EXPECT_EQ(rowsOf(db, "SELECT Notes FROM Stocks WHERE ID=1"), QStringList{"watch ''this'' soon"});
    EXPECT_EQ(rowsOf(db, "SELECT * FROM Stocks WHERE ID <> 1 ORDER BY ID"), others);
    // Drops this handle first: Qt wants no copy of a connection in use when it is removed by name.
    db = QSqlDatabase();
    closeTestDatabase("quit-check");
}

// Quitting asks about every changed study before anything stops: a quit cancelled at the last
// question leaves every window open, the study answered Don't Save still changed, and the web
// window's download running. Answered to the end, it closes every window and stops the download.
TEST_F(LibraryOpenStudy, QuittingAsksEveryQuestionBeforeAnythingStops)
{
    // A local of the test body, so it is destroyed, and uninstalled, before TearDown closes the
    // study windows.
    DownloadingWebWindows web;
    for (const char *ticker : {"STDY", "YNG"}) {
        // Noted before the double-click, so the new window is the one not in this list, whatever
        // order studyWindows() gives.
        QList<ssWindow *> opened = studyWindows();
        doubleClick(stockList(), QLatin1String(ticker));
        ssWindow *study = nullptr;
        for (ssWindow *shown : studyWindows()) {
            if (!opened.contains(shown))
                study = shown;
        }
        ASSERT_TRUE(study) << ticker;
        QApplication::setActiveWindow(study);
        ASSERT_TRUE(QTest::qWaitForWindowActive(study));
        auto *notes = control<QPlainTextEdit>(study, "efNotes");
        notes->setFocus();
        QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(notes, " soon");
    }
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The Web button is pressed with this one row ticked, and one web window opens.
    tick(stockList(), "STDY");
    pressLibraryToolbar("Web");
    ASSERT_EQ(web.windows.size(), 1);
    ASSERT_EQ(studyWindows().size(), 2);
    // Both must be changed, or the quit would ask fewer questions than there are answers queued.
    for (ssWindow *study : studyWindows())
        ASSERT_TRUE(study->hasUnsavedChanges()) << study->windowTitle().toStdString();
    const QString asked = QStringLiteral("Do you want to save changes to the Library?");

    // The web window opened since, and Ctrl+Q has to reach the library window.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // No for the first study and Cancel for the second. The first answer must have no effect yet,
    // since the quit is called off after it.
    app.prompts.answers.enqueue(QMessageBox::No);
    app.prompts.answers.enqueue(QMessageBox::Cancel);
    QTest::keyClick(stockList(), Qt::Key_Q, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(app.prompts.questions, QStringList({asked, asked}));
    EXPECT_FALSE(App->quitRequested());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(web.stopped, 0);
    // The QPointer is tested first, as it would be null had the window closed.
    EXPECT_TRUE(web.windows[0] && web.windows[0]->isVisible());
    const QList<ssWindow *> kept = studyWindows();
    EXPECT_EQ(kept.size(), 2);
    // Includes the study answered No: it must not be marked as unchanged until the quit goes
    // through.
    for (ssWindow *study : kept)
        EXPECT_TRUE(study->hasUnsavedChanges()) << study->windowTitle().toStdString();
    // Neither study's typed word has reached the library after the cancelled quit.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks WHERE Notes LIKE '% soon'"), QStringList{"0"});

    // Cleared so that the next comparison holds just the second quit's questions.
    app.prompts.questions.clear();
    // Again one answer for each study, and with no Cancel the quit runs to its end.
    app.prompts.answers.enqueue(QMessageBox::Yes);
    app.prompts.answers.enqueue(QMessageBox::No);
    QTest::keyClick(stockList(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(app.prompts.questions, QStringList({asked, asked}));
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_TRUE(App->quitRequested());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(studyWindows().isEmpty());
    // One web window was opened, so one close stops one download; a count of 2 would mean it was
    // closed twice.
    EXPECT_EQ(web.stopped, 1);
    // The study answered Save is stored, the one answered Don't Save is not.
    QSqlDatabase db = openTestDatabase(paths::defaultLibraryFile(), "quit-check");
    // Counts rows and names no ticker, because the test does not rely on which study is asked
    // about first.
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM Stocks WHERE Notes LIKE '% soon'"), QStringList{"1"});
    db = QSqlDatabase();
    closeTestDatabase("quit-check");
}

// Notes too long for the field, as the library keeps them, show their start with its line breaks
// when the study opens and after an added year is undone; the field never takes the notes line in
// their place on the way, and the study keeps them whole.
TEST_F(LibraryOpenStudy, LongNotesShowTheirStartThroughAnUndoneYear)
{
    QString notes;
    // Adds short lines until the text passes 40000 characters, well over the 32767 that the field
    // shows, with a line break after each visit.
    for (int visit = 1; notes.size() <= 40000; ++visit)
        notes += QStringLiteral("Visit %1: margins up.\n").arg(visit);
    study::StudyLines lines;
    study::splitText(steady, lines);
    // The study text carries the notes in their one-line form and the Notes column in full, as the
    // library keeps the two together.
    lines[line::StudyNotes] = study::notesLine(notes);
    // Changed after the window has started, and still shown on opening, so the double-click reads
    // the row afresh.
    QSqlQuery query(App->libraryDb());
    query.prepare("UPDATE Stocks SET SSG=?, Notes=? WHERE ID=1");
    query.addBindValue(study::serialise(lines));
    query.addBindValue(notes);
    ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();

    doubleClick(stockList(), "STDY");
    ASSERT_EQ(studyWindows().size(), 1);
    ssWindow *study = studyWindows()[0];
    auto *field = control<QPlainTextEdit>(study, "efNotes");
    // The first 32767 characters, line breaks included, are what the field is expected to show.
    const QString start = notes.left(32767);
    EXPECT_EQ(field->toPlainText(), start);
    QStringList shown;
    // Records the field's text at each change. A notes line shown for a moment and then replaced
    // would escape a check made only at the end.
    const QMetaObject::Connection watching = QObject::connect(field->document(), &QTextDocument::contentsChanged,
                                                              [&] { shown.append(field->toPlainText()); });
    ASSERT_TRUE(chooseMenuItem(*study, "DataAdd1Year"));
    ASSERT_TRUE(chooseMenuItem(*study, "DataUndoAdd1Yr"));
    // The lambda holds local variables by reference, and the study window outlives them until
    // TearDown, so the link is cut here.
    QObject::disconnect(watching);
    EXPECT_EQ(field->toPlainText(), start);
    // Cut to the field's length, because that is as much of the notes line as the field could have
    // shown.
    EXPECT_FALSE(shown.contains(lines[line::StudyNotes].left(32767))) << "the field showed the notes line";
    // The study keeps the full text of over 40000 characters; taking it back from the field would
    // have cut it to 32767.
    EXPECT_EQ(study->document().notes(), notes);
    EXPECT_EQ(study->studyLines()[line::StudyNotes], lines[line::StudyNotes]);
}
