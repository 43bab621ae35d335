/*
 * Opens the About window from the main window's File menu and checks it from two sides: first
 * through Qt's own properties, labels and picture, then through the hints read back from an X
 * display. Both tests reach the window through AboutWindow::instance(), keep it in a QPointer and
 * finish by closing it and waiting for that pointer to become null, which proves that closing
 * destroys the window rather than hiding it.
 */
#include "dialogs/AboutWindow.h"
#include "AppState.h"
#include "Controls.h"
#include "MenuCommands.h"
#include "QtPrinters.h"
#include "XDisplay.h"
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
    EXPECT_EQ(about->windowTitle().trimmed(), "") << "blank";
    EXPECT_EQ(control<QLabel>(about, "versionText")->text(), "Version 4.5.7");
    EXPECT_EQ(control<QLabel>(about, "StaticText1")->text(), "Merivane");
    EXPECT_EQ(control<QLabel>(about, "StaticText2")->text(), "MRV");
    EXPECT_EQ(control<QLabel>(about, "StaticText3")->text().count(u'\n'), 2) << "three lines";
    EXPECT_EQ(control<QLabel>(about, "Canvas1")->pixmap().size(), QSize(48, 48));
    EXPECT_TRUE(app.prompts.messages.isEmpty());

    // Chosen again while it is up, the same window answers; closed, it ends.
    EXPECT_TRUE(chooseMenuItem(window, "FileAboutMerivane"));
    EXPECT_EQ(&AboutWindow::instance(), about.data());
    about->close();
    // The guarded pointer clears itself when the window is destroyed. The wait runs the event
    // loop, so a deletion that is only posted by close() still gets its turn.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !about; }));
}

// What the window manager is told: no title (not the program's name in its place), a close button
// alone, and a size that cannot change.
TEST(AboutWindow, AsXShowsItUntitledWithACloseButtonAloneAndAFixedSize)
{
    if (!xdisplay::available())
        GTEST_SKIP() << "needs an X display";
    FreshApp app;
    ssWindow window;
    window.show();
    EXPECT_TRUE(chooseMenuItem(window, "FileAboutMerivane"));
    QPointer<AboutWindow> about = &AboutWindow::instance();
    // The hints are read after the window is exposed, because only a window that has been mapped
    // shows what the window manager was given.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    const xdisplay::WindowHints hints = xdisplay::hintsOf(about);
    EXPECT_EQ(hints.title.trimmed(), "");
    EXPECT_FALSE(hints.minimise);
    EXPECT_FALSE(hints.maximise);
    EXPECT_FALSE(hints.resizable);
    about->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !about; }));
}
