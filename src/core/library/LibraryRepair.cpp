/*
 * Works in two stages on two databases: missing symbols are inserted first, each in a transaction
 * of its own, and then the stock library's tables are copied out, recreated and refilled if a
 * column type calls for it. The first failure ends the run, and the result names the stage with
 * its SQL error. Symbols already committed stay when a later stage fails.
 */
#include "library/LibraryRepair.h"

#include "library/LibraryDatabase.h"
#include "library/Transaction.h"

#include <QSqlQuery>

namespace library {

namespace {

// The symbol must be passed in upper case, since only the stored side is upper-cased. A lookup
// that fails counts as not found and goes on to the insert.
bool ensureSymbol(QSqlDatabase &db, const QString &symbol, QSqlError *error)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT * FROM SymbolsList WHERE UPPER(StockSymbol)=?"));
    query.addBindValue(symbol);
    if (query.exec() && query.next())
        return true;
    // Resets the lookup so that its statement is no longer active when the transaction starts.
    query.finish();
    Transaction transaction(db);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO SymbolsList (StockSymbol, CompanyName) VALUES (?, ?)"));
    insert.addBindValue(symbol);
    insert.addBindValue(QStringLiteral("Berkshire Hathaway, Inc."));
    if (!transaction.exec(insert) || !transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

QString fourthColumnType(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA table_info ('Stocks')")))
        return {};
    for (int row = 0; row < 4; ++row) {
        if (!query.next())
            return {};
    }
    return query.value(2).toString();
}

} // namespace

RepairResult repair(QSqlDatabase &symbolsDb, QSqlDatabase &stocksDb)
{
    RepairResult result;
    for (const QString &symbol : {QStringLiteral("BRK.A"), QStringLiteral("BRK.B")}) {
        if (!ensureSymbol(symbolsDb, symbol, &result.error)) {
            result.step = RepairStep::SymbolsFailed;
            return result;
        }
    }

    // Any other type, an empty one included, leaves the tables alone and still reports Done. The
    // rebuilt table declares UpdateDate, its fourth column, as varchar, so a second run stops
    // here.
    if (fourthColumnType(stocksDb).compare(QStringLiteral("date"), Qt::CaseInsensitive) != 0)
        return result;

    // One transaction: if any step fails, the library stays exactly as it was.
    const QStringList statements = {
        QStringLiteral("create table temp_table as select * from Stocks"),
        QStringLiteral("drop table stocks"),
        QStringLiteral(
            "create table Stocks (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, "
            "UpdateDate varchar, Price varchar, PriceDate varchar, SSG varchar, Projection varchar, "
            "Description varchar, Notes varchar, HighPrice varchar, LowPrice varchar, Yield varchar, website varchar)"),
        QStringLiteral("insert into Stocks select * from temp_table"),
        QStringLiteral("drop table temp_table"),
        QStringLiteral("create table temp_table as select * from Investments"),
        QStringLiteral("drop table Investments"),
        QStringLiteral("create table Investments (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, "
                       "Shares varchar, Cost varchar, Price varchar, PriceDate varchar, SSGid varchar)"),
        QStringLiteral("insert into Investments select * from temp_table"),
        QStringLiteral("drop table temp_table"),
    };
    // The copies go by position, not by name: an old Stocks table without exactly 14 columns, or
    // Investments without 8, fails its insert.
    if (!runInTransaction(stocksDb, statements, &result.error))
        result.step = RepairStep::ConversionFailed;
    return result;
}

} // namespace library
