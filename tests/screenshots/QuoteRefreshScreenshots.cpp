/*
 * Follows one study through two quote updates and saves a picture at five moments: opened,
 * waiting, refreshed, waiting again and updated. A local server stands in for the quote pages and
 * holds its answers back, which leaves time to photograph the waiting states. The pauses between
 * pictures are therefore tied to the delays given to the replies, and the two must be changed
 * together.
 */
#include "AppState.h"
#include "FixtureHttpServer.h"
#include "LibraryWindowFixture.h"
#include "Screenshots.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"
#include "menus/Toolbar.h"
#include "services/Endpoints.h"
#include "services/Reachability.h"
#include "settings/Settings.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

// A study opened from the library with quotes refreshed on opening, against a local quote page
// that answers after a moment; then the toolbar's Update Quote against a local company page.
TEST(QuoteRefreshScreenshots, OpenFromTheLibraryThenUpdateQuote)
{
    const QString folder = screenshotFolder();
    QDir().mkpath(folder);
    FreshApp app;
    FixtureHttpServer server;
    // Declared after the server, so it is destroyed first and the endpoints stop pointing at the
    // server before that goes away.
    const endpoints::ScopedEndpoints local(server.origin());
    const reachability::ScopedReachability online(true);

    QFile sample(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QDir().mkpath(QFileInfo(paths::defaultLibraryFile()).absolutePath());
    {
        QSqlDatabase db = openTestDatabase(paths::defaultLibraryFile(), "quote-screens");
        execAll(db, olderLibraryTables());
        QSqlQuery query(db);
        query.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG, Description) "
                      "VALUES (1, 'NWI', 'Northwind Instruments Inc', '1/2/2025', '10', '1/3/2025', ?, '')");
        query.addBindValue(QString::fromUtf8(sample.readAll()));
        ASSERT_TRUE(query.exec());
        db = QSqlDatabase();
        closeTestDatabase("quote-screens");
    }
    App->Event_Open();
    // Must be set before the study is opened, since the first refresh happens on opening.
    App->settings().updatequote = true;
    // The last value is the delay in milliseconds: this answer is held for three seconds, the two
    // below for one and a half.
    server.serve(QStringLiteral("/d/quotes.csv"), {200, "999,1,2,3/5/2021\n", {}, 3000});
    // The runs of dots keep each figure at a set distance from its label: the price starts 103
    // characters after its label and the range 64 after its own. Rewording the page must keep
    // these distances.
    server.serve(QStringLiteral("/quote.ashx"),
                 {200,
                  (QStringLiteral("<html><body>Current stock price") + QString(103, u'.') +
                   QStringLiteral("48.37</b><td>52W Range") + QString(64, u'.') +
                   QStringLiteral("39.20 - 52.85</td><td class=\"fullview-profile\">") + QString(13, u'.') +
                   QStringLiteral("Northwind Instruments &amp; Controls makes test and measurement gear.</td>"))
                      .toUtf8(),
                  {},
                  1500});
    server.serve(QStringLiteral("/investing/stock/NWI"),
                 {200,
                  "<html><head><meta name=\"price\" content=\"$49.10\"></head><body><span class=\"quoteTime\">"
                  "         Mar 5, 2021 4:00 p.m.</span><p class=\"description__text\">Northwind Instruments Inc. "
                  "designs &lt;precision&gt; instruments for labs &amp; plants.</p></body></html>",
                  {},
                  1500});

    LibraryWindow &library = *App->libraryWindow();
    library.show();
    QApplication::processEvents();
    // Without a row the index below would be invalid and its rectangle empty, so the clicks would
    // miss.
    ASSERT_GT(libraryForm::stockList(&library)->model()->rowCount(), 0);
    const QPoint at =
        libraryForm::stockList(&library)->visualRect(libraryForm::stockList(&library)->model()->index(0, 0)).center();
    // visualRect gives viewport coordinates, so the clicks are sent to the viewport and not to the
    // list itself.
    QTest::mouseClick(libraryForm::stockList(&library)->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(libraryForm::stockList(&library)->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    ssWindow *study = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *w = qobject_cast<ssWindow *>(top); w && w->isVisible())
            study = w;
    }
    ASSERT_TRUE(study);
    EXPECT_TRUE(study->grab().save(folder + QStringLiteral("/quote-1-opened.png")));
    // 600 ms is well within the three seconds the first answer is held, so this picture shows the
    // study still waiting.
    QTest::qWait(600);
    EXPECT_TRUE(study->grab().save(folder + QStringLiteral("/quote-2-waiting.png")));
    // The limit of five seconds leaves room for the three-second answer to come first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.contains(QStringLiteral("/quote.ashx?t=nwi")); }, 5000));
    QTest::qWait(1500);
    EXPECT_TRUE(study->grab().save(folder + QStringLiteral("/quote-3-refreshed.png")));

    MRVtoolbar *bar = study->findChild<MRVtoolbar *>(QStringLiteral("MRVtoolbar1"));
    ASSERT_TRUE(bar);
    QTest::mouseClick(bar->widgetForAction(bar->item(QStringLiteral("QuoteButton"))), Qt::LeftButton);
    // 300 ms falls inside the delay of 1500 ms; with the next wait the total is 2300 ms, past the
    // answer.
    QTest::qWait(300);
    EXPECT_TRUE(study->grab().save(folder + QStringLiteral("/quote-4-update-waiting.png")));
    QTest::qWait(2000);
    EXPECT_TRUE(study->grab().save(folder + QStringLiteral("/quote-5-updated.png")));
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();

    // Queued before the close, so that a question asked on closing finds its answer.
    app.prompts.answers.enqueue(QMessageBox::No);
    study->close();
    library.hide();
    QApplication::processEvents();
}
