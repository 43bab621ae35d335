// Opening a study file into a new study window until the window is shown, as the file manager's
// request to open a document does: the file read, the window built, the study loaded and the
// worksheet computed. The warm figure repeats it in one process; the first opening of a process,
// which finds nothing of the window's loaded or cached yet, is timed in fresh child processes and
// printed beside it.
#include "BenchRatio.h"
#include "RatioReporter.h"

#include "app/Application.h"
#include "app/WebEngineModule.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const QString kStudy = QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg");

void OpenStudyIntoNewWindow(benchmark::State &state)
{
    for (auto _ : state) {
        App->Event_OpenDocument(kStudy);
        QApplication::processEvents();
        state.PauseTiming();
        QList<ssWindow *> opened;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<ssWindow *>(top))
                opened.append(window);
        }
        qDeleteAll(opened);
        state.ResumeTiming();
    }
}
BENCHMARK(OpenStudyIntoNewWindow)->Unit(benchmark::kMillisecond);

constexpr char kFirstOpening[] = "--first-opening";

// The child: one opening, its nanoseconds on standard output.
int firstOpening()
{
    const auto start = std::chrono::steady_clock::now();
    const bool opened = App->Event_OpenDocument(kStudy);
    QApplication::processEvents();
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    if (!opened) {
        std::fprintf(stderr, "the study did not open\n");
        return 1;
    }
    std::printf("%.0f\n", ns);
    return 0;
}

// The median of a few children's first openings; 0 when one failed, its error output shown.
double medianFirstOpening()
{
    std::vector<double> times;
    for (int child = 0; child < 5; ++child) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kFirstOpening)});
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode()) {
            std::fprintf(stderr, "the first opening's child failed\n");
            return 0;
        }
        times.push_back(process.readAllStandardOutput().trimmed().toDouble());
    }
    std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window touches no files, but keep the user's folders out of reach all the same.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    const bool child = argc > 1 && std::strcmp(argv[1], kFirstOpening) == 0;
    // As main() starts the program.
    Application app(argc, argv);
    WebEngineModule webWindows;
    setWebWindowOpener(&webWindows);
    if (child)
        return firstOpening();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Google benchmark's times are in the unit asked, milliseconds here.
    const double warm = reporter.times.value(QStringLiteral("OpenStudyIntoNewWindow")) * 1e6;
    const double first = medianFirstOpening();
    if (warm <= 0 || first <= 0)
        return 1;
    bench::print("the first study window of a process", "a warm opening", {first, warm});
    return 0;
}
