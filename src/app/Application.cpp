#include "app/Application.h"

#include "app/KeychainSecretStore.h"
#include "app/Paths.h"
#include "app/TextFile.h"
#include "controls/SharedPaletteStyle.h"
#include "dialogs/Prompts.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryRepair.h"
#include "library/SymbolsDatabase.h"
#include "library_window/LibraryWindow.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

Application *App = nullptr;

// Resources compiled into a static library need an explicit start; outside any namespace.
static void initIconResources()
{
    Q_INIT_RESOURCE(app_icon);
}

namespace {
const QString kStocksConnection = QStringLiteral("StocksDB");
const QString kSymbolsConnection = QStringLiteral("SymbolsDB");
const QString kNotALibrary =
    QStringLiteral("This file is not a stock library: it has no Stocks table of a library's columns.");

// What an earlier run leaves: the symbols database it made, the settings and window size it kept.
bool hasRunBefore()
{
    for (const QString &file : {paths::symbolsDatabaseFile(), paths::settingsFile(), paths::windowSizeFile()}) {
        if (QFileInfo::exists(file))
            return true;
    }
    return false;
}

// Whether the file itself can be written; opening it so changes nothing.
bool takesChanges(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}
} // namespace

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv), m_secrets(std::make_unique<KeychainSecretStore>())
{
    App = this;
#if defined(__GLIBC__)
    // Windows' pictures and backing stores are large and come and go with the windows. Left to
    // itself, glibc raises its mapping threshold to the largest block freed, and later ones are
    // carved from the heap, which cannot give them back while smaller blocks live above them:
    // closed windows would keep tens of MiB. A fixed threshold keeps every large block mapped
    // on its own and returned as it is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // The threads reading a large library's lists at start each get a heap of their own, which
    // glibc grows a page at a time, a call to the kernel each, all of them waiting on one another:
    // that doubled the reading. Grown a few MiB at once, it costs a few calls.
    mallopt(M_TOP_PAD, 4 * 1024 * 1024);
#endif
    setApplicationName(QStringLiteral("Merivane 4"));
    setApplicationVersion(ShortVersion());
    setDesktopFileName(QStringLiteral("merivane"));
    // Every window shows the program's own picture, which the desktop entry names too.
    initIconResources();
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icon/merivane-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
    // Layouts are measured in points with these faces; the metric-compatible Liberation fonts stand in.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times"), QStringLiteral("Liberation Serif"));
    useSharedPaletteStyle();
    // Start-up's message boxes must not end the program when they close.
    setQuitOnLastWindowClosed(false);
}

Application::~Application()
{
    delete L.data();
    StocksDB = QSqlDatabase();
    SymbolsDB = QSqlDatabase();
    QSqlDatabase::removeDatabase(kStocksConnection);
    QSqlDatabase::removeDatabase(kSymbolsConnection);
    App = nullptr;
}

namespace {

// What the first window needs set up once per process, done while the pause sleeps: the font list
// and configuration, the text and painting code, the SQLite driver and its library. The faces and
// caches made here belong to this thread and go with it.
void prepareWhilePausing(const QFont &font)
{
    QFontDatabase::families();
    QImage image(96, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Merivane 4"));
    }
    const QString connection = QStringLiteral("merivane-start-up");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (db.open())
            QSqlQuery(db).exec(QStringLiteral("SELECT 1"));
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace

void Application::pause(int ticks)
{
    // Ticks of 1/60 s; deliberately handles no events while it waits, asleep.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(qint64(ticks) * 1000000 / 60);
    std::unique_ptr<QThread> preparing;
    if (ticks > 0) {
        preparing.reset(QThread::create(prepareWhilePausing, QApplication::font()));
        preparing->start();
    }
    while (std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_until(deadline);
    if (preparing)
        preparing->wait();
}

void Application::forgetSession()
{
    m_damageCheck.reset();
    m_damageCheckDue = false;
    delete L.data();
    m_settings = AppSettings{};
    m_windowSize = {};
    StocksDB.close();
    SymbolsDB.close();
    NumberofStocks = 0;
    windowclosed = false;
    NumberofWindows = 0;
    OpenMenuToggle = false;
    m_quitting = false;
}

int Application::run(const QStringList &files)
{
    // Files named on the command line are the file manager's requests to open documents; they
    // wait for start-up.
    bool allOpened = true;
    QTimer::singleShot(0, this, [this, &allOpened, files] {
        Event_Open();
        if (!quitRequested())
            allOpened = openCommandLineFiles(files);
    });
    const int status = exec();
    // The window told why a file could not be opened; whoever named it learns it from the status.
    return status == 0 && !allOpened ? 1 : status;
}

void Application::Event_Open()
{
    m_settings.setStartupDefaults();
    pause(m_pauseTicks);
    readPreferenceFiles();
    if (!ConnectToDB())
        return;
    StocksVersionCheck();
}

void Application::readPreferenceFiles()
{
    if (QFileInfo::exists(paths::settingsFile())) {
        const auto file = textfile::readAll(paths::settingsFile());
        if (file.ok)
            settings::readSettingsText(QString::fromUtf8(file.bytes), m_settings);
        else
            prompts().message(nullptr,
                              file.error + QStringLiteral("\n\nThe program starts with its default settings."));
    }
    if (QFileInfo::exists(paths::windowSizeFile())) {
        const auto file = textfile::readAll(paths::windowSizeFile());
        if (file.ok) {
            m_windowSize = settings::readWindowSizeText(QString::fromUtf8(file.bytes));
        } else {
            prompts().message(nullptr,
                              file.error + QStringLiteral("\n\nThe program starts with its default window size."));
        }
    }
}

bool Application::Event_CancelClose()
{
    m_quitting = true;
    quitProgram(0);
    return false;
}

void Application::quitProgram(int exitCode)
{
    m_quitRequested = true;
    // Asked with no event loop running, exit() would make every later loop (a modal dialog's
    // too) return at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(exitCode);
}

QString Application::chooseLibraryFile()
{
    if (m_settings.dblocation.compare(QStringLiteral("Default"), Qt::CaseInsensitive) == 0)
        return paths::defaultLibraryFile();
    return paths::resolveFileReference(m_settings.dblocation);
}

bool Application::ConnectToDB()
{
    // Nothing may go on working on the library that is about to close.
    if (L)
        L->libraryClosing();
    QString path = chooseLibraryFile();
    // The default library opened in place of another is said with the other's failure.
    bool inPlaceOfAnother = false;
    for (;;) {
        m_libraryReadOnly = false;
        m_libraryNotExtended = false;
        const QFileInfo info(path), defaultInfo(paths::defaultLibraryFile());
        // Two files that do not exist compare equal as QFileInfo: their places are compared.
        const bool isDefault = info.exists() && defaultInfo.exists()
                                   ? info == defaultInfo
                                   : info.absoluteFilePath() == defaultInfo.absoluteFilePath();
        if (!info.exists() && !isDefault) {
            // A chosen library whose file has gone, or whose reference leads nowhere, is not made
            // again, empty: the user would work in it by mistake.
            prompts().message(nullptr, QStringLiteral("Database not found, using default location"));
            path = paths::defaultLibraryFile();
            inPlaceOfAnother = true;
            continue;
        }
        // An empty default file holds nothing to lose: it becomes the library.
        if (!info.exists() || (isDefault && info.isFile() && info.size() == 0)) {
            // Made again without a word, the user's studies would seem gone.
            const bool missing = !info.exists() && !inPlaceOfAnother && hasRunBefore();
            if (!CreateDatabaseFile(path))
                return false;
            if (missing)
                prompts().message(nullptr, QStringLiteral("%1\n\nThe library was not found, so a new, empty one was "
                                                          "made. A library moved elsewhere can be chosen in the "
                                                          "Preferences.")
                                               .arg(QDir::toNativeSeparators(path)));
            break;
        }
        // The first window's start waits for the damage check only where it must write first.
        const QSqlError error = openLibrary(path, !L);
        if (error.isValid()) {
            // A chosen file that is no library must not lock the user out: the default one opens.
            StocksDB.close();
            m_libraryReadOnly = false;
            const int code = error.nativeErrorCode().toInt() & 0xFF;
            const bool busy = code == 5 || code == 6; // SQLITE_BUSY, SQLITE_LOCKED
            QStringList next;
            if (busy)
                next.append(QStringLiteral("Another program is using this library."));
            if (!isDefault)
                next.append(QStringLiteral("The default library is opened instead."));
            else if (busy)
                next.append(QStringLiteral("Start this program again when it has finished."));
            showDatabaseError(error, path, next.join(u' '));
            if (isDefault) {
                quitProgram(1);
                return false;
            }
            path = paths::defaultLibraryFile();
            inPlaceOfAnother = true;
            continue;
        }
        if (!m_libraryReadOnly && !extendOlderLibrary(path))
            return false;
        break;
    }

    // A new window lists the whole library: one pass over the studies gives both the count and the
    // list, since with thousands of studies each pass reads most of the file. That pass, like the
    // damage check, costs as much as making the window, so both run on connections of their own
    // meanwhile, the pass in parts on half the machine's cores, the window taking one.
    std::optional<library::StockRowsReading> reading;
    if (!L)
        reading.emplace(StocksDB, std::clamp(QThread::idealThreadCount() / 2, 2, 4));
    if (!CreateSymbolsDB())
        return false;
    SymbolsVersionCheck();

    if (L) {
        NumberofStocks = qMax<qint64>(0, library::countStocks(StocksDB));
        L->UpdateLibraryList();
        L->UpdatePortfolioList();
    } else {
        // Showing the window asks nothing of the rows, so it too runs while they are read; nothing
        // is painted before the list is filled, as no event is handled in between. The damage
        // check is answered once it is done, after the first painting as a rule: nothing can be
        // written before, since every use of the library but the lists' reading waits for it
        // (libraryDb()).
        auto *window = new LibraryWindow;
        window->show();
        std::optional<QVector<library::StockRow>> read = reading->take();
        const QVector<library::StockRow> stocks = read ? *std::move(read) : library::stockRows(StocksDB, QString());
        NumberofStocks = stocks.size();
        window->UpdateLibraryList(&stocks);
        // The check reads the whole file, as the list's reading did: apart, neither holds up the other.
        startDamageCheck();
        adoptLibraryWindow(window);
    }
    setQuitOnLastWindowClosed(true);
    return true;
}

QSqlError Application::openLibrary(const QString &path, bool checkLater)
{
    m_damageCheck.reset();
    m_damageCheckDue = false;
    const QFileInfo info(path);
    if (info.isDir())
        return QSqlError(QString(), QStringLiteral("This is a folder, not a stock library file."),
                         QSqlError::ConnectionError);
    // A pipe or a device would keep the program waiting for bytes that never come.
    if (!info.isFile())
        return QSqlError(QString(), QStringLiteral("This is not an ordinary file, so it is no stock library."),
                         QSqlError::ConnectionError);
    QSqlError error;
    // SQLite opens a file it may not write for reading only, without a word: the first save would fail.
    const bool writable = takesChanges(path);
    if (!writable || !library::connect(StocksDB, kStocksConnection, path, &error)) {
        if (writable && !library::isReadOnlyFailure(error))
            return error;
        // A library that cannot be written can still be read.
        if (!library::connect(StocksDB, kStocksConnection, path, &error, true))
            return error;
        m_libraryReadOnly = true;
    }
    // Another program's file is left as it is: an older library's extension would change it.
    if (!library::hasLibraryColumns(StocksDB))
        return QSqlError(QString(), kNotALibrary, QSqlError::ConnectionError);

    // An older library is extended at once, after the check.
    if (checkLater && library::checkForField(StocksDB, QStringLiteral("Stocks"), QStringLiteral("website")) &&
        library::hasTable(StocksDB, QStringLiteral("Version"))) {
        m_damageCheckDue = true;
        return {};
    }
    return answerDamage(path, library::damage(StocksDB));
}

void Application::startDamageCheck()
{
    if (m_damageCheckDue && !m_damageCheck)
        m_damageCheck = std::make_unique<library::DamageCheck>(StocksDB, [this] {
            QMetaObject::invokeMethod(this, &Application::answerDamageCheck, Qt::QueuedConnection);
        });
}

void Application::answerDamageCheck()
{
    if (!m_damageCheckDue)
        return;
    // Taken first: its question runs a loop of its own, in which this may be asked again.
    m_damageCheckDue = false;
    const std::unique_ptr<library::DamageCheck> check = std::move(m_damageCheck);
    const QString path = library::pathOf(StocksDB);
    const QSqlError error = answerDamage(path, check ? check->take(StocksDB) : library::damage(StocksDB));
    if (error.isValid()) {
        showDatabaseError(error, path);
        quitProgram(1);
    }
}

QSqlError Application::answerDamage(const QString &path, const std::optional<QString> &damage)
{
    const QString file = QDir::toNativeSeparators(path);
    const QString readOnly = QStringLiteral("This library is read-only: its file or its folder cannot be written. "
                                            "It is opened for reading only; nothing can be saved into it.");
    if (!damage) {
        if (m_libraryReadOnly)
            prompts().message(nullptr, file + QStringLiteral("\n\n") + readOnly);
        return {};
    }
    // Writing into a damaged file can lose more of it: only the user's yes allows it.
    const QString damaged =
        QStringLiteral("%1\n\nThis library is damaged:\n%2\n\nTo keep what it holds, tick its studies in the list "
                       "and choose Export Database...: every study that can still be read is copied into a new "
                       "library file, which the Preferences can then make the library.")
            .arg(file, *damage);
    if (m_libraryReadOnly) {
        prompts().message(nullptr, damaged + QStringLiteral("\n\n") + readOnly);
        return {};
    }
    const QStringList answers = {QStringLiteral("Allow Changes"), QStringLiteral("Read Only")};
    if (prompts().choose(nullptr,
                         damaged + QStringLiteral("\n\nChanges written into it may lose more of what it holds. Open "
                                                  "it for reading only, or allow changes?"),
                         answers) == 0)
        return {};
    QSqlError error;
    if (!library::connect(StocksDB, kStocksConnection, path, &error, true))
        return error;
    m_libraryReadOnly = true;
    return {};
}

LibraryWindow *Application::libraryWindow() const
{
    return L;
}

LibraryWindow &Application::openLibraryWindow()
{
    if (!L) {
        auto *library = new LibraryWindow;
        library->show();
        adoptLibraryWindow(library);
    }
    return *L;
}

void Application::adoptLibraryWindow(LibraryWindow *window)
{
    L = window;
    connect(this, &Application::libraryStudySaved, window, &LibraryWindow::showSavedStudy);
}

void Application::studySaved(qint64 stockId, const library::StockRow *listed)
{
    openLibraryWindow();
    emit libraryStudySaved(stockId, listed);
}

QString Application::libraryProblem(const QString &location) const
{
    if (location.compare(QStringLiteral("Default"), Qt::CaseInsensitive) == 0)
        return {};
    const QString path = paths::resolveFileReference(location);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return QStringLiteral("Database not found.");
    const QString file = QDir::toNativeSeparators(path);
    if (info.isDir())
        return QStringLiteral("%1\n\nThis is a folder, not a stock library file.").arg(file);
    if (!info.isFile())
        return QStringLiteral("%1\n\nThis is not an ordinary file, so it is no stock library.").arg(file);
    const QString probeName = QStringLiteral("LibraryProbe");
    QString problem;
    {
        QSqlDatabase probe;
        QSqlError error;
        if (!library::connect(probe, probeName, path, &error, true))
            problem = QStringLiteral("%1\n\nThis file cannot be opened as a stock library: %2").arg(file, error.text());
        else if (!library::hasLibraryColumns(probe))
            problem = file + QStringLiteral("\n\n") + kNotALibrary;
        probe.close();
    }
    QSqlDatabase::removeDatabase(probeName);
    return problem;
}

bool Application::extendOlderLibrary(const QString &path)
{
    QSqlError error;
    if (!library::addMissingWebsiteColumn(StocksDB, &error))
        return libraryNotExtended(error, path);
    return StocksVersionCheck();
}

bool Application::libraryNotExtended(const QSqlError &error, const QString &path)
{
    if (!library::isReadOnlyFailure(error)) {
        // An extension that fails lets the work go on, with the library as it is.
        m_libraryNotExtended = true;
        showDatabaseError(error, path);
        return true;
    }
    // A library that cannot be written can still be read: open it so, and say why it stays as it is.
    QSqlError reopenError;
    if (!library::connect(StocksDB, kStocksConnection, path, &reopenError, true)) {
        showDatabaseError(reopenError, path);
        quitProgram(1);
        return false;
    }
    m_libraryReadOnly = true;
    prompts().message(nullptr, QStringLiteral("%1\n\nThis library is read-only, so it cannot be extended to the layout "
                                              "of this version. It is opened for reading only.")
                                   .arg(QDir::toNativeSeparators(path)));
    return true;
}

bool Application::CreateDatabaseFile(const QString &path)
{
    QSqlError error;
    QDir().mkpath(QFileInfo(path).absolutePath());
    StocksDB = QSqlDatabase();
    const bool created = library::connect(StocksDB, kStocksConnection, path, &error);
    if (!created) {
        prompts().message(nullptr,
                          QStringLiteral("Database Error\n\nThere was an error when creating the database.\n\n%1")
                              .arg(QDir::toNativeSeparators(path)));
        quitProgram(1);
        return false;
    }
    if (!library::createTables(StocksDB, &error)) {
        DisplayDatabaseError(error, false);
        StocksDB.close();
        QFile::remove(path);
        quitProgram(1);
        return false;
    }
    return true;
}

bool Application::StocksVersionCheck()
{
    if (!StocksDB.isOpen() || m_libraryReadOnly || m_libraryNotExtended)
        return true;
    QSqlError error;
    if (!library::addMissingOrderTables(StocksDB, &error))
        return libraryNotExtended(error, library::pathOf(StocksDB));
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
    bool existed = QFileInfo::exists(path);
    QSqlError error;
    SymbolsDB = QSqlDatabase();
    if (existed && !library::connect(SymbolsDB, kSymbolsConnection, path, &error)) {
        // The program builds this file itself, so a damaged one is kept aside and made again.
        if (!moveDamagedSymbolsAside(path, error))
            return false;
        existed = false;
    }
    if (!existed) {
        // SQLite makes the file as it connects.
        if (!library::connect(SymbolsDB, kSymbolsConnection, path, &error)) {
            prompts().message(nullptr,
                              QStringLiteral("Database Error\n\nThere was an error when creating the database.\n\n%1")
                                  .arg(QDir::toNativeSeparators(path)));
            quitProgram(1);
            return false;
        }
        if (!symbols::createTables(SymbolsDB, &error) ||
            !symbols::fill(SymbolsDB, symbols::ShippedLists::shipped(), false, &error))
            DisplaySymbolsDatabaseError(error, false);
    }
    return true;
}

bool Application::moveDamagedSymbolsAside(const QString &path, const QSqlError &error)
{
    SymbolsDB = QSqlDatabase();
    QSqlDatabase::removeDatabase(kSymbolsConnection);
    const QString aside = paths::damagedFileName(path);
    if (!QFile::rename(path, aside)) {
        showDatabaseError(error, path);
        quitProgram(1);
        return false;
    }
    const QString reason = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    prompts().message(nullptr,
                      QStringLiteral("The symbols database could not be read (%2):\n%1\n\nIt was kept as\n%3\n\n"
                                     "and is built again from the symbol lists that come with the program.")
                          .arg(QDir::toNativeSeparators(path), reason, QDir::toNativeSeparators(aside)));
    return true;
}

bool Application::SymbolsVersionCheck()
{
    if (!SymbolsDB.isOpen())
        return true;
    const auto &lists = symbols::ShippedLists::shipped();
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
    const auto result = library::repair(SymbolsDB, libraryDb());
    if (result.step == library::RepairStep::SymbolsFailed)
        DisplaySymbolsDatabaseError(result.error, false);
    else if (result.step == library::RepairStep::ConversionFailed)
        DisplayDatabaseError(result.error, false);
}

void Application::showDatabaseError(const QSqlError &error, const QString &file, const QString &next)
{
    const QString code =
        error.nativeErrorCode().isEmpty() ? QString::number(int(error.type())) : error.nativeErrorCode();
    const QString message = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    QString text = QStringLiteral("Database Error: ") + code + QStringLiteral("\n\n") + message +
                   QStringLiteral("\n\n") + QDir::toNativeSeparators(file);
    if (!next.isEmpty())
        text += QStringLiteral("\n\n") + next;
    prompts().message(nullptr, text);
}

void Application::DisplayDatabaseError(const QSqlError &error, bool rollback)
{
    showDatabaseError(error, library::pathOf(StocksDB));
    if (rollback)
        StocksDB.rollback();
}

void Application::DisplaySymbolsDatabaseError(const QSqlError &error, bool rollback)
{
    showDatabaseError(error, SymbolsDB.databaseName());
    if (rollback)
        SymbolsDB.rollback();
}

void Application::setSecretStore(std::unique_ptr<SecretStore> store)
{
    m_pendingSecrets.clear();
    for (QTimer *timer : std::as_const(m_keyringGiveUp))
        timer->stop();
    ++m_secretRound;
    m_secrets = std::move(store);
    m_secretsAsked.clear();
    m_keyringAvailable = true;
}

QString *Application::secretProperty(const QString &key)
{
    if (key == secrets::kPassword)
        return &m_settings.password;
    if (key == secrets::kPassword2)
        return &m_settings.password2;
    if (key == secrets::kQuandl)
        return &m_settings.Quandl;
    return nullptr;
}

void Application::secret(const QString &key, QObject *context, std::function<void(const QString &)> use)
{
    QString *property = secretProperty(key);
    if (!property) {
        use(QString());
        return;
    }
    // A value read from an older settings file wins until the next save moves it to the keyring.
    if (m_secretsAsked.contains(key) || !property->isEmpty()) {
        use(*property);
        return;
    }
    auto waiting = m_pendingSecrets.find(key);
    if (waiting != m_pendingSecrets.end()) {
        waiting->second.waiters.append({context, std::move(use)});
        return;
    }
    const quint64 round = ++m_secretRound;
    PendingSecret &pending = m_pendingSecrets[key];
    pending.round = round;
    pending.waiters.append({context, std::move(use)});
    m_secrets->read(key, [this, key, round](std::optional<QString> answer) { secretAnswered(key, round, answer); });
    waiting = m_pendingSecrets.find(key);
    if (waiting != m_pendingSecrets.end() && waiting->second.round == round)
        keyringGiveUp(key)->start(m_keyringWaitMs); // not answered at once
}

QTimer *Application::keyringGiveUp(const QString &key)
{
    QTimer *&timer = m_keyringGiveUp[key];
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, key] {
            const auto waiting = m_pendingSecrets.find(key);
            if (waiting != m_pendingSecrets.end())
                secretAnswered(key, waiting->second.round, std::nullopt);
        });
    }
    return timer;
}

void Application::secretAnswered(const QString &key, quint64 round, const std::optional<QString> &answer)
{
    const auto waiting = m_pendingSecrets.find(key);
    if (waiting == m_pendingSecrets.end() || waiting->second.round != round)
        return; // an answer after the wait gave up, or for a store that has been replaced
    const QVector<SecretWaiter> waiters = std::move(waiting->second.waiters);
    m_pendingSecrets.erase(waiting);
    if (QTimer *timer = m_keyringGiveUp.value(key))
        timer->stop();

    QString *property = secretProperty(key);
    if (answer) {
        if (property->isEmpty())
            *property = *answer;
    } else {
        m_keyringAvailable = false;
    }
    if (!m_secretsAsked.contains(key))
        m_secretsAsked.append(key);
    const QString value = *property;
    for (const SecretWaiter &waiter : waiters) {
        if (waiter.context)
            waiter.use(value);
    }
}

void Application::setSecret(const QString &key, const QString &value)
{
    if (QString *property = secretProperty(key)) {
        *property = value;
        if (!m_secretsAsked.contains(key))
            m_secretsAsked.append(key);
    }
}

bool Application::writeSettingsFile(QString *error)
{
    QDir().mkpath(paths::preferencesFolder());
    const QString saveDate = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    if (!textfile::writeAll(paths::settingsFile(), settings::settingsText(m_settings, saveDate).toUtf8(), error))
        return false;
    // Only secrets this session knows go to the keyring; one never asked for is left as stored there.
    for (const QString &key : {secrets::kPassword, secrets::kPassword2, secrets::kQuandl}) {
        const QString value = *secretProperty(key);
        if (!m_secretsAsked.contains(key) && value.isEmpty())
            continue;
        m_secrets->write(key, value == QStringLiteral("Blank") ? QString() : value, [this](bool stored) {
            if (!stored)
                m_keyringAvailable = false;
        });
    }
    return true;
}
