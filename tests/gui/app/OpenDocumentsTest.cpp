/*
 * Takes study files through the ways into the running application (a file-open event, the command
 * line, File > Open, a drop on a field and the library's import) and checks the windows, messages
 * and stored text that follow. The fixture starts the application and copies two sample studies
 * into the test home; its static helpers cause the Qt events a user or a file manager would. File
 * names and answers for dialogs are queued in app.prompts before the command that needs them, and
 * messages and questions collect in the same object. A check that counts them therefore depends on
 * what was cleared before it.
 */
#include "AppState.h"
#include "Controls.h"
#include "FiguresOfNoNumber.h"
#include "QtPrinters.h"
#include "SqlHelpers.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "library_window/LibraryWindow.h"
#include "menus/MenuBar.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFileOpenEvent>
#include <QMimeData>
#include <QStringEncoder>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <random>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Compares the whole title and returns the first match, or nullptr when no study window has it. A
// window with unsaved changes carries '*' at the front of its title, so it has to be looked up
// before it is edited.
ssWindow *titled(const QString &title)
{
    for (ssWindow *w : studyWindows()) {
        if (w->windowTitle() == title)
            return w;
    }
    return nullptr;
}

// The application as started, with sample study files in its Documents folder; the study windows
// it opens are closed again afterwards.
struct OpeningStudies : testing::Test {
    // Lives as long as the fixture, so the home folder and the recorded prompts are still there
    // while TearDown closes the windows.
    FreshApp app;
    // Full paths of the two copies, set by SetUp. Tests compare them with studyFile() and may
    // overwrite the files, since the originals stay in the test data folder.
    QString grower;
    QString cyclical;

    // The application starts before the samples are written, so the start itself meets no study
    // file. A failed ASSERT in SetUp makes googletest skip the test body, which is why the tests
    // use App->libraryWindow() without checking it again.
    void SetUp() override
    {
        App->Event_Open();
        ASSERT_TRUE(App->libraryWindow());
        grower = app.home.file(u"Documents/steady-grower.ssg"_s);
        cyclical = app.home.file(u"Documents/cyclical-with-loss.ssg"_s);
        writeFile(grower, readFile(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg")));
        writeFile(cyclical, readFile(QStringLiteral(MERIVANE_TEST_DATA "/cyclical-with-loss.ssg")));
    }

    // Googletest runs this even when the test body stopped at a failed ASSERT, so windows holding
    // typed edits do not stay open into the next test.
    void TearDown() override { closeStudyWindowsUnsaved(); }

    // The file manager asks the application to open a document.
    static void openDocument(const QString &path)
    {
        QFileOpenEvent event(path);
        // sendEvent delivers before it returns, so the event can live on the stack and a test can
        // look for the window or the message straight afterwards.
        QCoreApplication::sendEvent(App, &event);
    }

    // An item chosen from the window's menu bar; the menu's opening enables what it offers.
    static void choose(QWidget *window, const QString &name)
    {
        MenuBar *bar = MenuBar::of(window);
        // An ASSERT inside a helper leaves only the helper: the failure is recorded, but the
        // calling test goes on with its next statement.
        ASSERT_TRUE(bar);
        bar->prepare();
        QAction *item = bar->item(name);
        // A disabled QAction ignores trigger(). Without this check a command that is not offered
        // would look like one that ran and changed nothing, which several tests here expect.
        ASSERT_TRUE(item->isEnabled()) << name.toStdString() << " is not offered";
        item->trigger();
    }

    // A file dragged from the file manager and dropped on one of the window's fields.
    static void dropOn(ssWindow *window, const QString &path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QLineEdit *field = control<QLineEdit>(window, "efIndustry");
        // QApplication offers the enter event to the field and then to its parents, remembers the
        // widget that accepts it, and hands the drop to that one. Without the enter event first,
        // the drop would have no target.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
    }

    // File > Open and the shortcuts depend on which window is active, so tests call this before
    // using them. The wait runs the event loop, which means that other pending events are handled
    // here as well.
    static void activate(QWidget *window)
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
};

} // namespace

TEST_F(OpeningStudies, ADocumentOpensInANewStudyWindow)
{
    openDocument(grower);
    ASSERT_EQ(studyWindows().size(), 1);
    ssWindow *w = studyWindows().constFirst();
    EXPECT_EQ(w->windowTitle(), u"steady-grower.ssg");
    EXPECT_EQ(control<QLineEdit>(w, "efCompanyName")->text(), u"Northwind Instruments Inc");
    // A cell of the annual list is checked beside the company field, to show that the table was
    // filled as well as the single fields.
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(9, 0), u"2023");
    EXPECT_EQ(w->studyFile(), grower);
    EXPECT_FALSE(w->hasUnsavedChanges());
    EXPECT_EQ(App->studyWindowCount(), 1);
    EXPECT_FALSE(App->studyWindowClosedLast());

    // A second document gets a window of its own; the first is unchanged.
    openDocument(cyclical);
    EXPECT_EQ(studyWindows().size(), 2);
    EXPECT_EQ(control<QLineEdit>(w, "efCompanyName")->text(), u"Northwind Instruments Inc");
    EXPECT_TRUE(titled(u"cyclical-with-loss.ssg"_s));
    // Two windows are open but the count is still 1, so it is not a count of open windows. It is
    // the number the next untitled window continues from.
    EXPECT_EQ(App->studyWindowCount(), 1);
}

// A fresh application numbers from 1, and each test in the fixture has its own, so the titles can
// be written out in full.
TEST_F(OpeningStudies, NewWindowsAreNumbered)
{
    choose(App->libraryWindow(), u"FileNew"_s);
    choose(App->libraryWindow(), u"FileNew"_s);
    EXPECT_TRUE(titled(u"Untitled 1"_s));
    ssWindow *second = titled(u"Untitled 2"_s);
    ASSERT_TRUE(second);
    // Nothing but the exchange the popup opens on.
    study::StudyLines empty;
    empty[study::line::ExchangeCode] = u"NASDAQ"_s;
    EXPECT_EQ(second->studyLines(), empty);
}

// Follows the numbering through a mix of opened and new studies. The first opened file raises the
// count to 1, so the new window is Untitled 2; the second opened file leaves the count at 2, so
// the next new one is Untitled 3.
TEST_F(OpeningStudies, AnOpenedStudyNumbersTheNextNewWindowTwo)
{
    openDocument(grower);
    choose(App->libraryWindow(), u"FileNew"_s);
    EXPECT_TRUE(titled(u"Untitled 2"_s));
    openDocument(cyclical);
    EXPECT_EQ(App->studyWindowCount(), 2);
    choose(App->libraryWindow(), u"FileNew"_s);
    ssWindow *third = titled(u"Untitled 3"_s);
    ASSERT_TRUE(third);
    EXPECT_TRUE(control<QLineEdit>(third, "efCompanyName")->text().isEmpty()) << "no earlier file's text is handed on";
}

TEST_F(OpeningStudies, FileOpenLoadsIntoTheStudyWindowInFront)
{
    choose(App->libraryWindow(), u"FileNew"_s);
    ssWindow *front = titled(u"Untitled 1"_s);
    ASSERT_TRUE(front);
    activate(front);

    app.prompts.files.enqueue(grower);
    choose(front, u"FileImportSSG"_s);
    EXPECT_EQ(studyWindows().size(), 1);
    // A study loaded into an existing window by File > Open is titled after its ticker, NWI, while
    // studyFile() keeps the real path. A window that the file-open event creates is titled after
    // the file instead.
    EXPECT_EQ(front->windowTitle(), u"NWI.ssg");
    EXPECT_EQ(front->studyFile(), grower);
    EXPECT_EQ(control<QLineEdit>(front, "efCompanyName")->text(), u"Northwind Instruments Inc");
    EXPECT_EQ(App->studyWindowCount(), 1);

    // Unsaved changes are asked about first; Cancel keeps the study.
    typeAnEdit(front);
    // The file name and the answer wait in separate queues, so the test does not depend on which
    // of the two is asked for first.
    app.prompts.files.enqueue(cyclical);
    app.prompts.answers.enqueue(QMessageBox::Cancel);
    choose(front, u"FileImportSSG"_s);
    EXPECT_EQ(app.prompts.questions.size(), 1);
    EXPECT_EQ(control<QLineEdit>(front, "efCompanyName")->text(), u"Northwind Instruments Inc");
    EXPECT_EQ(front->studyFile(), grower);
}

// With the only study window closed, File > Open has no window to load into. It must make a new
// one, title it after the file and clear studyWindowClosedLast().
TEST_F(OpeningStudies, FileOpenAfterAStudyWindowClosedOpensANewOne)
{
    choose(App->libraryWindow(), u"FileNew"_s);
    ssWindow *first = titled(u"Untitled 1"_s);
    ASSERT_TRUE(first);
    activate(first);
    choose(first, u"FileClose"_s);
    // A widget released by deferred deletion goes only when its DeferredDelete event is delivered.
    // Sending those events here removes the closed window now, without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(App->studyWindowClosedLast());

    app.prompts.files.enqueue(cyclical);
    choose(App->libraryWindow(), u"FileImportSSG"_s);
    ASSERT_EQ(studyWindows().size(), 1);
    EXPECT_EQ(studyWindows().constFirst()->windowTitle(), u"cyclical-with-loss.ssg");
    EXPECT_FALSE(App->studyWindowClosedLast());
}

TEST_F(OpeningStudies, ACancelledOrRefusedFileChangesNothing)
{
    // Open is offered once a study window was in front; that one is closed again.
    choose(App->libraryWindow(), u"FileNew"_s);
    ssWindow *first = titled(u"Untitled 1"_s);
    ASSERT_TRUE(first);
    activate(first);
    choose(first, u"FileClose"_s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Read after the close, so this is the value that the cancelled dialog and both refusals must
    // leave alone.
    const int numbered = App->studyWindowCount();

    // No file name is queued, which stands for a file dialog the user cancels.
    choose(App->libraryWindow(), u"FileImportSSG"_s);
    EXPECT_TRUE(studyWindows().isEmpty());

    const QString big = app.home.file(u"Documents/big.ssg"_s);
    // 2 * 1024 * 1024 is 2,097,152 bytes of the digit 1 without a single line break, which is why
    // the message speaks of 1 line of text.
    writeFile(big, QByteArray(2 * 1024 * 1024, '1'));
    openDocument(big);
    app.prompts.files.enqueue(big);
    choose(App->libraryWindow(), u"FileImportSSG"_s);
    EXPECT_TRUE(studyWindows().isEmpty());
    // One message comes from the file-open event and one from File > Open; the cancelled dialog
    // adds none.
    ASSERT_EQ(app.prompts.messages.size(), 2);
    EXPECT_TRUE(app.prompts.messages[0].contains(u"it has 1 line of text"));
    EXPECT_EQ(App->studyWindowCount(), numbered);
}

TEST_F(OpeningStudies, OpenIsOfferedOnceAStudyWindowWasInFront)
{
    choose(App->libraryWindow(), u"FileNew"_s);
    ssWindow *w = titled(u"Untitled 1"_s);
    ASSERT_TRUE(w);
    MenuBar *bar = MenuBar::of(w);
    bar->prepare();
    // This window exists but has not been active yet, so even its own menu does not offer File >
    // Open, while File New is already enabled.
    EXPECT_FALSE(bar->item(u"FileImportSSG"_s)->isEnabled());
    EXPECT_TRUE(bar->item(u"FileNew"_s)->isEnabled());
    activate(w);
    w->close();
    choose(App->libraryWindow(), u"FileNew"_s);
    // Each window has a menu bar of its own, and the first one's window has been closed, so the
    // bar is fetched again. The second window was never made active: the command is offered
    // because the first one was.
    bar = MenuBar::of(titled(u"Untitled 2"_s));
    bar->prepare();
    EXPECT_TRUE(bar->item(u"FileImportSSG"_s)->isEnabled());
}

// Sends five paths that are no readable study through the command line, File > Open and a drop.
// Each attempt must give one message, open no window, ask no question and leave the typed company
// name in place.
TEST_F(OpeningStudies, OnlyAReadableStudyFileIsOpenedFromAnywhere)
{
    // A window with unsaved changes: a refused file must not even ask about them.
    choose(App->libraryWindow(), u"FileNew"_s);
    ssWindow *front = titled(u"Untitled 1"_s);
    ASSERT_TRUE(front);
    activate(front);
    control<QLineEdit>(front, "efCompanyName")->setText(u"Typed Co"_s);
    ASSERT_TRUE(front->hasUnsavedChanges());

    const QString pipe = app.home.file(u"Documents/pipe.ssg"_s);
    // Opening a pipe for reading normally blocks until something opens it for writing, so code
    // that simply opened the path would hang here instead of failing.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = app.home.file(u"Documents/folder.ssg"_s);
    QDir().mkpath(folder);
    // A library named as a study file, and a study with one stray NUL byte.
    const QString database = app.home.file(u"Documents/StockLibrary.ssg"_s);
    {
        QSqlDatabase made = openTestDatabase(database, u"made-library"_s);
        execAll(made, {u"CREATE TABLE Stocks (ID integer NOT NULL PRIMARY KEY, SSG varchar)"_s,
                       u"INSERT INTO Stocks (SSG) VALUES ('Northwind Instruments Inc')"_s});
        // Qt wants no QSqlDatabase copy left when a connection is removed, so the variable is
        // emptied before the connection is closed by its name.
        made = QSqlDatabase();
        closeTestDatabase(u"made-library"_s);
    }
    const QString binary = app.home.file(u"Documents/binary.ssg"_s);
    // The length is given because a plain C string would end at the NUL: 5 letters, the NUL and 4
    // letters make 10 bytes.
    writeFile(binary, readFile(grower).replace("Northwind", QByteArray("North\0wind", 10)));
    const struct {
        QString path;
        const char16_t *told;
    } cases[] = {
        {pipe, u"not an ordinary file"},
        {folder, u"not an ordinary file"},
        {app.home.file(u"Documents/missing.ssg"_s), u"could not be read"},
        {database, u"\"StockLibrary.ssg\" cannot be opened: it is a database"},
        {binary, u"\"binary.ssg\" cannot be opened: it holds binary data"},
    };
    // Both checksums are taken before the loop and compared after it, so they cover each way of
    // opening the two files together.
    const QString databaseChecksum = fileChecksum(database);
    const QString binaryChecksum = fileChecksum(binary);
    for (const auto &c : cases) {
        const std::string what = QFileInfo(c.path).fileName().toStdString();
        // Checks for exactly one message and then clears the list, so that the next way of opening
        // the same path starts from none.
        const auto toldOnce = [&](const char *how) {
            ASSERT_EQ(app.prompts.messages.size(), 1) << what << " " << how;
            EXPECT_TRUE(app.prompts.messages[0].contains(c.told)) << what << " " << how;
            app.prompts.messages.clear();
        };
        EXPECT_FALSE(App->openCommandLineFiles({c.path})) << what;
        toldOnce("on the command line");

        app.prompts.files.enqueue(c.path);
        choose(front, u"FileImportSSG"_s);
        toldOnce("by File > Open");

        // A file that does not exist cannot be dragged from a file manager, so only the other four
        // cases are dropped.
        if (!c.path.endsWith(u"missing.ssg")) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(c.path)});
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(control<QLineEdit>(front, "efIndustry"), &enter);
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(control<QLineEdit>(front, "efIndustry"), &drop);
            toldOnce("dropped");
        }
        EXPECT_EQ(studyWindows().size(), 1) << what;
        EXPECT_TRUE(app.prompts.questions.isEmpty()) << what;
        EXPECT_EQ(control<QLineEdit>(front, "efCompanyName")->text(), u"Typed Co") << what;
        EXPECT_TRUE(front->hasUnsavedChanges()) << what;
    }
    EXPECT_EQ(fileChecksum(database), databaseChecksum);
    EXPECT_EQ(fileChecksum(binary), binaryChecksum);
}

// The table holds four texts to refuse and two to read. The refused ones go first because they
// need the typed edit to be still unsaved; Ctrl+E then saves it, and the readable files can be
// loaded into the same window without a question.
TEST_F(OpeningStudies, ATextThatCannotBeAStudyIsRefusedAndUtf16IsRead)
{
    // A window opened from a file, with unsaved changes: a refused file leaves all three alone.
    openDocument(grower);
    ssWindow *front = titled(u"steady-grower.ssg"_s);
    ASSERT_TRUE(front);
    activate(front);
    control<QLineEdit>(front, "efCompanyName")->setText(u"Typed Co"_s);
    ASSERT_TRUE(front->hasUnsavedChanges());
    const QString growerText = study::decodeText(readFile(grower));

    std::mt19937 random(537);
    // 200 * 1024 is 204,800 bytes. They can start uninitialised because the loop below sets each
    // of them, and the fixed seed gives the same noise on every run.
    QByteArray noise(200 * 1024, Qt::Uninitialized);
    for (char &b : noise)
        b = char(1 + random() % 255); // no NUL
    noise[0] = 'x';                   // and no byte order mark by chance
    QByteArray page = "<!DOCTYPE html>\n<html><body>\n";
    // With its two opening lines the page has 602 lines, more than the 537 of a study, so it
    // cannot be refused for being too short.
    for (int n = 0; n < 600; ++n)
        page += "<p>Line " + QByteArray::number(n) + " of a saved web page</p>\n";
    // The byte order mark is what tells a reader that the text is UTF-16. An encoder writes it
    // only at the start of its output, so each of these two is used for one text.
    QStringEncoder little(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QStringEncoder big(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    // The library takes only whole studies, and says so first.
    const char16_t *const partial = u"it does not hold a whole study (537 lines).";
    const struct {
        const char *name;
        QByteArray bytes;
        // The openers and the library's import give different reasons for the same file. A null
        // told marks a file that must be read, and decides which of the two loops takes the case.
        const char16_t *told, *toldByImport; // nothing when the file is read
    } cases[] = {
        {"note.ssg", "Short Note Co\r\nSecond line\r\n", u"it has 2 lines of text, and a study has 537.", partial},
        {"empty.ssg", QByteArray(), u"it is empty.", partial},
        {"noise.ssg", noise, u"it holds binary data, not a study.", partial},
        {"page.ssg", page, u"it is a web page or other markup, not a study.", partial},
        {"wide-le.ssg", little.encode(growerText), nullptr, nullptr},
        {"wide-be.ssg", big.encode(growerText), nullptr, nullptr},
    };
    const qint64 stocks = App->stockCount();
    for (const auto &c : cases) {
        if (!c.told)
            continue;
        const QString path = app.home.file(u"Documents/"_s + QLatin1String(c.name));
        writeFile(path, c.bytes);
        const QString refused = u"The file \""_s + QLatin1String(c.name) + u"\" cannot be opened: "_s;
        const auto toldOnce = [&](const char *how, const char16_t *why) {
            // Comparing the whole list checks the wording and the number of messages at once: a
            // second message fails as surely as a different one.
            ASSERT_EQ(app.prompts.messages, QStringList{refused + QString::fromUtf16(why)}) << c.name << " " << how;
            app.prompts.messages.clear();
        };
        EXPECT_FALSE(App->openCommandLineFiles({path})) << c.name;
        toldOnce("on the command line", c.told);

        app.prompts.files.enqueue(path);
        choose(front, u"FileImportSSG"_s);
        toldOnce("by File > Open", c.told);

        dropOn(front, path);
        toldOnce("dropped", c.told);

        app.prompts.files.enqueue(path);
        choose(App->libraryWindow(), u"ImportSSG"_s);
        toldOnce("by Import .ssg", c.toldByImport);

        EXPECT_EQ(studyWindows().size(), 1) << c.name;
        EXPECT_TRUE(app.prompts.questions.isEmpty()) << c.name;
        EXPECT_EQ(control<QLineEdit>(front, "efCompanyName")->text(), u"Typed Co") << c.name;
        EXPECT_TRUE(front->hasUnsavedChanges()) << c.name;
        EXPECT_EQ(front->studyFile(), grower) << c.name;
        EXPECT_EQ(App->stockCount(), stocks) << c.name;
        EXPECT_EQ(readFile(path), c.bytes) << c.name;
    }

    // The window still writes its own file, not the empty one it was offered.
    activate(front);
    // Qt matches shortcuts against the active window, hence the activate() before it; the import
    // above was chosen from the library window.
    QTest::keyClick(front, Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(front->hasUnsavedChanges());
    EXPECT_TRUE(readFile(grower).contains("Typed Co"));
    EXPECT_TRUE(readFile(app.home.file(u"Documents/empty.ssg"_s)).isEmpty());

    // A text marked as UTF-16 reads as the same study from everywhere.
    for (const auto &c : cases) {
        if (c.told)
            continue;
        const QString path = app.home.file(u"Documents/"_s + QLatin1String(c.name));
        writeFile(path, c.bytes);
        const QString name = QLatin1String(c.name);

        EXPECT_TRUE(App->openCommandLineFiles({path})) << c.name;
        ssWindow *opened = titled(name);
        ASSERT_TRUE(opened) << c.name;
        EXPECT_EQ(opened->studyLines()[study::line::StudyCompanyName], u"Northwind Instruments Inc") << c.name;
        EXPECT_FALSE(opened->hasUnsavedChanges()) << c.name;
        activate(front);
        // The window has no unsaved changes at this point, so no answer is queued and the file
        // replaces its study at once.
        app.prompts.files.enqueue(path);
        choose(front, u"FileImportSSG"_s);
        EXPECT_EQ(control<QLineEdit>(front, "efCompanyName")->text(), u"Northwind Instruments Inc") << c.name;
        EXPECT_EQ(front->studyFile(), path) << c.name;

        // The window already shows the study in path. Loading another one first makes sure that
        // the following drop is what brings it back.
        dropOn(front, cyclical);
        ASSERT_EQ(front->studyFile(), cyclical);
        dropOn(front, path);
        EXPECT_EQ(front->studyFile(), path) << c.name;
        EXPECT_EQ(control<QLineEdit>(front, "efCompanyName")->text(), u"Northwind Instruments Inc") << c.name;

        const qint64 before = App->stockCount();
        app.prompts.files.enqueue(path);
        choose(App->libraryWindow(), u"ImportSSG"_s);
        EXPECT_EQ(App->stockCount(), before + 1) << c.name;
        // The newest row holds the decoded text, equal to the UTF-8 original's, and not the UTF-16
        // bytes of the imported file.
        EXPECT_EQ(rowsOf(App->libraryDb(), u"SELECT SSG FROM Stocks ORDER BY ID DESC LIMIT 1"_s),
                  QStringList{growerText})
            << c.name;
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    }
}

// A figure line of no finite number in a file reads as no figure from every opener, and the library
// takes it so; a word among the figures stays as it is, read as 0 as ever. Nothing is told.
TEST_F(OpeningStudies, AFigureOfNoNumberReadsAsNoFigureFromEveryOpener)
{
    openDocument(cyclical);
    ssWindow *front = titled(u"cyclical-with-loss.ssg"_s);
    ASSERT_TRUE(front);
    const QString growerText = study::decodeText(readFile(grower));
    // Puts a word into the dividend line, so that each file holds both figures that must vanish
    // and a word that must stay.
    const auto withWord = [](const QString &text) {
        return editedStudy(text, [](study::StudyLines &l) { l[study::line::AnnualDividend] = u"n/a"_s; });
    };
    for (const FiguresOfNoNumber &c : figuresOfNoNumber()) {
        SCOPED_TRACE(c.what);
        const QString name = u"odd "_s + QLatin1String(c.what) + u".ssg"_s;
        const QString path = app.home.file(u"Documents/"_s + name);
        writeFile(path, withWord(withFiguresOf(growerText, c)).toUtf8());
        // Besides the lines and the fields this checks that the window counts as unchanged:
        // dropping a figure while reading is not an edit by the user.
        const auto expectTaken = [&](ssWindow *w, const char *how) {
            SCOPED_TRACE(how);
            ASSERT_TRUE(w);
            EXPECT_EQ(w->studyLines()[study::line::AnnualDividend], u"n/a"_s);
            expectNoFiguresShown(*w, c);
            EXPECT_FALSE(w->hasUnsavedChanges());
        };

        activate(front);
        app.prompts.files.enqueue(path);
        choose(front, u"FileImportSSG"_s);
        expectTaken(front, "by File > Open");

        dropOn(front, cyclical);
        ASSERT_EQ(front->studyFile(), cyclical);
        dropOn(front, path);
        expectTaken(front, "dropped");
        // The window is given the other study again, so it no longer holds path when the command
        // line opens that file in a window to be found by title.
        dropOn(front, cyclical);

        EXPECT_TRUE(App->openCommandLineFiles({path}));
        expectTaken(titled(name), "on the command line");

        app.prompts.files.enqueue(path);
        choose(App->libraryWindow(), u"ImportSSG"_s);
        // The library stores the cleaned text, without the figures but with the word, while the
        // check on the file below expects the figures still there.
        EXPECT_EQ(rowsOf(App->libraryDb(), u"SELECT SSG FROM Stocks ORDER BY ID DESC LIMIT 1"_s),
                  QStringList{withWord(withoutFiguresOf(growerText, c))});
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
        EXPECT_EQ(readFile(path), withWord(withFiguresOf(growerText, c)).toUtf8()) << "the file stays as it is";
    }
}

TEST_F(OpeningStudies, CtrlERewritesTheOpenedFileAndKeepsItsName)
{
    // A study file that is not named after its ticker (NWI).
    openDocument(grower);
    ssWindow *w = titled(u"steady-grower.ssg"_s);
    ASSERT_TRUE(w);
    activate(w);
    typeAnEdit(w);
    ASSERT_TRUE(w->windowTitle().startsWith(u'*'));

    QTest::keyClick(w, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(app.prompts.proposedPaths.isEmpty()) << "no dialog";
    EXPECT_FALSE(w->hasUnsavedChanges());
    EXPECT_EQ(w->windowTitle(), u"steady-grower.ssg");
    EXPECT_EQ(w->studyFile(), grower);
    // The file must hold exactly what the window's lines serialise to, so the typed edit is
    // included and nothing is left of the earlier text.
    EXPECT_EQ(study::decodeText(readFile(grower)), study::serialise(w->studyLines()));
    // Saving must not make a second file named after the ticker beside the opened one.
    EXPECT_FALSE(QFile::exists(app.home.file(u"Documents/NWI.ssg"_s)));
}
