/*
 * Opens the preferences window from the library window's menu and saves a picture of its four
 * pages. The settings are filled in before the menu item is triggered, so the window has values to
 * show when it opens.
 */
#include "AppState.h"
#include "Controls.h"
#include "Screenshots.h"
#include "app/Application.h"
#include "dialogs/PrefsWindow.h"
#include "library_window/LibraryWindow.h"
#include "menus/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

// Each page of the preferences window, with a few settings filled in.
TEST(PreferencesScreenshots, EveryPage)
{
    FreshApp app;
    const QString folder = screenshotFolder();
    QDir().mkpath(folder);
    App->Event_Open();
    ASSERT_TRUE(App->libraryWindow());
    App->settings().Preparer = "Ann O'Hara";
    App->settings().email2 = "club@example.com";
    App->setSecret(secrets::kPassword2, "stored");
    App->settings().DataService = "RorivOdaviru";
    MenuBar::of(App->libraryWindow())->item("Preferences")->trigger();
    PrefsWindow *w = nullptr;
    // The trigger returns while the window is still open and gives no pointer to it, so it is
    // searched for by type among the visible windows.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *prefs = qobject_cast<PrefsWindow *>(top); prefs && prefs->isVisible())
            w = prefs;
    }
    ASSERT_TRUE(w);
    const char *names[] = {"general", "stock-data", "graph", "comparisons"};
    for (int page = 0; page < 4; ++page) {
        QTabBar *bar = control<TabPanel>(w, "TabPanel1")->tabBar();
        // Clicks the middle of the tab as a user would. The order of the names above must match
        // the order of the tabs.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(folder + QStringLiteral("/preferences-%1.png").arg(names[page])));
    }
    control<QPushButton>(w, "Cancel")->click();
}
