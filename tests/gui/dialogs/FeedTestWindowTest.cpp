/*
 * Runs the feed test window against a local HTTP server instead of the real service. The fixture
 * points the program's endpoints at that server, puts the screener page in place, then creates and
 * shows the window. The tests wait for replies through the event loop and judge them by the page
 * shown, the rows in the feed list and the messages the scripted prompts recorded.
 */
#include "AppState.h"
#include "Controls.h"
#include "FixtureHttpServer.h"
#include "QtPrinters.h"
#include "dialogs/Test.h"
#include "services/Endpoints.h"

#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

// Nothing in the program opens the feed test window, so it is made here as its opener would.

namespace {

class FeedTestWindow : public testing::Test {
protected:
    // Members are built in the order they are declared, so the server must stay declared above the
    // endpoints that take its origin. They are destroyed in reverse, so the redirection ends
    // before the server does.
    FeedTestWindow() : local(server.origin())
    {
        server.serve("/stock/screener/stock-screener.php?type=SS",
                     {200, "<html><body><p>Stock Screener</p><img src=\"file:///etc/hostname\"></body></html>"});
        window = new ::Test;
        window->showPageText("<b>page text</b>");
        window->show();
    }
    ~FeedTestWindow() override
    {
        // The pointer is null if a test has already lost the window. The deferred deletion is then
        // delivered by hand, as no event loop runs here, so the window is gone while the server
        // and the application state still exist.
        if (window)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QStringList rows() const
    {
        QStringList texts;
        for (int i = 0; i < control<QListWidget>(window, "FeedListBox")->count(); ++i)
            texts.append(control<QListWidget>(window, "FeedListBox")->item(i)->text());
        return texts;
    }

    FreshApp app;
    FixtureHttpServer server;
    endpoints::ScopedEndpoints local;
    QPointer<::Test> window;
};

} // namespace

TEST_F(FeedTestWindow, ShowsThePageTextAndLoadsTheScreenerPage)
{
    EXPECT_EQ(window->windowTitle(), "Untitled");
    EXPECT_EQ(window->size(), QSize(726, 690));
    // The tags come back as typed, so the text was inserted as plain text and not rendered as
    // bold.
    EXPECT_EQ(control<QTextEdit>(window, "TextArea1")->toPlainText(), "<b>page text</b>");
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return control<PageView>(window, "HTMLViewer1")->toPlainText().contains("Stock Screener"); }));
    EXPECT_EQ(server.requested, QStringList{"/stock/screener/stock-screener.php?type=SS"});
}

// Each feed arrives on the window's own socket, as its page-received event would bring it.
TEST_F(FeedTestWindow, EachFeedReceivedAddsItsTitleOrSaysWhyNot)
{
    const QString notRss = QStringLiteral("The RSS feed does not appear to be well formed.");
    const QString xmlError = QStringLiteral("An error occurred adding the RSS feed: ");
    const struct {
        const char *what;
        QByteArray data;
        QStringList rows;
        QStringList messages; // the last: the document's own value, empty; "*" after a text: any reason
    } cases[] = {
        {"a feed", "<rss><channel><title>Daily Picks</title></channel></rss>", {"Daily Picks"}, {""}},
        {"another feed",
         "<rss><channel><title>Fish &amp; Chips</title></channel></rss>",
         {"Daily Picks", "Fish & Chips"},
         {""}},
        {"not a feed", "<html><title>Home</title></html>", {"Daily Picks", "Fish & Chips"}, {notRss, ""}},
        {"an empty title",
         "<rss><channel><title></title></channel></rss>",
         {"Daily Picks", "Fish & Chips"},
         {notRss, ""}},
        {"not XML", "not xml", {"Daily Picks", "Fish & Chips"}, {xmlError + u'*'}},
    };
    // The cases build on one another: rows lists everything added so far, so reordering them
    // breaks the expectations. The counter gives each its own target, /feed1.xml, then /feed2.xml
    // and so on.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        app.prompts.messages.clear();
        const QString target = QStringLiteral("/feed%1.xml").arg(++n);
        server.serve(target, {200, c.data});
        window->FeedgetterSocket->get(server.url(target));
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.prompts.messages.size() >= c.messages.size(); }));
        QTest::qWait(50); // no further box follows
        EXPECT_EQ(rows(), c.rows);
        // An assertion, because the loop below indexes both lists by the same position.
        ASSERT_EQ(app.prompts.messages.size(), c.messages.size());
        for (qsizetype i = 0; i < c.messages.size(); ++i) {
            // A trailing star is a wildcard. It is chopped off to get the prefix, and since the
            // pattern's length still counts the star, the real message must carry at least two
            // characters after that prefix.
            if (c.messages[i].endsWith(u'*')) {
                EXPECT_TRUE(app.prompts.messages[i].startsWith(c.messages[i].chopped(1)));
                EXPECT_GT(app.prompts.messages[i].size(), c.messages[i].size()) << "with the reader's reason";
            } else {
                EXPECT_EQ(app.prompts.messages[i], c.messages[i]);
            }
        }
    }
    // The row shows only the title, while the feed's bytes as received are kept under the user
    // role.
    EXPECT_EQ(control<QListWidget>(window, "FeedListBox")->item(0)->data(Qt::UserRole).toByteArray(),
              "<rss><channel><title>Daily Picks</title></channel></rss>");
}
