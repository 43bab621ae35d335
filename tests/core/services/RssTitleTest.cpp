#include "services/RssTitle.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(RssTitle, TheFirstChannelTitlesFirstChildIsTheTitle)
{
    const struct {
        QByteArray data;
        bool parsed;
        bool found;
        const char *title;
    } cases[] = {
        {"<rss><channel><title>Daily Picks</title><item><title>A</title></item></channel></rss>", true, true,
         "Daily Picks"},
        {"<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><item><title>A</title></item>"
         "<title>Fish &amp; Chips</title></channel><channel><title>Two</title></channel></rss>",
         true, true, "Fish & Chips"},
        {"<rss><channel><title><![CDATA[<b>Raw</b>]]></title></channel></rss>", true, true, "<b>Raw</b>"},
        {"<rss><channel><title><b>Bold</b></title></channel></rss>", true, true, ""},
        {"<rss><channel><title/><title>Later</title></channel></rss>", true, false, ""},
        {"<feed><channel><title>Atom</title></channel></feed>", true, false, ""},
        {"<rss><title>No channel</title></rss>", true, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        const rss::Title title = rss::channelTitle(c.data);
        EXPECT_EQ(title.parsed, c.parsed);
        EXPECT_EQ(title.found, c.found);
        EXPECT_EQ(title.title, c.title);
    }
}

TEST(RssTitle, TextThatIsNotXmlGivesTheReadersMessage)
{
    for (const QByteArray &data :
         {QByteArray("not xml at all"), QByteArray("<rss><channel><title>A</title></rss>"), QByteArray("")}) {
        SCOPED_TRACE(data.toStdString());
        const rss::Title title = rss::channelTitle(data);
        EXPECT_FALSE(title.parsed);
        EXPECT_FALSE(title.found);
        EXPECT_FALSE(title.error.isEmpty());
    }
}
