// The program as a terminal and a desktop see it: its answers on the terminal, its exit status,
// and its icon.
#include "AppState.h"
#include "MenuCommands.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "app/Version.h"
#include "library_window/LibraryWindow.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The status stays -1 unless the program ended by itself, so a crash cannot be mistaken for an
// exit code of 0.
struct TerminalAnswer {
    int status = -1; // -1: the program crashed or was stopped
    QString out, err;
};

// The built program's surroundings: an empty home; without a display unless `display`.
QProcessEnvironment programEnvironment(const QTemporaryDir &home, bool display)
{
    // Starts from the environment of the test run, so that settings such as the search paths still
    // hold, and then replaces what ties the program to a desktop or a home.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test run may itself have a display or a chosen Qt platform, which the program would
    // otherwise inherit.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    if (display)
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"HOME"_s, home.path());
    // The XDG variables take precedence over the defaults below HOME, so setting HOME alone would
    // let the program find the real user's settings and data.
    environment.insert(u"XDG_RUNTIME_DIR"_s, home.path());
    environment.insert(u"XDG_CONFIG_HOME"_s, home.path() + u"/.config"_s);
    environment.insert(u"XDG_DATA_HOME"_s, home.path() + u"/.local/share"_s);
    return environment;
}

// The built program, run from a terminal.
TerminalAnswer runProgram(const QStringList &arguments, bool display)
{
    // The directory is deleted when this object goes out of scope, so it has to outlive the
    // program that uses it as its home.
    QTemporaryDir home;
    QProcess program;
    program.setProcessEnvironment(programEnvironment(home, display));
    program.start(QStringLiteral(MERIVANE_EXECUTABLE), arguments);
    // The wait is limited to 30 seconds so that a program stuck in its event loop fails the test
    // rather than hanging it. A killed program does not count as a normal exit, and its status
    // therefore stays -1.
    if (!program.waitForFinished(30000)) {
        ADD_FAILURE() << "the program did not end";
        program.kill();
        program.waitForFinished();
    }
    TerminalAnswer answer;
    if (program.exitStatus() == QProcess::NormalExit)
        answer.status = program.exitCode();
    answer.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    answer.err = QString::fromLocal8Bit(program.readAllStandardError());
    return answer;
}

// The program from start-up until the user chooses File > Quit in the library window, with
// `files` on its command line; the titles of the study windows open then, and the exit status.
struct Session {
    QStringList studyWindowTitles;
    int status = -1;
};

// Runs the application inside the test's own process. App->run does not return until the
// application quits, so a timer started beforehand plays the user from within the event loop.
Session runUntilQuit(const QStringList &files)
{
    Session session;
    QTimer user;
    user.setInterval(10);
    QObject::connect(&user, &QTimer::timeout, &user, [&] {
        // Asks again every 10 ms, since the library window may not exist yet, or may exist and not
        // be shown.
        LibraryWindow *library = App->libraryWindow();
        if (!library || !library->isVisible())
            return;
        // The timer stops before the menu item is chosen, so that a later tick cannot choose Quit
        // a second time. The titles are taken first, because the study windows are gone once the
        // program has quit.
        user.stop();
        for (ssWindow *window : studyWindows())
            session.studyWindowTitles.append(window->windowTitle());
        EXPECT_TRUE(chooseMenuItem(*library, "FileQuit"));
    });
    user.start();
    // With the timer as its context, this call is dropped when the function returns; otherwise it
    // could end a later session. The status 99 matches none of the expected ones.
    QTimer::singleShot(30000, &user, [] {
        ADD_FAILURE() << "the program did not quit";
        App->exit(99);
    });
    session.status = App->run(files);
    return session;
}

} // namespace

TEST(DesktopProgram, HelpAndVersionAnswerOnTheTerminalWithoutADisplay)
{
    const TerminalAnswer help = runProgram({u"--help"_s}, false);
    EXPECT_EQ(help.status, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith(u"Usage: merivane [options] [files...]\n")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(u"--version"));
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();

    for (const QString &asked : {u"--version"_s, u"-v"_s}) {
        const TerminalAnswer version = runProgram({asked}, false);
        EXPECT_EQ(version.status, 0) << version.err.toStdString();
        // The whole output is compared, so one extra line on the terminal would fail the test.
        EXPECT_EQ(version.out,
                  u"Merivane 4 version "_s + QLatin1String(version::text) + u"\nCopyright Quolm Software\n"_s);
    }
}

TEST(DesktopProgram, AnUnknownOptionIsRefusedOnTheTerminalDisplayOrNot)
{
    // The window system's own options are passed over with their values; only what is left is
    // refused, before any display is looked for.
    const struct {
        QStringList arguments;
        bool display;
        const char16_t *told;
    } cases[] = {
        {{u"-style"_s, u"Fusion"_s, u"-x"_s, u"a.ssg"_s}, true, u"merivane: Unknown option 'x'.\n"},
        {{u"--bogus"_s}, false, u"merivane: Unknown option 'bogus'.\n"},
        {{u"-platform"_s, u"xcb"_s, u"-reverse"_s, u"a.ssg"_s, u"--open=a.ssg"_s},
         false,
         u"merivane: Unknown option 'open'.\n"},
    };
    // In the first case -style takes Fusion as its value, which leaves x as the first unknown
    // option. In the last, --open=a.ssg is named as open, without its value.
    for (const auto &c : cases) {
        const std::string what = c.arguments.join(u' ').toStdString();
        const TerminalAnswer answer = runProgram(c.arguments, c.display);
        // Status 2 means a command line that was refused, as against 1 for a file that could not
        // be opened.
        EXPECT_EQ(answer.status, 2) << what << ": " << answer.err.toStdString();
        EXPECT_TRUE(answer.out.isEmpty()) << what << ": " << answer.out.toStdString();
        // Comparing the whole error text also shows that no complaint about a missing display
        // comes before the message.
        EXPECT_EQ(answer.err, QString::fromUtf16(c.told) + u"Try \"merivane --help\".\n"_s) << what;
    }
}

TEST(DesktopProgram, AFileNamedThatCannotBeOpenedIsToldAndEndsWithStatusOne)
{
    FreshApp app;
    const QString grower = app.home.file(u"Documents/steady-grower.ssg"_s);
    // The session opens a copy in the temporary home, so the sample study itself stays untouched.
    writeFile(grower, readFile(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg")));
    const QString missing = app.home.file(u"Documents/missing.ssg"_s);
    const struct {
        const char *what;
        QStringList files;
        int status;
        QStringList windows;
        const char16_t *told; // nullptr: nothing
    } cases[] = {
        {"nothing named", {}, 0, {}, nullptr},
        {"a study", {grower}, 0, {u"steady-grower.ssg"_s}, nullptr},
        {"a missing file", {missing}, 1, {}, u"could not be read"},
        {"a study and a missing file", {missing, grower}, 1, {u"steady-grower.ssg"_s}, u"could not be read"},
        // The library the program has just opened, as a file manager would hand it over.
        {"the library",
         {paths::defaultLibraryFile()},
         1,
         {},
         u"\"StockLibrary.rsd\" cannot be opened: it is a database"},
    };
    // The cases share one application object and run one after the other, so each must leave no
    // messages, windows or state behind for the next.
    for (const auto &c : cases) {
        const Session session = runUntilQuit(c.files);
        // A file that fails does not stop the others: with the missing file named first, the study
        // still opens, yet the status is 1.
        EXPECT_EQ(session.status, c.status) << c.what;
        EXPECT_EQ(session.studyWindowTitles, c.windows) << c.what;
        if (c.told) {
            // This must be an ASSERT, because the next line reads the first message, which would
            // not exist if nothing had been told.
            ASSERT_EQ(app.prompts.messages.size(), 1) << c.what;
            EXPECT_TRUE(app.prompts.messages[0].contains(c.told)) << c.what;
        } else {
            EXPECT_TRUE(app.prompts.messages.isEmpty())
                << c.what << ": " << app.prompts.messages.join(u'|').toStdString();
        }
        app.prompts.messages.clear();
        EXPECT_TRUE(studyWindows().isEmpty()) << c.what;
        resetApplicationState();
    }
}

TEST(DesktopProgram, EveryWindowShowsTheProgramsIcon)
{
    FreshApp app;
    const QIcon icon = QApplication::windowIcon();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    // The picture the desktop entry names, as installed.
    const QImage installed(QStringLiteral(MERIVANE_SOURCE_DIR "/resources/icons/merivane-48.png"));
    ASSERT_FALSE(installed.isNull());
    // Both pictures are brought to one pixel format first, since images of different formats can
    // compare unequal even when they look the same.
    EXPECT_EQ(icon.pixmap(48).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              installed.convertToFormat(QImage::Format_ARGB32_Premultiplied));

    App->Event_Open();
    ASSERT_TRUE(App->libraryWindow());
    ASSERT_TRUE(chooseMenuItem(*App->libraryWindow(), "FileNew"));
    ASSERT_TRUE(chooseMenuItem(*App->libraryWindow(), "Preferences"));
    int windows = 0;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        ++windows;
        // Equal cache keys mean that the window uses the very same icon, not just one that looks
        // like it.
        EXPECT_EQ(window->windowIcon().cacheKey(), icon.cacheKey()) << window->metaObject()->className();
    }
    // The library window, the new study and the preferences make three; the count also shows that
    // the loop did not pass over a window that failed to open.
    EXPECT_EQ(windows, 3);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // The library window is left open here, and the call after the loop deals with any study
        // window still there.
        if (window->isVisible() && window != App->libraryWindow())
            window->close();
    }
    closeStudyWindowsUnsaved();
}

TEST(DesktopProgram, TheBrowserEngineIsNotLoadedUntilAWebWindowOpens)
{
    // The engine's module is built beside the program, so its absence below is the program's doing.
    ASSERT_TRUE(
        QFileInfo::exists(QFileInfo(QStringLiteral(MERIVANE_EXECUTABLE)).absolutePath() + u"/merivane_webengine.so"_s));
    QTemporaryDir home;
    // The process is started here rather than through runProgram, which waits for the end, because
    // the program has to be alive while its memory map is read.
    QProcess program;
    program.setProcessEnvironment(programEnvironment(home, true));
    program.start(QStringLiteral(MERIVANE_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted());
    // Idle at the library window: its library open, then a moment more.
    const QString maps = u"/proc/%1/maps"_s.arg(program.processId());
    QString mapped;
    // The SQLite driver appearing in the map is the sign that the library has been opened. Up to
    // 300 waits of 100 ms give it about 30 seconds, and waitForFinished serves as the pause
    // between reads.
    for (int tries = 0; tries < 300 && !mapped.contains(u"libqsqlite"); ++tries) {
        program.waitForFinished(100);
        QFile file(maps);
        mapped = file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }
    ASSERT_TRUE(mapped.contains(u"libqsqlite")) << "the library was never opened";
    // Allows one more second, so that an engine loaded shortly after the library would still be
    // noticed.
    program.waitForFinished(1000);
    // The map is opened afresh, as the text read in the loop shows only what was loaded by then.
    QFile file(maps);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    mapped = QString::fromLocal8Bit(file.readAll());
    EXPECT_FALSE(mapped.contains(u"WebEngine", Qt::CaseInsensitive));
    EXPECT_FALSE(mapped.contains(u"merivane_webengine"));
    // The program has no reason to end by itself, so it is stopped, and the wait lets it finish
    // before its home directory is removed.
    program.kill();
    program.waitForFinished();
}
