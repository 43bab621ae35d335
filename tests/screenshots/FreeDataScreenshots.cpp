/*
 * Types a ticker into an empty study window and follows the fetch to the filled form and the
 * graph. Three addresses on a local server supply the quote, the statements and the prices, each
 * after its own delay, and the pictures are timed around those delays. The free service is
 * selected in the settings before the window is built.
 */
#include "AppState.h"
#include "FixtureHttpServer.h"
#include "FreeDataPages.h"
#include "Screenshots.h"
#include "app/Application.h"
#include "controls/TabPanel.h"
#include "services/Endpoints.h"
#include "services/Reachability.h"
#include "settings/Settings.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// A new study in free-data mode: KO typed, Fetch Data pressed, against a local statement page and
// price history that answer after a moment; then the graph of the fetched years.
TEST(FreeDataScreenshots, TypeATickerAndFetchData)
{
    const QString folder = screenshotFolder();
    QDir().mkpath(folder);
    FreshApp app;
    FixtureHttpServer server;
    const endpoints::ScopedEndpoints local(server.origin());
    const reachability::ScopedReachability online(true);
    App->Event_Open();
    App->settings().DataService = QStringLiteral("Free");
    App->settings().FreeData = true;
    server.serve(QStringLiteral("/d/quotes.csv"), {200, "62.10,\"50.20\",66.40,\"3/6/2015\"", {}, 500});
    server.serve(QStringLiteral("/financials/KO"), {200, freedatapages::statementPage().toUtf8(), {}, 1000});
    server.serve(QStringLiteral("/api/v1/datasets/WIKI/KO.csv"), {200, freedatapages::yearlySeries(6, true), {}, 500});

    ssWindow study;
    study.show();
    // Key focus needs an active window, so the study is activated and exposed before the ticker
    // field takes the focus.
    QApplication::setActiveWindow(&study);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&study));
    auto *ticker = study.findChild<QLineEdit *>(QStringLiteral("efTickerSymbol"));
    ticker->setFocus();
    QTest::keyClicks(ticker, QStringLiteral("KO"));
    QTest::mouseClick(study.findChild<QPushButton *>(QStringLiteral("pbFreeData")), Qt::LeftButton);
    // The shortest delay is 500 ms, so after 300 ms no served answer has arrived and the waiting
    // state is still showing.
    QTest::qWait(300);
    EXPECT_TRUE(study.grab().save(folder + QStringLiteral("/free-data-1-waiting.png")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.size() >= 4; }, 10000));
    // The count covers requests, not answers shown; the extra second lets the last reply arrive
    // and fill the form.
    QTest::qWait(1000);
    EXPECT_TRUE(study.grab().save(folder + QStringLiteral("/free-data-2-filled.png")));
    study.findChild<TabPanel *>(QStringLiteral("TabPanel1"))->setCurrentIndex(ssWindow::PageGraph);
    QTest::qWait(300);
    EXPECT_TRUE(study.grab().save(folder + QStringLiteral("/free-data-3-graph.png")));
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();

    // Has to be in the queue before close(), which may ask its question at once.
    app.prompts.answers.enqueue(QMessageBox::No);
    study.close();
    QApplication::processEvents();
}
