// Building the symbols database from lists of 30,000 symbols and 10,000 maker's records, against
// the sqlite3 shell importing the same rows into the same tables (its start-up subtracted).
// Without the shell on the PATH the build's time is printed alone.
#include "BenchRatio.h"

#include "library/SymbolsDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Repeatable input in the shape the database code takes: '#' ends a symbol or maker's record, a
// carriage return ends an industry, and tabs part the fields. The leading "2026.1#" is the
// version. For i = 160 the maker's record reads VX160, Maker 160 Corp, Sector 6, Industry 10.
symbols::ShippedLists benchLists()
{
    QString symbolsList = QStringLiteral("2026.1#");
    for (int i = 0; i < 30000; ++i)
        symbolsList += QStringLiteral("SYM%1\tCompany Number %1 Inc.#").arg(i);
    QString industries;
    for (int i = 1; i <= 150; ++i)
        industries += QStringLiteral("%1\tIndustry %1\r").arg(i);
    QString vexo;
    for (int i = 0; i < 10000; ++i)
        vexo += QStringLiteral("VX%1\tMaker %1 Corp\tSector %2\tIndustry %3#").arg(i).arg(i % 11).arg(i % 150);
    return {symbolsList, industries, vexo};
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// The rows as the build stores them, tab-separated, one a line, for the shell's import.
QString tableFile(const QStringList &rows)
{
    // The added newline ends the last row too: rows a and b give "a\nb\n", and an empty list still
    // gives one newline.
    return rows.join(u'\n') + u'\n';
}

} // namespace

int main(int argc, char **argv)
{
    // Qt finds its SQL driver plugins through the application object, so it must exist before the
    // first addDatabase.
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const symbols::ShippedLists lists = benchLists();
    // Shared by build and runShell, so no two runs use the same file name and each starts on a new
    // database.
    int run = 0;

    const auto build = [&] {
        const QString path = dir.filePath(QStringLiteral("built%1.rsd").arg(run++));
        {
            // The inner block destroys db before removeDatabase runs; Qt warns that a connection
            // is still in use if a handle to it is alive, and the next run adds the same name
            // again.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
            db.setDatabaseName(path);
            QSqlError error;
            if (!db.open() || !symbols::createTables(db, &error) || !symbols::fill(db, lists, false, &error)) {
                std::fprintf(stderr, "build failed: %s\n", qPrintable(error.text()));
                std::exit(1);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));
        QFile::remove(path);
    };

    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        const bench::Ratio alone = bench::compare(
            build, [] {}, 7, 0);
        std::printf("symbols database build %.2f ms (no sqlite3 shell on the PATH: no baseline)\n", alone.figure / 1e6);
        return 0;
    }

    // The same rows, as stored, for the shell.
    QStringList symbolRows, industryRows, vexoRows;
    // The build is handed the raw lists, so taking them apart counts in its time; the shell's rows
    // are split here, outside the timing. The false matches the one given to fill, so both sides
    // load the same rows.
    for (const auto &row : symbols::symbolRows(lists.stockSymbols, false))
        symbolRows.append(row.StockSymbol + u'\t' + row.CompanyName);
    for (const auto &row : symbols::industryRows(lists.industries))
        industryRows.append(row.ID + u'\t' + row.Industry);
    for (const auto &row : symbols::vexoRows(lists.vexoTickers))
        vexoRows.append(row.StockSymbol + u'\t' + row.CompanyName + u'\t' + row.Sector + u'\t' + row.Industry);
    // The tables are made first because .import takes a file's first line as column names when its
    // table does not exist. The second BEGIN stays open over the three imports and the version
    // row, so they are committed once. Each dot command needs its own line, after a finished
    // statement.
    QString script = QStringLiteral("BEGIN;\n") + symbols::creatingStatements().join(QStringLiteral(";\n")) +
                     QStringLiteral(";\nCOMMIT;\nBEGIN;\n.mode tabs\n");
    for (const auto &[name, rows] : {std::pair{QStringLiteral("SymbolsList"), symbolRows},
                                     {QStringLiteral("Industries"), industryRows},
                                     {QStringLiteral("VEXOSymbolsList"), vexoRows}}) {
        const QString file = dir.filePath(name + QStringLiteral(".tsv"));
        if (!writeText(file, tableFile(rows)))
            return 1;
        script += QStringLiteral(".import ") + file + u' ' + name + u'\n';
    }
    script += QStringLiteral("INSERT INTO Version VALUES ('") + symbols::versionRecord(lists.stockSymbols) +
              QStringLiteral("');\nCOMMIT;\n");
    const QString importScript = dir.filePath(QStringLiteral("import.sql"));
    const QString emptyScript = dir.filePath(QStringLiteral("empty.sql"));
    if (!writeText(importScript, script) || !writeText(emptyScript, QStringLiteral("SELECT 1;\n")))
        return 1;

    const auto runShell = [&](const QString &scriptFile) {
        const QString path = dir.filePath(QStringLiteral("shell%1.rsd").arg(run++));
        QProcess process;
        process.setStandardInputFile(scriptFile);
        process.start(shell, {QStringLiteral("-batch"), path});
        // The shell can go on past a failed import, so anything on its error output ends the
        // benchmark, even with exit code 0. A shell that cannot start, or runs over 60 seconds,
        // fails the wait.
        if (!process.waitForFinished(60000) || process.exitCode() != 0 || !process.readAllStandardError().isEmpty()) {
            std::fprintf(stderr, "sqlite3 failed\n");
            std::exit(1);
        }
        QFile::remove(path);
    };

    // The shell's start-up and exit, measured apart and taken off its import.
    const bench::Ratio startup = bench::compare([&] { runShell(emptyScript); }, [] {}, 7, 0);
    bench::Ratio r = bench::compare(
        build, [&] { runShell(importScript); }, 9, 0);
    // Both times are in nanoseconds: a baseline of 90 ms with a start-up of 5 ms leaves 85 ms to
    // compare with the build.
    r.baseline -= startup.figure;
    char baseline[96];
    std::snprintf(baseline, sizeof baseline, "sqlite3 .import (start-up %.1f ms taken off)", startup.figure / 1e6);
    bench::print("symbols database build (40,000 records)", baseline, r, 2);
    return 0;
}
