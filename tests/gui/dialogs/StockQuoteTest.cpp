/*
 * Drives the quote window as a user would: the fixture opens it from the menu, types a ticker,
 * clicks the fetch button and reads the controls back. Requests go to a local server whose origin
 * is handed to the endpoints, and each test sets what that server answers. The fetch helper
 * returns once the progress wheel has gone, so the fields are read only after a request has ended.
 * Boxes the window would show are collected in the application's prompts, where a test can count
 * them.
 */
#include "dialogs/StockQuote.h"
#include "AppState.h"
#include "Controls.h"
#include "FixtureHttpServer.h"
#include "MenuCommands.h"
#include "QtPrinters.h"
#include "services/Endpoints.h"
#include "services/RequestLimits.h"
#include "study_window/ssWindow.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

// The quick quote window through the study window's Data menu, against a local quote page.

namespace {

class QuickQuote : public testing::Test {
protected:
    QuickQuote() : local(server.origin())
    {
        window.show();
        EXPECT_TRUE(chooseMenuItem(window, "HelpStockQuote"));
        quote = StockQuote::existing();
    }
    ~QuickQuote() override
    {
        if (quote)
            quote->close();
        // Runs any deletion that closing has posted now, while the server, endpoints and study
        // window of the fixture still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Types the ticker and clicks Fetch, then waits for the wheel to stop.
    void fetch(const QString &ticker)
    {
        control<QLineEdit>(quote, "ticker")->clear();
        QTest::keyClicks(control<QLineEdit>(quote, "ticker"), ticker);
        QTest::mouseClick(control<QPushButton>(quote, "PushButton1"), Qt::LeftButton);
        // Checked straight after the click and before any wait, so the click itself must show the
        // wheel, not the reply.
        EXPECT_TRUE(control<ProgressWheel>(quote, "progresswheel1")->isVisible());
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return !control<ProgressWheel>(quote, "progresswheel1")->isVisible(); }, 10'000))
            << "the wheel stops";
    }

    // The order matters: the endpoints need the server's origin, and the study window is built
    // after both and destroyed before them.
    FreshApp app;
    FixtureHttpServer server;
    endpoints::ScopedEndpoints local;
    ssWindow window;
    // Becomes null when the quote window is deleted, which is what the destructor tests before
    // closing it.
    QPointer<StockQuote> quote;
};

} // namespace

TEST_F(QuickQuote, StockQuotesShowsTheOneWindow)
{
    ASSERT_TRUE(quote && quote->isVisible());
    EXPECT_FALSE(quote->isModal());
    EXPECT_EQ(quote->windowTitle(), "Stock Quote Tool");
    EXPECT_EQ(quote->size(), QSize(422, 102));
    EXPECT_FALSE(control<ProgressWheel>(quote, "progresswheel1")->isVisible());
    EXPECT_TRUE(control<QLabel>(quote, "stInternetRqd")->isVisible());
    EXPECT_EQ(control<QLabel>(quote, "StaticText1")->text(),
              "Stock quotes are delayed.\nThe accuracy of the quotes are not verified.");
    EXPECT_TRUE(chooseMenuItem(window, "HelpStockQuote"));
    EXPECT_EQ(StockQuote::existing(), quote.data()) << "the same window again";
}

TEST_F(QuickQuote, ThePriceAndRangeAreCutOutOfThePage)
{
    const QByteArray row = "<tr><th scope=\"row\">52wk Range:</th><td class=\"yfnc_tabledata1\">";
    // The 21-character range is dropped, while the 13 characters of "10.50 - 20.75" are shown. A
    // price of N/A counts as no quote, and then the range stays empty although the page holds one.
    const struct {
        const char *ticker;
        const char *target;
        QByteArray page;
        const char *price;
        const char *range;
    } cases[] = {
        {"IBM", "/q?s=IBM", "<big><b>12.34</b></big>", "12.34", ""},
        {"IBM", "/q?s=IBM", "<p><big><b>12.34</b></big></p>" + row + "10.50 - 20.75</td>", "12.34", "10.50 - 20.75"},
        {"BRK.B", "/q?s=BRK.B", "<big><b>1,234.50</b></big>" + row + "123456789012345678901</td>", "1,234.50", ""},
        {"XYZ", "/q?s=XYZ", "<html>No such ticker</html>", "Quote not found", ""},
        {"A&B", "/q?s=A%26B", "<big><b>N/A</b></big>" + row + "10.50 - 20.75</td>", "Quote not found", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ticker);
        server.requested.clear();
        server.serve(c.target, {200, c.page});
        fetch(c.ticker);
        // The ampersand of A&B must arrive as %26; sent bare, it would begin another query
        // parameter.
        EXPECT_EQ(server.requested, QStringList{c.target});
        EXPECT_EQ(control<QLineEdit>(quote, "QuoteText")->text(), c.price);
        EXPECT_EQ(control<QLineEdit>(quote, "efYrRange")->text(), c.range);
    }
    EXPECT_TRUE(app.prompts.messages.isEmpty());
}

TEST_F(QuickQuote, ErrorsAndTimeOutsStopTheWheelAndSaySo)
{
    const struct {
        const char *what;
        FixtureHttpServer::Reply reply;
        const char *reason;
    } cases[] = {
        {"server error", {500, "<big><b>12.34</b></big>"}, "HTTP 500"},
        {"silent", {200, "<big>", {}, 0, false, 5000, 0, FixtureHttpServer::Ending::Silent}, "timed out"},
        {"dropped", {200, "", {}, 0, true}, ""},
    };
    // Shorter limits let the silent reply fail within the ten seconds that fetch() waits.
    const ScopedRequestTimeouts quick(3000, 1500);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        app.prompts.messages.clear();
        server.serve("/q?s=IBM", c.reply);
        fetch("IBM");
        // The HTTP 500 page holds a well-marked price, yet the field must stay empty: the status
        // outweighs the page.
        EXPECT_EQ(control<QLineEdit>(quote, "QuoteText")->text(), "");
        ASSERT_EQ(app.prompts.messages.size(), 1);
        EXPECT_TRUE(app.prompts.messages[0].startsWith("The quote could not be fetched: " + QString(c.reason)))
            << app.prompts.messages[0].toStdString();
    }
}

TEST_F(QuickQuote, ReturnInTheTickerSendsNothing)
{
    server.serve("/q?s=IBM", {200, "<big><b>12.34</b></big>"});
    QTest::keyClicks(control<QLineEdit>(quote, "ticker"), "IBM");
    QTest::keyClick(control<QLineEdit>(quote, "ticker"), Qt::Key_Return);
    QTest::qWait(200); // long enough for a request to arrive
    EXPECT_TRUE(server.requested.isEmpty());
    EXPECT_FALSE(control<ProgressWheel>(quote, "progresswheel1")->isVisible());
}

TEST_F(QuickQuote, TheConnectionNoteGoesAfterThreeSeconds)
{
    EXPECT_EQ(quote->Timer1->interval(), 3000);
    EXPECT_TRUE(control<QLabel>(quote, "stInternetRqd")->isVisible());
    // Stops 500 ms short of the timer's 3000, so slow work added before this wait would eat into
    // that margin.
    QTest::qWait(2500);
    EXPECT_TRUE(control<QLabel>(quote, "stInternetRqd")->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !control<QLabel>(quote, "stInternetRqd")->isVisible(); }, 2000));
}
