// Refreshing the library window's stock list, for the whole library and for a portfolio holding
// every study, at 100, 1,000 and 10,000 studies, each beside a raw SELECT of the same rows; the
// ratios and the time per row are printed at the end. Run with QT_QPA_PLATFORM=offscreen.
#include "RatioReporter.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryLists.h"
#include "library_window/HoldingsList.h"
#include "library_window/StockList.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFile>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVariant>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

QString sampleStudy()
{
    QFile file(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// One library of n studies and a portfolio (ID 1) listing all of them.
struct Library {
    QTemporaryDir dir;
    QSqlDatabase db;
    explicit Library(int studies)
    {
        const QString connection = QStringLiteral("lists%1").arg(studies);
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(dir.filePath(QStringLiteral("lib.rsd")));
        db.open();
        library::createTables(db, nullptr);
        const QString text = sampleStudy();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                                      "VALUES (?, ?, '3/31/2024', '98.40', '4/2/2024', ?)"));
        QStringList ids;
        for (int i = 0; i < studies; ++i) {
            insert.bindValue(0, QStringLiteral("T%1").arg(i));
            insert.bindValue(1, QStringLiteral("Company %1").arg(i));
            insert.bindValue(2, text);
            insert.exec();
            ids.append(QString::number(i + 1));
        }
        QSqlQuery portfolio(db);
        portfolio.prepare(QStringLiteral("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'All', ?)"));
        portfolio.addBindValue(ids.join(u','));
        portfolio.exec();
        db.commit();
    }
    static Library &of(int studies)
    {
        static std::map<int, std::unique_ptr<Library>> made;
        auto &slot = made[studies];
        if (!slot)
            slot = std::make_unique<Library>(studies);
        return *slot;
    }
};

void StockListRefresh(benchmark::State &state)
{
    Library &library = Library::of(int(state.range(0)));
    StockList list;
    list.resize(900, 500);
    for (auto _ : state)
        list.fill(library::stockRows(library.db, QString()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(StockListRefresh)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void PortfolioListRefresh(benchmark::State &state)
{
    Library &library = Library::of(int(state.range(0)));
    StockList list;
    list.resize(900, 500);
    for (auto _ : state)
        list.fill(library::portfolioStockRows(library.db, 1, QString()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PortfolioListRefresh)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same rows and columns read with one plain SELECT, every value taken out as text.
void BaselineRawSelect(benchmark::State &state)
{
    Library &library = Library::of(int(state.range(0)));
    for (auto _ : state) {
        QSqlQuery query(library.db);
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG FROM Stocks"));
        qint64 size = 0;
        while (query.next())
            for (int i = 0; i < 7; ++i)
                size += query.value(i).toString().size();
        benchmark::DoNotOptimize(size);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BaselineRawSelect)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// ---- The holdings list at 50,000 holdings beside a plain QTreeView over a model of the same rows,
// each filled and painted.

QVector<library::HoldingRow> manyHoldings(int n)
{
    QVector<library::HoldingRow> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.append({i + 1, i + 1, QStringLiteral("T%1").arg(i), QStringLiteral("Company %1").arg(i * 7919 % n),
                     QString::number(10 + i % 300), QString::number(5 + i % 97) + QStringLiteral(".25"),
                     QString::number(3 + i % 113) + QStringLiteral(".5"),
                     QStringLiteral("%1/%2/20%3").arg(1 + i % 12).arg(1 + i % 28).arg(10 + i % 15)});
    return rows;
}

class PlainHoldings : public QAbstractTableModel {
public:
    void set(const QVector<library::HoldingRow> &rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 12; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const library::HoldingRow &row = m_rows[index.row()];
        const QString *cells[] = {&row.ticker,    &row.name, &row.shares, &row.cost, nullptr, &row.price,
                                  &row.priceDate, nullptr,   nullptr,     nullptr,   nullptr, nullptr};
        return cells[index.column()] ? *cells[index.column()] : QString();
    }

private:
    QVector<library::HoldingRow> m_rows;
};

void HoldingsListFill(benchmark::State &state)
{
    const QVector<library::HoldingRow> rows = manyHoldings(int(state.range(0)));
    HoldingsList list;
    list.resize(900, 500);
    list.show();
    QApplication::processEvents();
    for (auto _ : state) {
        list.fill(rows);
        list.repaint();
    }
}
BENCHMARK(HoldingsListFill)->Arg(50000)->Unit(benchmark::kMillisecond);

void BaselineHoldingsTreeView(benchmark::State &state)
{
    const QVector<library::HoldingRow> rows = manyHoldings(int(state.range(0)));
    PlainHoldings model;
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setRootIsDecorated(false);
    view.setModel(&model);
    view.resize(900, 500);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        model.set(rows);
        view.repaint();
    }
}
BENCHMARK(BaselineHoldingsTreeView)->Arg(50000)->Unit(benchmark::kMillisecond);

void printHoldingsRatio(const bench::RatioReporter &reporter)
{
    const QString name = QStringLiteral("HoldingsListFill/50000"),
                  base = QStringLiteral("BaselineHoldingsTreeView/50000");
    if (reporter.times.contains(name) && reporter.times.contains(base))
        std::printf("%-28s %6.2f x a plain QTreeView (goal 2)\n", qPrintable(name),
                    reporter.times[name] / reporter.times[base]);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char *measured : {"StockListRefresh", "PortfolioListRefresh"}) {
        for (int n : {100, 1000, 10000}) {
            const QString name = QStringLiteral("%1/%2").arg(QLatin1String(measured)).arg(n);
            const QString base = QStringLiteral("BaselineRawSelect/%1").arg(n);
            if (!reporter.times.contains(name) || !reporter.times.contains(base))
                continue;
            std::printf("%-28s %6.2f x raw SELECT, %8.2f us per row\n", qPrintable(name),
                        reporter.times[name] / reporter.times[base], reporter.times[name] * 1000 / n);
        }
    }
    printHoldingsRatio(reporter);
    return 0;
}
