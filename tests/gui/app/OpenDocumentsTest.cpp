#include "AppState.h"
#include "Controls.h"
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
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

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
    FreshApp app;
    QString grower;
    QString cyclical;

    void SetUp() override
    {
        App->Event_Open();
        ASSERT_TRUE(App->libraryWindow());
        grower = app.home.file(u"Documents/steady-grower.ssg"_s);
        cyclical = app.home.file(u"Documents/cyclical-with-loss.ssg"_s);
        writeFile(grower, readFile(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg")));
        writeFile(cyclical, readFile(QStringLiteral(MERIVANE_TEST_DATA "/cyclical-with-loss.ssg")));
    }

    void TearDown() override { closeStudyWindowsUnsaved(); }

    // The file manager asks the application to open a document.
    static void openDocument(const QString &path)
    {
        QFileOpenEvent event(path);
        QCoreApplication::sendEvent(App, &event);
    }

    // An item chosen from the window's menu bar; the menu's opening enables what it offers.
    static void choose(QWidget *window, const QString &name)
    {
        MenuBar *bar = MenuBar::of(window);
        ASSERT_TRUE(bar);
        bar->prepare();
        QAction *item = bar->item(name);
        ASSERT_TRUE(item->isEnabled()) << name.toStdString() << " is not offered";
        item->trigger();
    }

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
    EXPECT_EQ(App->studyWindowCount(), 1);
}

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
    EXPECT_EQ(front->windowTitle(), u"NWI.ssg");
    EXPECT_EQ(front->studyFile(), grower);
    EXPECT_EQ(control<QLineEdit>(front, "efCompanyName")->text(), u"Northwind Instruments Inc");
    EXPECT_EQ(App->studyWindowCount(), 1);

    // Unsaved changes are asked about first; Cancel keeps the study.
    typeAnEdit(front);
    app.prompts.files.enqueue(cyclical);
    app.prompts.answers.enqueue(QMessageBox::Cancel);
    choose(front, u"FileImportSSG"_s);
    EXPECT_EQ(app.prompts.questions.size(), 1);
    EXPECT_EQ(control<QLineEdit>(front, "efCompanyName")->text(), u"Northwind Instruments Inc");
    EXPECT_EQ(front->studyFile(), grower);
}

TEST_F(OpeningStudies, FileOpenAfterAStudyWindowClosedOpensANewOne)
{
    choose(App->libraryWindow(), u"FileNew"_s);
    ssWindow *first = titled(u"Untitled 1"_s);
    ASSERT_TRUE(first);
    activate(first);
    choose(first, u"FileClose"_s);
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
    const int numbered = App->studyWindowCount();

    choose(App->libraryWindow(), u"FileImportSSG"_s);
    EXPECT_TRUE(studyWindows().isEmpty());

    const QString big = app.home.file(u"Documents/big.ssg"_s);
    writeFile(big, QByteArray(2 * 1024 * 1024, '1'));
    openDocument(big);
    app.prompts.files.enqueue(big);
    choose(App->libraryWindow(), u"FileImportSSG"_s);
    EXPECT_TRUE(studyWindows().isEmpty());
    ASSERT_EQ(app.prompts.messages.size(), 2);
    EXPECT_TRUE(app.prompts.messages[0].contains(u"too large"));
    EXPECT_EQ(App->studyWindowCount(), numbered);
}

TEST_F(OpeningStudies, OpenIsOfferedOnceAStudyWindowWasInFront)
{
    choose(App->libraryWindow(), u"FileNew"_s);
    ssWindow *w = titled(u"Untitled 1"_s);
    ASSERT_TRUE(w);
    MenuBar *bar = MenuBar::of(w);
    bar->prepare();
    EXPECT_FALSE(bar->item(u"FileImportSSG"_s)->isEnabled());
    EXPECT_TRUE(bar->item(u"FileNew"_s)->isEnabled());
    activate(w);
    w->close();
    choose(App->libraryWindow(), u"FileNew"_s);
    bar = MenuBar::of(titled(u"Untitled 2"_s));
    bar->prepare();
    EXPECT_TRUE(bar->item(u"FileImportSSG"_s)->isEnabled());
}

TEST_F(OpeningStudies, OnlyAStudyFileThatFitsTheFieldsIsOpenedFromAnywhere)
{
    // A window with unsaved changes: a refused file must not even ask about them.
    choose(App->libraryWindow(), u"FileNew"_s);
    ssWindow *front = titled(u"Untitled 1"_s);
    ASSERT_TRUE(front);
    activate(front);
    control<QLineEdit>(front, "efCompanyName")->setText(u"Typed Co"_s);
    ASSERT_TRUE(front->hasUnsavedChanges());

    const QString pipe = app.home.file(u"Documents/pipe.ssg"_s);
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = app.home.file(u"Documents/folder.ssg"_s);
    QDir().mkpath(folder);
    study::StudyLines lines;
    lines[study::line::StudyCompanyName] = u"Long Notes Co"_s;
    lines[study::line::StudyNotes] = QString(study::kLongestLine + 1, u'n');
    const QString longLine = app.home.file(u"Documents/long.ssg"_s);
    writeFile(longLine, study::serialise(lines).toUtf8());
    // A library named as a study file, and a study with one stray NUL byte.
    const QString database = app.home.file(u"Documents/StockLibrary.ssg"_s);
    {
        QSqlDatabase made = openTestDatabase(database, u"made-library"_s);
        execAll(made, {u"CREATE TABLE Stocks (ID integer NOT NULL PRIMARY KEY, SSG varchar)"_s,
                       u"INSERT INTO Stocks (SSG) VALUES ('Northwind Instruments Inc')"_s});
        made = QSqlDatabase();
        closeTestDatabase(u"made-library"_s);
    }
    const QString binary = app.home.file(u"Documents/binary.ssg"_s);
    writeFile(binary, readFile(grower).replace("Northwind", QByteArray("North\0wind", 10)));
    const struct {
        QString path;
        const char16_t *told;
    } cases[] = {
        {pipe, u"not an ordinary file"},
        {folder, u"not an ordinary file"},
        {app.home.file(u"Documents/missing.ssg"_s), u"could not be read"},
        {longLine, u"line 251 is longer than 32,767 characters"},
        {database, u"\"StockLibrary.ssg\" cannot be opened: it is a database"},
        {binary, u"\"binary.ssg\" cannot be opened: it holds binary data"},
    };
    const QString databaseChecksum = fileChecksum(database);
    const QString binaryChecksum = fileChecksum(binary);
    for (const auto &c : cases) {
        const std::string what = QFileInfo(c.path).fileName().toStdString();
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

    // A short text file is no study, but it opens as one.
    const QString note = app.home.file(u"Documents/note.ssg"_s);
    writeFile(note, "Short Note Co\r\n");
    openDocument(note);
    EXPECT_TRUE(app.prompts.messages.isEmpty());
    ASSERT_TRUE(titled(u"note.ssg"_s));
    EXPECT_EQ(titled(u"note.ssg"_s)->studyFile(), note);
}
