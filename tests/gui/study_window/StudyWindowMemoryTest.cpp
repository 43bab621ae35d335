// Study windows give back what they took: rounds of opening a study, showing every page and
// closing leave the heap in use where the first rounds left it, closely enough that a window
// keeping 20 kB shows. In the sanitizer build its allocator does the counting, and LeakSanitizer
// checks at the end that nothing was lost.
#include "AppState.h"
#include "Controls.h"
#include "StudyFixtures.h"
#include "StudyWindows.h"
#include "controls/TabPanel.h"

#include <QApplication>
#include <QFileOpenEvent>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MERIVANE_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(MERIVANE_ADDRESS_SANITIZER)
// The sanitizer runtime's own count; GCC ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

size_t heapInUse()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
#if defined(__SANITIZE_ADDRESS__) || defined(MERIVANE_ADDRESS_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
}

// Two studies opened as the file manager opens them, every page of each shown, both closed.
void openShowEveryPageAndClose()
{
    for (int i = 0; i < 2; ++i) {
        QFileOpenEvent event(samplePath("steady-grower.ssg"));
        QApplication::sendEvent(qApp, &event);
    }
    QApplication::processEvents();
    const QList<ssWindow *> windows = studyWindows();
    ASSERT_EQ(windows.size(), 2);
    for (ssWindow *window : windows) {
        QTabBar *bar = control<TabPanel>(window, "TabPanel1")->tabBar();
        for (int page = 0; page < bar->count(); ++page) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
            QApplication::processEvents();
            ASSERT_EQ(bar->currentIndex(), page);
        }
    }
    closeStudyWindowsUnsaved();
}

} // namespace

TEST(StudyWindowMemory, RoundsOfOpeningEveryPageAndClosingGiveTheMemoryBack)
{
    FreshApp app;
    // The first rounds fill the caches of fonts, pictures and styles that the program keeps.
    for (int round = 0; round < 2; ++round)
        openShowEveryPageAndClose();
    const size_t first = heapInUse();
    // Enough windows that 20 kB kept by each comes to twice the limit; the caches, once filled,
    // move by a few tens of kB.
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round)
        openShowEveryPageAndClose();
    const double grown = (double(heapInUse()) - double(first)) / 1024;
    EXPECT_LE(grown, 200) << "kB kept by " << 2 * kRounds << " windows after they closed";
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
}
