#include "CleanEnd.h"
#include "TempHome.h"
#include "app/Application.h"
#include "services/Reachability.h"
#include "web/WebWindow.h"

#include <gtest/gtest.h>

// The web window's tests: the other windows' tests as gui_main runs them, with the program's web
// windows.
int main(int argc, char **argv)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" MERIVANE_SOURCE_DIR "/tests/support/gui/offscreen-screen.json");
    // Only the tests turn the browser engine's sandbox off: it cannot start as root, as in CI.
    // Offscreen there is no GPU to ask for.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --disable-gpu");
    TempHome home;
    const reachability::ScopedReachability offline(false);
    Application app(argc, argv);
    app.setStartupPauseTicks(0);
    app.setSecretStore(std::make_unique<MemorySecretStore>());
    WebWindows webWindows;
    setWebWindowOpener(&webWindows);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CleanEnd);
    return RUN_ALL_TESTS();
}
