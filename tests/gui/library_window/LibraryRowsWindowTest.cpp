// A study window writes only into the library row its study came from, and only while that row
// still holds what the window read or last saved; otherwise it asks. Driven through the windows'
// own events, with the library's rows compared before and after.
#include "Controls.h"
#include "LibraryWindowFixture.h"
#include "SqlHelpers.h"
#include "StudyFixtures.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "controls/LibraryListbox.h"
#include "dialogs/PrefsWindow.h"
#include "library/LibraryDatabase.h"
#include "library/PortfolioRecords.h"
#include "library/StudyRecords.h"
#include "library_window/LibraryWindow.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace line = study::line;

namespace {

QString sampleText(const char *name)
{
    return study::decodeText(readFile(samplePath(name)));
}

// The order counts too: the test compares the buttons offered with this whole list, so a renamed,
// added or moved button fails it.
const char *const kChangedAnswers[] = {"Overwrite", "Save as New", "Cancel"};

// The library of three studies NWI 1, BRM 2 and KSW 3, opened as at start-up.
struct LibraryRows : LibraryWindowFixture {
    void SetUp() override
    {
        start(false);
        for (const char *file : {"steady-grower.ssg", "cyclical-with-loss.ssg", "young-no-dividend.ssg"})
            ASSERT_TRUE(library::insertStudyText(App->libraryDb(), sampleText(file)).ok);
        // The tests name rows by these literal IDs, for instance WHERE ID=2 for BRM, so a
        // different numbering has to stop them here before they compare the wrong row.
        ASSERT_EQ(rows("SELECT ID, StockTicker FROM Stocks ORDER BY ID"), QStringList({"1|NWI", "2|BRM", "3|KSW"}));
        // The inserts went straight to the library and not through the window, so the stock count
        // and the list are brought up to date by hand; otherwise the double-clicks would find no
        // rows.
        App->setStockCount(3);
        window->UpdateLibraryList();
        window->resize(1100, 600);
        window->show();
        QApplication::processEvents();
    }

    void TearDown() override { closeStudyWindowsUnsaved(); }

    static QStringList dump() { return libraryDump(App->libraryDb()); }

    // Looks into a library file that is not the one in use, through a connection of its own. After
    // a switch dump() no longer reaches the first file.
    static QStringList dumpOf(const QString &path)
    {
        QSqlDatabase db = openTestDatabase(path, "rows-dump");
        const QStringList out = libraryDump(db);
        // The handle is emptied before the named connection is closed, because Qt counts a
        // connection as in use while a QSqlDatabase still refers to it.
        db = QSqlDatabase();
        closeTestDatabase("rows-dump");
        return out;
    }

    static void activate(QWidget *w)
    {
        // A closed dialog can leave the window marked active without the focus: ask the platform too.
        w->activateWindow();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    void doubleClick(const QString &ticker)
    {
        activate(window);
        LibraryWindowFixture::doubleClick(stockList(), ticker);
    }

    // The study window a double-click on the ticker's row opened, made active.
    ssWindow *open(const QString &ticker)
    {
        // The new window is found by difference: it is in the list after the double-click and was
        // not there before. A study that is already open adds no window, so open() fails for it
        // and returns null; the test of that case calls doubleClick() itself.
        const QList<ssWindow *> before = studyWindows();
        doubleClick(ticker);
        ssWindow *opened = nullptr;
        for (ssWindow *study : studyWindows()) {
            if (!before.contains(study))
                opened = study;
        }
        EXPECT_TRUE(opened) << ticker.toStdString();
        if (opened)
            activate(opened);
        return opened;
    }

    // Types as a user would, so that the field's own edit events run. Tab 0 is brought up first
    // because a click cannot reach a field on a hidden page, and selecting everything makes the
    // new text replace the old value.
    static void typeInto(ssWindow &w, QLineEdit *field, const QString &text)
    {
        activate(&w);
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(0);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    static void typeNotes(ssWindow &w, const QString &text)
    {
        activate(&w);
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(0);
        control<QPlainTextEdit>(w, "efNotes")->setFocus();
        control<QPlainTextEdit>(w, "efNotes")->selectAll();
        QTest::keyClicks(control<QPlainTextEdit>(w, "efNotes"), text);
    }

    // A shortcut where the user's focus is in the window.
    static void press(ssWindow &w, Qt::Key key)
    {
        activate(&w);
        // The key goes to the widget that has the focus, usually the field just typed into,
        // because that is where Ctrl+S or Ctrl+W has to work. With no focus the window itself
        // receives it.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keyClick(target, key, Qt::ControlModifier);
        QApplication::processEvents();
    }

    // Clicks the button and does not trigger its action. The enabled state is asserted first,
    // since a disabled button swallows the click and the test would go on as if the command had
    // run.
    void pressTool(const char *name)
    {
        activate(window);
        QAction *item = libraryForm::toolbar(window)->item(QLatin1String(name));
        ASSERT_TRUE(item->isEnabled()) << name;
        QTest::mouseClick(libraryForm::toolbar(window)->widgetForAction(item), Qt::LeftButton);
        QApplication::processEvents();
    }

    // Another copy of the program, on its own connection to the library, opens the study of a
    // row and saves it with another preparer.
    static void anotherCopySaves(qint64 id, const QString &preparer)
    {
        // A second connection to the same file stands for the other program. The study window is
        // told nothing of the write and still holds the study as it read it.
        QSqlDatabase other = openTestDatabase(paths::defaultLibraryFile(), "another-copy");
        {
            const auto read = library::readStudy(other, id);
            ASSERT_TRUE(read);
            study::StudyLines lines;
            study::splitText(read->ssg, lines);
            // Just the preparer changes and the other columns go back as read, so storedLine() can
            // later tell by this one line whose version a row holds.
            lines[line::PreparedBy] = preparer;
            library::StudyColumns columns;
            columns.ticker = read->ticker;
            columns.name = read->name;
            columns.ssg = study::serialise(lines);
            columns.description = read->description;
            columns.notes = read->notes;
            columns.projection = read->projection;
            // The row as just read is passed along with the save, and Updated is required: had
            // nothing been written, the tests would wait for a conflict that does not exist.
            ASSERT_EQ(library::saveStudy(other, id, columns, std::nullopt, &*read).outcome,
                      library::SaveOutcome::Updated);
        }
        other = QSqlDatabase();
        closeTestDatabase("another-copy");
    }

    // Another library at `file`, holding NWI 1 and KSW 2.
    static void makeOtherLibrary(const QString &file)
    {
        // SQLite creates a missing database file but not the folders above it.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QSqlDatabase db = openTestDatabase(file, "rows-other-make");
        QSqlError error;
        ASSERT_TRUE(library::createTables(db, &error));
        // With BRM left out, KSW gets ID 2, which is BRM's ID in the first library. A save that
        // went by the ID alone would therefore overwrite KSW, and the comparisons would show it.
        for (const char *study : {"steady-grower.ssg", "young-no-dividend.ssg"})
            ASSERT_TRUE(library::insertStudyText(db, sampleText(study)).ok);
        db = QSqlDatabase();
        closeTestDatabase("rows-other-make");
    }

    static QString storedLine(qint64 id, int n)
    {
        study::StudyLines lines;
        study::splitText(rows(QStringLiteral("SELECT SSG FROM Stocks WHERE ID=%1").arg(id)).value(0), lines);
        return lines[n];
    }
};

} // namespace

// Takes one window through a plain save, a switch of library, a cancelled save, a Save as New and
// one more save. The first library is recorded after its last proper save and read again from its
// file at the end, when it is no longer the one in use.
TEST_F(LibraryRows, ASaveAfterTheLibraryWasSwitchedWritesIntoNoRowOfTheNewOne)
{
    // The other library holds NWI 1 and KSW 2.
    const QString otherFile = app.home.file("Elsewhere/Other.rsd");
    ASSERT_NO_FATAL_FAILURE(makeOtherLibrary(otherFile));

    ssWindow *brm = open("BRM");
    ASSERT_TRUE(brm);
    typeInto(*brm, control<QLineEdit>(brm, "efCurrentPrice"), "50.00");
    // Preferences that keep the library leave the window's row its own.
    applyPreferences(QString());
    press(*brm, Qt::Key_S);
    EXPECT_TRUE(app.prompts.questions.isEmpty()) << app.prompts.questions.join(u'|').toStdString();
    EXPECT_EQ(rows("SELECT ID, StockTicker, Price FROM Stocks WHERE ID=2"), QStringList{"2|BRM|50.00"});
    const QStringList firstLibrary = dump();

    typeNotes(*brm, "after the switch");
    applyPreferences(otherFile);
    ASSERT_EQ(QFileInfo(App->libraryDb().databaseName()), QFileInfo(otherFile));
    const QStringList otherLibrary = dump();
    // The cancelled save is compared with the full dump, but Save as New adds a row, so the rows
    // that were there before need a snapshot of their own.
    const QStringList otherStocks = rows("SELECT * FROM Stocks ORDER BY ID");

    press(*brm, Qt::Key_S); // cancelled
    ASSERT_EQ(app.prompts.questions.size(), 1);
    EXPECT_TRUE(app.prompts.questions[0].contains("no longer the library in use"))
        << app.prompts.questions[0].toStdString();
    EXPECT_EQ(app.prompts.offered.value(0), QStringList({"Save as New", "Cancel"}));
    EXPECT_EQ(dump(), otherLibrary);
    EXPECT_TRUE(brm->hasUnsavedChanges());
    EXPECT_TRUE(brm->windowTitle().startsWith(u'*'));

    app.prompts.choices.enqueue("Save as New");
    press(*brm, Qt::Key_S);
    // The other library ends at ID 2, so the new study gets 3. Both halves are checked: nothing
    // below 3 has changed, and exactly one row stands from 3 on.
    EXPECT_EQ(rows("SELECT * FROM Stocks WHERE ID < 3 ORDER BY ID"), otherStocks);
    EXPECT_EQ(rows("SELECT ID, StockTicker, Price, Notes FROM Stocks WHERE ID >= 3"),
              QStringList{"3|BRM|50.00|after the switch"});
    EXPECT_FALSE(brm->hasUnsavedChanges());

    // Later saves go into that row, asking nothing.
    typeNotes(*brm, "in the other library");
    press(*brm, Qt::Key_S);
    EXPECT_EQ(app.prompts.questions.size(), 2);
    EXPECT_EQ(rows("SELECT ID, Notes FROM Stocks WHERE ID >= 3"), QStringList{"3|in the other library"});
    EXPECT_EQ(dumpOf(paths::defaultLibraryFile()), firstLibrary);
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
}

// Plays out an ID that is given twice. KSW is row 3, the highest, so once it is deleted the next
// study inserted gets 3 again while the old window still remembers that number. Its save has to
// see that the study there is not its own and ask; a Yes leads to row 4.
TEST_F(LibraryRows, DeletingAnOpenStudySaysSoAndItsWindowNeverWritesIntoTheIdGivenAgain)
{
    ssWindow *ksw = open("KSW");
    ASSERT_TRUE(ksw);
    typeNotes(*ksw, "kept in the window");

    activate(window);
    tick(stockList(), "KSW");
    // Entries in answers serve the yes/no questions and entries in choices the ones with named
    // buttons, while questions records both kinds. An entry has to be queued before the command,
    // because the prompt takes it while the command runs; with none queued the question counts as
    // refused.
    app.prompts.answers.enqueue(QMessageBox::Yes);
    pressTool("DeleteStock");
    ASSERT_EQ(app.prompts.questions.size(), 1);
    EXPECT_TRUE(app.prompts.questions[0].contains("Open in a study window: Kestrel Software Ltd"))
        << app.prompts.questions[0].toStdString();
    ASSERT_EQ(rows("SELECT ID FROM Stocks ORDER BY ID"), QStringList({"1", "2"}));
    EXPECT_TRUE(ksw->isVisible());

    // A new analysis saved now takes the deleted study's ID.
    activate(window);
    QTest::keyClick(stockList(), Qt::Key_N, Qt::ControlModifier);
    ssWindow *fresh = nullptr;
    for (ssWindow *study : studyWindows()) {
        if (study != ksw)
            fresh = study;
    }
    ASSERT_TRUE(fresh);
    typeInto(*fresh, control<QLineEdit>(fresh, "efCompanyName"), "New Company");
    press(*fresh, Qt::Key_S);
    ASSERT_EQ(rows("SELECT ID, Name FROM Stocks WHERE ID=3"), QStringList{"3|New Company"});
    const QStringList before = dump();

    press(*ksw, Qt::Key_S); // answered No
    ASSERT_EQ(app.prompts.questions.size(), 2);
    EXPECT_TRUE(app.prompts.questions[1].contains("no longer in the Library"))
        << app.prompts.questions[1].toStdString();
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(ksw->hasUnsavedChanges());

    app.prompts.answers.enqueue(QMessageBox::Yes);
    press(*ksw, Qt::Key_S);
    // Row 3 keeps its empty notes, so no part of KSW went into it, and KSW returns as row 4 with
    // the notes typed before the deletion.
    EXPECT_EQ(rows("SELECT ID, Name, Notes FROM Stocks WHERE ID >= 3 ORDER BY ID"),
              QStringList({"3|New Company|", "4|Kestrel Software Ltd|kept in the window"}));
    EXPECT_FALSE(ksw->hasUnsavedChanges());
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
}

// Protects typing that is not saved yet. Reading the row again would lose it, and a second window
// would leave two versions of one study, so the second double-click must end with the same single
// window, active, its notes intact.
TEST_F(LibraryRows, OpeningAStudyTwiceBringsItsWindowForward)
{
    ssWindow *brm = open("BRM");
    ASSERT_TRUE(brm);
    typeNotes(*brm, "typed, not saved");
    doubleClick("BRM");
    EXPECT_EQ(studyWindows(), QList<ssWindow *>{brm});
    EXPECT_TRUE(QTest::qWaitForWindowActive(brm));
    EXPECT_EQ(control<QPlainTextEdit>(brm, "efNotes")->toPlainText(), "typed, not saved");

    // Another study opens a window of its own.
    ssWindow *nwi = open("NWI");
    ASSERT_TRUE(nwi);
    EXPECT_EQ(studyWindows().size(), 2);
}

// Another copy of the program saves the study a window shows: the window's save asks, and each
// answer does what it says and no more.
TEST_F(LibraryRows, ARowChangedSinceTheWindowReadItIsNeverOverwrittenSilently)
{
    ssWindow *brm = open("BRM");
    ASSERT_TRUE(brm);
    // Read before the other copy writes, so this is the preparer the window holds. Finding it in a
    // row later means that the row carries the window's study and not the other copy's.
    const QString preparer = storedLine(2, line::PreparedBy);
    anotherCopySaves(2, "Ann Other");
    const QStringList changed = dump();
    const QStringList changedStocks = rows("SELECT * FROM Stocks ORDER BY ID");

    typeInto(*brm, control<QLineEdit>(brm, "efCurrentPrice"), "50.00");
    press(*brm, Qt::Key_S); // cancelled
    ASSERT_EQ(app.prompts.questions.size(), 1);
    EXPECT_TRUE(app.prompts.questions[0].startsWith("Blue Ridge Materials Corp in the Library has changed"))
        << app.prompts.questions[0].toStdString();
    EXPECT_EQ(app.prompts.offered.value(0), QStringList(std::begin(kChangedAnswers), std::end(kChangedAnswers)));
    EXPECT_EQ(dump(), changed);
    EXPECT_TRUE(brm->hasUnsavedChanges());

    app.prompts.choices.enqueue("Save as New");
    press(*brm, Qt::Key_S);
    EXPECT_EQ(rows("SELECT * FROM Stocks WHERE ID < 4 ORDER BY ID"), changedStocks);
    EXPECT_EQ(rows("SELECT ID, StockTicker, Price FROM Stocks WHERE ID >= 4"), QStringList{"4|BRM|50.00"});
    EXPECT_EQ(storedLine(4, line::PreparedBy), preparer);
    // The window now belongs to row 4, so the saves that follow compare with that row and write
    // there, no longer to row 2.
    EXPECT_EQ(brm->stockRowId(), "4");

    // Its own save is no change: the next one asks nothing.
    typeInto(*brm, control<QLineEdit>(brm, "efCurrentPrice"), "51.00");
    press(*brm, Qt::Key_S);
    EXPECT_EQ(app.prompts.questions.size(), 2);
    EXPECT_EQ(rows("SELECT Price FROM Stocks WHERE ID=4"), QStringList{"51.00"});

    // Overwrite takes the window's study over the other copy's.
    anotherCopySaves(4, "Ann Other");
    typeInto(*brm, control<QLineEdit>(brm, "efCurrentPrice"), "52.00");
    app.prompts.choices.enqueue("Overwrite");
    press(*brm, Qt::Key_S);
    EXPECT_EQ(app.prompts.questions.size(), 3);
    EXPECT_EQ(rows("SELECT Price FROM Stocks WHERE ID=4"), QStringList{"52.00"});
    // The first preparer is back in place of the other copy's, so Overwrite replaces the whole
    // study text and not just the price that was typed.
    EXPECT_EQ(storedLine(4, line::PreparedBy), preparer);
    EXPECT_EQ(rows("SELECT * FROM Stocks WHERE ID < 4 ORDER BY ID"), changedStocks);
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
}

// The changed-row question leaves time to open another library, whose row of the same ID holds
// another study: an Overwrite then must not write there.
TEST_F(LibraryRows, AnOverwriteAfterTheLibraryWasSwitchedWritesIntoNoRowOfTheNewOne)
{
    const QString otherFile = app.home.file("Elsewhere/Other.rsd");
    ASSERT_NO_FATAL_FAILURE(makeOtherLibrary(otherFile));
    ssWindow *brm = open("BRM");
    ASSERT_TRUE(brm);
    anotherCopySaves(2, "Ann Other");
    typeInto(*brm, control<QLineEdit>(brm, "efCurrentPrice"), "50.00");

    // Runs while the question is on screen, so the library changes after the window has compared
    // its row and before the answer is carried out. This is the gap in which an ID checked a
    // moment ago comes to mean another study.
    app.prompts.whileChoosing = [&] { applyPreferences(otherFile); };
    app.prompts.choices.enqueue("Overwrite");
    press(*brm, Qt::Key_S);
    ASSERT_EQ(QFileInfo(App->libraryDb().databaseName()), QFileInfo(otherFile));
    // The changed-row question comes first, then the one about the switched library. A single
    // choice was queued, so the second question is cancelled and the edits stay unsaved.
    ASSERT_EQ(app.prompts.questions.size(), 2);
    EXPECT_TRUE(app.prompts.questions[1].contains("no longer the library in use"))
        << app.prompts.questions[1].toStdString();
    EXPECT_EQ(rows("SELECT StockTicker FROM Stocks ORDER BY ID"), QStringList({"NWI", "KSW"}));
    EXPECT_TRUE(brm->hasUnsavedChanges());
}

// Closing leads to two questions in a row: whether to save, then what to do about the changed row.
// A cancel of the second must stop the close as well, or the window would go and take the typed
// notes with it.
TEST_F(LibraryRows, TheClosingSaveAsksTheSameAndACancelKeepsTheWindowAndItsEdits)
{
    // A QPointer turns null when the window is destroyed, so the checks after Ctrl+W never touch a
    // dead object.
    QPointer<ssWindow> brm = open("BRM");
    ASSERT_TRUE(brm);
    typeNotes(*brm, "typed before closing");
    anotherCopySaves(2, "Ann Other");
    const QStringList changed = dump();

    app.prompts.answers.enqueue(QMessageBox::Yes); // save the changes; the next question is cancelled
    press(*brm, Qt::Key_W);
    ASSERT_TRUE(brm);
    EXPECT_TRUE(brm->isVisible());
    ASSERT_EQ(app.prompts.questions.size(), 2);
    EXPECT_EQ(app.prompts.questions[0], "Do you want to save changes to the Library?");
    EXPECT_TRUE(app.prompts.questions[1].contains("has changed since this window read"))
        << app.prompts.questions[1].toStdString();
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_EQ(control<QPlainTextEdit>(brm, "efNotes")->toPlainText(), "typed before closing");
    EXPECT_TRUE(brm->hasUnsavedChanges());
    EXPECT_EQ(dump(), changed);

    app.prompts.answers.enqueue(QMessageBox::Yes);
    app.prompts.choices.enqueue("Overwrite");
    press(*brm, Qt::Key_W);
    // deleteLater() works through a DeferredDelete event, which a plain processEvents() may leave
    // waiting, so it is delivered here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(brm && brm->isVisible());
    EXPECT_EQ(rows("SELECT Notes FROM Stocks WHERE ID=2"), QStringList{"typed before closing"});
}

// A study file opened into a window that shows a library study is another study: it goes into a
// new row, never over the one the window showed before, and takes nothing of that row's own
// columns with it.
TEST_F(LibraryRows, AFileOpenedIntoTheWindowIsSavedAsANewStudy)
{
    // Row 2 gets a Projection of 2, where a new row has 0, and a Description is typed below.
    // Either value would show up in row 4 if the window carried it over.
    execAll(App->libraryDb(), {"UPDATE Stocks SET Projection='2' WHERE ID=2"});
    ssWindow *brm = open("BRM");
    ASSERT_TRUE(brm);
    activate(brm);
    control<TabPanel>(brm, "TabPanel1")->setCurrentIndex(0);
    auto *description = control<QPlainTextEdit>(brm, "efDescription");
    description->setFocus();
    QTest::keyClicks(description, "Blue Ridge mines");
    press(*brm, Qt::Key_S);
    ASSERT_EQ(rows("SELECT Description, Projection FROM Stocks WHERE ID=2"), QStringList{"Blue Ridge mines|2"});
    const QStringList stocks = rows("SELECT * FROM Stocks ORDER BY ID");

    app.prompts.files.enqueue(samplePath("northwind-complete.ssg"));
    press(*brm, Qt::Key_O);
    ASSERT_EQ(studyWindows(), QList<ssWindow *>{brm});
    // NWI is also the ticker of row 1, so the save must not look for its row by ticker either; the
    // unchanged rows below 4 confirm that.
    ASSERT_EQ(control<QLineEdit>(brm, "efTickerSymbol")->text(), "NWI");
    typeNotes(*brm, "from the file");
    press(*brm, Qt::Key_S);
    EXPECT_EQ(rows("SELECT * FROM Stocks WHERE ID < 4 ORDER BY ID"), stocks);
    EXPECT_EQ(rows("SELECT ID, StockTicker, Notes, Description, Projection FROM Stocks WHERE ID >= 4"),
              QStringList{"4|NWI|from the file||0"});
    // A later save into the new row keeps the study's own price date.
    typeNotes(*brm, "saved again");
    press(*brm, Qt::Key_S);
    EXPECT_EQ(rows("SELECT Notes, PriceDate = UpdateDate FROM Stocks WHERE ID >= 4"), QStringList{"saved again|1"});
}

// A holding's ID is given again once it is deleted: a save from the window the first holding
// opened never prices the holding that took its ID.
TEST_F(LibraryRows, ASaveNeverPricesAHoldingThatTookTheIdOfTheOneItsWindowCameFrom)
{
    const auto portfolio = library::newPortfolio(App->libraryDb(), library::PortfolioKind::Investments);
    ASSERT_TRUE(portfolio.ok);
    const auto held = library::addHolding(App->libraryDb(), portfolio.id, 3);
    ASSERT_TRUE(held.ok);
    // The holding's ID goes in beside the study's, so the window is tied to that holding as well
    // as to study 3.
    ssWindow *ksw = window->openStoredStudy("3", QString::number(held.id), QString(), true);
    ASSERT_TRUE(ksw);
    activate(ksw);

    ASSERT_TRUE(library::removeHolding(App->libraryDb(), portfolio.id, held.id).ok);
    const auto other = library::addHolding(App->libraryDb(), portfolio.id, 1);
    ASSERT_TRUE(other.ok);
    // This is the premise of the test: the new holding, of study 1, has the very ID the window
    // remembers. With different numbers the test would pass and prove nothing.
    ASSERT_EQ(other.id, held.id);
    const QStringList before = rows("SELECT ID, StockTicker, Price, PriceDate FROM Investments");

    typeInto(*ksw, control<QLineEdit>(ksw, "efCurrentPrice"), "77.77");
    press(*ksw, Qt::Key_S);
    EXPECT_FALSE(ksw->hasUnsavedChanges());
    EXPECT_EQ(rows("SELECT ID, StockTicker, Price, PriceDate FROM Investments"), before);
}

// Presses the command twice for each source. The first press removes the marked NWI row; the
// second finds nothing marked and must give its message without a question or a change.
TEST_F(LibraryRows, DeleteStockWithNothingMarkedSaysSoAndAsksNothing)
{
    const auto portfolio = library::newPortfolio(App->libraryDb(), library::PortfolioKind::Portfolio);
    ASSERT_TRUE(library::addStockToPortfolio(App->libraryDb(), portfolio.id, 1).ok);
    const auto invest = library::newPortfolio(App->libraryDb(), library::PortfolioKind::Investments);
    // Without the new name both portfolios would read Untitled, and selectSource goes by the name.
    // The i after the number belongs to the key of an investment portfolio.
    ASSERT_TRUE(library::renamePortfolio(App->libraryDb(), QString::number(invest.id) + "i", "Retirement").ok);
    ASSERT_TRUE(library::addHolding(App->libraryDb(), invest.id, 1).ok);
    window->UpdatePortfolioList();

    // The order matters. Deleting NWI from the library would take it out of the portfolios too, so
    // the library comes last. By then the holding is gone as well, so no question about holdings
    // follows and the one Yes queued for each case is enough.
    struct Case {
        const char *source;
        bool holdings;
        const char *message;
    } cases[] = {
        {"Retirement", true, "No stock is ticked or selected, so there is nothing to remove."},
        {"Untitled", false, "No stock is ticked or selected, so there is nothing to remove."},
        {"Stock Library", false, "No stock is ticked or selected, so there is nothing to delete."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        selectSource(c.source);
        QAbstractItemView *list = c.holdings ? static_cast<QAbstractItemView *>(holdingsList()) : stockList();
        // The marked row goes, and the command stays at hand with nothing marked.
        if (c.holdings)
            tick(holdingsList(), "NWI");
        else
            tick(stockList(), "NWI");
        app.prompts.answers.enqueue(QMessageBox::Yes);
        pressTool("DeleteStock");
        ASSERT_FALSE(indexOf(list, "NWI").isValid());
        const qsizetype asked = app.prompts.questions.size();
        const QStringList before = dump();
        app.prompts.messages.clear();
        pressTool("DeleteStock");
        EXPECT_EQ(app.prompts.questions.size(), asked);
        EXPECT_EQ(app.prompts.messages, QStringList{QLatin1String(c.message)});
        EXPECT_EQ(dump(), before);
    }
}
