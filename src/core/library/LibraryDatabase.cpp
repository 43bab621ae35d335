#include "library/LibraryDatabase.h"

#include "library/Transaction.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace library {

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

bool connect(QSqlDatabase &db, const QString &connectionName, const QString &path, QSqlError *error, bool readOnly)
{
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase::database(connectionName, false).close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
    }
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    if (readOnly)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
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
        db.close();
        return false;
    }
    return true;
}

QString fileOf(const QSqlDatabase &db)
{
    if (db.databaseName().isEmpty())
        return {};
    const QFileInfo file(db.databaseName());
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

bool isReadOnlyFailure(const QSqlError &error)
{
    // SQLITE_READONLY and its extended codes (the primary code is the low byte).
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    return number && (code & 0xFF) == 8;
}

bool runInTransaction(QSqlDatabase &db, const QStringList &statements, QSqlError *error)
{
    Transaction transaction(db);
    QSqlQuery query(db);
    for (const QString &statement : statements) {
        if (!transaction.exec(query, statement))
            break;
    }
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
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool addMissingWebsiteColumn(QSqlDatabase &db, QSqlError *error)
{
    if (checkForField(db, QStringLiteral("Stocks"), QStringLiteral("website")))
        return true;
    return runInTransaction(db, {QString::fromLatin1(kAddWebsiteColumn)}, error);
}

bool addMissingOrderTables(QSqlDatabase &db, QSqlError *error)
{
    if (hasTable(db, QStringLiteral("Version")))
        return true;
    // An older library may already hold one of the order tables; only the missing ones are made.
    QStringList statements;
    for (const QString &statement : orderTableStatements()) {
        const QString table = statement.section(u' ', 2, 2);
        if (!hasTable(db, table))
            statements.append(statement);
    }
    return runInTransaction(db, statements, error);
}

qint64 countStocks(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) from Stocks")) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

} // namespace library
