/*
 * Checks the text and address work around an update check, from the feed to the name the download
 * is saved under. A feed is cut into four texts, its version is compared with the running one, and
 * the offer, error and progress messages are worded from plain values. The address is then held to
 * https and turned into a file name. The tests work on literals without a request, and files are
 * made only for the free-name checks, in a temporary home.
 */
#include "services/UpdateFeed.h"
#include "QtPrinters.h"
#include "TempHome.h"
#include "services/Endpoints.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Fields are compared as numbers, so the leading zeros of "04.05.07" do not matter, and a letter
// or further fields after the third number are ignored. All three have to be there: "4.5" is not
// current. A field too large for an integer, as in the last row, has to count as different.
TEST(UpdateFeed, OnlyTheFirstThreeFieldsNameTheRunningVersion)
{
    const struct {
        const char *version;
        bool current;
    } cases[] = {
        {"4.5.7", true},      {"4.5.7.1", true},  {"4.5.7.0", true}, {"4.5.7b", true},
        {"4.5.7.x.9", true},  {"04.05.07", true}, {"4.5", false},    {"4.5.", false},
        {"4.5.0", false},     {"4.6.0", false},   {"4.5.8", false},  {"5", false},
        {"4.4.9", false},     {"3.9.9", false},   {"4.10.0", false}, {"4.5.10", false},
        {"4.5.8beta", false}, {"", false},        {"x.y.z", false},  {"4.5.99999999999999999999", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(updates::isCurrent(QString::fromLatin1(c.version), 4, 5, 7), c.current);
    }
}

TEST(UpdateFeed, EveryElementIsCutOutBetweenItsTagsInAnyLetterCase)
{
    // The tags are in mixed case, in another order than in the next test, and stand inside a
    // prolog and an outer element; none of this may matter to the cut.
    const auto feed = updates::parseFeed("<?xml version=\"1.0\"?><update><free>yes</free>"
                                         "<Description>Faster &amp; better</Description>"
                                         "<DOWNLOADURLOSX>https://downloads.quolm.com/MRV460.zip</DOWNLOADURLOSX>"
                                         "<CurrentVersion>4.6.0</CurrentVersion></update>");
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->version, "4.6.0");
    EXPECT_EQ(feed->description, "Faster &amp; better") << "used as it stands";
    EXPECT_EQ(feed->downloadUrl, "https://downloads.quolm.com/MRV460.zip");
    EXPECT_TRUE(feed->isFree());

    const struct {
        const char *free;
        bool isFree;
    } wordings[] = {{"Yes", true}, {"YES", true}, {"yes", true}, {"No", false}, {"", false}, {" Yes", false}};
    for (const auto &w : wordings) {
        SCOPED_TRACE(w.free);
        // The extra parentheses keep the commas of the braced Feed from splitting the macro's
        // arguments. The word is compared whole, so the leading space in " Yes" makes the upgrade
        // a paid one.
        EXPECT_EQ((updates::Feed{"4.6", "", QString::fromLatin1(w.free), ""}.isFree()), w.isFree);
    }
}

TEST(UpdateFeed, AFeedLackingAnElementOrAnEndTagIsNotUsed)
{
    const QByteArray whole = "<CurrentVersion>4.6.0</CurrentVersion><Description>d</Description><Free>Yes</Free>"
                             "<DownloadURLOSX>https://d/x.zip</DownloadURLOSX>";
    EXPECT_TRUE(updates::parseFeed(whole));
    for (const char *cut : {"<CurrentVersion>", "</Description>", "<Free>Yes</Free>", "</DownloadURLOSX>"}) {
        SCOPED_TRACE(cut);
        // replace() changes its object in place, so each pass cuts from a fresh copy and lacks
        // just one piece. A start tag, an end tag or a whole element is each enough to refuse the
        // feed.
        EXPECT_FALSE(updates::parseFeed(QByteArray(whole).replace(cut, "")));
    }
    EXPECT_FALSE(updates::parseFeed(""));
    EXPECT_FALSE(updates::parseFeed("<html><body>Not Found</body></html>"));
    EXPECT_EQ(updates::tagValue("<a></a>", "a"), QString());
    EXPECT_EQ(updates::tagValue("</a><a>x</a>", "a"), "x") << "the end tag after the start";
}

TEST(UpdateFeed, TheOfferNamesBothVersionsInTheWordingOfItsKind)
{
    // The flag changes two places: the word free or paid, and the last sentence, which offers
    // either the update or a trial version.
    EXPECT_EQ(updates::offerText("4.6.0", "4.5.7", true),
              "Version 4.6.0 is now available. (You are using version 4.5.7.) This is a free upgrade. "
              "Would you like to automatically download this update?");
    EXPECT_EQ(updates::offerText("5.0", "4.5.7", false),
              "Version 5.0 is now available. (You are using version 4.5.7.) This is a paid upgrade. "
              "Would you like to automatically download the trial version?");
    EXPECT_EQ(updates::communicationError("the site refused the connection"),
              "There was a communication error with the website: the site refused the connection. Please try "
              "again later.");
}

// The reason stands inside a sentence: one that ends with its own question mark takes no full stop.
TEST(UpdateFeed, AFailureIsToldInWholeSentencesWhateverItsReasonEndsWith)
{
    RequestFailure notFound;
    notFound.error = QNetworkReply::HostNotFoundError;
    RequestFailure refused;
    refused.error = QNetworkReply::ConnectionRefusedError;
    const struct {
        RequestFailure failure;
        const char *check;
        const char *download;
    } cases[] = {
        {notFound,
         "There was a communication error with the website: the site was not found; is the computer online? Please "
         "try again later.",
         "The update could not be downloaded: the site was not found; is the computer online?\n\nNothing was saved."},
        {refused,
         "There was a communication error with the website: the site refused the connection. Please try again later.",
         "The update could not be downloaded: the site refused the connection.\n\nNothing was saved."},
        {RequestFailure::ofStatus(QUrl(), 404),
         "There was a communication error with the website: the site answered with an error (status 404). Please "
         "try again later.",
         "The update could not be downloaded: the site answered with an error (status 404).\n\nNothing was saved."},
    };
    for (const auto &c : cases) {
        const QString reason = updates::failureReason(c.failure);
        SCOPED_TRACE(reason.toStdString());
        EXPECT_EQ(updates::communicationError(reason), QLatin1String(c.check));
        EXPECT_EQ(updates::downloadError(reason), QLatin1String(c.download));
    }
}

TEST(UpdateFeed, ProgressIsShownInWholeKilobytes)
{
    // A kilobyte is 1024 bytes and the remainder is dropped: 1,536,000 / 1024 gives 1,500, and
    // 2047 bytes are still 1KB.
    const struct {
        qint64 bytes;
        const char *shown;
    } cases[] = {
        {1'536'000, "Downloading: 1,500KB downloaded..."},
        {1023, "Downloading: 0KB downloaded..."},
        {1024, "Downloading: 1KB downloaded..."},
        {2047, "Downloading: 1KB downloaded..."},
        {1024LL * 1'234'567, "Downloading: 1,234,567KB downloaded..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(updates::progressText(c.bytes), c.shown);
    }
}

TEST(UpdateFeed, TheDownloadAddressIsHttpsAndTheMakersHostsAreAskedOverHttps)
{
    // Plain http is raised to https for the quolm.com hosts, and the port 80 that belongs to http
    // is dropped; for another host http is refused. Outer spaces are trimmed and an inner one
    // becomes %20. A missing scheme, ftp or file gives an empty URL.
    const struct {
        const char *given;
        const char *used; // empty: refused
    } cases[] = {
        {"http://downloads.quolm.com/MRV460.zip", "https://downloads.quolm.com/MRV460.zip"},
        {"http://WWW.QUOLM.COM:80/MRV460.zip", "https://www.quolm.com/MRV460.zip"},
        {"https://downloads.quolm.com/MRV460.zip", "https://downloads.quolm.com/MRV460.zip"},
        {"http://mirror.example.org/MRV460.zip", ""},
        {" https://downloads.quolm.com/a b.zip ", "https://downloads.quolm.com/a%20b.zip"},
        {"ftp://downloads.quolm.com/MRV460.zip", ""},
        {"file:///etc/passwd", ""},
        {"MRV460.zip", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(updates::downloadUrl(QString::fromLatin1(c.given)).toString(QUrl::FullyEncoded), c.used);
    }
}

TEST(UpdateFeed, TheFileIsNamedByTheAddressAndNeverTakesAnExistingName)
{
    // The name is the last part of the decoded path, without the query: "a%2F..%2F..%2Fb.zip"
    // decodes to "a/../../b.zip" and leaves "b.zip". A backslash or colon becomes an underscore.
    // An empty name, or one starting with a dot, gives way to the fixed name.
    const struct {
        const char *url;
        const char *name;
    } names[] = {
        {"https://d.example/releases/MRV460.zip", "MRV460.zip"},
        {"https://d.example/get.php?file=MRV460.zip", "get.php"},
        {"https://d.example/releases/", "Merivane update"},
        {"https://d.example", "Merivane update"},
        {"https://d.example/a%2F..%2F..%2Fb.zip", "b.zip"},
        {"https://d.example/a%5Cb%3A.zip", "a_b_.zip"},
        {"https://d.example/..", "Merivane update"},
        {"https://d.example/.bashrc", "Merivane update"},
    };
    for (const auto &n : names) {
        SCOPED_TRACE(n.url);
        EXPECT_EQ(updates::downloadFileName(QUrl(QString::fromLatin1(n.url))), n.name);
    }

    TempHome home;
    const QString folder = home.path();
    EXPECT_EQ(updates::freePath(folder, "MRV460.zip"), folder + "/MRV460.zip");
    // With the plain name and number 2 both taken, the search goes on to 3. The number stands
    // before the extension, so the file keeps its type.
    writeFile(folder + "/MRV460.zip", "old");
    writeFile(folder + "/MRV460 2.zip", "old");
    EXPECT_EQ(updates::freePath(folder, "MRV460.zip"), folder + "/MRV460 3.zip");
    // QFile::exists() follows links and reports false when the target is gone, so freePath() has
    // to notice the link itself. Writing to that path would otherwise create the link's target.
    ASSERT_TRUE(QFile::link(folder + "/nowhere", folder + "/Merivane update"));
    EXPECT_EQ(updates::freePath(folder, "Merivane update"), folder + "/Merivane update 2")
        << "a dangling link counts as taken";
}

TEST(UpdateFeed, TheVersionLabelWritesEachNumberInFull)
{
    EXPECT_EQ(updates::versionLabel(4, 5, 7), "Version 4.5.7");
    EXPECT_EQ(updates::versionLabel(4, 10, 0), "Version 4.10.0");
}
