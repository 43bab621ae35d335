/*
 * Tests the help index against pages written to a temporary folder: how titles and text are taken
 * from HTML, how files become an ordered list of topics, and how look-ups and searches answer with
 * positions in it. The index tests fill a HelpFolder, build a TopicIndex from its path and compare
 * the two. Positions count from 0 in list order, so a page added to a test shifts the numbers
 * after it.
 */
#include "help/HelpIndex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using help::TopicIndex;

namespace {

// Writes the pages, each "path" => "html", into a fresh folder.
struct HelpFolder {
    QTemporaryDir dir;
    void page(const QString &path, const QString &html)
    {
        const QString full = dir.filePath(path);
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        // A failed ASSERT leaves only this helper and the calling test runs on, so an unwritten
        // page shows up again as a missing topic.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html.toUtf8());
    }
    void titled(const QString &path, const QString &title, const QString &body = QString())
    {
        page(path, "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>");
    }
};

QStringList titles(const TopicIndex &index)
{
    QStringList list;
    for (const help::Topic &topic : index.topics())
        list.append(topic.child ? "  " + topic.title : topic.title);
    return list;
}

} // namespace

TEST(HelpPageText, TitleAndStrippedText)
{
    const struct {
        const char *html;
        const char *title;
    } titles[] = {
        {"<html><TITLE>Getting Started</Title>", "Getting Started"},
        {"<title>A &amp; B</title>", "A &amp; B"},
        {"<title>No end", ""},
        {"no title at all", ""},
        {"</title>backwards<title>", ""},
    };
    for (const auto &c : titles)
        EXPECT_EQ(help::pageTitle(QString::fromUtf8(c.html)), QString::fromUtf8(c.title)) << c.html;

    // Whatever lies between < and the next > goes, tag or not, so the fourth word of "a < b and c
    // > d" is lost too. A tag broken across lines stays, as does script text, and entities are not
    // decoded.
    const struct {
        const char *html;
        const char *text;
    } stripped[] = {
        {"<p class=\"note\">Growth</p>", "Growth"},
        {"<title>Page</title><script>var x = 1;</script>", "Pagevar x = 1;"},
        {"a < b and c > d", "a  d"},
        {"<a\nhref=\"x\">link</a>", "<a\nhref=\"x\">link"},
        {"&lt;kept&gt;", "&lt;kept&gt;"},
    };
    for (const auto &c : stripped)
        EXPECT_EQ(help::stripTags(QString::fromUtf8(c.html)), QString::fromUtf8(c.text)) << c.html;
}

TEST(HelpTopicIndex, FoldersFileTheirLaterPagesUnderTheirFirst)
{
    HelpFolder help;
    help.titled("a.html", "A");
    help.titled("b.html", "B");
    help.titled("s/s1.html", "S1");
    help.titled("s/s2.html", "S2");
    help.titled("s/s3.html", "S3");
    // A subfolder's first page starts a topic of its own, and a later page of the outer folder
    // files under that.
    help.titled("t/f1.html", "F1");
    help.titled("t/g/t1.html", "T1");
    help.titled("t/g/t2.html", "T2");
    help.titled("t/h.html", "F2");
    help.titled("u/only.html", "Only");
    help.titled("z.html", "Z");
    help.titled(".hidden.html", "Hidden");
    help.titled(".private/p.html", "Private");
    help.page("notes.txt", "A stray text file");

    const TopicIndex index = TopicIndex::build(help.dir.path());
    // Pages of the root folder each stand alone, while S1 at 3 takes S2 and S3 at 4 and 5. In t,
    // g/t1.html comes after f1.html and becomes the current parent, so h.html at 9 goes under T1
    // at 7 and F1 has no children.
    EXPECT_EQ(titles(index),
              (QStringList{"A", "B", "notes.txt", "S1", "  S2", "  S3", "F1", "T1", "  T2", "  F2", "Only", "Z"}));
    EXPECT_EQ(index.childrenOf(index.position("s1")), (QVector<int>{4, 5}));
    EXPECT_EQ(index.childrenOf(index.position("T1")), (QVector<int>{8, 9}));
    EXPECT_TRUE(index.childrenOf(index.position("F1")).isEmpty());
    EXPECT_TRUE(index.childrenOf(index.position("S2")).isEmpty()) << "a child has none";
    EXPECT_EQ(index.parentOf(index.position("F2")), index.position("T1"));
    // A topic that is no child is its own parent.
    EXPECT_EQ(index.parentOf(index.position("Z")), index.position("Z"));
    EXPECT_EQ(index.position("nothing"), -1);
    EXPECT_EQ(index.position(""), -1);
    EXPECT_EQ(index.positionOfFile(help.dir.filePath("s/s2.html")), index.position("S2"));

    // The temporary folder lives until the end of the full expression, so build sees one that
    // exists and is empty.
    EXPECT_TRUE(TopicIndex::build(QTemporaryDir().path()).isEmpty());
}

// Every page keeps its own place, so the list, the look-ups and the search agree.
TEST(HelpTopicIndex, UntitledAndRepeatedTitlesStayApart)
{
    HelpFolder help;
    help.titled("1.html", "Same", "first body");
    help.page("2.html", "<p>no title here, second body</p>");
    help.titled("3.html", "same", "third body");
    help.titled("4.html", "Same", "fourth body");
    help.titled("5.html", "Last", "fifth body");
    const TopicIndex index = TopicIndex::build(help.dir.path());
    // Repeats are counted without regard to letter case, so same in 3.html becomes the second and
    // Same in 4.html the third.
    EXPECT_EQ(titles(index), (QStringList{"Same", "2.html", "same (2)", "Same (3)", "Last"}));
    for (int p = 0; p < index.topics().size(); ++p) {
        EXPECT_EQ(index.position(index.topics()[p].title), p);
        EXPECT_EQ(index.topics()[p].file, help.dir.filePath(QString::number(p + 1) + ".html"));
    }
    EXPECT_EQ(index.find("fifth", -1), 4);
    EXPECT_EQ(index.find("third", -1), 2);
}

TEST(HelpTopicIndex, SearchGoesOnFromTheTopicShownAndComesRound)
{
    HelpFolder help;
    help.titled("1.html", "One", "The <b>Graph</b> page");
    help.titled("2.html", "Two", "<a href=\"quality.html\">link</a>");
    help.titled("3.html", "Three", "the graph again");
    help.titled("4.html", "Four", "only here: Quality");
    const TopicIndex index = TopicIndex::build(help.dir.path());
    // The search starts after the given position and comes to that position last: graph is at 0
    // and 2, so from 2 it passes 3 and comes round to 0.
    const struct {
        const char *text;
        int after;
        int found;
    } cases[] = {
        {"graph", -1, 0},   {"GRAPH", 0, 2},     {"graph", 2, 0},
        {"graph", 3, 0},    {"quality", -1, 3},                    // not in the link's address
        {"quality", 3, 3},                                         // only in the topic shown: round to the same one
        {"nowhere", 1, -1}, {"nowhere", -1, -1}, {"Three", -1, 2}, // the title's text is the page's
    };
    for (const auto &c : cases)
        EXPECT_EQ(index.find(QString::fromUtf8(c.text), c.after), c.found) << c.text << " after " << c.after;
    EXPECT_EQ(TopicIndex().find("graph", -1), -1);
}
