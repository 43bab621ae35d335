/*
 * Serves eight generated RSS feeds from a local server and walks the reader window through them:
 * wait for the fetch, choose a feed, choose a headline, print. Each feed holds the same five items
 * under its own name, so a picture shows which feed was chosen. Endpoints, reachability and the
 * resources folder are set before the window is made, as it fetches without further prompting.
 */
#include "AppState.h"
#include "FixtureHttpServer.h"
#include "Screenshots.h"
#include "app/Paths.h"
#include "feeds/ReaderWindow.h"
#include "services/Endpoints.h"
#include "services/Reachability.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

// The feed reader on the shipped templates against local feeds of fictional commentary: before a
// headline is chosen, and an item on screen and printed.
TEST(FeedReaderScreenshots, FeedsHeadlinesAndAnItem)
{
    FreshApp app;
    FixtureHttpServer server;
    const endpoints::ScopedEndpoints local(server.origin());
    // Fixes the answer to the online check, so the result does not hang on the network of the
    // machine running the test.
    const reachability::ScopedReachability online(true);
    paths::setResourcesFolder(QStringLiteral(MERIVANE_SOURCE_DIR "/resources"));
    const QString folder = screenshotFolder();
    QDir().mkpath(folder);

    const QStringList feeds = {"Aggressive Growth",      "Growth and Income", "Value",           "Top Performers",
                               "Industry Rank Analysis", "Industry Outlook",  "Bull of the Day", "Earnings Trends"};
    // Matched to feeds by index, so both lists must keep the same order and length; the address
    // part is not always the title without spaces, as the fourth entry shows.
    const QStringList paths = {"AggressiveGrowth",     "GrowthAndIncome", "Value",        "Zacks1RankTopPerformers",
                               "IndustryRankAnalysis", "IndustryOutlook", "BullOfTheDay", "EarningsTrends"};
    for (int n = 0; n < feeds.size(); ++n) {
        QByteArray items;
        for (const char *company :
             {"Harbor Lane Foods", "Quillon Robotics", "Marrowfield Energy", "Tessaly Health", "Northgate Freight"}) {
            // The apostrophe is escaped in layers: parsing the XML leaves &amp;#39;, a second
            // decoding &#39; and a third the character itself. The body sits in CDATA, so its HTML
            // tags reach the reader untouched.
            items += "<item><title>" + feeds[n].toUtf8() + ": " + company +
                     "&amp;amp;#39;s Next Step</title>"
                     "<content:encoded><![CDATA[<h2>" +
                     company +
                     "</h2><p>Sales grew for the ninth year in a row, "
                     "and the margin held near its ten-year average. <b>Earnings per share</b> rose faster than "
                     "sales as the share count fell.</p><p>The analysts raised their estimates for the next two "
                     "years.</p>]]></content:encoded><link>https://example.com/commentary/1</link></item>";
        }
        server.serve("/commentary/" + paths[n] + "/rss",
                     {200, "<rss version=\"2.0\" xmlns:content=\"http://purl.org/rss/1.0/modules/content/\"><channel>"
                           "<title>Zacks Investment Research - " +
                               feeds[n].toUtf8() + "</title>" + items + "</channel></rss>"});
    }
    auto *window = new ReaderWindow;
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([window] { return window->fetched(); }, 20'000));
    // Rows count from 0, so this picks the seventh feed, and the later call the second headline.
    window->FeedListBox->setCurrentRow(6);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(folder + "/feed-reader-headlines.png"));
    window->HeadlinesListBox->setCurrentRow(1);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(folder + "/feed-reader-item.png"));
    app.prompts.printTo.enqueue(folder + "/feed-reader-item.pdf");
    EXPECT_TRUE(window->handleMenu(QStringLiteral("FilePrintPage")));
    // Deleted while the server and the scoped settings it was working with still exist.
    delete window;
}
