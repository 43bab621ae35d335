#pragma once

#include "app/SecretStore.h"
#include "menus/MenuHandler.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <memory>

class LibraryWindow;

// The application object: the settings, the two database connections, the library window and the
// hand-offs between windows. Reached everywhere through the global `App`.
class Application : public QApplication, public AppSettings, public MenuHandler {
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    ~Application() override;

    static constexpr int MajorVersion = 4;
    static constexpr int MinorVersion = 5;
    static constexpr int BugVersion = 7;
    static QString ShortVersion() { return QStringLiteral("4.5.7"); }
    static QString LongVersion() { return QStringLiteral("Merivane 4"); }
    static QString Copyright() { return QStringLiteral("Copyright Quolm Software"); }

    QSqlDatabase StocksDB;
    QSqlDatabase SymbolsDB;
    QPointer<LibraryWindow> L;
    qint64 NumberofStocks = 0;
    QString streamin;
    bool windowclosed = false;
    qint64 NumberofWindows = 0;
    bool OpenMenuToggle = false;
    bool quitting = false;
    qint64 winwidth = 0;
    qint64 winheight = 0;
    QString FYyear, FYmonth, FYday, DATAshares, QuandlStartDate, QuandlEndDate;

    // Events
    void Event_Open();
    void Event_Activate() {}
    bool Event_CancelClose();
    void Event_Close();
    // A study file to open, from the file manager or the command line (AppMenus.cpp).
    void Event_OpenDocument(const QString &path);

    // Menus (AppMenus.cpp): the last to be offered a chosen item, and the application's enabling pass.
    bool handleMenu(const QString &itemName) override;
    void Event_EnableMenuItems(MenuBar &bar) override;
    bool _FileAboutMerivane_Action();
    bool _FileExportSSG_Action();
    bool _FileImportSSG_Action();
    bool _FileNew_Action();
    bool _FilePageSetup_Action();
    bool _FileSaveAs_Action();
    bool _HelpCheckforUpdates_Action();
    bool _HelpQuolmWebsite_Action();
    bool _Preferences_Action();
    bool _ImportSSG_Action();
    bool _FileImportDatabase_Action();

    // Hooks that study and web windows call; they do nothing.
    void ChangeMenuItem(QWidget *) {}
    void CloseThisWindow(QWidget *) {}

    // Databases
    bool CheckForField(const QString &table, const QString &column) const;
    bool ConnectToDB();
    bool CreateDatabaseFile(const QString &path);
    bool StocksVersionCheck();
    bool CreateSymbolsDB();
    bool SymbolsVersionCheck();
    void UpdateSymbols();
    void DisplayDatabaseError(const QSqlError &error, bool rollback);
    void DisplaySymbolsDatabaseError(const QSqlError &error, bool rollback);

    // Secrets are asked of the keyring only when first needed.
    QString secret(const QString &key);
    void setSecret(const QString &key, const QString &value);
    // Writes the settings file; the secrets go to the keyring (kept for the session when none answers).
    bool writeSettingsFile(QString *error = nullptr);
    bool keyringAvailable() const { return m_keyringAvailable; }

    // Ends the program; in tests, where no event loop runs, it only records the request.
    void quitProgram(int exitCode);
    bool quitRequested() const { return m_quitRequested; }

    // For tests: no start-up pause, and secrets in memory.
    void setStartupPauseTicks(int ticks) { m_pauseTicks = ticks; }
    void forgetQuitRequest() { m_quitRequested = false; }
    void setSecretStore(std::unique_ptr<SecretStore> store);

protected:
    bool event(QEvent *event) override;

private:
    QString chooseLibraryFile();
    bool readStudyFile(const QString &path);
    void openStudyWindow(const QString &path);
    void readPreferenceFiles();
    void pause(int ticks);
    QString *secretProperty(const QString &key);

    int m_pauseTicks = 80;
    bool m_quitRequested = false;
    bool m_keyringAvailable = true;
    std::unique_ptr<SecretStore> m_secrets;
    QStringList m_secretsAsked;
};

extern Application *App;
