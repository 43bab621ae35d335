/*
 * Runs the application object from start-up to exit: settings, the two database connections, the
 * library window and the secrets. Event_Open sets defaults, reads the preference files over them
 * and then connects. ConnectToDB settles on a library file, creating it if it is missing, brings
 * in the symbols database, and only then fills or makes the library window. A step that cannot go
 * on shows a message, asks for the quit through quitProgram and returns false, which its callers
 * pass up. The secrets live in the settings properties and are filled from the secret store on
 * first use.
 */
#include "app/Application.h"

#include "app/KeychainSecretStore.h"
#include "app/Paths.h"
#include "app/TextFile.h"
#include "dialogs/Prompts.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryRepair.h"
#include "library/SymbolsDatabase.h"
#include "library_window/LibraryWindow.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLocale>
#include <QSqlQuery>

#include <chrono>
#include <thread>

Application *App = nullptr;

namespace {
const QString kStocksConnection = QStringLiteral("StocksDB");
const QString kSymbolsConnection = QStringLiteral("SymbolsDB");
} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv), m_secrets(std::make_unique<KeychainSecretStore>())
{
    // Set first, so code reached from the rest of the constructor can already use the global.
    App = this;
    setApplicationName(QStringLiteral("Merivane 4"));
    setApplicationVersion(ShortVersion());
    setDesktopFileName(QStringLiteral("merivane"));
    // Layouts are measured in points with these faces; the metric-compatible Liberation fonts stand in.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times"), QStringLiteral("Liberation Serif"));
    // Start-up's message boxes must not end the program when they close.
    setQuitOnLastWindowClosed(false);
    connect(this, &QCoreApplication::aboutToQuit, this, &Application::Event_Close);
}

Application::~Application()
{
    // The window goes while both connections are still there. The two handles are then emptied
    // before removeDatabase, because Qt warns about a connection that is still in use when a
    // QSqlDatabase copy of it remains.
    delete L.data();
    StocksDB = QSqlDatabase();
    SymbolsDB = QSqlDatabase();
    QSqlDatabase::removeDatabase(kStocksConnection);
    QSqlDatabase::removeDatabase(kSymbolsConnection);
    App = nullptr;
}

// The default 80 ticks make 80 x 1000000 / 60 = 1333333 microseconds, about 1.3 seconds. The
// qint64 keeps the product from overflowing an int, which it would from 2148 ticks on.
void Application::pause(int ticks)
{
    // Ticks of 1/60 s; deliberately handles no events while it waits, asleep.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(qint64(ticks) * 1000000 / 60);
    while (std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_until(deadline);
}

void Application::Event_Open()
{
    // Defaults come before the files, so a setting that a file does not give keeps its default.
    setStartupDefaults();
    pause(m_pauseTicks);
    readPreferenceFiles();
    if (!ConnectToDB())
        return;
    StocksVersionCheck();
}

// A missing file is normal and passes silently; one that exists but cannot be read is reported,
// and start-up goes on.
void Application::readPreferenceFiles()
{
    if (QFileInfo::exists(paths::settingsFile())) {
        const auto file = textfile::readAll(paths::settingsFile());
        if (file.ok)
            settings::readSettingsText(QString::fromUtf8(file.bytes), *this);
        else
            prompts().message(nullptr, file.error + QStringLiteral("\n\nThe program starts with its default settings."));
    }
    if (QFileInfo::exists(paths::windowSizeFile())) {
        const auto file = textfile::readAll(paths::windowSizeFile());
        if (file.ok) {
            const auto size = settings::readWindowSizeText(QString::fromUtf8(file.bytes));
            winwidth = size.width;
            winheight = size.height;
        } else {
            prompts().message(nullptr, file.error + QStringLiteral("\n\nThe program starts with its default window size."));
        }
    }
}

bool Application::Event_CancelClose()
{
    quitting = true;
    quitProgram(0);
    return false;
}

void Application::Event_Close()
{
    CloseThisWindow(activeWindow());
}

void Application::quitProgram(int exitCode)
{
    // QCoreApplication::exit has no effect before the event loop runs, as during start-up, so the
    // flag keeps the request for whoever asks quitRequested.
    m_quitRequested = true;
    QCoreApplication::exit(exitCode);
}

// "Default" in any letter case means the standard location. A stored reference that resolves to
// nothing is reported and falls back to that same location, so a path always comes back.
QString Application::chooseLibraryFile()
{
    if (dblocation.compare(QStringLiteral("Default"), Qt::CaseInsensitive) == 0)
        return paths::defaultLibraryFile();
    const QString resolved = paths::resolveFileReference(dblocation);
    if (!resolved.isEmpty())
        return resolved;
    prompts().message(nullptr, QStringLiteral("Database not found, using default location"));
    return paths::defaultLibraryFile();
}

bool Application::ConnectToDB()
{
    QString path = chooseLibraryFile();
    // Runs at most twice: a file that is no library sends the second pass to the default location,
    // and a default file that is no library ends the program instead of looping.
    for (;;) {
        if (!QFileInfo::exists(path)) {
            // A file made here already has its tables, so the checks below are skipped.
            if (!CreateDatabaseFile(path))
                return false;
            break;
        }
        QSqlError error;
        if (!library::connect(StocksDB, kStocksConnection, path, &error)) {
            DisplayDatabaseError(error, false);
            quitProgram(1);
            return false;
        }
        if (!library::hasTable(StocksDB, QStringLiteral("Stocks"))) {
            // QFileInfo equality compares the files referred to, so a different spelling of the
            // default path still counts as the default.
            const bool isDefault = QFileInfo(path) == QFileInfo(paths::defaultLibraryFile());
            DisplayDatabaseError(QSqlError(QString(),
                                           QStringLiteral("%1 is not a stock library: it has no Stocks table.")
                                               .arg(QDir::toNativeSeparators(path)),
                                           QSqlError::ConnectionError),
                                 false);
            if (isDefault) {
                quitProgram(1);
                return false;
            }
            path = paths::defaultLibraryFile();
            continue;
        }
        // A failure here is shown but does not stop the connection, unlike the order tables
        // checked next.
        if (!library::addMissingWebsiteColumn(StocksDB, &error))
            DisplayDatabaseError(error, false);
        if (!StocksVersionCheck())
            return false;
        break;
    }

    if (!CreateSymbolsDB())
        return false;
    // The result is left aside: symbol lists that could not be renewed do not keep the library
    // from opening.
    SymbolsVersionCheck();

    // On a reconnection the window exists and only its lists are renewed. A negative count is
    // shown as 0.
    if (L) {
        NumberofStocks = qMax<qint64>(0, library::countStocks(StocksDB));
        L->UpdateLibraryList();
        L->UpdatePortfolioList();
    } else {
        // A new window lists the whole library: one pass over the studies gives both the count
        // and the list, since with thousands of studies each pass reads most of the file.
        const QVector<library::ListRow> stocks = library::stockRows(StocksDB, QString());
        NumberofStocks = stocks.size();
        auto *window = new LibraryWindow;
        window->show();
        window->UpdateLibraryList(&stocks);
        L = window;
    }
    // Undoes the constructor's setting now that a library window exists, so closing the last
    // window ends the program from here on.
    setQuitOnLastWindowClosed(true);
    return true;
}

bool Application::CreateDatabaseFile(const QString &path)
{
    QSqlError error;
    // The database driver does not create folders, so the path to the file must exist before
    // connecting.
    QDir().mkpath(QFileInfo(path).absolutePath());
    StocksDB = QSqlDatabase();
    const bool created = library::connect(StocksDB, kStocksConnection, path, &error);
    if (!created) {
        prompts().message(nullptr, QStringLiteral("Database Error\n\nThere was an error when creating the database."));
        quitProgram(1);
        return false;
    }
    if (!library::createTables(StocksDB, &error)) {
        DisplayDatabaseError(error, false);
        // Closed before it is removed, so that a half-made file is not left to be found as an
        // existing library at the next start.
        StocksDB.close();
        QFile::remove(path);
        quitProgram(1);
        return false;
    }
    return true;
}

bool Application::StocksVersionCheck()
{
    // With no open connection there is nothing to extend, and that does not count as a failure.
    if (!StocksDB.isOpen())
        return true;
    QSqlError error;
    if (!library::addMissingOrderTables(StocksDB, &error)) {
        DisplayDatabaseError(error, false);
        prompts().message(nullptr, QStringLiteral("Database Error\n\nThere was an error when creating the Stock Library database."));
        quitProgram(1);
        return false;
    }
    return true;
}

bool Application::CheckForField(const QString &table, const QString &column) const
{
    return library::checkForField(StocksDB, table, column);
}

bool Application::CreateSymbolsDB()
{
    const QString folder = paths::applicationSupportFolder();
    QDir().mkpath(folder);
    const QString path = paths::symbolsDatabaseFile();
    // Must be read before connecting, since connecting creates the file. It decides the wording of
    // the error and whether the tables are made.
    const bool existed = QFileInfo::exists(path);
    QSqlError error;
    SymbolsDB = QSqlDatabase();
    if (!library::connect(SymbolsDB, kSymbolsConnection, path, &error)) {
        if (existed)
            DisplaySymbolsDatabaseError(error, false);
        else
            prompts().message(nullptr, QStringLiteral("Database Error\n\nThere was an error when creating the database."));
        quitProgram(1);
        return false;
    }
    if (existed)
        return true;
    // The fill runs only if the tables were made. A failure is shown, yet the result stays true
    // and start-up continues; an existing file is left to SymbolsVersionCheck.
    if (!symbols::createTables(SymbolsDB, &error) || !symbols::fill(SymbolsDB, symbols::ShippedLists::shipped(), false, &error))
        DisplaySymbolsDatabaseError(error, false);
    return true;
}

bool Application::SymbolsVersionCheck()
{
    if (!SymbolsDB.isOpen())
        return true;
    const auto &lists = symbols::ShippedLists::shipped();
    // Only the record of the stock symbols list is compared; when it matches, none of the lists is
    // filled again.
    if (symbols::storedVersion(SymbolsDB) == symbols::versionRecord(lists.stockSymbols))
        return true;
    QSqlError error;
    if (!symbols::fill(SymbolsDB, lists, true, &error)) {
        DisplaySymbolsDatabaseError(error, false);
        return false;
    }
    return true;
}

void Application::UpdateSymbols()
{
    const auto result = library::repair(SymbolsDB, StocksDB);
    if (result.step == library::RepairStep::SymbolsFailed)
        DisplaySymbolsDatabaseError(result.error, false);
    else if (result.step == library::RepairStep::ConversionFailed)
        DisplayDatabaseError(result.error, false);
}

static QString databaseErrorText(const QSqlError &error)
{
    // Without a native code the error type's number stands in: the missing Stocks table error,
    // built as a ConnectionError, shows "Database Error: 1". The database's own text is preferred
    // to the driver's.
    const QString code = error.nativeErrorCode().isEmpty() ? QString::number(int(error.type())) : error.nativeErrorCode();
    const QString message = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    return QStringLiteral("Database Error: ") + code + QStringLiteral("\n\n") + message;
}

// Pass true for rollback only with a transaction open on the library; it is undone after the box
// closes.
void Application::DisplayDatabaseError(const QSqlError &error, bool rollback)
{
    prompts().message(nullptr, databaseErrorText(error));
    if (rollback)
        StocksDB.rollback();
}

void Application::DisplaySymbolsDatabaseError(const QSqlError &error, bool rollback)
{
    prompts().message(nullptr, databaseErrorText(error));
    if (rollback)
        SymbolsDB.rollback();
}

void Application::setSecretStore(std::unique_ptr<SecretStore> store)
{
    m_secrets = std::move(store);
    // Forgetting what was asked lets the new store be read, but only for properties still empty;
    // values already loaded stay.
    m_secretsAsked.clear();
    m_keyringAvailable = true;
}

// Maps a key to the settings field that holds it, so reading and writing share one list; null for
// an unknown key, which callers must check.
QString *Application::secretProperty(const QString &key)
{
    if (key == secrets::kPassword)
        return &password;
    if (key == secrets::kPassword2)
        return &password2;
    if (key == secrets::kQuandl)
        return &Quandl;
    return nullptr;
}

QString Application::secret(const QString &key)
{
    QString *property = secretProperty(key);
    if (!property)
        return {};
    // A value read from an older settings file wins until the next save moves it to the keyring.
    if (!m_secretsAsked.contains(key) && property->isEmpty()) {
        // Noted before the read, so each key is asked for once a session even when the store gives
        // no answer.
        m_secretsAsked.append(key);
        if (const auto stored = m_secrets->read(key))
            *property = *stored;
        else
            m_keyringAvailable = false;
    }
    return *property;
}

void Application::setSecret(const QString &key, const QString &value)
{
    if (QString *property = secretProperty(key)) {
        *property = value;
        // Marks the key as known, so that a secret set to empty is not filled again from the store
        // by the next call to secret.
        if (!m_secretsAsked.contains(key))
            m_secretsAsked.append(key);
    }
}

bool Application::writeSettingsFile(QString *error)
{
    for (const QString &key : {secrets::kPassword, secrets::kPassword2, secrets::kQuandl}) {
        // Goes through secret() so that a value not yet asked for is loaded first, rather than
        // overwritten by its empty property. "Blank" is stored as an empty value.
        const QString value = secret(key);
        if (!m_secrets->write(key, value == QStringLiteral("Blank") ? QString() : value))
            m_keyringAvailable = false;
    }
    QDir().mkpath(paths::preferencesFolder());
    const QString saveDate = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    // Only the file decides the result; a store that refuses a secret just clears
    // m_keyringAvailable.
    return textfile::writeAll(paths::settingsFile(), settings::settingsText(*this, saveDate).toUtf8(), error);
}
