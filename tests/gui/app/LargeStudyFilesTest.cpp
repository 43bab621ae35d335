/*
 * Drives the application through its windows to check the size limit on a study, 16,777,216 bytes,
 * both when one is read and when one is written. A shared fixture stores one study in the library
 * and opens two study windows, one with an unsaved edit that must survive whatever the other goes
 * through. Each test walks a table of cases whose lambdas perform the user's action, then compares
 * windows, files and library rows with copies taken beforehand. Dialogs are answered from queues
 * in app.prompts, so an answer has to be queued before the action that asks for it, and old
 * messages cleared before new ones are counted.
 */
#include "Controls.h"
#include "LargeFiles.h"
#include "LibraryWindowFixture.h"
#include "MenuCommands.h"
#include "SqlHelpers.h"
#include "StudyFixtures.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "library_window/LibraryWindow.h"
#include "settings/Settings.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

// A file dragged from the file manager and dropped on a window.
void dropOn(QWidget *target, const QString &path)
{
    // Both events only point at this object; sendEvent returns after delivery, so a local one
    // lives long enough.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The enter event has to come first: QApplication offers it to the target and then to its
    // parents, and passes the drop on to the widget that accepted it.
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// The library with NWI stored, a study window with an edit not saved, and another showing NWI in
// front, which File > Open, a drop and its Fetch SSG replace; the study folder serves Fetch SSG
// and Update Data.
struct LargeStudyFiles : LibraryWindowFixture {
    QTemporaryDir folder;
    std::unique_ptr<ssWindow> edited, front;
    // Serves both as the stored row's text and as what the front window shows, and
    // restoreLibrary() puts it back into the row between readers.
    const QString grower = sampleStudy("steady-grower");

    void SetUp() override
    {
        // A failed assertion inside this lambda leaves only the lambda, but gtest still records it
        // as fatal and does not run the test body after SetUp.
        writeLibrary([this](QSqlDatabase &db) {
            execAll(db, olderLibraryTables());
            QSqlQuery insert(db);
            insert.prepare(u"INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, SSG) VALUES "
                           "(1, 'NWI', 'Northwind Instruments Inc', '3/31/2024', ?)"_s);
            insert.addBindValue(grower);
            ASSERT_TRUE(insert.exec());
        });
        start();
        AppSettings &settings = App->settings();
        settings.DataService = u"folder"_s;
        settings.AAII = u"False"_s;
        // The setting holds the folder's path as Base64 of its UTF-8 bytes, not as plain text.
        settings.ssglocation = QString::fromLatin1(folder.path().toUtf8().toBase64());

        edited = std::make_unique<ssWindow>(sampleStudy("cyclical-with-loss"));
        edited->show();
        control<QLineEdit>(edited, "efCompanyName")->setText(u"Typed Co"_s);
        // The tests later check that this edit is still pending, which would prove nothing if the
        // window had not counted it as a change here.
        ASSERT_TRUE(edited->hasUnsavedChanges());
        front = std::make_unique<ssWindow>(grower);
        front->show();
        // Activated last, so that the window without edits is the one in front.
        activate(front.get());
    }

    void TearDown() override { closeStudyWindowsUnsaved(); }

    static void activate(QWidget *w)
    {
        w->activateWindow();
        // Key presses are later sent to QApplication::focusWidget(), which is null while no window
        // of the application is active, so the switch is requested both ways and then waited for.
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // The file where the study folder has NWI's study, while `read` runs.
    void fromFolder(const QString &path, const std::function<void()> &read)
    {
        // The study is found by ticker, so the file is moved to NWI.ssg for the length of the
        // read. It has to be moved back afterwards, because QFile::rename refuses to overwrite and
        // the next file would find the name taken. `read` must therefore not return before the
        // file has been read.
        const QString served = QDir(folder.path()).filePath(u"NWI.ssg"_s);
        ASSERT_TRUE(QFile::rename(path, served));
        read();
        ASSERT_TRUE(QFile::rename(served, path));
    }

    void fetchInLibraryWindow()
    {
        QTest::mouseClick(tickerField(), Qt::LeftButton);
        // Selects whatever an earlier fetch left in the field, so that the ticker typed next
        // replaces it instead of being appended.
        QTest::keyClick(tickerField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(tickerField(), u"NWI"_s);
        QTest::keyClick(tickerField(), Qt::Key_Return);
    }

    void updateData()
    {
        tick(stockList(), u"NWI"_s);
        pressLibraryToolbar(u"UpdateData"_s);
        // The batch goes on after the button press returns. Waiting up to 15 seconds for it to end
        // keeps fromFolder() from moving the file away too early.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->runningBatch(); }, 15000)) << "the batch never ended";
    }

    // NWI alone, as it was stored.
    void restoreLibrary()
    {
        QSqlQuery restore(App->libraryDb());
        // Imported studies get IDs above 1. With those gone, the UPDATE below needs no WHERE
        // clause, since row 1 is the only one left.
        ASSERT_TRUE(restore.exec(u"DELETE FROM Stocks WHERE ID > 1"_s));
        restore.prepare(u"UPDATE Stocks SET SSG = ?, UpdateDate = '3/31/2024'"_s);
        restore.addBindValue(grower);
        ASSERT_TRUE(restore.exec());
        window->UpdateLibraryList();
    }

    // The study window that opened this file; a test fails without one.
    static ssWindow *windowOf(const QString &path)
    {
        for (ssWindow *w : studyWindows()) {
            if (w->studyFile() == path)
                return w;
        }
        ADD_FAILURE() << "no window opened " << path.toStdString();
        return nullptr;
    }

    // The lines of the newest study in the library.
    static study::StudyLines newestRow()
    {
        // The highest ID counts as newest, so this finds an imported row as well as row 1 updated
        // in place. With no rows at all, value(0) yields an empty string.
        study::StudyLines lines;
        study::splitText(rows(u"SELECT SSG FROM Stocks ORDER BY ID DESC LIMIT 1"_s).value(0), lines);
        return lines;
    }
};

} // namespace

// Every reader refuses a file larger than any study from its size, naming it, and changes nothing;
// a long study up to the bound is taken whole.
TEST_F(LargeStudyFiles, EveryReaderRefusesAFileLargerThanAnyStudyAndTakesALongOneWhole)
{
    // Reads the front window when called, not when the table is built, so it returns what the
    // reader has just loaded.
    const auto inFront = [this] { return front->studyLines(); };
    const QString longNotes = app.home.file(u"Documents/long-notes.ssg"_s);
    const struct {
        const char *how;
        QWidget *in; // the window the user works in
        bool fromFolder;
        std::function<void(const QString &path)> read;
        // What was taken of a study that is not refused, and the line that shows it whole.
        std::function<study::StudyLines()> taken;
        // Index of the line compared between what was taken and what was exported.
        int shown;
    } readers[] = {
        {"the command line", front.get(), false, [](const QString &path) { App->openCommandLineFiles({path}); },
         [&] { return windowOf(longNotes)->studyLines(); }, line::StudyNotes},
        {"File > Open", front.get(), false,
         [&](const QString &path) {
             // Queued before the menu item is chosen, because the file dialog asks for its answer
             // while the command runs.
             app.prompts.files.enqueue(path);
             chooseMenuItem(*front, "FileImportSSG");
         },
         inFront, line::StudyNotes},
        {"a drop on a study window", front.get(), false,
         [&](const QString &path) { dropOn(control<QLineEdit>(front, "efIndustry"), path); }, inFront,
         line::StudyNotes},
        {"Import .ssg", window, false,
         [&](const QString &path) {
             app.prompts.files.enqueue(path);
             chooseMenuItem(*window, "ImportSSG");
         },
         newestRow, line::StudyNotes},
        {"a drop on the library window", window, false, [&](const QString &path) { dropOn(window, path); }, newestRow,
         line::StudyNotes},
        {"the study window's Fetch SSG", front.get(), true,
         [&](const QString &) { QTest::mouseClick(control<QPushButton>(front, "pbFetchSSG"), Qt::LeftButton); },
         inFront, line::StudyNotes},
        {"the library window's Fetch SSG", window, true, [&](const QString &) { fetchInLibraryWindow(); }, newestRow,
         line::StudyNotes},
        // The batch takes only the service's lines, the date among them.
        {"Update Data", window, true, [&](const QString &) { updateData(); }, newestRow, line::DataDate},
    };
    const auto readAs = [&](const auto &reader, const QString &path) {
        activate(reader.in);
        // Cleared before each read, so that the count of messages afterwards belongs to this
        // reader alone.
        app.prompts.messages.clear();
        if (reader.fromFolder)
            fromFolder(path, [&] { reader.read(path); });
        else
            reader.read(path);
    };

    const QString bound = u", and a study holds at most 16,777,216 bytes (16 MB)."_s;
    const QList<LargeFile> large = writeLargeFiles(app.home.file(u"Large"_s));
    // Library and front window are recorded once, before any reader runs, so a change left by one
    // refusal also shows up in the checks after later ones.
    const QStringList library = rows(u"SELECT * FROM Stocks"_s);
    const study::StudyLines shown = front->studyLines();
    for (const auto &r : readers) {
        for (const LargeFile &file : large) {
            SCOPED_TRACE(r.how);
            SCOPED_TRACE(file.holds);
            readAs(r, file.path);
            // A folder reader meets the file under its served name, so the refusal has to name
            // NWI.ssg and not the file's own name.
            const QString name = r.fromFolder ? u"NWI.ssg"_s : QFileInfo(file.path).fileName();
            ASSERT_EQ(app.prompts.messages.size(), 1) << app.prompts.messages.join(u'|').toStdString();
            const QString refusal =
                u"The file \""_s + name + u"\" cannot be opened: it holds "_s + QLatin1String(file.holds) + bound;
            EXPECT_TRUE(app.prompts.messages[0].contains(refusal)) << app.prompts.messages[0].toStdString();
            EXPECT_TRUE(app.prompts.questions.isEmpty());
            // Still just the edited and the front window: a refused file must not leave an empty
            // window behind.
            EXPECT_EQ(studyWindows().size(), 2);
            EXPECT_EQ(front->studyLines(), shown);
            EXPECT_EQ(control<QLineEdit>(edited, "efCompanyName")->text(), u"Typed Co");
            EXPECT_TRUE(edited->hasUnsavedChanges());
            EXPECT_EQ(rows(u"SELECT * FROM Stocks"_s), library);
        }
    }

    // Studies exported with long notes are taken whole.
    for (const qsizetype notes : {1'100'000, 5'000'000}) {
        // Both lengths are far above a usual study yet well below the limit of 16,777,216. The
        // date is changed because Update Data is checked by that line, and the new one is later
        // than the stored row's 3/31/2024.
        const QString text = editedStudy(QString::fromUtf8(growerWithNotes(notes)),
                                         [](study::StudyLines &lines) { lines[line::DataDate] = u"6/30/2026"_s; });
        study::StudyLines exported;
        study::splitText(text, exported);
        writeFile(longNotes, text.toUtf8());
        for (const auto &r : readers) {
            SCOPED_TRACE(r.how);
            SCOPED_TRACE(notes);
            readAs(r, longNotes);
            EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').left(300).toStdString();
            EXPECT_EQ(r.taken()[r.shown], exported[r.shown]);
            EXPECT_EQ(control<QLineEdit>(edited, "efCompanyName")->text(), u"Typed Co");
            EXPECT_TRUE(edited->hasUnsavedChanges());
            // Each reader starts from the same windows and library.
            for (ssWindow *w : studyWindows()) {
                if (w != front.get() && w != edited.get())
                    w->close();
            }
            // Lets events posted by the closing windows run before the library is reset for the
            // next reader.
            QApplication::processEvents();
            restoreLibrary();
        }
    }
}

// A study the program would write larger than any study, by a name typed into one near the bound
// or by notes pasted, is neither exported nor saved: the user is told, nothing is written and the
// study stays in its window, marked changed. Shortened, it is written whole.
TEST_F(LargeStudyFiles, AStudyOverTheBoundIsNeitherExportedNorSavedAndStaysInItsWindow)
{
    const QString documents = app.home.file(u"Documents"_s);
    const QString nearBound = documents + u"/near.ssg"_s;
    study::StudyLines lines;
    study::splitText(grower, lines);
    // Emptied first, so that writtenSize() below measures everything except the notes.
    lines[line::StudyNotes].clear();
    // Room for what a save adds (the version stamp, the figures in use), still under the bound.
    lines[line::StudyNotes] = QString(study::kLargestStudy - study::writtenSize(lines) - 200, u'n');
    writeFile(nearBound, study::serialise(lines).toUtf8());
    const QString paragraph = u"Margins widen "_s.repeated(70) + u'\n';
    // The division rounds down, hence the extra paragraph. A paragraph is 14 * 70 + 1 = 981
    // characters; 17,102 of them make 16,777,062, which is 154 short, while 17,103 make
    // 16,778,043, over the limit by the notes alone.
    const QString pasted = paragraph.repeated(study::kLargestStudy / paragraph.size() + 1);

    const struct {
        const char *how;
        // Brings a study over the limit and returns the window holding it, active and with the
        // focus inside, since the shortcuts below go to the focused widget.
        std::function<ssWindow *()> overTheBound;
    } cases[] = {
        {"a name typed into a study near the bound",
         [&] {
             // The event by which macOS asks an application to open a file. It is delivered
             // synchronously, so the window can be looked up on the next line.
             QFileOpenEvent opening(nearBound);
             QCoreApplication::sendEvent(App, &opening);
             ssWindow *w = windowOf(nearBound);
             activate(w);
             auto *name = control<QLineEdit>(w, "efCompanyName");
             QTest::mouseClick(name, Qt::LeftButton);
             // Moves the cursor behind the existing name, so that the letters add to its length.
             QTest::keyClick(name, Qt::Key_End);
             QTest::keyClicks(name, QString(400, u'x'));
             // Leaving the field makes the line edit emit editingFinished, as when a user has
             // finished typing.
             QTest::keyClick(name, Qt::Key_Tab);
             return w;
         }},
        {"notes pasted",
         [&] {
             activate(front.get());
             auto *notes = control<QPlainTextEdit>(front, "efNotes");
             // In a scrolling editor the viewport receives mouse events, while key presses go to
             // the editor itself.
             QTest::mouseClick(notes->viewport(), Qt::LeftButton);
             QGuiApplication::clipboard()->setText(pasted);
             QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
             return front.get();
         }},
    };
    const QString bound = u", and a study holds at most 16,777,216 bytes (16 MB). Shorten its notes. "_s;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        ssWindow *w = c.overTheBound();
        ASSERT_TRUE(w->hasUnsavedChanges());
        // What the user typed or pasted; a refused save still stamps the study as every save does.
        const auto typedLines = [w] {
            return QStringList{w->studyLines()[line::StudyCompanyName], w->studyLines()[line::StudyNotes]};
        };
        const QStringList typed = typedLines();
        // Taken after the study has grown but before any write is tried, so each refusal is
        // compared with the state just before it.
        const QStringList files = QDir(documents).entryList(QDir::Files);
        const QByteArray onDisk = readFile(nearBound);
        const QStringList library = rows(u"SELECT * FROM Stocks"_s);
        const struct {
            const char *how;
            std::function<void()> write;
            QString told;
        } writes[] = {
            {"Export", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier); },
             u"The study cannot be exported: as a file it holds "_s},
            {"Export As", [&] { chooseMenuItem(*w, "FileSaveAs"); },
             u"The study cannot be exported: as a file it holds "_s},
            {"Save to Library", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); },
             u"The study cannot be saved to the Library: it holds "_s},
        };
        for (const auto &write : writes) {
            SCOPED_TRACE(write.how);
            app.prompts.messages.clear();
            // An answer is ready in case a file is asked for. The empty proposedPaths below shows
            // that the refusal came before any dialog, and the unused answer is then dropped so
            // that no later prompt picks it up.
            app.prompts.files.enqueue(documents + u"/chosen.ssg"_s);
            write.write();
            ASSERT_EQ(app.prompts.messages.size(), 1);
            const QString &told = app.prompts.messages[0];
            // Only the leading digits are checked, because the exact size depends on the case and
            // on what a write adds.
            EXPECT_TRUE(told.startsWith(write.told + u"16,7"_s)) << told.toStdString();
            EXPECT_TRUE(told.contains(bound)) << told.toStdString();
            EXPECT_TRUE(app.prompts.proposedPaths.isEmpty()) << "no file is asked for";
            app.prompts.files.clear();
            EXPECT_TRUE(w->hasUnsavedChanges());
            EXPECT_TRUE(w->windowTitle().startsWith(u'*'));
            EXPECT_EQ(typedLines(), typed);
            EXPECT_EQ(QDir(documents).entryList(QDir::Files), files) << "no file, not even a part";
            EXPECT_EQ(readFile(nearBound), onDisk);
            EXPECT_EQ(rows(u"SELECT * FROM Stocks"_s), library);
        }

        // Closing asks to save; the save refused, the window stays with its study.
        app.prompts.messages.clear();
        // Answers the question whether to save. The save is then refused for its size, which gives
        // two messages: the refusal itself, then the notice that the window stays open.
        app.prompts.answers.enqueue(QMessageBox::Yes);
        w->close();
        QApplication::processEvents();
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(app.prompts.messages.size(), 2);
        EXPECT_TRUE(app.prompts.messages[0].startsWith(u"The study cannot be saved to the Library: it holds 16,7"_s));
        EXPECT_EQ(app.prompts.messages[1], u"The study could not be saved to the Library, so it stays open.");
        EXPECT_EQ(typedLines(), typed);
        EXPECT_EQ(control<QLineEdit>(edited, "efCompanyName")->text(), u"Typed Co");
    }

    // Under the bound again, the study is exported and saved whole.
    ssWindow *w = windowOf(nearBound);
    ASSERT_TRUE(w);
    activate(w);
    auto *name = control<QLineEdit>(w, "efCompanyName");
    QTest::mouseClick(name, Qt::LeftButton);
    // Replaces the whole name, the 400 added letters included, which brings the study back under
    // the limit with its notes untouched.
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, u"Northwind"_s);
    QTest::keyClick(name, Qt::Key_Tab);
    app.prompts.messages.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').left(300).toStdString();
    // Taken after the export, so it includes whatever the export stamped. The file has to match it
    // now, and the library row after the save below.
    const QString written = study::serialise(w->studyLines());
    EXPECT_EQ(readFile(nearBound), written.toUtf8());
    EXPECT_EQ(w->studyLines()[line::StudyNotes], lines[line::StudyNotes]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').left(300).toStdString();
    EXPECT_EQ(rows(u"SELECT SSG FROM Stocks ORDER BY ID DESC LIMIT 1"_s), QStringList{written});
    EXPECT_FALSE(w->hasUnsavedChanges());
}
