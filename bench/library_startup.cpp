// Start-up of the program as built for users, with an empty library and with 10,000 and 50,000
// studies, from launch to the library window's first paint as the X server sees it (the fixed pause
// left out), against a minimal Qt program showing one main window, under the same display; its
// resident memory at start; and the stock list's fill of 50,000 rows against a plain QTreeView over
// a model of the same rows, each filled and painted. Start-up is timed under an X server with no window manager
// (xvfb-run); without one only the fill runs, offscreen.
#include "BenchRatio.h"
#include "FirstPaint.h"

#include "app/Application.h"
#include "app/Paths.h"
#include "app/TextFile.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryLists.h"
#include "library_window/StockList.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kListRows = 50000;

// Adds to the library the first start made `studies` studies of the sample study's text, their
// tickers numbered from `first`.
int fillLibrary(int argc, char **argv, int studies, int first)
{
    Application app(argc, argv);
    const auto study = textfile::readAll(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
    db.setDatabaseName(paths::defaultLibraryFile());
    if (!study.ok || !db.open() || !db.transaction())
        return 1;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral(
            "INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG, HighPrice, LowPrice, Yield) "
            "VALUES (?, ?, '12/1/2026', '98.40', '12/1/2026', ?, '120.0', '62.5', '1.2')"));
        const QString text = QString::fromUtf8(study.bytes);
        for (int i = first; i < first + studies; ++i) {
            query.bindValue(0, QStringLiteral("T%1").arg(i));
            query.bindValue(1, QStringLiteral("Company Number %1 Inc").arg(i));
            query.bindValue(2, text);
            if (!query.exec())
                return 1;
        }
    }
    return db.commit() ? 0 : 1;
}

// The rows of a library of the sample study, as the reading gives them to the list.
QVector<library::StockRow> sampleRows(int count)
{
    const auto study = textfile::readAll(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
    QVector<library::StockRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        library::StockRow row;
        row.id = i + 1;
        row.ticker = QStringLiteral("T%1").arg(qint64(i) * 7919 % count);
        row.tickerKey = library::textSortKey(row.ticker);
        row.name = QStringLiteral("Company Number %1 Inc").arg(qint64(i) * 104729 % count);
        row.updateDate = QStringLiteral("12/1/2026");
        row.price = QStringLiteral("98.40");
        row.priceDate = QStringLiteral("12/1/2026");
        library::fillStudyFigures(row, study.bytes);
        rows.append(std::move(row));
    }
    return rows;
}

// The plain model/view list: the rows as they are, their texts asked for as shown.
class PlainRowsModel : public QAbstractTableModel {
public:
    explicit PlainRowsModel(const QVector<library::StockRow> &rows) : m_rows(rows) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex & = {}) const override { return StockList::ColumnCount; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const library::StockRow &r = m_rows[index.row()];
        const QString *texts[] = {&r.ticker,     &r.name,      &r.updateDate,    &r.price, &r.priceDate,  &r.upDown,
                                  &r.projReturn, &r.epsGrowth, &r.analystGrowth, &r.yield, &r.updateDate, &r.priceDate};
        return *texts[index.column()];
    }
    void set(const QVector<library::StockRow> &rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

private:
    QVector<library::StockRow> m_rows;
};

// Both lists are filled and painted: the plain view shows the list's columns at the list's widths,
// so both paint the same cells.
void compareListFill()
{
    const QVector<library::StockRow> rows = sampleRows(kListRows);
    StockList list;
    list.resize(900, 400);
    list.show();
    list.fill(rows);
    QTreeView plain;
    plain.setUniformRowHeights(true);
    plain.setRootIsDecorated(false);
    PlainRowsModel model(rows);
    plain.setModel(&model);
    plain.resize(900, 400);
    plain.show();
    for (int column = 0; column < StockList::ColumnCount; ++column) {
        plain.setColumnHidden(column, list.isColumnHidden(column));
        plain.setColumnWidth(column, list.columnWidth(column));
    }
    QApplication::processEvents();
    const auto fill = [&] {
        list.fill(rows);
        QApplication::processEvents();
    };
    const auto baseline = [&] {
        model.set(rows);
        plain.doItemsLayout();
        QApplication::processEvents();
    };
    const bench::Ratio r = bench::compare(fill, baseline, 5, 0);
    bench::print("stock list fill, 50,000 rows", "plain QTreeView over a model of the rows", r, 2);
}

int listFill(int argc, char **argv)
{
    Application app(argc, argv);
    compareListFill();
    return 0;
}

// The program's specified pause at start-up, 80 ticks of 1/60 s, which it sleeps before it reads
// anything; left out of its figures.
constexpr double kStartupPauseNs = 80.0 / 60.0 * 1e9;

QProcessEnvironment homeIn(const QProcessEnvironment &systemEnvironment, const QString &path)
{
    QProcessEnvironment environment = systemEnvironment;
    environment.insert(QStringLiteral("HOME"), path);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), path + QStringLiteral("/.cache"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    return environment;
}

// Runs this benchmark in a mode of its own, to prepare a library; false, with its output shown, when it fails.
bool prepare(const QProcessEnvironment &environment, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(), arguments);
    if (process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    std::fprintf(stderr, "preparing the library (%s) failed:\n%s\n", qPrintable(arguments.join(u' ')),
                 process.readAllStandardError().constData());
    return false;
}

void printFailure(const firstpaint::Launch &launch)
{
    std::fprintf(stderr, "%s\n", qPrintable(launch.failure));
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The program against the minimal one, launched in turns, each median of launch to first paint.
bool compareStartUp(firstpaint::Watch &watch, const QProcessEnvironment &environment, const char *figure, double goal,
                    int rounds = 9)
{
    std::vector<double> program, minimal;
    for (int round = 0; round < rounds; ++round) {
        const firstpaint::Launch a = watch.run(QString::fromUtf8(MERIVANE_PROGRAM), {}, environment);
        const firstpaint::Launch b = watch.run(QString::fromUtf8(MINIMAL_WINDOW), {}, environment);
        for (const firstpaint::Launch *launch : {&a, &b}) {
            if (!launch->painted) {
                printFailure(*launch);
                return false;
            }
        }
        program.push_back(a.nanoseconds - kStartupPauseNs);
        minimal.push_back(b.nanoseconds);
    }
    bench::print(figure, "minimal Qt main window to first paint", {median(program), median(minimal)}, goal);
    // The machine's load changes from launch to launch: the ratio of each pair launched together shows it.
    std::vector<double> ratios;
    for (size_t i = 0; i < program.size(); ++i)
        ratios.push_back(program[i] / minimal[i]);
    const auto [programLow, programHigh] = std::minmax_element(program.begin(), program.end());
    const auto [minimalLow, minimalHigh] = std::minmax_element(minimal.begin(), minimal.end());
    const auto [ratioLow, ratioHigh] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("  %d launches each: %.0f-%.0f ms against %.0f-%.0f ms; ratio of each pair %.2f-%.2f, median %.2f\n",
                rounds, *programLow / 1e6, *programHigh / 1e6, *minimalLow / 1e6, *minimalHigh / 1e6, *ratioLow,
                *ratioHigh, median(ratios));
    std::fflush(stdout);
    return true;
}

// Resident memory a second after the first paint, the median of a few launches of each.
bool compareMemory(firstpaint::Watch &watch, const QProcessEnvironment &environment, double goalMiB)
{
    std::vector<double> program, minimal;
    for (int round = 0; round < 3; ++round) {
        const auto settle = std::chrono::milliseconds(1000);
        const firstpaint::Launch a = watch.run(QString::fromUtf8(MERIVANE_PROGRAM), {}, environment, settle);
        const firstpaint::Launch b = watch.run(QString::fromUtf8(MINIMAL_WINDOW), {}, environment, settle);
        for (const firstpaint::Launch *launch : {&a, &b}) {
            if (!launch->painted) {
                printFailure(*launch);
                return false;
            }
        }
        program.push_back(double(a.residentKiB) / 1024);
        minimal.push_back(double(b.residentKiB) / 1024);
    }
    const double figure = median(program), baseline = median(minimal);
    std::printf("%-44s %9.1f MiB   baseline %-34s %8.1f MiB   ratio %6.2f   (goal %g MiB: %s)\n",
                "resident memory at start, empty library", figure, "minimal Qt main window", baseline,
                figure / baseline, goalMiB, figure <= goalMiB ? "met" : "NOT met");
    std::fflush(stdout);
    return true;
}

int orchestrate(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    bool allRan = true;
    firstpaint::Watch watch;
    if (!watch.error().isEmpty()) {
        std::fprintf(stderr, "start-up is timed on an X display (xvfb-run): %s\n", qPrintable(watch.error()));
        allRan = false;
        system.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        system.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QTemporaryDir home;
        const QProcessEnvironment environment = homeIn(system, home.path());
        // The first start makes the library and the symbols database.
        const firstpaint::Launch first = watch.run(QString::fromUtf8(MERIVANE_PROGRAM), {}, environment);
        if (!first.painted) {
            printFailure(first);
            allRan = false;
        } else {
            allRan = compareStartUp(watch, environment, "start-up, empty library, to first paint", 2) && allRan;
            allRan = compareMemory(watch, environment, 60) && allRan;
            int filled = 0;
            for (const auto &[studies, goal] : {std::pair{10000, 2.0}, std::pair{50000, 3.0}}) {
                if (!prepare(environment,
                             {QStringLiteral("fill"), QString::number(studies - filled), QString::number(filled)})) {
                    allRan = false;
                    break;
                }
                filled = studies;
                const QByteArray figure = QStringLiteral("start-up, %L1 studies, to first paint").arg(studies).toUtf8();
                allRan = compareStartUp(watch, environment, figure.constData(), goal) && allRan;
            }
        }
    }
    QProcess fill;
    fill.setProcessEnvironment(system);
    fill.setProcessChannelMode(QProcess::ForwardedChannels);
    fill.start(QCoreApplication::applicationFilePath(), {QStringLiteral("list")});
    fill.waitForFinished(600000);
    return allRan && fill.exitStatus() == QProcess::NormalExit && fill.exitCode() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == u"fill")
        return fillLibrary(argc, argv, argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000,
                           argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 0);
    if (mode == u"list")
        return listFill(argc, argv);
    return orchestrate(argc, argv);
}
