#include "AppState.h"
#include "Controls.h"
#include "Screenshots.h"
#include "StudyFixtures.h"
#include "app/Application.h"
#include "controls/FormList.h"
#include "controls/TabPanel.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

// The Graph page of each sample study at the design size and larger, the larger with the cash-flow
// line and dotted projections; steady-grower also with its fourth year left out by a click.
TEST(GraphPageScreenshots, EachSampleStudy)
{
    const QString folder = screenshotFolder();
    FreshApp app;
    App->settings().setStartupDefaults();
    QDir().mkpath(folder);
    for (const char *name : {"steady-grower", "cyclical-with-loss", "young-no-dividend"}) {
        for (const QSize size : {QSize(ssWindow::DesignWidth, ssWindow::DesignHeight), QSize(1200, 900)}) {
            // The larger picture also shows the cash-flow line and dotted projections.
            App->settings().PlotCashFlow = App->settings().UseDottedLine = size.width() > ssWindow::DesignWidth;
            ssWindow w{sampleStudy(name)};
            w.show();
            w.resize(size);
            QApplication::processEvents();
            control<TabPanel>(w, "TabPanel1")->setCurrentIndex(1);
            QApplication::processEvents();
            const QString file = QStringLiteral("%1/graph-%2-%3x%4.png")
                                     .arg(folder, QLatin1String(name))
                                     .arg(size.width())
                                     .arg(size.height());
            EXPECT_TRUE(w.grab().save(file)) << file.toStdString();
            if (QLatin1String(name) != QLatin1String("steady-grower"))
                continue;
            // The same page with the fourth year left out by a click on its label; the zones are in the
            // graph's units, which the canvas enlarges with the window.
            const semilog::ClickZones &zones = w.yearLabelZones();
            const QPointF label(zones.ClickZoneX1[4] + 10, (zones.ClickZoneY1[4] + zones.ClickZoneY2[4]) / 2);
            QTest::mouseClick(control<QWidget>(w, "plotCanv"), Qt::LeftButton, {}, (label * w.textScale()).toPoint());
            QApplication::processEvents();
            EXPECT_TRUE(w.yearsLeftOut()[4]);
            const QString excluded = QStringLiteral("%1/graph-%2-year4-out-%3x%4.png")
                                         .arg(folder, QLatin1String(name))
                                         .arg(size.width())
                                         .arg(size.height());
            EXPECT_TRUE(w.grab().save(excluded)) << excluded.toStdString();
        }
    }
}

// The Data Graphs page with each chart of the loss study, at the design size and larger.
TEST(DataGraphsScreenshots, EveryChartOfTheLossStudy)
{
    const QString folder = screenshotFolder();
    FreshApp app;
    QDir().mkpath(folder);
    ssWindow window(sampleStudy("cyclical-with-loss"));
    window.show();
    control<TabPanel>(window, "TabPanel1")->setCurrentIndex(4); // Data Graphs
    for (const QSize size : {QSize(795, 600), QSize(1200, 900)}) {
        window.resize(size);
        for (int row = 0; row < 5; ++row) {
            const QRect cell = control<FormList>(window, "ChartListbox")
                                   ->visualRect(control<FormList>(window, "ChartListbox")->model()->index(row, 0));
            QTest::mouseClick(control<FormList>(window, "ChartListbox")->viewport(), Qt::LeftButton, {}, cell.center());
            QApplication::processEvents();
            const QString name =
                QStringLiteral("%1/datagraphs-%2-chart%3.png").arg(folder).arg(size.width()).arg(row + 1);
            EXPECT_TRUE(window.grab().save(name)) << name.toStdString();
        }
    }
}
