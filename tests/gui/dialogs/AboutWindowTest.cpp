#include "dialogs/AboutWindow.h"
#include "AppState.h"
#include "MenuCommands.h"
#include "QtPrinters.h"
#include "study_window/ssWindow.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

TEST(AboutWindow, AboutMrvShowsTheVersionOfTheOneVersionHeaderInAModalWindow)
{
    FreshApp app;
    ssWindow window;
    window.show();
    EXPECT_TRUE(chooseMenuItem(window, "FileAboutMerivane"));
    QPointer<AboutWindow> about = &AboutWindow::instance();
    ASSERT_TRUE(about->isVisible());
    EXPECT_TRUE(about->isModal());
    EXPECT_EQ(about->size(), QSize(288, 233));
    EXPECT_EQ(about->minimumSize(), about->maximumSize()) << "not resizable";
    EXPECT_EQ(about->windowTitle(), "");
    EXPECT_EQ(about->versionText->text(), "Version 4.5.7");
    EXPECT_EQ(about->StaticText1->text(), "Merivane");
    EXPECT_EQ(about->StaticText2->text(), "MRV");
    EXPECT_EQ(about->StaticText3->text().count(u'\n'), 2) << "three lines";
    EXPECT_EQ(about->Canvas1->pixmap().size(), QSize(48, 48));
    EXPECT_TRUE(app.prompts.messages.isEmpty());

    // Chosen again while it is up, the same window answers; closed, it ends.
    EXPECT_TRUE(chooseMenuItem(window, "FileAboutMerivane"));
    EXPECT_EQ(&AboutWindow::instance(), about.data());
    about->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !about; }));
}
