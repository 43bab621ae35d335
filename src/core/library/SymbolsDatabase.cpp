#include "library/SymbolsDatabase.h"

#include "app/Paths.h"
#include "app/TextFile.h"
#include "library/LibraryDatabase.h"

#include <QHash>
#include <QSqlQuery>

namespace symbols {

namespace {

QString readList(const QString &folder, const QString &name)
{
    const auto result = textfile::readAll(folder + u'/' + name, 64 * 1024 * 1024);
    return result.ok ? QString::fromUtf8(result.bytes) : QString();
}

QString field(const QStringList &fields, int n)
{
    return n - 1 < fields.size() ? fields.at(n - 1) : QString();
}

bool insertAll(QSqlDatabase &db, const QString &statement, const QVector<QStringList> &rows, QSqlError *error)
{
    if (!db.transaction()) {
        if (error)
            *error = db.lastError();
        return false;
    }
    QSqlQuery query(db);
    bool ok = query.prepare(statement);
    for (const QStringList &row : rows) {
        if (!ok)
            break;
        // A missing field is stored as empty text, never as NULL.
        for (int i = 0; i < row.size(); ++i)
            query.bindValue(i, row.at(i).isNull() ? QStringLiteral("") : row.at(i));
        ok = query.exec();
    }
    if (!ok) {
        if (error)
            *error = query.lastError();
        query.finish();
        db.rollback();
        return false;
    }
    query.finish();
    if (!db.commit()) {
        if (error)
            *error = db.lastError();
        db.rollback();
        return false;
    }
    return true;
}

} // namespace

ShippedLists ShippedLists::load(const QString &folder)
{
    return {readList(folder, QStringLiteral("StockSymbols.txt")), readList(folder, QStringLiteral("MRVindustries.txt")),
            readList(folder, QStringLiteral("vexotickers.txt"))};
}

const ShippedLists &ShippedLists::shipped()
{
    static QHash<QString, ShippedLists> cache;
    const QString folder = paths::resourcesFolder();
    auto it = cache.find(folder);
    if (it == cache.end())
        it = cache.insert(folder, load(folder));
    return *it;
}

QString versionRecord(const QString &stockSymbolsText)
{
    return stockSymbolsText.section(u'#', 0, 0);
}

QString doubledApostrophes(const QString &text)
{
    QString result = text;
    return result.replace(u'\'', QStringLiteral("''"));
}

QVector<SymbolRow> symbolRows(const QString &stockSymbolsText, bool keepEmpty)
{
    const QStringList pieces = stockSymbolsText.split(u'#');
    QVector<SymbolRow> rows;
    for (qsizetype i = 1; i + 1 < pieces.size(); ++i) {
        const QString &piece = pieces.at(i);
        if (piece.isEmpty() && !keepEmpty)
            continue;
        const QStringList fields = piece.split(u'\t');
        rows.append({field(fields, 1).toUpper(), doubledApostrophes(field(fields, 2))});
    }
    return rows;
}

QVector<IndustryRow> industryRows(const QString &industriesText)
{
    QVector<IndustryRow> rows;
    for (const QString &line : industriesText.split(u'\r')) {
        const QStringList fields = line.split(u'\t');
        rows.append({field(fields, 1), field(fields, 2)});
    }
    return rows;
}

QVector<VexoRow> vexoRows(const QString &vexoText)
{
    QVector<VexoRow> rows;
    for (const QString &piece : vexoText.split(u'#', Qt::SkipEmptyParts)) {
        const QStringList fields = piece.split(u'\t');
        rows.append({field(fields, 1).toUpper(), doubledApostrophes(field(fields, 2)),
                     doubledApostrophes(field(fields, 3)), doubledApostrophes(field(fields, 4))});
    }
    return rows;
}

const QStringList &creatingStatements()
{
    static const QStringList statements = {
        QStringLiteral("CREATE TABLE Version (VersionNum varchar)"),
        QStringLiteral("CREATE TABLE SymbolsList (StockSymbol varchar, CompanyName varchar)"),
        QStringLiteral("CREATE TABLE VEXOSymbolsList (StockSymbol varchar, CompanyName varchar, Sector varchar, Industry varchar)"),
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
    if (!query.exec(QStringLiteral("SELECT * FROM Version")) || !query.next())
        return std::nullopt;
    return query.value(0).toString();
}

bool fill(QSqlDatabase &db, const ShippedLists &lists, bool rebuild, QSqlError *error)
{
    if (rebuild) {
        QStringList statements = {
            QStringLiteral("DROP TABLE IF EXISTS Version"),
            QStringLiteral("DROP TABLE IF EXISTS SymbolsList"),
            QStringLiteral("DROP TABLE IF EXISTS VEXOSymbolsList"),
            QStringLiteral("DROP TABLE IF EXISTS Industries"),
        };
        statements += creatingStatements();
        if (!library::runInTransaction(db, statements, error))
            return false;
    }

    QVector<QStringList> symbolValues;
    for (const SymbolRow &row : symbolRows(lists.stockSymbols, rebuild))
        symbolValues.append({row.StockSymbol, row.CompanyName});
    if (!insertAll(db, QStringLiteral("INSERT INTO SymbolsList (StockSymbol, CompanyName) VALUES (?, ?)"), symbolValues, error))
        return false;

    QVector<QStringList> industryValues;
    for (const IndustryRow &row : industryRows(lists.industries))
        industryValues.append({row.ID, row.Industry});
    if (!insertAll(db, QStringLiteral("INSERT INTO Industries (ID, Industry) VALUES (?, ?)"), industryValues, error))
        return false;

    QVector<QStringList> vexoValues;
    for (const VexoRow &row : vexoRows(lists.vexoTickers))
        vexoValues.append({row.StockSymbol, row.CompanyName, row.Sector, row.Industry});
    if (!insertAll(db, QStringLiteral("INSERT INTO VEXOSymbolsList (StockSymbol, CompanyName, Sector, Industry) VALUES (?, ?, ?, ?)"),
                   vexoValues, error))
        return false;

    return insertAll(db, QStringLiteral("INSERT INTO Version (VersionNum) VALUES (?)"), {{versionRecord(lists.stockSymbols)}}, error);
}

} // namespace symbols
