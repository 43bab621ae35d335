// Ten rounds of opening ten stored studies from the library window, showing every page of each and
// closing them: the program's resident memory after the last round against its level before the
// first, which a program that gives back what its windows took keeps within 20 MiB. The program
// starts as the one built for users does (its web windows' opener installed, its event loop
// running, its library opened and shown), and each step runs from that event loop, as a user's
// clicks do. The heap in use is printed beside it, to tell memory kept from memory not returned.
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Paths.h"
#include "app/TextFile.h"
#include "app/WebEngineModule.h"
#include "controls/TabPanel.h"
#include "library/LibraryDatabase.h"
#include "library/StudyRecords.h"
#include "library_window/LibraryWindow.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <utility>

namespace {

constexpr int kRounds = 10;
constexpr int kWindows = 10;
constexpr double kGoalMiB = 20;

const char *const kSamples[] = {"steady-grower",   "northwind-complete", "cyclical-with-loss", "young-no-dividend",
                                "accented-latin1", "accented-mixed",     "stored-projection"};

// The library before start-up: a row for each window of a round, from the sample studies in turn.
QVector<qint64> writeLibrary()
{
    QVector<qint64> ids;
    QDir().mkpath(QFileInfo(paths::defaultLibraryFile()).absolutePath());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(paths::defaultLibraryFile());
        if (db.open() && library::createTables(db, nullptr)) {
            for (int i = 0; i < kWindows; ++i) {
                const auto file = textfile::readAll(
                    QStringLiteral(MERIVANE_TEST_DATA "/%1.ssg").arg(QLatin1String(kSamples[i % std::size(kSamples)])));
                const library::InsertResult row =
                    file.ok ? library::insertStudyText(db, QString::fromUtf8(file.bytes)) : library::InsertResult{};
                if (!row.ok)
                    break;
                ids.append(row.id);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ids;
}

// Resident pages as the kernel counts them, whatever holds them: heap, caches, mapped libraries.
double residentMiB()
{
    long total = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &total, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapInUseMiB()
{
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

// Steps run one at a time from the program's event loop, with a pass of pending events between.
class Steps : public QObject {
public:
    std::deque<std::function<void()>> queue;
    int pauseMs = 0; // before the next step, once
    void start()
    {
        QTimer::singleShot(0, this, [this] { next(); });
    }

private:
    void next()
    {
        if (queue.empty())
            return;
        const std::function<void()> step = std::move(queue.front());
        queue.pop_front();
        step();
        // A short pause lets the timers that windows start on showing or closing run, as they do
        // for a user.
        QTimer::singleShot(std::max(1, std::exchange(pauseMs, 0)), this, [this] { next(); });
    }
};

// The offscreen platform says, for every window shown, that it cannot pass on size hints.
void quietSizeHints(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")))
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    const std::pair<const char *, const char *> folders[] = {{"HOME", ""},
                                                             {"XDG_CONFIG_HOME", "/.config"},
                                                             {"XDG_DATA_HOME", "/.local/share"},
                                                             {"XDG_CACHE_HOME", "/.cache"}};
    for (const auto &[name, folder] : folders)
        qputenv(name, (home.path() + QLatin1String(folder)).toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");

    qInstallMessageHandler(quietSizeHints);
    // As main() starts the program.
    Application app(argc, argv);
    WebEngineModule webWindows;
    setWebWindowOpener(&webWindows);
    app.setStartupPauseTicks(0);

    const QVector<qint64> ids = writeLibrary();
    if (ids.size() != kWindows) {
        std::fprintf(stderr, "the library could not be written\n");
        return 1;
    }
    int failures = 0;
    double before = 0, heapBefore = 0;
    Steps steps;
    const auto fail = [&](const char *why) {
        std::fprintf(stderr, "%s\n", why);
        ++failures;
        steps.queue.clear();
        app.exit(1);
    };
    // Start-up runs from the event loop too; the rounds wait for its library window.
    int waits = 0;
    std::function<void()> waitForLibrary = [&] {
        if (app.libraryWindow() && app.libraryWindow()->isVisible())
            return;
        if (++waits > 5000)
            return fail("the library window did not open");
        steps.queue.push_front(waitForLibrary);
    };
    steps.queue.push_back(waitForLibrary);
    steps.queue.push_back([&] {
        before = residentMiB();
        heapBefore = heapInUseMiB();
    });
    for (int round = 0; round < kRounds; ++round) {
        for (int window = 0; window < kWindows; ++window) {
            steps.queue.push_back([&, window] {
                if (!app.libraryWindow()->openStoredStudy(QString::number(ids[window]), QString(), QString(), true))
                    fail("a stored study did not open");
            });
        }
        steps.queue.push_back([&] {
            int shown = 0;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *window = qobject_cast<ssWindow *>(top);
                if (!window || !window->isVisible())
                    continue;
                ++shown;
                QTabBar *bar = window->findChild<TabPanel *>(QStringLiteral("TabPanel1"))->tabBar();
                for (int page = 0; page < bar->count(); ++page) {
                    bar->setCurrentIndex(page);
                    QApplication::processEvents();
                }
            }
            if (shown != kWindows)
                fail("not every study window opened");
        });
        steps.queue.push_back([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *window = qobject_cast<ssWindow *>(top); window && window->isVisible())
                    window->close();
            }
            // The windows go, and what follows their going runs, while the user looks on.
            steps.pauseMs = 1000;
        });
    }
    steps.queue.push_back([&] {
        const double after = residentMiB(), grown = after - before;
        std::printf("%-44s %9.1f MiB   before the first round %9.1f MiB   grown %6.1f MiB   (goal %g MiB: %s)\n",
                    "resident memory after 10 rounds of 10 windows", after, before, grown, kGoalMiB,
                    grown <= kGoalMiB ? "met" : "NOT met");
        std::printf("%-44s %9.1f MiB   before the first round %9.1f MiB   grown %6.1f MiB\n", "the heap in use then",
                    heapInUseMiB(), heapBefore, heapInUseMiB() - heapBefore);
        std::fflush(stdout);
        app.quitProgram(0);
    });
    steps.start();
    const int status = app.run(commandline::read(app.arguments()).files);
    return failures ? 1 : status;
}
