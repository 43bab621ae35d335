/*
 * Opens the help window through the library window's menu handler, as a user would, and saves a
 * picture before and after a typed search.
 */
#include "AppState.h"
#include "Screenshots.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "help/HelpWindow.h"
#include "library_window/LibraryWindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

// The help window on the shipped pages: the first page, and a study page found by a search.
TEST(HelpScreenshots, FirstPageAndASearch)
{
    FreshApp app;
    const QString folder = screenshotFolder();
    QDir().mkpath(folder);
    App->Event_Open();
    ASSERT_TRUE(App->libraryWindow());
    // Set before the menu command, so that the help window opened by it finds the pages in the
    // source tree.
    paths::setResourcesFolder(QStringLiteral(MERIVANE_SOURCE_DIR "/resources"));
    App->libraryWindow()->handleMenu(QStringLiteral("HelpMRVHelp"));
    // The menu command creates the window, so the test fetches it here and deletes it itself at
    // the end.
    HelpWindow *help = HelpWindow::existing();
    ASSERT_TRUE(help);
    QApplication::processEvents();
    EXPECT_TRUE(help->grab().save(folder + QStringLiteral("/help-getting-started.png")));
    help->findEdit->setFocus();
    QTest::keyClicks(help->findEdit, QStringLiteral("semi-logarithmic scale"));
    QTest::keyClick(help->findEdit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(help->grab().save(folder + QStringLiteral("/help-search.png")));
    delete help;
}
