/*
 * Puts the shared App back to its starting state around a test, so that tests in one process do
 * not affect each other.
 */
#include "AppState.h"

#include "app/Application.h"
#include "app/Paths.h"
#include "library_window/LibraryWindow.h"

#include <QSqlDatabase>

void resetApplicationState()
{
    // The library window goes first, while the settings and databases are still as it knew them.
    delete App->L.data();
    // The cast limits the assignment to the settings part of App.
    static_cast<AppSettings &>(*App) = AppSettings{};
    App->StocksDB.close();
    App->SymbolsDB.close();
    App->NumberofStocks = 0;
    App->streamin.clear();
    App->windowclosed = false;
    App->NumberofWindows = 0;
    App->OpenMenuToggle = false;
    App->quitting = false;
    App->winwidth = 0;
    App->winheight = 0;
    App->setSecretStore(std::make_unique<MemorySecretStore>());
    App->setKeyringWait(5000);
    App->setQuitOnLastWindowClosed(false);
    App->forgetQuitRequest();
}

FreshApp::FreshApp()
{
    resetApplicationState();
    paths::setResourcesFolder(QStringLiteral(MERIVANE_TEST_DATA) + QStringLiteral("/lists"));
}

FreshApp::~FreshApp()
{
    resetApplicationState();
    paths::setResourcesFolder(QString());
}
