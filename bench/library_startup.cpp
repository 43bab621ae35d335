// Start-up with a library of 10,000 studies, from launch to the library window's first paint (the
// fixed pause left out), against a minimal Qt program showing one main window, under the same
// display. Run under the display to measure (xvfb-run for X11); without one it uses offscreen.
#include "BenchRatio.h"

#include "app/Application.h"
#include "app/Paths.h"
#include "app/TextFile.h"
#include "library/LibraryDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kStudies = 10000;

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

// Fills the library the first start made with studies of the sample study's text.
int fillLibrary(int argc, char **argv)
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
        for (int i = 0; i < kStudies; ++i) {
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
double timedRun(const QProcessEnvironment &environment, const QString &mode)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(), {mode});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "the %s run failed\n", qPrintable(mode));
        std::exit(1);
    }
    return double(timer.nsecsElapsed());
}

int orchestrate(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString path = home.path();
    environment.insert(QStringLiteral("HOME"), path);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), path + QStringLiteral("/.cache"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) && !environment.contains(QStringLiteral("DISPLAY")) &&
        !environment.contains(QStringLiteral("WAYLAND_DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // The first start makes the library and the symbols database; then the library is filled.
    timedRun(environment, QStringLiteral("app"));
    timedRun(environment, QStringLiteral("fill"));

    const auto application = [&] { timedRun(environment, QStringLiteral("app")); };
    const auto minimal = [&] { timedRun(environment, QStringLiteral("minimal")); };
    const bench::Ratio r = bench::compare(application, minimal, 9, 0);
    bench::print("start-up, 10,000 studies, to first paint", "minimal Qt main window to first paint", r, 2);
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
        return fillLibrary(argc, argv);
    return orchestrate(argc, argv);
}
