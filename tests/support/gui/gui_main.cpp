#include "CleanEnd.h"
#include "TempHome.h"
#include "app/Application.h"
#include "services/Reachability.h"

int main(int argc, char **argv)
{
    // A desktop-sized screen, so windows have the room they would have on a user's screen.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" MERIVANE_SOURCE_DIR "/tests/support/gui/offscreen-screen.json");
    TempHome home;
    // No test reaches out unless it says the machine is online, whatever network this one has.
    const reachability::ScopedReachability offline(false);
    Application app(argc, argv);
    app.setStartupPauseTicks(0);
    app.setSecretStore(std::make_unique<MemorySecretStore>());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CleanEnd);
    return RUN_ALL_TESTS();
}
