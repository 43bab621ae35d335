/*
 * Runs the update window from the Help menu against a local server that plays both the version
 * feed and the download site. A test serves a feed, queues the answers to the boxes it expects,
 * and calls check(), which opens the window and waits until it has gone or a given condition
 * holds. The prompts record each message and question together with the window's label and bar at
 * that moment, because the window is usually deleted before the test can look. The tests then
 * compare the words shown, the requests the server got, the addresses opened and the files left in
 * the Downloads folder of a temporary home.
 */
#include "dialogs/updateWindow.h"
#include "AppState.h"
#include "Controls.h"
#include "FixtureHttpServer.h"
#include "MenuCommands.h"
#include "QtPrinters.h"
#include "RecordingUrlOpener.h"
#include "services/Endpoints.h"
#include "services/RequestLimits.h"
#include "study_window/ssWindow.h"

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/resource.h>

// The update check through the Help menu against a local feed; the real update site is never
// asked.

namespace {

const char *const kFeed = "/updates/update3.xml";

// Builds the whole expected sentence around a reason, so the failure tables need to list only the
// part that differs.
QString communicationError(const char *reason)
{
    return QStringLiteral("There was a communication error with the website: %1. Please try again later.")
        .arg(QLatin1String(reason));
}

QString downloadError(const char *reason)
{
    return QStringLiteral("The update could not be downloaded: %1.\n\nNothing was saved.").arg(QLatin1String(reason));
}

// Remembers what the update window's status line and bar showed as each box came up.
class WatchingPrompts : public ScriptedPrompts {
public:
    QStringList labels;
    // Holds the bar's maximum at the latest box; -1 means that no box has come up while an update
    // window existed.
    int barMaximum = -1;

    void message(QWidget *parent, const QString &text) override
    {
        // The state is taken before the base class answers, since the window may change or close
        // once it has its answer.
        watch();
        ScriptedPrompts::message(parent, text);
    }
    int choose(QWidget *parent, const QString &text, const QStringList &buttons) override
    {
        watch();
        return ScriptedPrompts::choose(parent, text, buttons);
    }

private:
    void watch()
    {
        // Boxes raised while no update window exists leave no label, so the label list can be
        // shorter than the list of boxes.
        if (updateWindow *window = updateWindow::existing()) {
            labels.append(control<QLabel>(window, "StaticText1")->text());
            barMaximum = control<QProgressBar>(window, "ProgressBar1")->maximum();
        }
    }
};

// A release of `size` bytes that begins as a zip archive does.
QByteArray archive(qsizetype size)
{
    // The size must be at least 4, because the signature takes the first four bytes and the filler
    // the rest. The explicit length 4 keeps the array to exactly those bytes.
    return QByteArray("PK\x03\x04", 4) + QByteArray(size - 4, 'z');
}

// The pieces are joined as they stand, without XML escaping, so a version or address holding & or
// < would change the document itself. Some tests use that freedom to leave the version empty or
// blank.
QByteArray feed(const QByteArray &version, const QByteArray &free, const QByteArray &url)
{
    return "<?xml version=\"1.0\"?>\n<update><CurrentVersion>" + version + "</CurrentVersion>" +
           "<Description>Faster graphs.</Description><Free>" + free + "</Free><DownloadURLOSX>" + url +
           "</DownloadURLOSX></update>\n";
}

class UpdateCheck : public testing::Test {
protected:
    UpdateCheck() : local(server.origin()) { window.show(); }
    ~UpdateCheck() override
    {
        // A test may end with the window still open, for instance after a failed assertion; it is
        // closed and its posted deletion run before the members it relies on are destroyed.
        if (updateWindow *open = updateWindow::existing())
            open->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Chooses "Check for Updates" and waits until the window has closed or `until` holds.
    QPointer<updateWindow> check(const std::function<bool()> &until = {})
    {
        EXPECT_TRUE(chooseMenuItem(window, "HelpCheckforUpdates"));
        // A guarded pointer, so the wait below can see the window's deletion as a null and callers
        // can write EXPECT_FALSE(check()) for "the window ended".
        QPointer<updateWindow> shown = updateWindow::existing();
        EXPECT_TRUE(shown && shown->isVisible() && shown->isModal());
        // An empty `until` is never called. Without one, the window's deletion is the only way for
        // the wait to succeed within ten seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown || (until && until()); }, 10'000));
        return shown;
    }

    QString downloads() const { return app.home.path() + QStringLiteral("/Downloads"); }
    // A Downloads folder that does not exist also gives an empty list, so tests may call this
    // whether or not the folder was ever made. Hidden files are not listed here.
    QStringList downloaded() const { return QDir(downloads()).entryList(QDir::Files | QDir::System); }

    FreshApp app;
    // The tests of this fixture read these prompts, not the ones inside app, because only these
    // also note the window's label and bar.
    WatchingPrompts prompts;
    RecordingUrlOpener urls;
    FixtureHttpServer server;
    // Built from the server's origin, so it must come after the server, and before the window
    // whose menu starts the requests.
    endpoints::ScopedEndpoints local;
    ssWindow window;
};

} // namespace

TEST_F(UpdateCheck, TheWindowAsksTheFeedAsItOpens)
{
    // The reply is held back for 300 ms, which keeps the window in its checking state while the
    // title, label and bar are read.
    server.serve(kFeed, {200, feed("4.5.7", "Yes", "http://x/y.zip"), {}, 300});
    EXPECT_TRUE(chooseMenuItem(window, "HelpCheckforUpdates"));
    updateWindow *shown = updateWindow::existing();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), "Update");
    EXPECT_EQ(shown->size(), QSize(300, 120));
    EXPECT_EQ(control<QLabel>(shown, "StaticText1")->text(), "Checking for updates...");
    // A progress bar whose minimum and maximum are both 0 is drawn by Qt as busy, with no
    // percentage.
    EXPECT_EQ(control<QProgressBar>(shown, "ProgressBar1")->maximum(), 0) << "busy";
    // Being the default button is also what lets Return cancel the check in a later test.
    EXPECT_TRUE(control<QPushButton>(shown, "PushButton1")->isDefault());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server.requested.isEmpty(); }));
    EXPECT_EQ(server.requested, QStringList{kFeed});
    EXPECT_TRUE(server.requests.first().header("User-Agent").startsWith("Merivane/"));
}

TEST_F(UpdateCheck, EveryOtherVersionIsOfferedNamingBothVersions)
{
    const QString current = QStringLiteral("You are using the current version. No update is available.");
    const struct {
        const char *version;
        const char *free;
        const char *offer; // empty: the running version is current
    } cases[] = {
        {"4.5.7", "Yes", ""},
        {"4.5.7.1", "No", ""},
        {"4.6.0", "yes",
         "Version 4.6.0 is now available. (You are using version 4.5.7.) This is a free upgrade. Would you like to "
         "automatically download this update?"},
        {"4.5", "No",
         "Version 4.5 is now available. (You are using version 4.5.7.) This is a paid upgrade. Would you like to "
         "automatically download the trial version?"},
        {"4.4.12", "Yes",
         "Version 4.4.12 is now available. (You are using version 4.5.7.) This is a free upgrade. Would you like to "
         "automatically download this update?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        // The prompts live as long as the test, so what an earlier case recorded is cleared before
        // the next one is compared with complete lists.
        prompts.messages.clear();
        prompts.questions.clear();
        prompts.labels.clear();
        prompts.offerTitles.clear();
        server.serve(kFeed, {200, feed(c.version, c.free, "http://127.0.0.1/MRV.zip")});
        const QPointer<updateWindow> shown = check();
        EXPECT_FALSE(shown) << "the window ends";
        if (!*c.offer) {
            EXPECT_EQ(prompts.messages, QStringList{current});
            EXPECT_EQ(prompts.labels, QStringList{"This version is current."});
            EXPECT_TRUE(prompts.questions.isEmpty());
        } else {
            // No answer scripted: the offer is cancelled, which ends the window.
            EXPECT_TRUE(prompts.messages.isEmpty());
            EXPECT_EQ(prompts.questions, QStringList{QString::fromLatin1(c.offer) + "\n\nFaster graphs."});
            EXPECT_EQ(prompts.offerTitles, QStringList{"New version available!"});
            // Only the latest set of buttons is compared, as the list of sets is not cleared
            // between cases.
            EXPECT_EQ(prompts.offered.last(), (QStringList{"Download", "Go to Website", "Cancel"}));
        }
    }
    EXPECT_TRUE(urls.opened.isEmpty());
}

TEST_F(UpdateCheck, TheAutomaticCheckClosesQuietlyOnACurrentVersion)
{
    // The 200 ms delay leaves time to set the flag below before the feed's answer is dealt with.
    server.serve(kFeed, {200, feed("4.5.7", "Yes", "http://x/y.zip"), {}, 200});
    EXPECT_TRUE(chooseMenuItem(window, "HelpCheckforUpdates"));
    QPointer<updateWindow> shown = updateWindow::existing();
    ASSERT_TRUE(shown);
    shown->automaticCheck = true; // nothing in the program sets it
    // The window must go by itself, without a box: the feed names the running version, which in
    // the ordinary check would bring up a message.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown; }));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// Each failure is told in words, and while the feed comes the window says that it checks.
TEST_F(UpdateCheck, AFeedNotWholeOrNotAnsweredWith200IsACommunicationError)
{
    // A complete feed that would lead to an offer. Using it as the body of the 404, 500 and 301
    // replies shows that the status alone rules them out.
    const QByteArray whole = feed("4.6.0", "Yes", "http://x/y.zip");
    const char *const noFeed = "its reply held no update information";
    // The 301 is given no headers and so names no address to go on to. A version of only spaces
    // and a line break counts as missing, like an empty one. Taking out one end tag makes the XML
    // malformed, whereas taking out the Free element leaves it well formed but incomplete; both
    // get the same message.
    const struct {
        const char *what;
        FixtureHttpServer::Reply reply;
        const char *reason;
    } cases[] = {
        {"not found", {404, whole}, "the site answered with an error (status 404)"},
        {"server error", {500, whole}, "the site answered with an error (status 500)"},
        {"moved, nowhere to go", {301, whole}, "the site sent the request on to an address that is not followed"},
        {"no Free element", {200, QByteArray(whole).replace("<Free>Yes</Free>", "")}, noFeed},
        {"no end tag", {200, QByteArray(whole).replace("</DownloadURLOSX>", "")}, noFeed},
        {"no version", {200, feed("", "Yes", "http://x/y.zip")}, noFeed},
        {"a blank version", {200, feed(" \n ", "Yes", "http://x/y.zip")}, noFeed},
        {"empty", {200, ""}, noFeed},
        {"too large", {200, QByteArray(100'000, 'x')}, "its reply was far larger than expected"},
        {"cut off", {200, whole, {}, 0, false, 5000}, "the connection ended before the whole reply came"},
        {"silent",
         {200, "<update>", {}, 0, false, 5000, 0, FixtureHttpServer::Ending::Silent},
         "the site did not answer in time"},
    };
    // Stays in force to the end of the test and keeps the silent case within the ten seconds of
    // check().
    const ScopedRequestTimeouts quick(3000, 1500);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        prompts.messages.clear();
        prompts.labels.clear();
        server.serve(kFeed, c.reply);
        const QPointer<updateWindow> shown = check();
        EXPECT_FALSE(shown);
        EXPECT_EQ(prompts.messages, QStringList{communicationError(c.reason)});
        // The label must still say that it is checking when the error comes up, and the single
        // entry also shows that just one box was raised.
        EXPECT_EQ(prompts.labels, QStringList{"Checking for updates..."});
        EXPECT_TRUE(prompts.questions.isEmpty()) << "no offer";
    }
    // The dropped connection is held to its message alone; the label is not compared for it.
    server.serve(kFeed, {200, "", {}, 0, true});
    prompts.messages.clear();
    EXPECT_FALSE(check());
    EXPECT_EQ(prompts.messages, QStringList{communicationError("the site closed the connection")});
}

TEST_F(UpdateCheck, CancelEndsTheCheckAndNothingOfItsRequestFollows)
{
    const struct {
        const char *how;
        std::function<void(updateWindow &)> cancel;
    } cases[] = {
        {"the Cancel button",
         [](updateWindow &shown) { QTest::mouseClick(control<QPushButton>(shown, "PushButton1"), Qt::LeftButton); }},
        {"Escape", [](updateWindow &shown) { QTest::keyClick(&shown, Qt::Key_Escape); }},
        {"Return", [](updateWindow &shown) { QTest::keyClick(&shown, Qt::Key_Return); }},
        {"the title bar's close button", [](updateWindow &shown) { shown.close(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        server.requested.clear();
        server.serve(kFeed, {200, feed("4.6.0", "Yes", "http://x/y.zip"), {}, 300});
        EXPECT_TRUE(chooseMenuItem(window, "HelpCheckforUpdates"));
        QPointer<updateWindow> shown = updateWindow::existing();
        ASSERT_TRUE(shown);
        // Cancelling waits until the server has the request, so each way of cancelling meets a
        // reply that is still on its way.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !server.requested.isEmpty(); }));
        c.cancel(*shown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown; }));
        QTest::qWait(500); // past the reply's delay
        // Nothing is cleared between the cases, so a box raised late by an earlier one would also
        // be caught here.
        EXPECT_TRUE(prompts.messages.isEmpty());
        EXPECT_TRUE(prompts.questions.isEmpty());
    }
}

TEST_F(UpdateCheck, GoToWebsiteOpensTheMakersHomePageAndLeavesTheWindowOpen)
{
    server.serve(kFeed, {200, feed("4.6.0", "Yes", "http://x/y.zip")});
    prompts.choices.enqueue("Go to Website");
    // The window is expected to stay, so the wait ends on the opened address instead of on the
    // window's deletion.
    QPointer<updateWindow> shown = check([this] { return !urls.opened.isEmpty(); });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(control<QProgressBar>(shown, "ProgressBar1")->isVisible());
    // The home page is the server's own root because the endpoints have been pointed at the local
    // origin.
    EXPECT_EQ(urls.opened, QList<QUrl>{server.url("/")});
    QTest::mouseClick(control<QPushButton>(shown, "PushButton1"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown; }));
}

TEST_F(UpdateCheck, TheDownloadGoesIntoDownloadsUnderAFreeNameAndIsNeverOpened)
{
    // 1,536,000 bytes are 1,500 times 1,024, which gives the 1,500KB of the label and the bar's
    // maximum of 1500 checked below.
    const QByteArray release = archive(1'536'000);
    server.serve("/files/MRV460.zip", {200, release});
    server.serve(kFeed, {200, feed("4.6.0", "Yes", server.url("/files/MRV460.zip").toEncoded())});
    // Takes the plain name beforehand, so the first download must become "MRV460 2.zip". That file
    // stays for the second case, which must therefore become "MRV460 3.zip"; the order of the
    // cases matters.
    writeFile(downloads() + "/MRV460.zip", "an older file");
    const struct {
        const char *answer;
        const char *name;
        bool folderShown;
    } cases[] = {{"Show Folder", "MRV460 2.zip", true}, {"No", "MRV460 3.zip", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        urls.opened.clear();
        prompts.questions.clear();
        prompts.labels.clear();
        prompts.choices.clear();
        // The answers are used in the order queued: the first for the offer, the second for the
        // question after the download.
        prompts.choices << "Download" << c.answer;
        EXPECT_FALSE(check());
        ASSERT_EQ(prompts.questions.size(), 2);
        EXPECT_EQ(prompts.questions.last(),
                  QStringLiteral("The file '%1' is in your Downloads folder:\n%2\n\nWould you "
                                 "like to see it in its folder?")
                      .arg(QString::fromLatin1(c.name), QDir::toNativeSeparators(downloads())));
        EXPECT_EQ(prompts.offerTitles.last(), "Download Complete!");
        EXPECT_EQ(prompts.offered.last(), (QStringList{"Show Folder", "No"}));
        EXPECT_EQ(prompts.labels.last(), "Downloading: 1,500KB downloaded...");
        EXPECT_EQ(prompts.barMaximum, 1500);
        EXPECT_EQ(readFile(downloads() + u'/' + c.name), release);
        EXPECT_EQ(urls.opened, c.folderShown ? QList<QUrl>{QUrl::fromLocalFile(downloads())} : QList<QUrl>{})
            << "the folder at most, never the file";
        EXPECT_TRUE(prompts.messages.isEmpty());
    }
    EXPECT_EQ(readFile(downloads() + "/MRV460.zip"), "an older file");
}

TEST_F(UpdateCheck, ADownloadThatIsNotTheWholeArchiveLeavesNoFileAndSaysSo)
{
    const QByteArray release = archive(1'000'000);
    // Both the header and the content count. Real archive bytes are refused when sent as
    // TEXT/HTML, whatever the letter case, and a reply labelled application/zip is refused when it
    // does not begin with the archive signature. An empty reply has no signature and fails in the
    // same way.
    const struct {
        const char *what;
        FixtureHttpServer::Reply reply;
        const char *reason;
    } cases[] = {
        {"cut off part-way",
         {200, release, {}, 0, false, 3'000'000},
         "the connection ended before the whole reply came"},
        {"not found", {404, "<html>Not Found</html>"}, "the site answered with an error (status 404)"},
        // A site in trouble may answer with its error page and status 200.
        {"an error page answered with 200",
         {200, "<html><h1>503 Service Unavailable</h1></html>", {{"Content-Type", "text/html; charset=utf-8"}}},
         "the site sent a web page instead of the update"},
        {"an archive's bytes sent as a web page",
         {200, release, {{"content-type", "TEXT/HTML"}}},
         "the site sent a web page instead of the update"},
        {"no archive, no content type",
         {200, "503 Service Unavailable"},
         "the site sent something that is not the update archive"},
        {"no archive sent as a zip",
         {200, QByteArray(4096, 'z'), {{"Content-Type", "application/zip"}}},
         "the site sent something that is not the update archive"},
        {"empty", {200, ""}, "the site sent something that is not the update archive"},
        {"silent",
         {200, release, {}, 0, false, 3'000'000, 0, FixtureHttpServer::Ending::Silent},
         "the site did not answer in time"},
    };
    const ScopedRequestTimeouts quick(5000, 1500);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        prompts.messages.clear();
        server.serve("/files/MRV460.zip", c.reply);
        server.serve(kFeed, {200, feed("4.6.0", "Yes", server.url("/files/MRV460.zip").toEncoded())});
        prompts.choices.clear();
        // Only the offer is answered, since a failed download must end in a message and not in the
        // question about the folder.
        prompts.choices << "Download";
        EXPECT_FALSE(check());
        EXPECT_EQ(prompts.messages, QStringList{downloadError(c.reason)});
        EXPECT_EQ(downloaded(), QStringList{});
    }
}

// A disk that fills up while the release is written: the user is told, and nothing of it is left.
TEST_F(UpdateCheck, ADownloadOntoAFullDiskLeavesNoFileAndSaysSo)
{
    server.serve("/files/MRV460.zip", {200, archive(3'000'000)});
    server.serve(kFeed, {200, feed("4.6.0", "Yes", server.url("/files/MRV460.zip").toEncoded())});
    // Made beforehand, so that the listing at the end looks into a folder that exists.
    ASSERT_TRUE(QDir().mkpath(downloads()));
    prompts.choices << "Download";
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write fails with an error instead, and the window can report it as it
    // would a full disk.
    const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, to 204,800 bytes against a release of 3,000,000. Keeping the
    // hard limit lets an unprivileged process raise the soft one again.
    const rlimit small{200 * 1024, before.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit is restored before the signal's handler, so the default action is not back in
    // force while the small limit still applies. The guard does this on an early return from an
    // assertion too.
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, ignored);
    });
    EXPECT_FALSE(check());
    ASSERT_EQ(prompts.messages.size(), 1) << prompts.messages.join(u'|').toStdString();
    EXPECT_TRUE(prompts.messages[0].startsWith("The update was downloaded but could not be saved.\n\n"))
        << prompts.messages[0].toStdString();
    // Hidden files are listed as well, unlike in downloaded(), so a partly written file under a
    // hidden name would be noticed.
    EXPECT_EQ(QDir(downloads()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{});
}

// Only a secure address is fetched: a file fetched without one could be changed on its way.
TEST_F(UpdateCheck, OnlyAnHttpsAddressIsFetched)
{
    server.serve("/files/MRV460.zip", {200, archive(4096)});
    // The server's own plain address is accepted in the other download tests because its host is
    // the one the endpoints name. Under another host name the same file has to be refused.
    QUrl elsewhere = server.url("/files/MRV460.zip");
    elsewhere.setHost(QStringLiteral("localhost")); // the same server, not the maker's host
    const struct {
        QByteArray address;
        const char *reason;
    } cases[] = {
        {"file:///etc/passwd", "its address is not a web address"},
        {elsewhere.toEncoded(), "its address does not use a secure connection (HTTPS)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        prompts.messages.clear();
        prompts.offerTitles.clear();
        server.requested.clear();
        server.serve(kFeed, {200, feed("4.6.0", "Yes", c.address)});
        prompts.choices << "Download";
        EXPECT_FALSE(check());
        EXPECT_EQ(prompts.messages, QStringList{downloadError(c.reason)});
        EXPECT_EQ(prompts.offerTitles, QStringList{"New version available!"}) << "no Download Complete!";
        // The feed is the sole request, so the address is turned down before anything is asked of
        // it and not after a reply.
        EXPECT_EQ(server.requested, QStringList{kFeed});
        EXPECT_EQ(downloaded(), QStringList{});
    }
}
