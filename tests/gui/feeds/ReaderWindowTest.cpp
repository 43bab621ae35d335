/*
 * Opens the feed reader directly and feeds it from a local server that answers for eight
 * commentary feeds. Each test first sets the replies that matter to it, lets serveAll() fill in
 * the rest, and then calls open(), which shows the window and waits until the last feed has come
 * or failed. After that the tests click rows, links and menu items and compare the lists, the page
 * shown, the copy of that page on disk and the requests made. Page templates come from a temporary
 * folder, and network reachability is fixed by the fixture, so neither depends on the machine.
 */
#include "feeds/ReaderWindow.h"
#include "AppState.h"
#include "FixtureHttpServer.h"
#include "MenuCommands.h"
#include "QtPrinters.h"
#include "RecordingUrlOpener.h"
#include "app/Paths.h"
#include "controls/FormControls.h"
#include "dialogs/PageView.h"
#include "services/Endpoints.h"
#include "services/Reachability.h"
#include "services/RequestLimits.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

// Only the library toolbar's "News" command opens the feed reader, and no toolbar item bears that
// name: it is made here as its opener would.

namespace {

// The order is that in which the window asks for the feeds, and a feed's index here is the number
// used by feedTarget(), serve() and the tests. Unless a test serves something else, the name is
// also the feed's title.
const QStringList kFeeds = {"AggressiveGrowth",     "GrowthAndIncome", "Value",        "Zacks1RankTopPerformers",
                            "IndustryRankAnalysis", "IndustryOutlook", "BullOfTheDay", "EarningsTrends"};

QString feedTarget(int n)
{
    // For example, 0 gives "/commentary/AggressiveGrowth/rss".
    return "/commentary/" + kFeeds[n] + "/rss";
}

QByteArray feedXml(const QByteArray &title, const QByteArray &items = {})
{
    // The content namespace is declared on the root, so items may use content:encoded and the
    // document remains valid for a parser that knows namespaces. Title and items go in unescaped;
    // callers write their own entities.
    return "<?xml version=\"1.0\"?><rss version=\"2.0\" xmlns:content=\"http://purl.org/rss/1.0/modules/content/\">"
           "<channel><title>" +
           title + "</title><link>https://www.zacks.com/</link>" + items + "</channel></rss>";
}

QByteArray item(const QByteArray &title, const QByteArray &rest = {})
{
    // Further elements of the item, such as its description or link, are passed ready-made in
    // `rest`; without them the item has a title and nothing else.
    return "<item><title>" + title + "</title>" + rest + "</item>";
}

QStringList rows(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

class FeedReader : public testing::Test {
protected:
    FeedReader() : local(server.origin())
    {
        // Both templates must be in place before a window is made, as the resources folder is
        // switched to them here. The markers $$$item$$$ and $$$link$$$ are where the chosen item's
        // text and address go.
        writeTemplate("blankTemplate.html", "<p>No headline chosen.</p>");
        writeTemplate("itemTemplate.html", "<h1>Commentary</h1>$$$item$$$<p><a href=\"$$$link$$$\">Full article</a>");
        paths::setResourcesFolder(resources.path());
    }
    ~FeedReader() override
    {
        // A test may have closed the window itself, and the guarded pointer is null once that
        // window is deleted.
        if (window)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void writeTemplate(const QString &name, const QByteArray &text)
    {
        // The file is closed, and so flushed, when it goes out of scope here, which makes the
        // template complete before the window reads it.
        QFile file(resources.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Every feed answers with its own name unless the test served it already.
    void serveAll()
    {
        for (int n = 0; n < kFeeds.size(); ++n) {
            if (!served.contains(n))
                server.serve(feedTarget(n), {200, feedXml(kFeeds[n].toUtf8())});
        }
    }
    void serve(int n, const FixtureHttpServer::Reply &reply)
    {
        // Marks the feed as dealt with, so a later serveAll() does not replace this reply with the
        // ordinary one.
        served.insert(n);
        server.serve(feedTarget(n), reply);
    }

    // Opens the window as its opener does and waits for every feed to come or fail.
    void open()
    {
        window = new ReaderWindow;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(window->ProgressWheel1->isVisible());
        // The feeds are fetched one after another, so the twenty seconds have to cover the sum of
        // all eight replies, including those that time out.
        ASSERT_TRUE(QTest::qWaitFor([this] { return window->fetched(); }, 20'000));
        EXPECT_FALSE(window->ProgressWheel1->isVisible()) << "the wheel stops";
    }

    static void clickRow(QListWidget *list, int row, Qt::KeyboardModifiers modifiers = {})
    {
        // The item's rectangle is in the viewport's coordinates, so the click is sent to the
        // viewport and not to the list.
        const QRect place = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, place.center());
    }

    // Clicks the first link of the page shown whose text is `text`.
    void clickLink(const QString &text)
    {
        QTextDocument *page = window->ItemViewer->document();
        for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
            for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
                const QTextFragment fragment = piece.fragment();
                // The whole fragment has to match, so a link whose text changes format part-way,
                // and is therefore split into several fragments, is not found by its full text.
                if (fragment.text() != text || !fragment.charFormat().isAnchor())
                    continue;
                QTextCursor cursor(page);
                // One past the start puts the cursor behind the first character, so the point
                // clicked lies within the link and not at its outer edge. This is a separate
                // cursor; the viewer's own selection is left alone.
                cursor.setPosition(fragment.position() + 1);
                const QPoint at = window->ItemViewer->cursorRect(cursor).center();
                QTest::mouseClick(window->ItemViewer->viewport(), Qt::LeftButton, {}, at);
                return;
            }
        }
        // A missing link fails the test without stopping it. This matters where a test expects a
        // click to do nothing, as a link that was not there would otherwise look like success.
        ADD_FAILURE() << "no link " << text.toStdString();
    }

    QString shownText() const { return window->ItemViewer->toPlainText(); }

    FreshApp app;
    FixtureHttpServer server;
    endpoints::ScopedEndpoints local;
    // Reported as online for every test unless a test puts its own value over it, as the offline
    // ones do.
    reachability::ScopedReachability online{true};
    RecordingUrlOpener opener;
    QTemporaryDir resources;
    // Indexes of the feeds serveAll() must leave alone. An index put in without a reply makes that
    // feed answer 404.
    QSet<int> served;
    QPointer<ReaderWindow> window;
};

} // namespace

TEST_F(FeedReader, FetchesTheFeedsInOrderAndListsEachByItsName)
{
    // The feeds with the longer titles are expected to be listed without the part up to " - ",
    // while titles that lack it appear as they are.
    serve(0, {200, feedXml("Zacks Investment Research - Aggressive Growth")});
    serve(6, {200, feedXml("Zacks Investment Research - Bull of the Day")});
    serveAll();
    open();
    EXPECT_EQ(window->windowTitle(), "Zacks News");
    EXPECT_EQ(window->centralWidget()->size(), QSize(800, 500));
    QStringList targets;
    for (int n = 0; n < kFeeds.size(); ++n)
        targets.append(feedTarget(n));
    // Compares order as well as content: one request for each feed, in the order of kFeeds.
    EXPECT_EQ(server.requested, targets);
    EXPECT_EQ(rows(window->FeedListBox),
              QStringList({"Aggressive Growth", "GrowthAndIncome", "Value", "Zacks1RankTopPerformers",
                           "IndustryRankAnalysis", "IndustryOutlook", "Bull of the Day", "EarningsTrends"}));
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    // The window sits 20 pixels from the right edge of the screen: on a screen 1920 wide, a window
    // 800 wide would start at 1100.
    EXPECT_EQ(window->x(), QGuiApplication::primaryScreen()->geometry().width() - window->width() - 20);
    // Opening the window chooses nothing by itself, and the viewer starts empty instead of with
    // the blank template.
    EXPECT_EQ(window->HeadlinesListBox->count(), 0) << "until a feed is chosen";
    EXPECT_TRUE(shownText().isEmpty()) << "until a headline is chosen";
}

// A feed that fails or is no feed says why and adds no row; the feeds after it still come, in order.
TEST_F(FeedReader, AFeedThatFailsAddsNoRowAndTheOthersFollow)
{
    const ScopedRequestTimeouts quick(3000, 1000);
    const QString adding = "An error occurred adding the RSS feed: ";
    // Feeds 1 to 7 each fail in their own way, and message k belongs to feed k + 1. Feed 3 is
    // well-formed XML but not RSS, and feed 4 is RSS whose channel lacks a title; both are told as
    // not well formed. Feed 2 is not XML at all and gets the parser's own reason.
    serve(1, {500, "Server Error"});
    serve(2, {200, "Service unavailable"});
    serve(3, {200, "<html><head><title>Zacks</title></head><body><item/></body></html>"});
    serve(4, {200, "<rss><channel><item><title>Orphan</title></item></channel></rss>"});
    serve(5, {200, "<rss>", {}, 0, false, 5000, 0, FixtureHttpServer::Ending::Silent});
    serve(6, {200, {}, {}, 0, true});
    served.insert(7); // not served: 404
    serveAll();
    open();
    EXPECT_EQ(rows(window->FeedListBox), QStringList({"AggressiveGrowth"}));
    ASSERT_EQ(app.prompts.messages.size(), 7) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_EQ(app.prompts.messages[0], adding + "HTTP 500.");
    EXPECT_TRUE(app.prompts.messages[1].startsWith(adding));
    EXPECT_GT(app.prompts.messages[1].size(), adding.size()) << "with the reader's reason";
    EXPECT_EQ(app.prompts.messages[2], "The RSS feed does not appear to be well formed.");
    EXPECT_EQ(app.prompts.messages[3], "The RSS feed does not appear to be well formed.");
    EXPECT_EQ(app.prompts.messages[4], adding + "timed out.");
    // The wording for a dropped connection is left open, so only the beginning is compared.
    EXPECT_TRUE(app.prompts.messages[5].startsWith(adding));
    EXPECT_EQ(app.prompts.messages[6], adding + "HTTP 404.");
    QStringList asked = server.requested;
    asked.removeDuplicates(); // the network layer asks once more after a dropped connection
    EXPECT_EQ(asked.size(), 8) << server.requested.join(u' ').toStdString();
}

TEST_F(FeedReader, OfflineNothingIsAskedOrSaid)
{
    const reachability::ScopedReachability offline(false);
    serveAll();
    // With nothing to wait for, fetched() must still become true, or open() would run into its
    // time limit.
    open();
    EXPECT_TRUE(server.requested.isEmpty());
    EXPECT_EQ(window->FeedListBox->count(), 0);
    EXPECT_TRUE(app.prompts.messages.isEmpty());
}

// The feeds come one at a time while the window goes on answering: a feed that has come can be
// read while the next is on its way.
TEST_F(FeedReader, TheWindowAnswersWhileTheFeedsCome)
{
    serve(0, {200, feedXml("First", item("Early news"))});
    // Seven replies of 300 ms each, fetched in turn, leave at least two seconds of fetching after
    // the first feed is listed, so the click below falls in the middle of it.
    for (int n = 1; n < kFeeds.size(); ++n)
        serve(n, {200, feedXml(kFeeds[n].toUtf8()), {}, 300});
    // The window is made here and not by open(), which would return only when every feed had come.
    window = new ReaderWindow;
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->FeedListBox->count() == 1; }, 5000));
    clickRow(window->FeedListBox, 0);
    EXPECT_EQ(rows(window->HeadlinesListBox), QStringList({"Early news"}));
    // Shows that the headlines were listed while the fetch was still running, not after it.
    EXPECT_FALSE(window->fetched());
    EXPECT_TRUE(window->ProgressWheel1->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->fetched(); }, 10'000));
    EXPECT_EQ(window->FeedListBox->count(), 8);
    // Choosing a feed that has already come must not add a request to the one made for each feed.
    EXPECT_LE(server.requested.size(), 8);
}

TEST_F(FeedReader, ClosingTheWindowWhileAFeedIsOnItsWayEndsTheFetch)
{
    for (int n = 0; n < kFeeds.size(); ++n)
        serve(n, {200, feedXml(kFeeds[n].toUtf8()), {}, 400});
    window = new ReaderWindow;
    window->show();
    // Waits for the first request to reach the server, so the window is closed with a reply
    // outstanding.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server.requested.isEmpty(); }, 5000));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    // Longer than the 400 ms delay, so the first reply has had time to come and a second request,
    // if there were one, would have been counted.
    QTest::qWait(600);
    EXPECT_EQ(server.requested.size(), 1) << "no feed is asked for after the window has gone";
    EXPECT_TRUE(app.prompts.messages.isEmpty());
}

TEST_F(FeedReader, ChoosingAFeedListsEveryItemThatHasATitle)
{
    serve(0, {200, feedXml("Five", item("One") + item("Two") + item("Three") + item("Four") + item("Five"))});
    // The XML parser turns each &amp;amp;#39; into &amp;#39;, and the row must still show a plain
    // apostrophe. Of the four items here three are listed: the one without a title element is left
    // out, while the one with an empty title keeps a blank row.
    serve(1, {200, feedXml("Mixed", item("Buffett&amp;amp;#39;s &amp;amp;#39;Pick&amp;amp;#39;") +
                                        "<item><description>No title</description></item>" + item("After &amp; all") +
                                        "<item><title/></item>")});
    serve(2, {200, feedXml("Empty")});
    serveAll();
    open();
    const struct {
        int feed;
        QStringList headlines;
    } cases[] = {
        {0, {"One", "Two", "Three", "Four", "Five"}},
        {1, {"Buffett's 'Pick'", "After & all", ""}},
        {2, {}},
        {0, {"One", "Two", "Three", "Four", "Five"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.feed);
        clickRow(window->FeedListBox, c.feed);
        EXPECT_EQ(rows(window->HeadlinesListBox), c.headlines);
    }
    EXPECT_EQ(server.requested.size(), 8) << "a feed chosen again is not asked again";
}

TEST_F(FeedReader, AHeadlineShowsItsItemInTheTemplate)
{
    // The three items cover the choice of text: the encoded content is preferred to the
    // description, the description serves when it stands alone, and an item with neither shows
    // just the template around it.
    serve(0, {200,
              feedXml("News", item("Both", "<description>Short text</description><content:encoded><![CDATA["
                                           "<p>The <b>whole</b> story</p>]]></content:encoded>"
                                           "<link>https://www.zacks.com/story?id=1&amp;x=2</link>") +
                                  item("Described", "<description>Only a description</description>") + item("Bare"))});
    serveAll();
    open();
    clickRow(window->FeedListBox, 0);
    // Formatted in the system's short form, as the page is expected to show it. The fixture's
    // template holds no date, so the window has to add that line.
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    const struct {
        int row;
        const char *body;
    } cases[] = {{0, "The whole story"}, {1, "Only a description"}, {2, "Full article"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        clickRow(window->HeadlinesListBox, c.row);
        EXPECT_TRUE(shownText().startsWith("Commentary")) << shownText().toStdString();
        EXPECT_TRUE(shownText().contains(c.body)) << shownText().toStdString();
        EXPECT_TRUE(shownText().contains("Report Date: " + date)) << shownText().toStdString();
        const QString written = QString::fromUtf8(readFile(ReaderWindow::itemFile()));
        EXPECT_TRUE(written.startsWith("<h1>Commentary</h1>")) << "the page shown is also written";
        EXPECT_TRUE(written.contains("Report Date: " + date));
    }
    // The last item chosen is the bare one, so text left over from the first would show up here.
    EXPECT_FALSE(shownText().contains("Short text"));
    clickRow(window->HeadlinesListBox, 0);
    clickLink("Full article");
    // The &amp; of the feed's link must have become a plain & by the time the address is opened.
    EXPECT_EQ(opener.opened, QList<QUrl>({QUrl("https://www.zacks.com/story?id=1&x=2")}));
    EXPECT_TRUE(shownText().contains("The whole story")) << "the viewer keeps the item";

    // Clicking the selected row with Ctrl held deselects it. Without a headline the blank template
    // is shown, and the written page is replaced as well.
    clickRow(window->HeadlinesListBox, 0, Qt::ControlModifier);
    EXPECT_TRUE(window->HeadlinesListBox->selectedItems().isEmpty());
    EXPECT_EQ(shownText(), "No headline chosen.");
    EXPECT_EQ(readFile(ReaderWindow::itemFile()), "<p>No headline chosen.</p>");
}

// The item is outside text: it may hold markup, but nothing in it runs, loads or opens anything
// but a web address in the browser.
TEST_F(FeedReader, AnItemRunsNothingLoadsNothingAndOpensOnlyWebLinks)
{
    // The image has an address the server would answer, so a viewer that loaded it would leave a
    // request behind.
    server.serve("/pixel.png", {200, "not a picture"});
    const QByteArray pixel = server.url("/pixel.png").toEncoded();
    serve(0, {200, feedXml("News", item("Trap", "<content:encoded><![CDATA[<script>document.title='ran'</script>"
                                                "<p>Body</p><img src=\"" +
                                                    pixel +
                                                    "\"><a href=\"file:///etc/passwd\">local</a> "
                                                    "<a href=\"javascript:alert(1)\">script</a> "
                                                    "<a href=\"HTTP://example.com/a%20b\">web</a>]]></content:encoded>"
                                                    "<link>javascript:alert(2)</link>"))});
    serveAll();
    open();
    clickRow(window->FeedListBox, 0);
    clickRow(window->HeadlinesListBox, 0);
    EXPECT_TRUE(shownText().contains("Body"));
    // The item's own link is a script address as well, so the template's "Full article" link has
    // to stay without effect like the two in the body.
    for (const char *link : {"local", "script", "Full article"})
        clickLink(QString::fromLatin1(link));
    EXPECT_TRUE(opener.opened.isEmpty());
    clickLink("web");
    // The scheme is recognised in capitals and comes out in lower case, while the %20 in the path
    // is kept.
    EXPECT_EQ(opener.opened, QList<QUrl>({QUrl("http://example.com/a%20b")}));
    // Leaves time for a request for the image to reach the server before its absence is checked.
    QTest::qWait(100);
    EXPECT_FALSE(server.requested.contains("/pixel.png"));
    EXPECT_EQ(window->windowTitle(), "Zacks News");
    EXPECT_TRUE(shownText().contains("Body")) << "the viewer keeps the item";
}

TEST_F(FeedReader, TheArrowKeysStepThroughTheHeadlines)
{
    serve(0, {200, feedXml("News", item("First", "<description>one</description>") +
                                       item("Second", "<description>two</description>") +
                                       item("Third", "<description>three</description>"))});
    serveAll();
    open();
    clickRow(window->FeedListBox, 0);
    window->HeadlinesListBox->setFocus();
    const auto selected = [this] {
        const QList<QListWidgetItem *> rows = window->HeadlinesListBox->selectedItems();
        return rows.isEmpty() ? -1 : window->HeadlinesListBox->row(rows.first());
    };
    // The steps build on each other. Up with nothing selected selects nothing, the first Down
    // takes row 0, and at either end the selection stays: Up at row 0 and Down at row 2 do not
    // wrap round.
    const struct {
        Qt::Key key;
        int row;
    } steps[] = {{Qt::Key_Up, -1},  {Qt::Key_Down, 0}, {Qt::Key_Up, 0}, {Qt::Key_Down, 1},
                 {Qt::Key_Down, 2}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}};
    const char *const bodies[] = {"one", "two", "three"};
    int n = 0;
    for (const auto &step : steps) {
        SCOPED_TRACE(n++);
        QTest::keyClick(window->HeadlinesListBox, step.key);
        // Stops at the first wrong row, since the following steps start from it and `bodies` is
        // indexed by the expected row.
        ASSERT_EQ(selected(), step.row);
        if (step.row >= 0)
            EXPECT_TRUE(shownText().contains(bodies[step.row]));
        else
            EXPECT_TRUE(shownText().isEmpty());
    }
}

TEST_F(FeedReader, AnItemFileThatCannotBeWrittenStillShowsTheItem)
{
    // A plain file now has the cache folder's name, so the folder cannot be made and the page
    // cannot be written. It must be there before a headline is chosen.
    writeFile(paths::cacheFolder(), "a file where the folder would be");
    serve(0, {200, feedXml("News", item("Headline", "<description>Still shown</description>"))});
    serveAll();
    open();
    clickRow(window->FeedListBox, 0);
    clickRow(window->HeadlinesListBox, 0);
    EXPECT_TRUE(shownText().contains("Still shown"));
    EXPECT_TRUE(app.prompts.messages.isEmpty());
}

TEST_F(FeedReader, TheControlsFollowTheirAnchors)
{
    // Offline, the window settles without any feed, and the layout can be compared with empty
    // lists.
    const reachability::ScopedReachability offline(false);
    open();
    const QRect feeds = window->FeedListBox->geometry();
    const QRect headlines = window->HeadlinesListBox->geometry();
    const QRect viewer = window->ItemViewer->geometry();
    window->resize(window->width() + 200, window->height() + 100);
    EXPECT_EQ(window->FeedListBox->geometry(), feeds) << "it keeps clear of the viewer below";
    // The headline list takes the extra 200 in width alone, while the viewer takes the width and
    // the extra 100 in height.
    EXPECT_EQ(window->HeadlinesListBox->geometry(), headlines.adjusted(0, 0, 200, 0));
    EXPECT_EQ(window->ItemViewer->geometry(), viewer.adjusted(0, 0, 200, 100));
    // Read after the resize, so the logo is expected at this fixed place in the widened window.
    EXPECT_EQ(window->Canvas1->geometry(), QRect(284, 0, 231, 50));
    EXPECT_FALSE(window->Canvas1->pixmap().isNull()) << "the logo";
}

TEST_F(FeedReader, PageSetupIsKeptAndPrintPrintsTheItemFromTheDefaults)
{
    serve(0, {200, feedXml("News", item("Headline", "<description>Printed commentary</description>"))});
    serveAll();
    open();
    clickRow(window->FeedListBox, 0);
    clickRow(window->HeadlinesListBox, 0);
    // The keyboard focus the Edit items depend on is available only in the active window.
    QApplication::setActiveWindow(window);
    // No set-up is queued, which stands for cancelling the dialog. The same is done again after a
    // set-up has been accepted, to show that the kept one survives a later cancel.
    EXPECT_TRUE(chooseMenuItem(*window, "FilePageSetup"));
    EXPECT_TRUE(window->printersettings.isEmpty()) << "a cancelled set-up changes nothing";
    app.prompts.pageSetups.enqueue("landscape set-up");
    EXPECT_TRUE(chooseMenuItem(*window, "FilePageSetup"));
    EXPECT_EQ(window->printersettings, "landscape set-up");
    app.prompts.pageSetups.clear();
    EXPECT_TRUE(chooseMenuItem(*window, "FilePageSetup"));
    EXPECT_EQ(window->printersettings, "landscape set-up");

    // The viewer answers the editing items while it has the focus.
    window->ItemViewer->setFocus();
    QTest::keyClick(window->ItemViewer, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(chooseMenuItem(*window, "EditCopy"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("Printed commentary"));

    // The first print is recorded, so what is drawn can be counted: the item must arrive as
    // exactly one picture. The second goes to a PDF file, where the size shows that something was
    // written.
    app.prompts.printTo.enqueue(QString());
    EXPECT_TRUE(chooseMenuItem(*window, "FilePrintPage"));
    ASSERT_EQ(app.prompts.recordings.size(), 1);
    EXPECT_EQ(app.prompts.recordings[0]->marksOf(RecordingSurface::Shape::Picture).size(), 1);
    ASSERT_FALSE(app.prompts.printSettings.isEmpty());
    EXPECT_NE(app.prompts.printSettings.last(), "landscape set-up") << "printing starts from the defaults";

    const QString pdf = app.home.path() + "/item.pdf";
    app.prompts.printTo.enqueue(pdf);
    EXPECT_TRUE(chooseMenuItem(*window, "FilePrintPage"));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}
