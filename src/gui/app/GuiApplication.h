#pragma once

#include "settings/Settings.h"

#include <QString>
#include <functional>

class MenuHandler;
class QObject;
class QSqlDatabase;
class QSqlError;
class QWidget;
struct WebWindowRequest;
namespace library {
struct StockRow;
}

// What the windows, dialogs, menus, printing and controls see of the application object. The
// application above them implements it; nothing here includes the application itself, nor any
// window, so every folder of the windows may ask it.
class GuiApplication {
public:
    // ---- Menus
    // The handler that answers the items no window answered, and adds its share to every main
    // bar's enabling pass.
    virtual MenuHandler &applicationMenus() = 0;

    // ---- Preferences
    // The user's settings, from the settings file; the preferences window changes them.
    virtual AppSettings &settings() = 0;
    // The content size from the window-size file; 0 x 0 when there is none.
    virtual settings::WindowSize rememberedWindowSize() const = 0;
    // Writes the settings file; the secrets go to the keyring (kept for the session when none answers).
    virtual bool writeSettingsFile(QString *error = nullptr) = 0;

    // ---- Secrets (secrets::kPassword ...)
    // Asked of the keyring only when first needed, and never waited for: `use` runs once the
    // secret is known (at once when it is), unless `context` is gone by then.
    virtual void secret(const QString &key, QObject *context, std::function<void(const QString &)> use) = 0;
    virtual void setSecret(const QString &key, const QString &value) = 0;
    virtual bool keyringAvailable() const = 0;

    // ---- The library and the symbols database
    virtual QSqlDatabase &libraryDb() = 0;
    // The same, to read lists from without waiting for anything: a read does a damaged file no harm.
    virtual const QSqlDatabase &libraryForReading() = 0;
    virtual QSqlDatabase &symbolsDb() = 0;
    // The library could only be opened for reading (an older layout that could not be extended).
    virtual bool libraryReadOnly() = 0;
    // Why the library that a stored location names could not be connected; empty when it can.
    virtual QString libraryProblem(const QString &location) const = 0;
    // Connects the library the settings name, again, with the symbols database.
    virtual bool ConnectToDB() = 0;
    // How many studies the library holds, as the library window shows it.
    virtual qint64 stockCount() const = 0;
    virtual void setStockCount(qint64 count) = 0;
    // The error box, naming the library file; with `rollback` the open transaction is undone.
    virtual void DisplayDatabaseError(const QSqlError &error, bool rollback) = 0;

    // ---- Windows
    // The library window is the application's own: windows hear of it and it of them by signals.
    // A new study window without a study, titled "Untitled n", on show.
    virtual void openUntitledStudyWindow() = 0;
    // What File > Open needs of the study windows: it opens into a new window when a study window
    // closed last, and is offered once one has been active. A window opened with a study counts,
    // so the untitled ones are numbered after it.
    virtual void studyWindowOpened() = 0;
    virtual void studyWindowActivated() = 0;
    virtual void studyWindowClosed() = 0;
    // A study window stored its study in the library under that Stocks ID. The application, which
    // owns the library, signals it to its library window (made and shown when there is none),
    // which shows the row: `listed` where the save knows it as the list would read it.
    virtual void studySaved(qint64 stockId, const library::StockRow *listed = nullptr) = 0;
    // A new web window; in a build without one, a message to `parent` says so.
    virtual void openWebWindow(QWidget *parent, const WebWindowRequest &request) = 0;

    // ---- Quitting
    // Every window is being closed (Quit, or the library window's close box).
    virtual bool quitting() const = 0;
    // The quit has begun (true) or was cancelled (false); `closeWindowsForQuit` sets it.
    virtual void setQuitting(bool quitting) = 0;
    // Ends the program; in tests, where no event loop runs, it only records the request.
    virtual void quitProgram(int exitCode) = 0;

protected:
    GuiApplication();
    virtual ~GuiApplication();
};

// The application object; null before it is made and after it is gone.
GuiApplication *guiApp();
