#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVector>
#include <optional>

// The symbols database, built by the program from the three lists it ships.
namespace symbols {

struct ShippedLists {
    QString stockSymbols; // "StockSymbols.txt": version record, then symbol records, "#"-separated
    QString industries;   // "MRVindustries.txt": CR-separated lines
    QString vexoTickers;  // "vexotickers.txt": "#"-separated records with sector and industry

    // Reads the three files from a folder; a missing file reads as an empty text.
    static ShippedLists load(const QString &folder);
    // The lists of the resources folder, read from disk once per run.
    static const ShippedLists &shipped();
};

struct SymbolRow {
    QString StockSymbol;
    QString CompanyName;
};

struct VexoRow {
    QString StockSymbol;
    QString CompanyName;
    QString Sector;
    QString Industry;
};

struct IndustryRow {
    QString ID;
    QString Industry;
};

QString versionRecord(const QString &stockSymbolsText);
// Pieces 2..k of the list (the piece after the last "#" is never a record); empty pieces are
// skipped unless keepEmpty.
QVector<SymbolRow> symbolRows(const QString &stockSymbolsText, bool keepEmpty);
QVector<IndustryRow> industryRows(const QString &industriesText);
QVector<VexoRow> vexoRows(const QString &vexoText);

// The stored name form: apostrophes doubled.
QString doubledApostrophes(const QString &text);

const QStringList &creatingStatements();

bool createTables(QSqlDatabase &db, QSqlError *error);

// The VersionNum of the Version row; empty optional when there is no Version table or no row.
std::optional<QString> storedVersion(const QSqlDatabase &db);

// Fills the lists straight from their texts and writes the Version row, all in one transaction,
// so a build cut short leaves the database as it was and is made again at the next start.
// `rebuild` drops and recreates the tables first (in the same transaction) and keeps empty
// symbol records.
bool fill(QSqlDatabase &db, const ShippedLists &lists, bool rebuild, QSqlError *error);

} // namespace symbols
