// Building the symbols database from a list of 30,000 records.
#include "library/SymbolsDatabase.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BuildSymbolsDatabase(benchmark::State &state)
{
    QString list = QStringLiteral("2026.1#");
    for (int i = 0; i < 30000; ++i)
        list += QStringLiteral("SYM%1\tCompany Number %1 Inc.#").arg(i);
    const symbols::ShippedLists lists{list, QStringLiteral("1\tAirlines"), QStringLiteral("A\tB\tC\tD#")};

    for (auto _ : state) {
        QTemporaryDir dir;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
            db.setDatabaseName(dir.filePath(QStringLiteral("StockSymbols.rsd")));
            db.open();
            QSqlError error;
            symbols::createTables(db, &error);
            if (!symbols::fill(db, lists, false, &error))
                state.SkipWithError("fill failed");
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    }
}
BENCHMARK(BuildSymbolsDatabase)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
