// Saving one study into a library of 5,000 studies, and importing a library of 1,000 studies,
// each beside plain prepared statements doing the same writes; the ratios are printed at the end.
// Then exporting every study of a library of 1,000 beside VACUUM INTO a copy of the same rows.
#include "BenchRatio.h"
#include "RatioReporter.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryTransfer.h"
#include "library/StudyRecords.h"
#include "study/StudyText.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The path is built by joining string literals at compile time, so MERIVANE_TEST_DATA has to be a
// string literal. The bytes are decoded as UTF-8 into one text, which newLibrary stores unchanged
// in each row.
QString sampleStudy()
{
    QFile file(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// Builds a library file with its tables and the given number of rows, T0, T1 and so on, all
// holding the same text. With 0 studies only the tables are made, as the import targets need. The
// handle comes back open, and the caller must close and drop it before removing the named
// connection.
QSqlDatabase newLibrary(const QString &path, const QString &connection, int studies)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    db.open();
    library::createTables(db, nullptr);
    const QString text = sampleStudy();
    // Without this transaction SQLite would commit each insert on its own, making 5,000 commits
    // for the big library.
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, SSG) VALUES (?, ?, ?)"));
    for (int i = 0; i < studies; ++i) {
        insert.bindValue(0, QStringLiteral("T%1").arg(i));
        insert.bindValue(1, QStringLiteral("Company %1").arg(i));
        insert.bindValue(2, text);
        insert.exec();
    }
    db.commit();
    return db;
}

// The library of 5,000 studies the save writes into.
struct BigLibrary {
    // Declared first so that it is destroyed last: the database file lives inside this folder.
    QTemporaryDir dir;
    QSqlDatabase db;
    library::StudyColumns columns;
    BigLibrary()
    {
        db = newLibrary(dir.filePath(QStringLiteral("big.rsd")), QStringLiteral("big"), 5000);
        const QString text = sampleStudy();
        study::StudyLines lines;
        study::splitText(text, lines);
        // The values are positional and must follow the order in which StudyColumns declares its
        // fields. The empty ninth one is the notes, which saveGoal fills in before each save.
        columns = {QStringLiteral("NWI"),
                   QStringLiteral("Northwind Instruments Inc"),
                   QStringLiteral("3/31/2024"),
                   QStringLiteral("98.40"),
                   QStringLiteral("4/2/2024"),
                   study::serialise(lines),
                   QStringLiteral("0"),
                   QStringLiteral("the firm''s plan"),
                   QString(),
                   QStringLiteral("120.00"),
                   QStringLiteral("80.00"),
                   QStringLiteral("1.2")};
    }
    static BigLibrary &get()
    {
        // Built on the first call, so the 5,000 rows are written before saveGoal starts measuring
        // and not inside a timed call.
        static BigLibrary library;
        return library;
    }
};

// Each save, and each UPDATE beside it, changes the row's notes from the last ones written, so
// both are committed to the disk, with the file synced as every commit of the library is.
void saveGoal()
{
    BigLibrary &big = BigLibrary::get();
    // A copy, so that save can change the notes while the UPDATE goes on reading the other texts
    // from the original.
    library::StudyColumns columns = big.columns;
    long saves = 0;
    const auto save = [&] {
        // The counter is raised before the remainder is taken, so the notes run "watch 1", "watch
        // 0", "watch 1" and never repeat the text of the save before.
        columns.notes = QStringLiteral("watch %1").arg(++saves % 2);
        if (library::saveStudy(big.db, qint64(2500), columns).outcome != library::SaveOutcome::Updated)
            std::exit(1);
    };
    const auto &c = big.columns;
    // Prepared once outside the lambda, so the baseline's time covers binding and running the
    // statement but not parsing it.
    QSqlQuery query(big.db);
    query.prepare(QStringLiteral("UPDATE Stocks SET StockTicker=?, Name=?, UpdateDate=?, Price=?, PriceDate=?, SSG=?, "
                                 "Projection=?, Description=?, Notes=?, HighPrice=?, LowPrice=?, Yield=? WHERE ID=?"));
    long updates = 0;
    const auto update = [&] {
        const QString notes = QStringLiteral("watch %1").arg(++updates % 2);
        // Counts through the placeholders from 0. After the twelve texts it stands at 12, the
        // place of the ID in the WHERE clause, so the list below must keep the order of the SET
        // clause.
        int i = 0;
        for (const QString *value : {&c.ticker, &c.name, &c.updateDate, &c.price, &c.quoteDate, &c.ssg, &c.projection,
                                     &c.description, &notes, &c.highPrice, &c.lowPrice, &c.yield})
            query.bindValue(i++, *value);
        // Another row of the same size, so that each of the two changes the row it writes.
        query.bindValue(i, qint64(2501));
        // An UPDATE that matches no row still succeeds in SQLite, so the row count is checked too;
        // otherwise a missing row would be timed as a very fast write.
        if (!query.exec() || query.numRowsAffected() != 1)
            std::exit(1);
    };
    bench::print("saving a changed study into 5,000 studies", "one committed UPDATE of the changed row",
                 bench::compare(save, update, 15, 100), 1.3);
}

// One source file shared by the import, its baseline and the export. Only the path is kept, and
// each user opens a connection of its own.
struct ImportSource {
    QTemporaryDir dir;
    QString path;
    ImportSource()
    {
        path = dir.filePath(QStringLiteral("thousand.rsd"));
        {
            // The inner block destroys this handle before the connection is removed; Qt warns that
            // a connection is still in use if a handle to it is alive at that point.
            QSqlDatabase db = newLibrary(path, QStringLiteral("thousand"), 1000);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("thousand"));
    }
    static ImportSource &get()
    {
        static ImportSource source;
        return source;
    }
};

void Import1000Studies(benchmark::State &state)
{
    const QString source = ImportSource::get().path;
    for (auto _ : state) {
        // Making the empty target and taking it down again are kept off the clock. Each iteration
        // gets a new folder, so no run meets rows left by an earlier one.
        state.PauseTiming();
        QTemporaryDir dir;
        QSqlDatabase db = newLibrary(dir.filePath(QStringLiteral("target.rsd")), QStringLiteral("target"), 0);
        state.ResumeTiming();
        if (!library::importStudies(db, source).ok)
            state.SkipWithError("import failed");
        state.PauseTiming();
        db.close();
        // Assigning an empty handle lets go of the connection, which must happen before its
        // removal. The name "target" is then free for the next iteration.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("target"));
        state.ResumeTiming();
    }
}
BENCHMARK(Import1000Studies)->Unit(benchmark::kMillisecond);

// The same rows read from the other file and written with one prepared insert in one transaction.
void BaselinePlainCopy1000(benchmark::State &state)
{
    const QString source = ImportSource::get().path;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        QSqlDatabase db = newLibrary(dir.filePath(QStringLiteral("target.rsd")), QStringLiteral("target"), 0);
        state.ResumeTiming();
        {
            // Opening the source is inside the timed part because importStudies, too, is given
            // only a path.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(source);
            other.open();
            QSqlQuery read(other);
            read.exec(
                QStringLiteral("SELECT StockTicker, Name, UpdateDate, Price, PriceDate, SSG, Projection, Description, "
                               "Notes, HighPrice, LowPrice, Yield, website FROM Stocks"));
            db.transaction();
            QSqlQuery write(db);
            write.prepare(QStringLiteral(
                "INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG, Projection, "
                "Description, Notes, HighPrice, LowPrice, Yield, website) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
            while (read.next()) {
                // Both column lists name the same 13 columns in the same order, so one index
                // serves for reading and binding. ID is not among them.
                for (int i = 0; i < 13; ++i)
                    write.bindValue(i, read.value(i));
                write.exec();
            }
            db.commit();
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        state.PauseTiming();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("target"));
        state.ResumeTiming();
    }
}
BENCHMARK(BaselinePlainCopy1000)->Unit(benchmark::kMillisecond);

void exportGoal()
{
    const QString source = ImportSource::get().path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("exporting"));
        db.setDatabaseName(source);
        db.open();
        QVector<qint64> ids;
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT ID FROM Stocks ORDER BY ID"));
        while (query.next())
            ids.append(query.value(0).toLongLong());
        // SQLite refuses to VACUUM while another statement is active on the connection, so the ID
        // query is ended first.
        query.finish();
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("export.rsd"));
        const auto exported = [&] {
            if (!library::exportStudies(db, target, ids).ok)
                std::exit(1);
            // VACUUM INTO fails if its target already exists with content. Both sides delete the
            // file after each call, so each starts without one and both bear the cost of the
            // deletion.
            QFile::remove(target);
        };
        QSqlQuery vacuum(db);
        vacuum.prepare(QStringLiteral("VACUUM INTO ?"));
        const auto copied = [&] {
            vacuum.bindValue(0, target);
            if (!vacuum.exec())
                std::exit(1);
            QFile::remove(target);
        };
        const bench::Ratio r = bench::compare(exported, copied, 11, 0);
        char figure[64];
        std::snprintf(figure, sizeof figure, "Export Database of %lld studies", static_cast<long long>(ids.size()));
        bench::print(figure, "VACUUM INTO of the same rows", r, 1.5);
        vacuum.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("exporting"));
}

} // namespace

int main(int argc, char **argv)
{
    // Qt loads its SQL driver plugins through the application object, so it has to exist before
    // the first database is opened.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Google benchmark's times are in the unit asked, milliseconds here.
    const double imported = reporter.times.value(QStringLiteral("Import1000Studies")),
                 copied = reporter.times.value(QStringLiteral("BaselinePlainCopy1000"));
    // A benchmark left out by a command-line filter has no entry and reads as 0, and the ratio is
    // then not printed. The factor 1e6 turns milliseconds into nanoseconds: 50 ms becomes
    // 50,000,000.
    if (imported > 0 && copied > 0)
        bench::print("importing a library of 1,000 studies", "the same rows copied by one prepared INSERT",
                     {imported * 1e6, copied * 1e6});
    saveGoal();
    exportGoal();
    return 0;
}
