/*
 * Drives one real fetch from end to end against a local HTTP server, with the server's origin
 * standing in for the service addresses while the test runs. The pages are registered first, then
 * a study is written to disk and opened through the application object, and its fetch button is
 * clicked. The pictures depend on timing: replies held back on purpose leave room to catch the
 * window while it waits. A prompt raised on the way fails the test.
 */
#include "AppState.h"
#include "AustralianSharePages.h"
#include "FixtureHttpServer.h"
#include "Screenshots.h"
#include "StudyFixtures.h"
#include "app/Application.h"
#include "controls/TabPanel.h"
#include "services/Endpoints.h"
#include "settings/Settings.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// An Australian study's Fetch Data against local share and price pages: the wheel while the
// chain runs, then the company fields, the five years of figures and the ten years of prices.
TEST(AustralianShareScreenshots, FetchDataForAnAustralianStudy)
{
    const QString folder = screenshotFolder();
    QDir().mkpath(folder);
    FreshApp app;
    FixtureHttpServer server;
    const endpoints::ScopedEndpoints local(server.origin());
    App->Event_Open();
    App->settings().FreeData = true;

    // The ticker's address only redirects, so the fetch has to follow it to reach the page that
    // carries the figures.
    server.serve(QStringLiteral("/shares/WES"), FixtureHttpServer::redirect("/shares/wes-wesfarmers-limited"));
    sharepages::Page page;
    page.description = QStringLiteral("Wesfarmers runs home improvement, department stores, chemicals, energy "
                                      "&amp; fertilisers, and industrial businesses across Australia.");
    server.serve(QStringLiteral("/shares/wes-wesfarmers-limited"), {200, sharepages::sharePage(page), {}, 800});
    server.serve(QStringLiteral("/table.csv"),
                 {200, sharepages::priceHistory(australia::YearEnd{2019, 6, 30}), {}, 800});
    server.serve(QStringLiteral("/d/quotes.csv"), {200, "54.30,40.00,60.00,3/5/2021\n"});

    const QString path = app.home.file(QStringLiteral("Documents/WES.ssg"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(editedStudy(sampleStudy("steady-grower"), [](study::StudyLines &l) {
                   l[study::line::TickerSymbol] = QStringLiteral("AU:WES");
                   l[study::line::StudyCompanyName] = QStringLiteral("Wesfarmers");
               }).toUtf8());
    // Closed before the event is sent, so the whole text is on disk when the application reads the
    // file by its path.
    file.close();
    QFileOpenEvent open(path);
    QCoreApplication::sendEvent(App, &open);
    QApplication::processEvents();
    ssWindow *study = nullptr;
    // The application creates the study window itself, so the test has to look for it among the
    // visible top-level windows.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *w = qobject_cast<ssWindow *>(top); w && w->isVisible())
            study = w;
    }
    ASSERT_TRUE(study);
    EXPECT_TRUE(study->grab().save(folder + QStringLiteral("/au-1-opened.png")));

    QTest::mouseClick(study->findChild<QPushButton *>(QStringLiteral("pbFreeData")), Qt::LeftButton);
    // 400 ms is half of the 800 ms the share page is held back, so the fetch is still running
    // here.
    QTest::qWait(400);
    EXPECT_TRUE(study->grab().save(folder + QStringLiteral("/au-2-waiting.png")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.size() >= 3; }, 5000));
    // A request being received does not mean its answer is on screen; 1200 ms outlasts one 800 ms
    // delay.
    QTest::qWait(1200);
    EXPECT_TRUE(study->grab().save(folder + QStringLiteral("/au-3-filled.png")));
    QTest::qWait(3600);
    EXPECT_TRUE(study->grab().save(folder + QStringLiteral("/au-4-wheel-gone.png")));
    study->findChild<TabPanel *>(QStringLiteral("TabPanel1"))->setCurrentIndex(ssWindow::PageGraph);
    QApplication::processEvents();
    EXPECT_TRUE(study->grab().save(folder + QStringLiteral("/au-5-graph.png")));
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();

    // Queued before close(), so that a question asked while closing finds its answer waiting.
    app.prompts.answers.enqueue(QMessageBox::No);
    study->close();
    QApplication::processEvents();
}
