/*
 * Loads sample studies from the test data and saves a picture of their pages at two scales. A
 * sample's text goes to the window's constructor, and the one window is then resized and paged
 * through, with events processed before each grab. The file names carry the sample, the page
 * number and the tab's text, so no picture overwrites another.
 */
#include "AppState.h"
#include "Controls.h"
#include "Screenshots.h"
#include "app/Application.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Every page of each sample study, loaded, at the design size and at 1.8 times it.
TEST(LoadedStudyScreenshots, EveryPageOfEachSampleStudy)
{
    const QString folder = screenshotFolder();
    FreshApp app;
    App->settings().ZoningPref = QStringLiteral("Normal");
    QDir().mkpath(folder);
    for (const char *sample : {"steady-grower", "cyclical-with-loss", "young-no-dividend"}) {
        QFile file(QStringLiteral(MERIVANE_TEST_DATA "/%1.ssg").arg(QLatin1String(sample)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ssWindow window(QString::fromUtf8(file.readAll()));
        window.show();
        QApplication::processEvents();
        // Read once before any resizing, so that 1.8 multiplies the opening size.
        const QSize design = window.contentSize();
        for (const double scale : {1.0, 1.8}) {
            // The scale applies to the content alone; the space around it is added unscaled.
            window.resize(design * scale + (window.size() - window.contentSize()));
            const QString size = scale == 1 ? QString() : QStringLiteral("-x1.8");
            for (int page = 0; page < control<TabPanel>(window, "TabPanel1")->count(); ++page) {
                control<TabPanel>(window, "TabPanel1")->setCurrentIndex(page);
                QApplication::processEvents();
                const QString name = QStringLiteral("%1/%2-page%3-%4%5.png")
                                         .arg(folder, QLatin1String(sample))
                                         .arg(page + 1)
                                         .arg(control<TabPanel>(window, "TabPanel1")->tabText(page).remove(u' '), size);
                EXPECT_TRUE(window.grab().save(name)) << name.toStdString();
            }
        }
    }
}
