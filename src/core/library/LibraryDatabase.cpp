/*
 * Opens SQLite library files, checks them for damage, creates their tables and adds what older
 * ones lack. A connection goes through connect(), which probes the file before reporting success;
 * the schema changes then run through runInTransaction(), so a set of statements is committed
 * together or fails together. The damage check runs either directly on a connection or, through
 * DamageCheck, on a second read-only connection in its own thread. Failures are told apart by
 * SQLite's numeric result codes, not by message text.
 */
#include "library/LibraryDatabase.h"

#include "library/Transaction.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <atomic>
#include <system_error>

namespace library {

// Plain CREATE TABLE statements, which fail where a table of that name exists, so they suit only a
// file without these tables.
const QStringList &creatingStatements()
{
    static const QStringList statements = {
        QStringLiteral("CREATE TABLE Version (VersionNum varchar)"),
        QStringLiteral("CREATE TABLE Stocks (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, "
                       "UpdateDate varchar, Price varchar, PriceDate varchar, SSG varchar, Projection varchar, "
                       "Description varchar, Notes varchar, HighPrice varchar, LowPrice varchar, Yield varchar, "
                       "website varchar)"),
        QStringLiteral(
            "CREATE TABLE PortfolioList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)"),
        QStringLiteral("CREATE TABLE Investments (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, "
                       "Shares varchar, Cost varchar, Price varchar, PriceDate varchar, SSGid varchar)"),
        QStringLiteral(
            "CREATE TABLE InvestList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)"),
        QStringLiteral(
            "CREATE TABLE ListOrder (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, SortOrder integer)"),
        QStringLiteral(
            "CREATE TABLE iListOrder (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, SortOrder integer)"),
    };
    return statements;
}

const char *const kAddWebsiteColumn = "Alter Table Stocks Add website varchar";

// addMissingOrderTables() reads the table name as the third word of each statement, so keep single
// spaces and the name in that place.
const QStringList &orderTableStatements()
{
    static const QStringList statements = {
        QStringLiteral("CREATE TABLE Version (VersionNum varchar)"),
        QStringLiteral(
            "create table ListOrder (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, SortOrder integer)"),
        QStringLiteral(
            "create table iListOrder (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, SortOrder integer)"),
    };
    return statements;
}

namespace {

// On failure the connection is left closed and `error`, which may be null, gets the reason.
bool openAndProbe(QSqlDatabase &db, const QString &name, const QString &options, QSqlError *error)
{
    db.setDatabaseName(name);
    db.setConnectOptions(options);
    if (!db.open()) {
        if (error)
            *error = db.lastError();
        return false;
    }
    // SQLite opens any file lazily; reading the schema tells whether it really is a database.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        if (error)
            *error = probe.lastError();
        // The statement is let go before its connection is closed.
        probe.finish();
        db.close();
        return false;
    }
    return true;
}

// Marks a connection whose name is a URI: connect() sets it and pathOf() looks for it before
// decoding the name.
const QString kUriOption = QStringLiteral("QSQLITE_OPEN_URI");

} // namespace

bool connect(QSqlDatabase &db, const QString &connectionName, const QString &path, QSqlError *error, bool readOnly)
{
    if (QSqlDatabase::contains(connectionName)) {
        // The order matters: Qt wants no QSqlDatabase object to refer to a connection when it is
        // removed, so the caller's `db`, which may be that very connection, is emptied first. The
        // `false` keeps the lookup from opening it.
        QSqlDatabase::database(connectionName, false).close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
    }
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    const QString readOnlyOption = QStringLiteral("QSQLITE_OPEN_READONLY");
    QSqlError failure;
    if (openAndProbe(db, path, readOnly ? readOnlyOption : QString(), &failure))
        return true;
    // A WAL library is read through a log and an index beside it, which a folder that takes no new
    // file cannot hold, even for reading. Unchanging, it is read from its own file alone: right
    // only while no log beside it holds pages the file does not.
    if (readOnly && isReadOnlyFailure(failure) && QFileInfo(path + QStringLiteral("-wal")).size() == 0) {
        // Full encoding turns a "?" or "#" within the path into a percent code, so that SQLite
        // does not take it for the start of the query or fragment.
        const QString unchanging =
            QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
            QStringLiteral("?immutable=1");
        if (openAndProbe(db, unchanging, readOnlyOption + u';' + kUriOption, nullptr))
            return true;
        // Puts the plain name and options back after the second attempt failed too; the error
        // reported below is still that of the first attempt.
        db.setDatabaseName(path);
        db.setConnectOptions(readOnlyOption);
    }
    if (error)
        *error = failure;
    return false;
}

QString pathOf(const QSqlDatabase &db)
{
    const QString name = db.databaseName();
    // A name that merely starts with "file:" is no URI without the option. toLocalFile() drops the
    // "?immutable=1" and undoes the percent codes.
    if (db.connectOptions().contains(kUriOption) && name.startsWith(QStringLiteral("file:")))
        return QUrl(name).toLocalFile();
    return name;
}

QString fileOf(const QSqlDatabase &db)
{
    const QString name = pathOf(db);
    if (name.isEmpty())
        return {};
    const QFileInfo file(name);
    const QString canonical = file.canonicalFilePath();
    // The canonical path is empty for a file that does not exist, hence the absolute one instead.
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

std::optional<QString> damage(const QSqlDatabase &db)
{
    QSqlQuery check(db);
    check.setForwardOnly(true);
    QStringList found;
    // The check answers with the single row "ok" or with a row for each problem.
    if (check.exec(QStringLiteral("PRAGMA quick_check"))) {
        while (check.next())
            found.append(check.value(0).toString());
    }
    // The check could not even walk the file.
    if (isDamageFailure(check.lastError()))
        return check.lastError().databaseText();
    // No rows and no damage code means the check could not run, for instance on a locked file;
    // that is not reported as damage.
    if (found == QStringList{QStringLiteral("ok")} || found.isEmpty())
        return std::nullopt;
    // At most the first three problems are given, one to a line.
    return found.mid(0, 3).join(u'\n');
}

// Returns while the check runs. When no thread can be started, `answered` is called on the
// constructing thread instead, before the constructor ends.
DamageCheck::DamageCheck(const QSqlDatabase &db, std::function<void()> answered)
{
    // Qt's connection names are shared by the whole program, so the counter gives each check its
    // own; atomic, as checks may be made on several threads.
    static std::atomic_int checks = 0;
    const QString name = QStringLiteral("DamageCheck%1").arg(++checks);
    // The library's own options are carried over, so a name that is a "file:" URI is still read as
    // one.
    QString options = db.connectOptions();
    if (!options.contains(QStringLiteral("QSQLITE_OPEN_READONLY")))
        options += (options.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("QSQLITE_OPEN_READONLY");
    try {
        // The task captures copies and never touches `db`, which belongs to the caller's thread.
        m_check =
            std::async(std::launch::async,
                       [path = db.databaseName(), options, name, answered]() -> std::optional<std::optional<QString>> {
                           // Two levels: the outer is empty when the checker could not open the
                           // file, the inner when the check ran and reported nothing.
                           std::optional<std::optional<QString>> found;
                           {
                               // A connection is used only by the thread that opened it.
                               QSqlDatabase checker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                               checker.setDatabaseName(path);
                               checker.setConnectOptions(options);
                               if (checker.open())
                                   found = damage(checker);
                               checker.close();
                           }
                           // The block above has ended, so no QSqlDatabase object still refers to
                           // the connection being removed.
                           QSqlDatabase::removeDatabase(name);
                           // Called before the result is returned, so the future is not ready yet.
                           // `answered` must not call take() itself: it would wait for its own
                           // thread to finish.
                           if (answered)
                               answered();
                           return found;
                       });
    } catch (const std::system_error &) {
        // No thread to give: take() checks on the caller's connection.
        if (answered)
            answered();
    }
}

DamageCheck::~DamageCheck()
{
    // Once take() has fetched the result the future is no longer valid, and waiting on it then
    // would be undefined.
    if (m_check.valid())
        m_check.wait();
}

std::optional<QString> DamageCheck::take(const QSqlDatabase &db)
{
    if (m_check.valid()) {
        // get() empties the future, so a second take() runs a whole check on the caller's
        // connection.
        if (std::optional<std::optional<QString>> found = m_check.get())
            return *found;
    }
    return damage(db);
}

bool isReadOnlyFailure(const QSqlError &error)
{
    // SQLITE_READONLY and its extended codes (the primary code is the low byte).
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    // An extended code such as 1032 is 4 * 256 + 8, so its low byte is 8 and it counts too.
    return number && (code & 0xFF) == 8;
}

bool isDamageFailure(const QSqlError &error)
{
    // SQLITE_CORRUPT and SQLITE_NOTADB, with their extended codes.
    bool number = false;
    // Text that is no number converts to 0, which matches neither code. The extended code 267 is
    // 256 + 11 and gives 11.
    const int code = error.nativeErrorCode().toInt(&number) & 0xFF;
    return number && (code == 11 || code == 26);
}

bool runInTransaction(QSqlDatabase &db, const QStringList &statements, QSqlError *error)
{
    Transaction transaction(db);
    QSqlQuery query(db);
    for (const QString &statement : statements) {
        // Run through the transaction, not the query directly: the loop only stops at a failure,
        // and the outcome is read from commit() and error() below.
        if (!transaction.exec(query, statement))
            break;
    }
    // Finished first, so that no statement is still open at the commit.
    query.finish();
    if (transaction.commit())
        return true;
    if (error)
        *error = transaction.error();
    return false;
}

bool createTables(QSqlDatabase &db, QSqlError *error)
{
    return runInTransaction(db, creatingStatements(), error);
}

bool hasTable(const QSqlDatabase &db, const QString &name)
{
    const QStringList tables = db.tables(QSql::Tables);
    for (const QString &table : tables) {
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool checkForField(const QSqlDatabase &db, const QString &table, const QString &column)
{
    // A table that does not exist gives a record without fields, so the answer is false.
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool hasLibraryColumns(const QSqlDatabase &db)
{
    const QSqlRecord record = db.record(QStringLiteral("Stocks"));
    for (const char *column : {"ID", "StockTicker", "Name", "UpdateDate", "Price", "PriceDate", "SSG", "Projection",
                               "Description", "Notes", "HighPrice", "LowPrice", "Yield"}) {
        // indexOf() ignores letter case, and a missing Stocks table already fails at "ID".
        if (record.indexOf(QLatin1String(column)) < 0)
            return false;
    }
    return true;
}

bool addMissingWebsiteColumn(QSqlDatabase &db, QSqlError *error)
{
    if (checkForField(db, QStringLiteral("Stocks"), QStringLiteral("website")))
        return true;
    return runInTransaction(db, {QString::fromLatin1(kAddWebsiteColumn)}, error);
}

bool addMissingOrderTables(QSqlDatabase &db, QSqlError *error)
{
    // Version alone decides: where it exists, the two order tables are not looked for.
    if (hasTable(db, QStringLiteral("Version")))
        return true;
    // An older library may already hold one of the order tables; only the missing ones are made.
    QStringList statements;
    for (const QString &statement : orderTableStatements()) {
        // "CREATE TABLE Version (VersionNum varchar)" split at spaces has "Version" as its item 2,
        // counting from 0.
        const QString table = statement.section(u' ', 2, 2);
        if (!hasTable(db, table))
            statements.append(statement);
    }
    return runInTransaction(db, statements, error);
}

qint64 countStocks(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    // -1 keeps a failed count apart from an empty table, which gives 0.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) from Stocks")) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

} // namespace library
