/*
 * Saves a picture of the pages of a study window that was given no study text, at two fixed sizes.
 * A new window is made for each size, so the second set starts from a fresh layout. Here the size
 * is that of the whole window, not of its content alone.
 */
#include "Controls.h"
#include "Screenshots.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

// Every page of an empty study at the design size and at 1200 x 900.
TEST(StudyWindowScreenshots, EveryPageAtTwoSizes)
{
    const QString folder = screenshotFolder();
    QDir().mkpath(folder);
    for (const QSize size : {QSize(795, 600), QSize(1200, 900)}) {
        ssWindow window;
        window.show();
        window.resize(size);
        for (int page = 0; page < control<TabPanel>(window, "TabPanel1")->count(); ++page) {
            control<TabPanel>(window, "TabPanel1")->setCurrentIndex(page);
            QApplication::processEvents();
            // Spaces are dropped from the tab's text, and the size ends the name, as in 795x600.
            const QString name = QStringLiteral("%1/page%2-%3-%4x%5.png")
                                     .arg(folder)
                                     .arg(page + 1)
                                     .arg(control<TabPanel>(window, "TabPanel1")->tabText(page).remove(u' '))
                                     .arg(size.width())
                                     .arg(size.height());
            EXPECT_TRUE(window.grab().save(name)) << name.toStdString();
        }
    }
}
