/*
 * Follows a commentary feed from its XML to the page for one item. rss::readFeed turns the bytes
 * into a channel title and a list of items whose elements are optional. The commentary functions
 * then build the feed addresses, shorten feed titles, tidy headlines and fill the page template
 * from an item. Absent and empty elements are kept apart all the way, because itemPage chooses its
 * text by whether the content is present.
 */
#include "services/CommentaryFeeds.h"
#include "QtPrinters.h"
#include "services/RssFeed.h"

#include <gtest/gtest.h>

namespace {

// Declares the prefix of content:encoded. Without it the reader rejects the document, as the
// undeclared prefix case below shows. The leading space separates it from the version attribute it
// is pasted after.
const char *const kNamespace = " xmlns:content=\"http://purl.org/rss/1.0/modules/content/\"";

// Wraps the inside of a channel in a complete document. Tests that need an odd or broken structure
// write out the whole document instead.
QByteArray feed(const QByteArray &channel)
{
    return QByteArray("<?xml version=\"1.0\"?><rss version=\"2.0\"") + kNamespace + "><channel>" + channel +
           "</channel></rss>";
}

// "-" for an absent element.
QString shown(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("-");
}

} // namespace

TEST(RssFeed, EachItemKeepsTheFirstOfEachElementItReads)
{
    // An empty title reads as an empty string, while a missing one prints as "-". Only direct
    // children of the item count, so the title inside source is passed over. One level of
    // references is resolved: "&amp;amp;#39;" becomes "&amp;#39;", which is the form
    // commentary::headline deals with later.
    const struct {
        const char *what;
        QByteArray item;
        const char *title, *content, *description, *link;
    } cases[] = {
        {"all four", "<title>A</title><content:encoded>C</content:encoded><description>D</description><link>L</link>",
         "A", "C", "D", "L"},
        {"none", "<guid>g</guid><pubDate>today</pubDate>", "-", "-", "-", "-"},
        {"empty elements", "<title/><description></description><link/>", "", "-", "", ""},
        {"the first of each", "<title>One</title><title>Two</title><link>x</link><link>y</link>", "One", "-", "-", "x"},
        {"references resolved and CDATA kept whole",
         "<title>Fish &amp; Chips&amp;amp;#39;</title><content:encoded><![CDATA[<p>Bold <b>move</b></p>]]>"
         "</content:encoded>",
         "Fish & Chips&amp;#39;", "<p>Bold <b>move</b></p>", "-", "-"},
        {"an element child has no value", "<title><b>Bold</b></title>", "", "-", "-", "-"},
        {"nested deeper is not the item's", "<source><title>Elsewhere</title></source><title>Own</title>", "Own", "-",
         "-", "-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const rss::Feed parsed = rss::readFeed(feed("<title>T</title><item>" + c.item + "</item>"));
        ASSERT_TRUE(parsed.title.parsed) << parsed.title.error.toStdString();
        // Must hold before the first item is taken below, since an empty list has none.
        ASSERT_EQ(parsed.items.size(), 1);
        const rss::Item &item = parsed.items[0];
        EXPECT_EQ(shown(item.title), c.title);
        EXPECT_EQ(shown(item.content), c.content);
        EXPECT_EQ(shown(item.description), c.description);
        EXPECT_EQ(shown(item.link), c.link);
    }
}

TEST(RssFeed, ItemsAreThoseOfTheChannelsInDocumentOrder)
{
    // The item outside a channel is ignored. The channel's title is found although an item with
    // its own title precedes it, and the second channel's item joins the same list.
    const rss::Feed parsed = rss::readFeed("<rss><item><title>Outside</title></item><channel><item><title>1</title>"
                                           "</item><title>Name</title><item><title>2</title></item></channel>"
                                           "<channel><item><title>3</title></item></channel></rss>");
    ASSERT_TRUE(parsed.title.parsed);
    EXPECT_TRUE(parsed.title.found);
    EXPECT_EQ(parsed.title.title, "Name");
    QStringList titles;
    for (const rss::Item &item : parsed.items)
        titles.append(shown(item.title));
    EXPECT_EQ(titles, QStringList({"1", "2", "3"}));
}

TEST(RssFeed, PagesThatAreNoFeedReadAsSuch)
{
    // parsed says whether the data was well-formed XML, found whether a channel title with text
    // was there. The two are independent: a web page parses but has no such title. A parse failure
    // also discards the items already read, so the cut short feed gives 0 although its item was
    // complete.
    const struct {
        const char *what;
        QByteArray data;
        bool parsed, found;
        int items;
    } cases[] = {
        {"a web page", "<html><head><title>Home</title></head><body><item>x</item></body></html>", true, false, 0},
        {"items but no channel title", "<rss><channel><item><title>A</title></item></channel></rss>", true, false, 1},
        {"an empty channel title", "<rss><channel><title/><item><title>A</title></item></channel></rss>", true, false,
         1},
        {"cut short", "<rss><channel><title>A</title><item><title>B</title></item>", false, false, 0},
        {"an undeclared prefix",
         "<rss><channel><title>A</title><item><content:encoded>x</content:encoded></item>"
         "</channel></rss>",
         false, false, 0},
        {"not XML", "Service Unavailable", false, false, 0},
        {"empty", "", false, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const rss::Feed parsed = rss::readFeed(c.data);
        EXPECT_EQ(parsed.title.parsed, c.parsed);
        EXPECT_EQ(parsed.title.found, c.found);
        EXPECT_EQ(parsed.items.size(), c.items);
        // The message is empty exactly when the parse succeeded.
        EXPECT_EQ(parsed.title.error.isEmpty(), c.parsed) << "a failure carries the reader's message";
    }
}

TEST(CommentaryFeeds, TheEightFeedsInTheirOrderUnderTheServersBase)
{
    // Compared by position, so reordering the feed paths fails here even if the set stays the
    // same.
    const QStringList names = {"AggressiveGrowth",     "GrowthAndIncome", "Value",        "Zacks1RankTopPerformers",
                               "IndustryRankAnalysis", "IndustryOutlook", "BullOfTheDay", "EarningsTrends"};
    // Keeps the indexing in the loop within the list of paths.
    ASSERT_EQ(commentary::feedPaths().size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(commentary::feedUrl(QUrl("https://www.zacks.com/commentary/"), commentary::feedPaths()[i]),
                  QUrl("https://www.zacks.com/commentary/" + names[i] + "/rss"));
    }
    // A base without a closing slash keeps its last segment. Plain relative resolution would
    // replace "commentary" with "Value".
    EXPECT_EQ(commentary::feedUrl(QUrl("http://127.0.0.1:81/commentary"), "Value/rss"),
              QUrl("http://127.0.0.1:81/commentary/Value/rss"));
}

TEST(CommentaryFeeds, FeedAndHeadlineNames)
{
    // The phrase with its trailing dash is cut wherever it stands, not only at the start, and only
    // in this exact case. A title that is nothing else becomes empty.
    const struct {
        const char *title, *name;
    } feeds[] = {
        {"Zacks Investment Research - Bull of the Day", "Bull of the Day"},
        {"Value Investor", "Value Investor"},
        {"Daily - Zacks Investment Research - Picks", "Daily - Picks"},
        {"zacks investment research - Lower Case", "zacks investment research - Lower Case"},
        {"Zacks Investment Research - ", ""},
    };
    for (const auto &c : feeds)
        EXPECT_EQ(commentary::feedName(c.title), c.name);
    // Only the doubly escaped apostrophe is turned back, at each place it occurs; other references
    // such as "&amp;" stay as they are.
    const struct {
        const char *title, *headline;
    } items[] = {
        {"Buffett&amp;#39;s Pick", "Buffett's Pick"},
        {"&amp;#39;Quoted&amp;#39;", "'Quoted'"},
        {"It's plain", "It's plain"},
        {"Fish &amp; Chips", "Fish &amp; Chips"},
    };
    for (const auto &c : items)
        EXPECT_EQ(commentary::headline(c.title), c.headline);
}

TEST(CommentaryFeeds, TheItemPageFillsTheTemplate)
{
    // The link's marker stands in the template twice, once in an attribute and once as text, and
    // both must be filled.
    const QString itemTemplate = "<h1>News</h1>$$$item$$$<a href=\"$$$link$$$\">$$$link$$$</a>";
    // Follows the filled template in every case. Its date is the text handed to itemPage.
    const QString footer = "<p><p><p><p>Report Date: 12/14/26 Prepared with Merivane 4. Copyright Quolm Software.";
    // Content and description are HTML and go in unchanged, whereas the link is escaped, so "&c=2"
    // becomes "&amp;c=2". Content wins by being present, even when empty; the description is used
    // only when there is no content. An absent link fills its markers with nothing.
    const struct {
        const char *what;
        rss::Item item;
        QString page;
    } cases[] = {
        {"content over the description",
         {"T", "<p>Full</p>", "Short", "https://x.test/a?b=1&c=2"},
         "<h1>News</h1><p>Full</p><a href=\"https://x.test/a?b=1&amp;c=2\">https://x.test/a?b=1&amp;c=2</a>"},
        {"the description without content",
         {"T", std::nullopt, "Short", "https://x.test/"},
         "<h1>News</h1>Short<a href=\"https://x.test/\">https://x.test/</a>"},
        {"an empty content still wins", {"T", "", "Short", std::nullopt}, "<h1>News</h1><a href=\"\"></a>"},
        {"neither, nor a link", {}, "<h1>News</h1><a href=\"\"></a>"},
        {"a link cannot leave its attribute",
         {"T", "", std::nullopt, "x\"><script>alert(1)</script>"},
         "<h1>News</h1><a href=\"x&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\">x&quot;&gt;&lt;script&gt;"
         "alert(1)&lt;/script&gt;</a>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(commentary::itemPage(itemTemplate, c.item, "12/14/26"), c.page + footer);
    }
    EXPECT_EQ(commentary::itemPage(QString(), {"T", "Body", std::nullopt, std::nullopt}, "12/14/26"), footer)
        << "a missing template leaves the footer alone";
}
