#pragma once

#include "app/GuiApplication.h"
#include "app/SecretStore.h"
#include "app/Version.h"
#include "library/LibraryLists.h"
#include "menus/MenuHandler.h"
#include "settings/Settings.h"
#include "study/StudyText.h"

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
#include <optional>

class LibraryWindow;
namespace library {
class DamageCheck;
}

struct WebWindowRequest;

// The application object on top of the windows: start-up, the settings, the two database
// connections, the library window, opening study files and quitting. The windows see it as a
// GuiApplication; `App` is for main and the tests. As the menu handler of last resort it answers
// the items no window answered.
class Application : public QApplication, public GuiApplication, public MenuHandler {
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    ~Application() override;

    static QString ShortVersion() { return QLatin1String(version::text); }
    static QString LongVersion() { return QStringLiteral("Merivane 4"); }
    static QString Copyright() { return QStringLiteral("Copyright Quolm Software"); }

    // The program from start-up to quitting: the library window, then the files named on the command
    // line. The exit status is the event loop's, or 1 when a file named could not be opened. Every
    // other answer to the command line is given before the application exists (main).
    int run(const QStringList &files);

    // Events
    void Event_Open();
    void Event_Activate() {}
    bool Event_CancelClose();
    // A study file to open, from the file manager or the command line (AppMenus.cpp).
    // Each file named on the command line, as a document to open; one that is missing or no
    // study file is reported like any other. False when any was not opened.
    bool openCommandLineFiles(const QStringList &arguments);
    bool Event_OpenDocument(const QString &path);

    // Menus (AppMenus.cpp): the last to be offered a chosen item, and the application's enabling pass.
    MenuHandler &applicationMenus() override { return *this; }
    bool answerMenuItem(const QString &itemName, MenuRequest request) override;
    void Event_EnableMenuItems(MenuBar &bar) override;
    bool _FileAboutMerivane_Action();
    bool _FileExportSSG_Action();
    bool _FileImportSSG_Action();
    bool _FileNew_Action();
    bool _FilePageSetup_Action();
    bool _FileSaveAs_Action();
    bool _HelpCheckforUpdates_Action();
    bool _HelpMRVHelp_Action();
    bool _HelpQuolmWebsite_Action();
    bool _Preferences_Action();
    bool _ImportSSG_Action();
    bool _FileImportDatabase_Action();
    bool _FileQuit_Action();

    // Preferences
    AppSettings &settings() override { return m_settings; }
    settings::WindowSize rememberedWindowSize() const override { return m_windowSize; }
    void setRememberedWindowSize(const settings::WindowSize &size) { m_windowSize = size; }
    bool writeSettingsFile(QString *error = nullptr) override;

    // Secrets. A keyring that has not answered within the wait counts as none; its later answer
    // is ignored.
    void secret(const QString &key, QObject *context, std::function<void(const QString &)> use) override;
    void setSecret(const QString &key, const QString &value) override;
    bool keyringAvailable() const override { return m_keyringAvailable; }

    // Databases
    // Every use of the library waits for its damage check to be answered.
    QSqlDatabase &libraryDb() override
    {
        answerDamageCheck();
        return StocksDB;
    }
    const QSqlDatabase &libraryForReading() override { return StocksDB; }
    QSqlDatabase &symbolsDb() override { return SymbolsDB; }
    bool CheckForField(const QString &table, const QString &column) const;
    bool libraryReadOnly() override
    {
        answerDamageCheck();
        return m_libraryReadOnly;
    }
    bool ConnectToDB() override;
    // Why the library at a stored location cannot be opened, or empty.
    QString libraryProblem(const QString &location) const override;
    qint64 stockCount() const override { return NumberofStocks; }
    void setStockCount(qint64 count) override { NumberofStocks = count; }
    bool CreateDatabaseFile(const QString &path);
    bool StocksVersionCheck();
    bool CreateSymbolsDB();
    bool SymbolsVersionCheck();
    void UpdateSymbols();
    void DisplayDatabaseError(const QSqlError &error, bool rollback) override;
    void DisplaySymbolsDatabaseError(const QSqlError &error, bool rollback);

    // Windows
    // The library window; null when there is none.
    LibraryWindow *libraryWindow() const;
    // The library window, made and shown when there is none.
    LibraryWindow &openLibraryWindow();
    void openUntitledStudyWindow() override;
    void studyWindowOpened() override;
    void studyWindowActivated() override;
    void studyWindowClosed() override { windowclosed = true; }
    void studySaved(qint64 stockId, const library::StockRow *listed = nullptr) override;
    void openWebWindow(QWidget *parent, const WebWindowRequest &request) override;
    // File > Open is offered (a study window has been active).
    bool fileOpenOffered() const { return OpenMenuToggle; }
    // The last study window event was a close: File > Open opens a new window.
    bool studyWindowClosedLast() const { return windowclosed; }
    // The untitled study windows are numbered on from this count.
    qint64 studyWindowCount() const { return NumberofWindows; }

    // Quitting
    bool quitting() const override { return m_quitting; }
    void setQuitting(bool quitting) override { m_quitting = quitting; }
    void quitProgram(int exitCode) override;
    bool quitRequested() const { return m_quitRequested; }

    // For tests: no start-up pause, secrets in memory, and the state of a fresh start.
    void setStartupPauseTicks(int ticks) { m_pauseTicks = ticks; }
    void forgetQuitRequest() { m_quitRequested = false; }
    void forgetSession();
    void setSecretStore(std::unique_ptr<SecretStore> store);
    void setKeyringWait(int milliseconds) { m_keyringWaitMs = milliseconds; }

signals:
    // The library holds a study stored under that Stocks ID; the library window listens.
    void libraryStudySaved(qint64 stockId, const library::StockRow *listed);

protected:
    bool event(QEvent *event) override;

private:
    // The library window from now on, listening to the library's news.
    void adoptLibraryWindow(LibraryWindow *window);
    // The library the settings name; empty when their reference leads nowhere.
    QString chooseLibraryFile();
    // Connects the library file, for reading only when it cannot be written or is damaged and the
    // user keeps it so, and says so; the error when it is no library. With `checkLater` the damage
    // check is left for later, when nothing need be written at start-up: startDamageCheck() runs it
    // and answerDamageCheck() answers it.
    QSqlError openLibrary(const QString &path, bool checkLater = false);
    QSqlError answerDamage(const QString &path, const std::optional<QString> &damage);
    // The damage check openLibrary() left for later, on a thread of its own.
    void startDamageCheck();
    // Waits for the damage check still due, if any, and answers it; quits when the library can
    // then not be opened.
    void answerDamageCheck();
    study::StudyFileText readStudyFile(const QString &path);
    void openStudyWindow(const QString &path, const study::StudyFileText &read);
    bool extendOlderLibrary(const QString &path);
    bool libraryNotExtended(const QSqlError &error, const QString &path);
    // The error box, naming the database file it concerns; `next` says what happens now.
    void showDatabaseError(const QSqlError &error, const QString &file, const QString &next = QString());
    bool moveDamagedSymbolsAside(const QString &path, const QSqlError &error);
    void readPreferenceFiles();
    void pause(int ticks);
    QString *secretProperty(const QString &key);
    void secretAnswered(const QString &key, quint64 round, const std::optional<QString> &answer);
    QTimer *keyringGiveUp(const QString &key);

    AppSettings m_settings;
    settings::WindowSize m_windowSize;
    QSqlDatabase StocksDB;
    QSqlDatabase SymbolsDB;
    QPointer<LibraryWindow> L;
    std::unique_ptr<library::DamageCheck> m_damageCheck;
    bool m_damageCheckDue = false; // not answered yet: m_damageCheck runs it, or it has not started
    qint64 NumberofStocks = 0;
    bool windowclosed = false;
    qint64 NumberofWindows = 0;
    bool OpenMenuToggle = false;
    bool m_quitting = false;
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
    quint64 m_secretRound = 0;                // tells a late answer from the one awaited
    int m_keyringWaitMs = 5000;
};

extern Application *App;
