// Start-up with libraries of 10,000 and 50,000 studies, from launch to the library window's first
// paint (the fixed pause left out), against a minimal Qt program showing one main window, under the
// same display; and the stock list's fill of 50,000 rows against a plain QTreeView over a model of
// the same rows. Run under the display to measure (xvfb-run for X11); without one it uses offscreen.
#include "BenchRatio.h"

#include "app/Application.h"
#include "app/Paths.h"
#include "app/TextFile.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryLists.h"
#include "library_window/StockList.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kListRows = 50000;

// Ends the process at the first paint of a widget in a window that `isTarget` accepts.
template <class Target>
void exitAtFirstPaint(Target isTarget)
{
    struct Filter : QObject {
        Target isTarget;
        explicit Filter(Target t) : isTarget(t) {}
        bool eventFilter(QObject *object, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                auto *widget = qobject_cast<QWidget *>(object);
                if (widget && isTarget(widget->window()))
                    QTimer::singleShot(0, [] { std::_Exit(0); });
            }
            return false;
        }
    };
    qApp->installEventFilter(new Filter(isTarget));
}

int runApplication(int argc, char **argv)
{
    Application app(argc, argv);
    app.setStartupPauseTicks(0);
    exitAtFirstPaint([](QWidget *window) { return window->inherits("LibraryWindow"); });
    QTimer::singleShot(0, &app, [&app] { app.Event_Open(); });
    return app.exec();
}

int runMinimal(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(900, 560);
    window.show();
    exitAtFirstPaint([&window](QWidget *w) { return w == &window; });
    return app.exec();
}

// Fills the library the first start made with `studies` studies of the sample study's text.
int fillLibrary(int argc, char **argv, int studies)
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
        for (int i = 0; i < studies; ++i) {
            query.bindValue(0, QStringLiteral("T%1").arg(i));
            query.bindValue(1, QStringLiteral("Company Number %1 Inc").arg(i));
            query.bindValue(2, text);
            if (!query.exec())
                return 1;
        }
    }
    return db.commit() ? 0 : 1;
}

// Runs this program in a mode and returns the nanoseconds until it ended.
double timedRun(const QProcessEnvironment &environment, const QString &mode, const QStringList &arguments = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    // Kept, to be shown when the run fails: read only then, so it costs the timed run nothing.
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(), QStringList{mode} + arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "the %s run failed (%s, status %d):\n%s\n", qPrintable(mode),
                     process.exitStatus() == QProcess::NormalExit ? "ended" : "crashed or stopped", process.exitCode(),
                     process.readAllStandardError().constData());
        std::exit(1);
    }
    return double(timer.nsecsElapsed());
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

private:
    const QVector<library::StockRow> &m_rows;
};

void compareListFill()
{
    const QVector<library::StockRow> rows = sampleRows(kListRows);
    StockList list;
    list.resize(900, 400);
    list.show();
    QTreeView plain;
    plain.setUniformRowHeights(true);
    plain.resize(900, 400);
    plain.show();
    QApplication::processEvents();
    const auto fill = [&] { list.fill(rows); };
    const auto model = [&] {
        auto *m = new PlainRowsModel(rows);
        QAbstractItemModel *old = plain.model();
        plain.setModel(m);
        plain.doItemsLayout();
        if (old && old->parent() != &plain)
            delete old;
    };
    const bench::Ratio r = bench::compare(fill, model, 5, 0);
    bench::print("stock list fill, 50,000 rows", "plain QTreeView over a model of the rows", r, 2);
}

int listFill(int argc, char **argv)
{
    Application app(argc, argv);
    compareListFill();
    return 0;
}

void compareStartUp(const QProcessEnvironment &systemEnvironment, int studies, double goal)
{
    QTemporaryDir home;
    QProcessEnvironment environment = systemEnvironment;
    const QString path = home.path();
    environment.insert(QStringLiteral("HOME"), path);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), path + QStringLiteral("/.cache"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));

    // The first start makes the library and the symbols database; then the library is filled.
    timedRun(environment, QStringLiteral("app"));
    timedRun(environment, QStringLiteral("fill"), {QString::number(studies)});

    const auto application = [&] { timedRun(environment, QStringLiteral("app")); };
    const auto minimal = [&] { timedRun(environment, QStringLiteral("minimal")); };
    const bench::Ratio r = bench::compare(application, minimal, 9, 0);
    const QByteArray figure = QStringLiteral("start-up, %L1 studies, to first paint").arg(studies).toUtf8();
    bench::print(figure.constData(), "minimal Qt main window to first paint", r, goal);
}

int orchestrate(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) && !environment.contains(QStringLiteral("DISPLAY")) &&
        !environment.contains(QStringLiteral("WAYLAND_DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    compareStartUp(environment, 10000, 2);
    compareStartUp(environment, 50000, 3);
    QProcess fill;
    fill.setProcessEnvironment(environment);
    fill.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    fill.start(QCoreApplication::applicationFilePath(), {QStringLiteral("list")});
    fill.waitForFinished(600000);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == u"app")
        return runApplication(argc, argv);
    if (mode == u"minimal")
        return runMinimal(argc, argv);
    if (mode == u"fill")
        return fillLibrary(argc, argv, argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000);
    if (mode == u"list")
        return listFill(argc, argv);
    return orchestrate(argc, argv);
}
