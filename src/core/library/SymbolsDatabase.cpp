/*
 * Parses the three shipped text lists and loads them into the four tables of the symbols database.
 * Small walkers step through each text as string views and hand the fields of a record to a
 * callback, so the row vectors and fill() share the same splitting and the same stored forms.
 * fill() runs inside one Transaction, and its version row is written last. storedVersion() reads
 * that row back.
 */
#include "library/SymbolsDatabase.h"

#include "app/Paths.h"
#include "app/TextFile.h"
#include "library/LibraryDatabase.h"
#include "library/Transaction.h"

#include <QHash>
#include <QSqlQuery>

#include <utility>

namespace symbols {

namespace {

// A read that does not report ok gives a null text, which the walkers treat just like an empty
// one.
QString readList(const QString &folder, const QString &name)
{
    const auto result = textfile::readAll(folder + u'/' + name, 64 * 1024 * 1024);
    return result.ok ? QString::fromUtf8(result.bytes) : QString();
}

// Cuts the piece before the next separator off the front of `rest`; the whole rest when there
// is no separator, which `found` reports.
QStringView cut(QStringView &rest, QChar separator, bool *found = nullptr)
{
    const qsizetype at = rest.indexOf(separator);
    if (found)
        *found = at >= 0;
    // Leaving `rest` empty here is what ends the loops that run until nothing remains. With "a#"
    // the first cut gives "a" and reports a separator; the next gives an empty piece and reports
    // none.
    if (at < 0)
        return std::exchange(rest, QStringView());
    const QStringView piece = rest.first(at);
    rest = rest.sliced(at + 1);
    return piece;
}

// A stored value: never NULL, empty text where the record has no such field.
QString stored(QStringView value)
{
    // isEmpty() is also true for a null view. The literal is empty but not null, and Qt binds a
    // null QString as NULL.
    return value.isEmpty() ? QStringLiteral("") : value.toString();
}

QString storedName(QStringView value)
{
    // The values are bound rather than spliced into the SQL, so the doubled form is what the
    // column holds: "Men's" is stored as "Men''s".
    return value.contains(u'\'') ? doubledApostrophes(value.toString()) : stored(value);
}

QString storedSymbol(QStringView value)
{
    return value.isEmpty() ? QStringLiteral("") : value.toString().toUpper();
}

// Pieces 2..k of the list (the piece after the last "#" is never a record), as symbol and name.
template <class Row>
void forEachSymbolRecord(QStringView text, bool keepEmpty, Row &&row)
{
    // In "v1#A\tx##B\ty#tail" the first cut drops "v1". The records are then A, an empty one only
    // with keepEmpty, and B; "tail" has no separator after it and is dropped. A text without "#"
    // gives no record.
    bool found = false;
    cut(text, u'#', &found);
    while (found) {
        QStringView fields = cut(text, u'#', &found);
        if (!found || (fields.isEmpty() && !keepEmpty))
            continue;
        // A record without a tab is all symbol with an empty name; fields after the second are
        // ignored.
        const QStringView symbol = cut(fields, u'\t');
        row(symbol, cut(fields, u'\t'));
    }
}

// Every CR-separated line, the last and empty ones too, as ID and industry.
template <class Row>
void forEachIndustryRecord(QStringView text, Row &&row)
{
    // Starting at true runs the body at least once, so an empty text still gives one row with
    // empty ID and industry, as does a CR at the very end.
    bool found = true;
    while (found) {
        QStringView fields = cut(text, u'\r', &found);
        const QStringView id = cut(fields, u'\t');
        row(id, cut(fields, u'\t'));
    }
}

// Every "#"-separated record that is not empty, as symbol, name, sector and industry.
template <class Row>
void forEachVexoRecord(QStringView text, Row &&row)
{
    // Unlike the symbol list, a last record with no "#" after it counts here.
    while (!text.isEmpty()) {
        QStringView fields = cut(text, u'#');
        if (fields.isEmpty())
            continue;
        const QStringView symbol = cut(fields, u'\t');
        const QStringView name = cut(fields, u'\t');
        const QStringView sector = cut(fields, u'\t');
        row(symbol, name, sector, cut(fields, u'\t'));
    }
}

} // namespace

ShippedLists ShippedLists::load(const QString &folder)
{
    // The order must match the members' declaration: all three are QString, so a swap would
    // compile and mix up the lists.
    return {readList(folder, QStringLiteral("StockSymbols.txt")), readList(folder, QStringLiteral("MRVindustries.txt")),
            readList(folder, QStringLiteral("vexotickers.txt"))};
}

const ShippedLists &ShippedLists::shipped()
{
    // Keyed by folder, so another resources folder gets its own lists. Files changed on disk after
    // the first read are not seen again in this run.
    static QHash<QString, ShippedLists> cache;
    const QString folder = paths::resourcesFolder();
    auto it = cache.find(folder);
    if (it == cache.end())
        it = cache.insert(folder, load(folder));
    return *it;
}

QString versionRecord(const QString &stockSymbolsText)
{
    // Without any "#" the whole text is the version.
    return stockSymbolsText.section(u'#', 0, 0);
}

QString doubledApostrophes(const QString &text)
{
    QString result = text;
    return result.replace(u'\'', QStringLiteral("''"));
}

QVector<SymbolRow> symbolRows(const QString &stockSymbolsText, bool keepEmpty)
{
    QVector<SymbolRow> rows;
    forEachSymbolRecord(stockSymbolsText, keepEmpty, [&](QStringView symbol, QStringView name) {
        rows.append({storedSymbol(symbol), storedName(name)});
    });
    return rows;
}

QVector<IndustryRow> industryRows(const QString &industriesText)
{
    QVector<IndustryRow> rows;
    forEachIndustryRecord(industriesText, [&](QStringView id, QStringView industry) {
        // IDs and industries keep their case and their single apostrophes, unlike the symbols and
        // names of the other lists.
        rows.append({stored(id), stored(industry)});
    });
    return rows;
}

QVector<VexoRow> vexoRows(const QString &vexoText)
{
    QVector<VexoRow> rows;
    forEachVexoRecord(vexoText, [&](QStringView symbol, QStringView name, QStringView sector, QStringView industry) {
        rows.append({storedSymbol(symbol), storedName(name), storedName(sector), storedName(industry)});
    });
    return rows;
}

const QStringList &creatingStatements()
{
    // These are plain CREATEs, which fail on a table that already exists; fill() therefore drops
    // the tables before running them.
    static const QStringList statements = {
        QStringLiteral("CREATE TABLE Version (VersionNum varchar)"),
        QStringLiteral("CREATE TABLE SymbolsList (StockSymbol varchar, CompanyName varchar)"),
        QStringLiteral("CREATE TABLE VEXOSymbolsList (StockSymbol varchar, CompanyName varchar, Sector varchar, "
                       "Industry varchar)"),
        QStringLiteral("CREATE TABLE Industries (ID varchar, Industry varchar)"),
    };
    return statements;
}

bool createTables(QSqlDatabase &db, QSqlError *error)
{
    return library::runInTransaction(db, creatingStatements(), error);
}

std::optional<QString> storedVersion(const QSqlDatabase &db)
{
    if (!library::hasTable(db, QStringLiteral("Version")))
        return std::nullopt;
    QSqlQuery query(db);
    // A query that fails is reported like a missing row, so the caller sees no version in either
    // case.
    if (!query.exec(QStringLiteral("SELECT * FROM Version")) || !query.next())
        return std::nullopt;
    return query.value(0).toString();
}

bool fill(QSqlDatabase &db, const ShippedLists &lists, bool rebuild, QSqlError *error)
{
    // One transaction for the whole build: a build cut short leaves the database as it was, so
    // the next start (which finds no Version row, or the old one) builds it again.
    library::Transaction transaction(db);
    // Without `rebuild` the tables must already exist, and the new rows, the Version row included,
    // are added to those in them.
    QSqlQuery query(db);
    // The result needs no check: after a failure the transaction refuses further statements, so
    // the loops below run on without effect.
    const auto run = [&](const QString &statement) { transaction.exec(query, statement); };
    if (rebuild) {
        for (const char *table : {"Version", "SymbolsList", "VEXOSymbolsList", "Industries"})
            run(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(table));
        for (const QString &statement : creatingStatements())
            run(statement);
    }

    // Each list goes straight from its text into a prepared insert.
    const auto prepare = [&](const QString &statement) {
        // A failed prepare does not pass through Transaction::exec(), so it has to be reported by
        // hand to cause the rollback.
        if (transaction.ok() && !query.prepare(statement))
            transaction.fail(query.lastError());
        return transaction.ok();
    };
    const auto insert = [&](std::initializer_list<QString> values) {
        if (!transaction.ok())
            return;
        // Binding is by position from 0, so callers must list the values in the column order of
        // the prepared statement.
        int i = 0;
        for (const QString &value : values)
            query.bindValue(i++, value);
        transaction.exec(query);
    };
    if (prepare(QStringLiteral("INSERT INTO SymbolsList (StockSymbol, CompanyName) VALUES (?, ?)"))) {
        // `rebuild` doubles as keepEmpty: an empty piece becomes a row of two empty texts on a
        // rebuild and is skipped otherwise.
        forEachSymbolRecord(lists.stockSymbols, rebuild, [&](QStringView symbol, QStringView name) {
            insert({storedSymbol(symbol), storedName(name)});
        });
    }
    if (prepare(QStringLiteral("INSERT INTO Industries (ID, Industry) VALUES (?, ?)")))
        forEachIndustryRecord(lists.industries, [&](QStringView id, QStringView industry) {
            insert({stored(id), stored(industry)});
        });
    if (prepare(QStringLiteral(
            "INSERT INTO VEXOSymbolsList (StockSymbol, CompanyName, Sector, Industry) VALUES (?, ?, ?, ?)"))) {
        forEachVexoRecord(
            lists.vexoTickers, [&](QStringView symbol, QStringView name, QStringView sector, QStringView industry) {
                insert({storedSymbol(symbol), storedName(name), storedName(sector), storedName(industry)});
            });
    }
    if (prepare(QStringLiteral("INSERT INTO Version (VersionNum) VALUES (?)")))
        insert({stored(versionRecord(lists.stockSymbols))});
    // Releases the statement, so that it is not still active on the connection when the commit
    // runs.
    query.finish();

    const bool ok = transaction.commit();
    if (!ok && error)
        *error = transaction.error();
    return ok;
}

} // namespace symbols
