#pragma once

#include "app/SecretStore.h"
#include "app/Version.h"
#include "menus/MenuHandler.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTimer>
#include <QVector>
#include <functional>
#include <map>
#include <memory>

class LibraryWindow;

// The application object: the settings, the two database connections, the library window and the
// hand-offs between windows. Reached everywhere through the global `App`.
class Application : public QApplication, public AppSettings, public MenuHandler {
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    ~Application() override;

    static constexpr int MajorVersion = version::major;
    static constexpr int MinorVersion = version::minor;
    static constexpr int BugVersion = version::patch;
    static QString ShortVersion() { return QLatin1String(version::text); }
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
    // Each file named on the command line, as a document to open; one that is missing or no
    // study file is reported like any other.
    void openCommandLineFiles(const QStringList &arguments);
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
    bool _FileQuit_Action();

    // Hooks that study and web windows call; they do nothing.
    void ChangeMenuItem(QWidget *) {}
    void CloseThisWindow(QWidget *) {}

    // Databases
    bool CheckForField(const QString &table, const QString &column) const;
    // The library could only be opened for reading (an older layout that could not be extended).
    bool libraryReadOnly() const { return m_libraryReadOnly; }
    bool ConnectToDB();
    // Why the library that a stored location names could not be connected; empty when it can
    // (a missing file in an existing folder is created by the connection).
    QString libraryProblem(const QString &location) const;
    bool CreateDatabaseFile(const QString &path);
    bool StocksVersionCheck();
    bool CreateSymbolsDB();
    bool SymbolsVersionCheck();
    void UpdateSymbols();
    void DisplayDatabaseError(const QSqlError &error, bool rollback);
    void DisplaySymbolsDatabaseError(const QSqlError &error, bool rollback);

    // Secrets are asked of the keyring only when first needed, and never waited for: `use` runs
    // once the secret is known (at once when it is), unless `context` is gone by then. A keyring
    // that has not answered within the wait counts as none; its later answer is ignored.
    void secret(const QString &key, QObject *context, std::function<void(const QString &)> use);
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
    void setKeyringWait(int milliseconds) { m_keyringWaitMs = milliseconds; }

protected:
    bool event(QEvent *event) override;

private:
    QString chooseLibraryFile();
    bool extendOlderLibrary(const QString &path);
    bool libraryNotExtended(const QSqlError &error, const QString &path);
    // The error box, naming the database file it concerns; `next` says what happens now.
    void showDatabaseError(const QSqlError &error, const QString &file, const QString &next = QString());
    bool moveDamagedSymbolsAside(const QString &path, const QSqlError &error);
    bool readStudyFile(const QString &path);
    void openStudyWindow(const QString &path);
    void readPreferenceFiles();
    void pause(int ticks);
    QString *secretProperty(const QString &key);
    void secretAnswered(const QString &key, quint64 round, const std::optional<QString> &answer);
    QTimer *keyringGiveUp(const QString &key);

    int m_pauseTicks = 80;
    bool m_quitRequested = false;
    bool m_libraryReadOnly = false;
    bool m_libraryNotExtended = false;
    bool m_keyringAvailable = true;
    std::unique_ptr<SecretStore> m_secrets;
    QStringList m_secretsAsked; // known for this session: answered, given up on, or set
    struct SecretWaiter {
        QPointer<QObject> context;
        std::function<void(const QString &)> use;
    };
    struct PendingSecret {
        quint64 round = 0;
        QVector<SecretWaiter> waiters;
    };
    std::map<QString, PendingSecret> m_pendingSecrets;
    QHash<QString, QTimer *> m_keyringGiveUp; // one per secret, stopped while none is awaited
    quint64 m_secretRound = 0; // tells a late answer from the one awaited
    int m_keyringWaitMs = 5000;
};

extern Application *App;
