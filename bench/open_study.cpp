// Opening a study file into a new study window until the window is shown, as the file manager's
// request to open a document does: the file read, the window built, the study loaded and the
// worksheet computed.
#include "app/Application.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void OpenStudyIntoNewWindow(benchmark::State &state)
{
    const QString path = QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg");
    for (auto _ : state) {
        App->Event_OpenDocument(path);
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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window touches no files, but keep the user's folders out of reach all the same.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
