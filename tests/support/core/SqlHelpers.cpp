/*
 * Opens, fills, reads and closes SQLite databases for tests, turning their contents into plain
 * string lists that can be compared directly. rowsOf does the reading for columnsOf and
 * libraryDump, so both inherit its format of values joined by a bar. Failures of SQL are reported
 * as test failures at the statement. A connection is known by its name, which openTestDatabase and
 * closeTestDatabase must be given alike.
 */
#include "SqlHelpers.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

QSqlDatabase openTestDatabase(const QString &path, const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    return db;
}

void closeTestDatabase(const QString &connectionName)
{
    {
        // The inner scope ends this handle before removeDatabase, which warns that the connection
        // is still in use if a handle is alive. Passing false keeps the lookup from opening a
        // closed database.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

void execAll(QSqlDatabase &db, const QStringList &statements)
{
    QSqlQuery query(db);
    // A failed statement ends this function, so the later ones do not run, but the calling test
    // goes on.
    for (const QString &statement : statements)
        ASSERT_TRUE(query.exec(statement)) << statement.toStdString() << ": " << query.lastError().text().toStdString();
}

QStringList rowsOf(const QSqlDatabase &db, const QString &sql)
{
    QStringList rows;
    QSqlQuery query(db);
    EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
    while (query.next()) {
        // NULL is spelled out so that it differs from an empty string, which leaves nothing
        // between the bars.
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values.append(query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        rows.append(values.join(u'|'));
    }
    return rows;
}

QStringList columnsOf(const QSqlDatabase &db, const QString &table)
{
    QStringList columns;
    // SQLite describes a column as number, name, type and more, so "2|Name|varchar|0|NULL|0"
    // becomes "Name|varchar".
    for (const QString &row : rowsOf(db, QStringLiteral("PRAGMA table_info('%1')").arg(table)))
        columns.append(row.section(u'|', 1, 2));
    return columns;
}

QStringList libraryDump(const QSqlDatabase &db)
{
    QStringList dump;
    const QStringList tables =
        rowsOf(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    for (const QString &table : tables) {
        dump.append(QStringLiteral("[%1]").arg(table));
        // Rows are sorted by ID where the table has one, so that two dumps of equal contents
        // match; otherwise they come in the order SQLite returns them.
        bool hasId = false;
        for (const QString &column : columnsOf(db, table))
            hasId = hasId || column.section(u'|', 0, 0) == QLatin1String("ID");
        dump.append(rowsOf(
            db,
            QStringLiteral("SELECT * FROM \"%1\"%2").arg(table, hasId ? QStringLiteral(" ORDER BY ID") : QString())));
    }
    return dump;
}

// Hashes the file from the open device and gives 64 hex digits. A file that cannot be opened gives
// an empty string, so two unreadable files compare as equal.
QString fileChecksum(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

// Each of the four tables has an ID column, so libraryDump sorts the rows of all of them.
QStringList olderLibraryTables()
{
    return {
        "CREATE TABLE Stocks (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, UpdateDate varchar, "
        "Price varchar, PriceDate varchar, SSG varchar, Projection varchar, Description varchar, Notes varchar, "
        "HighPrice varchar, LowPrice varchar, Yield varchar)",
        "CREATE TABLE PortfolioList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)",
        "CREATE TABLE Investments (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, Shares varchar, "
        "Cost varchar, Price varchar, PriceDate varchar, SSGid varchar)",
        "CREATE TABLE InvestList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)",
    };
}
