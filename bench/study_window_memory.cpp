// Fifty rounds of opening ten study windows on a sample study, showing every page of each and
// closing them: the heap in use after the last round against its level after the first, which a
// program that gives back what each window took keeps within 1 MiB. The program starts as it
// always does, with its library and symbols database open and the library window shown.
#include "app/Application.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>

namespace {

constexpr int kRounds = 50;
constexpr int kWindows = 10;

size_t heapInUse()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

void openShowEveryPageAndClose()
{
    for (int i = 0; i < kWindows; ++i)
        App->Event_OpenDocument(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
    QApplication::processEvents();
    QList<ssWindow *> opened;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<ssWindow *>(top); window && window->isVisible())
            opened.append(window);
    }
    for (ssWindow *window : opened) {
        auto *pages = window->findChild<QTabWidget *>(QStringLiteral("TabPanel1"));
        for (int page = 0; pages && page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            QApplication::processEvents();
        }
        window->close();
    }
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    Application app(argc, argv);
    app.setStartupPauseTicks(0);
    app.Event_Open();
    if (!app.libraryWindow()) {
        std::fprintf(stderr, "the library did not open\n");
        return 1;
    }
    QApplication::processEvents();
    openShowEveryPageAndClose();
    const size_t first = heapInUse();
    for (int round = 1; round < kRounds; ++round)
        openShowEveryPageAndClose();
    const size_t last = heapInUse();
    const double grown = (double(last) - double(first)) / 1024;
    std::printf("%-44s %9.0f kB   after the first round %9.0f kB   grown %9.0f kB   (goal 1024 kB: %s)\n",
                "heap in use after 50 rounds of 10 windows", double(last) / 1024, double(first) / 1024, grown,
                grown <= 1024 ? "met" : "NOT met");
    return 0;
}
