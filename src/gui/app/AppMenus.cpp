// The application's menu commands and its share of the enabling pass.
#include "app/Application.h"

#include "app/UrlOpener.h"
#include "dialogs/Prompts.h"
#include "menus/MenuBar.h"

#include <QAction>

namespace {
// The address is fixed here, so the menu item never opens a link taken from a study or a setting.
const QUrl kMakerWebsite(QStringLiteral("https://www.quolm.com/"));
}

// Pairs each item name with the member function that answers it; the table is static, so it is
// built on the first call only. A new command needs its row here as well as its method.
bool Application::handleMenu(const QString &itemName)
{
    static const MenuAction<Application> actions[] = {
        {"FileAboutMerivane", &Application::_FileAboutMerivane_Action},
        {"FileExportSSG", &Application::_FileExportSSG_Action},
        {"FilePageSetup", &Application::_FilePageSetup_Action},
        {"FileSaveAs", &Application::_FileSaveAs_Action},
        {"HelpCheckforUpdates", &Application::_HelpCheckforUpdates_Action},
        {"HelpQuolmWebsite", &Application::_HelpQuolmWebsite_Action},
        {"Preferences", &Application::_Preferences_Action},
    };
    return answerMenu(this, actions, itemName);
}

// Order matters: the import item is switched on first and taken back while OpenMenuToggle is
// false, so the later call decides its state.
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
    prompts().message(activeWindow(), LongVersion() + QStringLiteral("\nVersion ") + ShortVersion() +
                                          QStringLiteral("\n\n") + Copyright());
    return false;
}

// Answers the item with false and does nothing else, as do the page setup and save-as handlers
// below.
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

// Makes no network request; the message box is the whole answer.
bool Application::_HelpCheckforUpdates_Action()
{
    prompts().message(activeWindow(), QStringLiteral("Checking for updates is not available in this version yet."));
    return true;
}

bool Application::_HelpQuolmWebsite_Action()
{
    urlOpener().open(kMakerWebsite);
    return true;
}

bool Application::_Preferences_Action()
{
    prompts().message(activeWindow(), QStringLiteral("The preferences window is not available in this version yet."));
    return false;
}
