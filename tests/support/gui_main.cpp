/*
 * Runs the GoogleTest tests within one Application, offscreen unless QT_QPA_PLATFORM names a
 * platform.
 */
#include "TempHome.h"
#include "app/Application.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Must come before `app`: Qt picks its platform while the application is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TempHome home;
    Application app(argc, argv);
    app.setStartupPauseTicks(0);
    app.setSecretStore(std::make_unique<MemorySecretStore>());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
