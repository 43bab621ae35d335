// The application's menu commands and its share of the enabling pass.
#include "app/Application.h"

#include "app/Paths.h"
#include "app/QuitQuestions.h"
#include "app/TextFile.h"
#include "app/UrlOpener.h"
#include "app/WebWindows.h"
#include "dialogs/AboutWindow.h"
#include "dialogs/PrefsWindow.h"
#include "dialogs/Prompts.h"
#include "dialogs/updateWindow.h"
#include "help/HelpWindow.h"
#include "library_window/LibraryWindow.h"
#include "menus/MenuBar.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QFileOpenEvent>

namespace {
const QUrl kMakerWebsite(QStringLiteral("https://www.quolm.com/"));
}

bool Application::answerMenuItem(const QString &itemName, MenuRequest request)
{
    static const MenuAction<Application> actions[] = {
        {"FileAboutMerivane", &Application::_FileAboutMerivane_Action},
        {"FileExportSSG", &Application::_FileExportSSG_Action},
        {"FileImportSSG", &Application::_FileImportSSG_Action},
        {"FileNew", &Application::_FileNew_Action},
        {"FilePageSetup", &Application::_FilePageSetup_Action},
        {"FileSaveAs", &Application::_FileSaveAs_Action},
        {"HelpCheckforUpdates", &Application::_HelpCheckforUpdates_Action},
        {"HelpMRVHelp", &Application::_HelpMRVHelp_Action},
        {"HelpQuolmWebsite", &Application::_HelpQuolmWebsite_Action},
        {"ImportSSG", &Application::_ImportSSG_Action},
        {"FileImportDatabase", &Application::_FileImportDatabase_Action},
        {"FileQuit", &Application::_FileQuit_Action},
        {"Preferences", &Application::_Preferences_Action},
    };
    return answerMenu(this, actions, itemName, request);
}

void Application::Event_EnableMenuItems(MenuBar &bar)
{
    bar.enable(QStringLiteral("FileImportSSG"));
    bar.enable(QStringLiteral("FileNew"));
    // "Open..." loads into a study window, so it waits for the first one.
    if (!OpenMenuToggle)
        bar.enable(QStringLiteral("FileImportSSG"), false);
    for (const char *name : {"ImportSSG", "FileQuit", "HelpQuolmWebsite", "HelpCheckforUpdates"})
        bar.enable(QLatin1String(name));
}

bool Application::_FileAboutMerivane_Action()
{
    AboutWindow::showModal();
    return false;
}

bool Application::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen) {
        Event_OpenDocument(static_cast<QFileOpenEvent *>(event)->file());
        return true;
    }
    return QApplication::event(event);
}

// The whole study file's text; a file that cannot be read is reported and changes nothing.
study::StudyFileText Application::readStudyFile(const QString &path)
{
    study::StudyFileText read = study::readStudyFile(path);
    if (!read.ok)
        prompts().message(activeWindow(), read.error);
    return read;
}

// A new study window for the text, which the window loads as it is made.
void Application::openStudyWindow(const QString &path, const study::StudyFileText &read)
{
    auto *window = new ssWindow(read.text);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QFileInfo(path).fileName());
    window->document().setFile(path, read.digest);
    window->show();
    studyWindowOpened();
}

bool Application::Event_OpenDocument(const QString &path)
{
    if (path.isEmpty())
        return false;
    const study::StudyFileText read = readStudyFile(path);
    if (read.ok)
        openStudyWindow(path, read);
    return read.ok;
}

bool Application::openCommandLineFiles(const QStringList &arguments)
{
    bool allOpened = true;
    for (const QString &argument : arguments)
        allOpened = Event_OpenDocument(QFileInfo(argument).absoluteFilePath()) && allOpened;
    return allOpened;
}

bool Application::_FileImportSSG_Action()
{
    const QString path =
        prompts().openFile(activeWindow(), QStringLiteral("Open a study file"), paths::documentsFolder(),
                           QStringLiteral("application/text;application/ssg"));
    if (path.isEmpty())
        return false;
    const study::StudyFileText read = readStudyFile(path);
    if (!read.ok)
        return false;

    // Into the study window in front, or the one last in front when another window is.
    ssWindow *front = windowclosed ? nullptr : qobject_cast<ssWindow *>(activeWindow());
    if (!front && !windowclosed)
        front = ssWindow::frontmost();
    if (!front) {
        openStudyWindow(path, read);
        return false;
    }
    if (!front->AskToSaveChanges())
        return false;
    front->setWindowTitle(QFileInfo(path).fileName());
    // The file's study is another one: the library row of the study it replaces is not its own.
    front->unlinkLibraryRow();
    // The file as it was read: a change made to it while the question was open is not this study.
    front->document().setFile(path, read.digest);
    windowclosed = false;
    front->Loaddata(read.text);
    return false;
}

bool Application::_FileNew_Action()
{
    openUntitledStudyWindow();
    return false;
}

void Application::openUntitledStudyWindow()
{
    NumberofWindows += 1;
    auto *window = new ssWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Untitled ") + QString::number(NumberofWindows));
    window->show();
    windowclosed = false;
}

void Application::openWebWindow(QWidget *parent, const WebWindowRequest &request)
{
    if (WebWindowOpener *opener = webWindowOpener())
        opener->open(request);
    else
        prompts().message(parent, QStringLiteral("This build of the program has no web window."));
}

void Application::studyWindowOpened()
{
    if (NumberofWindows == 0)
        NumberofWindows = 1;
    windowclosed = false;
}

void Application::studyWindowActivated()
{
    OpenMenuToggle = true;
    windowclosed = false;
}

bool Application::_FileExportSSG_Action()
{
    return false;
}

bool Application::_FilePageSetup_Action()
{
    return false;
}

bool Application::_FileSaveAs_Action()
{
    return false;
}

bool Application::_HelpCheckforUpdates_Action()
{
    updateWindow::showModal();
    return true;
}

// Help from a window that does not answer it itself: the web, comparison and help windows.
bool Application::_HelpMRVHelp_Action()
{
    HelpWindow::instance().helpShow(HelpWindow::helpFolder());
    return true;
}

bool Application::_HelpQuolmWebsite_Action()
{
    urlOpener().open(kMakerWebsite);
    return true;
}

// From a study window the imports go into the Library, which the library window holds.
bool Application::_ImportSSG_Action()
{
    if (L)
        return L->_ImportSSG_Action();
    prompts().message(activeWindow(), QStringLiteral("Importing studies needs the Library window."));
    return true;
}

bool Application::_FileImportDatabase_Action()
{
    if (L)
        return L->_FileImportDatabase_Action();
    prompts().message(activeWindow(), QStringLiteral("Importing a database needs the Library window."));
    return true;
}

bool Application::_Preferences_Action()
{
    auto *window = new PrefsWindow;
    window->setFreeData(m_settings.FreeData);
    window->show();
    return false;
}

// Every window closes, the library window last; a window that refuses to close keeps the program
// running. The windows with changes are asked about them before any window closes.
bool Application::_FileQuit_Action()
{
    if (!closeWindowsForQuit(L))
        return true;
    // Closing the library window compacts the library and ends the program.
    if (L && L->isVisible()) {
        L->close();
        return true;
    }
    Event_CancelClose();
    return true;
}
