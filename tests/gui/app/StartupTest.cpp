#include "ScriptedPrompts.h"
#include "TempHome.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "library_window/LibraryWindow.h"

#include <QFileInfo>
#include <gtest/gtest.h>

TEST(Startup, FreshHomeCreatesLibraryAndOpensLibraryWindow)
{
    TempHome home;
    ScriptedPrompts prompts;
    App->Event_Open();
    EXPECT_TRUE(QFileInfo::exists(paths::defaultLibraryFile()));
    ASSERT_TRUE(App->L);
    EXPECT_TRUE(App->L->isVisible());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'|').toStdString();
}
