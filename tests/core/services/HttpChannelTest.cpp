/*
 * Drives an HttpChannel against local servers and checks what it reports for whole, failing,
 * oversized, slow and redirected replies. A typical test scripts a reply for a path, connects a
 * recorder to the channel's signals, sends the request, runs the event loop until the channel is
 * idle and then compares the record. The recorder has to be connected before the request goes out,
 * because signals are not replayed. Network manager and channel are made anew for each test or
 * table case, so no leftover reply passes from one to the next.
 */
#include "services/HttpChannel.h"
#include "FixtureHttpServer.h"
#include "QtPrinters.h"

#include <QNetworkAccessManager>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Record of what one channel emitted. One slot appends to pages, statuses and contents together,
// so the same index in them belongs to the same reply; failures and reasons are filled from two
// separate signals.
struct Heard {
    QList<QUrl> pages;
    QList<int> statuses;
    QList<QByteArray> contents;
    QList<QNetworkReply::NetworkError> failures;
    QList<RequestFailure> reasons;
};

// The slots append through a reference, so heard must stay alive while the event loop can still
// deliver the channel's signals.
void listen(HttpChannel &channel, Heard &heard)
{
    QObject::connect(&channel, &HttpChannel::pageReceived,
                     [&heard](const QUrl &url, int status, const HttpChannel::Headers &, const QByteArray &content) {
                         heard.pages.append(url);
                         heard.statuses.append(status);
                         heard.contents.append(content);
                     });
    QObject::connect(&channel, &HttpChannel::failed,
                     [&heard](const QUrl &, QNetworkReply::NetworkError error) { heard.failures.append(error); });
    QObject::connect(&channel, &HttpChannel::requestFailed,
                     [&heard](const RequestFailure &failure) { heard.reasons.append(failure); });
}

// Runs the event loop until the channel is idle (or a generous limit passes).
void settle(HttpChannel &channel)
{
    QSignalSpy pages(&channel, &HttpChannel::pageReceived);
    QSignalSpy failures(&channel, &HttpChannel::failed);
    // At most 200 waits of 50 ms, about 10 s. A wait ends early when a page arrives; a failure
    // does not wake it and is noticed by the next busy() check, up to 50 ms later.
    for (int i = 0; i < 200 && channel.busy(); ++i)
        pages.wait(50);
    QCoreApplication::processEvents();
}

} // namespace

TEST(HttpChannel, DeliversEveryStatusWithItsContent)
{
    FixtureHttpServer server;
    server.serve(QStringLiteral("/quote"), {200, "IBM,141.5", {}, 0, false});
    QNetworkAccessManager network;
    HttpChannel channel(&network);
    Heard heard;
    listen(channel, heard);

    channel.get(server.url(QStringLiteral("/quote")));
    settle(channel);
    // Nothing is served at this path, so the fixture answers 404. That has to come through
    // pageReceived like the 200, since an error status is still a reply.
    channel.get(server.url(QStringLiteral("/missing")));
    settle(channel);

    ASSERT_EQ(heard.statuses, (QList<int>{200, 404}));
    EXPECT_EQ(heard.contents[0], QByteArray("IBM,141.5"));
    EXPECT_TRUE(heard.failures.isEmpty());
}

TEST(HttpChannel, ANewRequestDropsTheOneInFlight)
{
    FixtureHttpServer server;
    server.serve(QStringLiteral("/slow"), {200, "old", {}, 300, false});
    server.serve(QStringLiteral("/fast"), {200, "new", {}, 0, false});
    QNetworkAccessManager network;
    HttpChannel channel(&network);
    Heard heard;
    listen(channel, heard);

    channel.get(server.url(QStringLiteral("/slow")));
    // Without this wait the second get could replace the first before it reached the server, and
    // no request in flight would be tested.
    ASSERT_TRUE(QTest::qWaitFor([&server] { return !server.requested.isEmpty(); })); // the slow request is under way
    channel.get(server.url(QStringLiteral("/fast")));
    settle(channel);
    // The channel is already idle here. The extra wait outlasts the 300 ms delay of the slow
    // reply, so a stray "old" would still land in heard.contents and fail the comparison.
    QSignalSpy(&channel, &HttpChannel::pageReceived).wait(400); // long enough for the slow reply

    ASSERT_EQ(heard.contents, (QList<QByteArray>{"new"}));
    EXPECT_TRUE(heard.failures.isEmpty()) << "an aborted request reports nothing";
}

TEST(HttpChannel, ReportsFailureWithoutAReply)
{
    FixtureHttpServer server;
    server.serve(QStringLiteral("/dropped"), {200, {}, {}, 0, true});
    server.serve(QStringLiteral("/late"), {200, "too late", {}, 2000, false});
    QNetworkAccessManager network;
    HttpChannel channel(&network);
    Heard heard;
    listen(channel, heard);

    channel.get(server.url(QStringLiteral("/dropped")));
    settle(channel);
    // The server holds this answer for 2000 ms while the request allows 200 ms, so the time-out
    // comes long before the content could.
    channel.get(server.url(QStringLiteral("/late")), {}, 200);
    settle(channel);

    EXPECT_TRUE(heard.pages.isEmpty());
    ASSERT_EQ(heard.failures.size(), 2);
    EXPECT_EQ(heard.failures[1], QNetworkReply::OperationCanceledError) << "the time-out";
}

TEST(HttpChannel, EveryReplyThatIsNotWholeIsAFailureWithItsReason)
{
    using Ending = FixtureHttpServer::Ending;
    using Kind = RequestFailure::Kind;
    // In order: body bytes, whole time-out in ms, a shorter time-out in ms, and redirects. The
    // chunked case sends two chunks of 0x10000 = 65,536 bytes, so the first just fits the 64 *
    // 1024 limit and the second goes over.
    const RequestLimits limits{64 * 1024, 3000, 300, 3};
    const struct {
        const char *what;
        // After status, body, headers, delay in ms and the drop flag come the Content-Length to
        // declare (-2 sends none), a count of further body bytes, and how the connection ends.
        FixtureHttpServer::Reply reply;
        RequestLimits limits;
        // The first case sends one byte and then goes silent, so TooLarge can come there just from
        // the declared length; waiting for the body would end in TimedOut.
        Kind kind;
        const char *reason;
    } cases[] = {
        {"declares a body over the limit",
         {200, "a", {}, 0, false, 300'000'000, 0, Ending::Silent},
         limits,
         Kind::TooLarge,
         "reply too large"},
        {"sends a body over the limit without declaring it",
         {200, "a", {}, 0, false, -2, 300'000'000},
         limits,
         Kind::TooLarge,
         "reply too large"},
        {"sends a chunked body over the limit",
         {200,
          "10000\r\n" + QByteArray(0x10000, 'c') + "\r\n10000\r\n" + QByteArray(0x10000, 'c') + "\r\n0\r\n\r\n",
          {{"Transfer-Encoding", "chunked"}},
          0,
          false,
          -2},
         limits,
         Kind::TooLarge,
         "reply too large"},
        {"ends before its Content-Length",
         {200, "IBM,141.5\r\n", {}, 0, false, 100},
         limits,
         Kind::Incomplete,
         "incomplete reply"},
        {"drops the connection mid-body",
         {200, "IBM,141.5\r\n", {}, 0, false, 100, 0, Ending::Reset},
         limits,
         Kind::Incomplete,
         "incomplete reply"},
        {"falls silent after its headers",
         {200, "IBM", {}, 0, false, 100, 0, Ending::Silent},
         limits,
         Kind::TimedOut,
         "timed out"},
        {"never answers", {200, "IBM", {}, 60'000}, limits, Kind::TimedOut, "timed out"},
        {"stays open past the whole time-out",
         {200, "IBM", {}, 0, false, 100, 0, Ending::Silent},
         RequestLimits{1024, 200, 0, 3},
         Kind::TimedOut,
         "timed out"},
        {"redirects to a file", FixtureHttpServer::redirect("file:///etc/passwd"), limits, Kind::RedirectRefused,
         "redirect refused"},
        {"redirects to ftp", FixtureHttpServer::redirect("ftp://127.0.0.1/quote"), limits, Kind::RedirectRefused,
         "redirect refused"},
        {"redirects in a loop", FixtureHttpServer::redirect("/reply"), limits, Kind::Network, "too many redirects"},
        {"closes without answering", {200, {}, {}, 0, true}, limits, Kind::Network, "connection closed by the server"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FixtureHttpServer server;
        server.serve(QStringLiteral("/reply"), c.reply);
        QNetworkAccessManager network;
        HttpChannel channel(&network);
        Heard heard;
        listen(channel, heard);

        channel.send(server.url(QStringLiteral("/reply?key=secret")), c.limits);
        settle(channel);

        EXPECT_TRUE(heard.pages.isEmpty()) << heard.statuses.value(0);
        // One report per failed request. The ASSERT also guards the index 0 used below, and it
        // leaves the whole test, so later cases do not run after a failure here.
        ASSERT_EQ(heard.reasons.size(), 1);
        EXPECT_EQ(heard.failures.size(), 1);
        EXPECT_EQ(heard.reasons[0].kind, c.kind);
        EXPECT_EQ(heard.reasons[0].reason(), c.reason);
        // The loop's redirects leave the query behind.
        EXPECT_TRUE(heard.reasons[0].shownUrl().startsWith(server.url(QStringLiteral("/reply")).toString()));
        EXPECT_FALSE(heard.reasons[0].shownUrl().contains(QLatin1String("secret")));
        // The undeclared oversize case has 300,000,000 bytes to send; staying under a third of
        // that shows the transfer was cut off and not read to its end.
        EXPECT_LT(server.bodyBytesSent, 100'000'000) << "the reply was not read whole";
    }
}

TEST(HttpChannel, ARefusedConnectionIsReported)
{
    // Listening without naming a port makes the system pick a free one, and closing the server
    // leaves a port where nothing listens. The number is read before close, since a closed server
    // reports port 0.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    QNetworkAccessManager network;
    HttpChannel channel(&network);
    Heard heard;
    listen(channel, heard);

    channel.send(QUrl(QStringLiteral("http://127.0.0.1:%1/quote").arg(port)), RequestLimits::quoteCsv());
    settle(channel);

    ASSERT_EQ(heard.reasons.size(), 1);
    EXPECT_EQ(heard.reasons[0].reason(), "connection refused");
}

TEST(HttpChannel, AWholeReplyArrivesThroughRedirectsWithItsHeadersSent)
{
    // The limit below is 1024 bytes and a body of exactly 1024 passes, so the bound is inclusive.
    // The chunks of 4 and 5 bytes arrive joined as the 9 bytes IBM,141.5 without their framing,
    // and a 503 is delivered as content, not as a failure.
    const struct {
        const char *what;
        FixtureHttpServer::Reply reply;
        QByteArray content;
    } cases[] = {
        {"at its Content-Length", {200, "IBM,141.5\r\n"}, "IBM,141.5\r\n"},
        {"exactly at the limit", {200, QByteArray(1024, 'x')}, QByteArray(1024, 'x')},
        {"ended by the connection", {200, "IBM,141.5\r\n", {}, 0, false, -2}, "IBM,141.5\r\n"},
        {"chunked",
         {200, "4\r\nIBM,\r\n5\r\n141.5\r\n0\r\n\r\n", {{"Transfer-Encoding", "chunked"}}, 0, false, -2},
         "IBM,141.5"},
        {"with an error status", {503, "busy"}, "busy"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FixtureHttpServer server;
        server.serve(QStringLiteral("/moved"), FixtureHttpServer::redirect("/quote", 301));
        server.serve(QStringLiteral("/quote"), c.reply);
        QNetworkAccessManager network;
        HttpChannel channel(&network);
        Heard heard;
        listen(channel, heard);

        channel.send(server.url(QStringLiteral("/moved?s=IBM")), {1024, 3000, 1000, 3},
                     {{"User-Agent", "Merivane/test"}});
        settle(channel);

        ASSERT_EQ(heard.contents.size(), 1) << heard.reasons.value(0).reason().toStdString();
        EXPECT_EQ(heard.contents[0], c.content);
        // The reported page is the address after the redirect. The query is gone, because the
        // redirect names /quote alone.
        EXPECT_EQ(heard.pages[0], server.url(QStringLiteral("/quote")));
        // Qt may send the redirected GET again when it first went out on the connection the
        // fixture was closing; the reply still comes once.
        EXPECT_EQ(server.requested.value(0), "/moved?s=IBM");
        ASSERT_GE(server.requested.size(), 2);
        for (const QString &target : server.requested.mid(1))
            EXPECT_EQ(target, "/quote");
        EXPECT_EQ(server.requests.value(0).header("user-agent"), "Merivane/test");
    }
}

// Without redirects allowed the redirect reply itself arrives, headers and all, and nothing is
// asked of the address it names.
TEST(HttpChannel, DeliversARedirectAsItIsWhenNoneMayBeFollowed)
{
    FixtureHttpServer server;
    server.serve(QStringLiteral("/moved"), FixtureHttpServer::redirect("/shares/WES", 301));
    server.serve(QStringLiteral("/shares/WES"), {200, "page"});
    QNetworkAccessManager network;
    HttpChannel channel(&network);
    HttpChannel::Headers headers;
    int status = 0;
    QObject::connect(&channel, &HttpChannel::pageReceived,
                     [&](const QUrl &, int replyStatus, const HttpChannel::Headers &replyHeaders, const QByteArray &) {
                         status = replyStatus;
                         headers = replyHeaders;
                     });
    RequestLimits limits = RequestLimits::page();
    limits.maxRedirects = 0;

    channel.send(server.url(QStringLiteral("/moved")), limits);
    settle(channel);
    EXPECT_EQ(status, 301);
    // Header names have no fixed case, so the name is lower-cased before it is compared.
    const auto location = std::find_if(headers.begin(), headers.end(),
                                       [](const auto &header) { return header.first.toLower() == "location"; });
    ASSERT_NE(location, headers.end());
    EXPECT_EQ(location->second, "/shares/WES");
    // The single entry proves that /shares/WES, which the server would have answered, was not
    // requested.
    EXPECT_EQ(server.requested, QStringList{QStringLiteral("/moved")});
}

TEST(HttpChannel, ReportsTheBytesReceivedAgainstTheLengthTheReplyDeclares)
{
    // With -1 the fixture declares the body's own size, so the total is 300,000; with -2 it sends
    // no length, and the channel reports the total as -1.
    const struct {
        qint64 contentLength; // as FixtureHttpServer sends it
        qint64 total;         // as reported
    } cases[] = {{-1, 300'000}, {-2, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.contentLength);
        FixtureHttpServer server;
        server.serve(QStringLiteral("/file"), {200, QByteArray(300'000, 'x'), {}, 0, false, c.contentLength});
        QNetworkAccessManager network;
        HttpChannel channel(&network);
        QList<QPair<qint64, qint64>> reports;
        QObject::connect(&channel, &HttpChannel::receiveProgress, [&reports](qint64 received, qint64 total) {
            reports.append({received, total});
        });
        Heard heard;
        listen(channel, heard);
        channel.get(server.url(QStringLiteral("/file")));
        settle(channel);
        ASSERT_EQ(heard.contents.size(), 1);
        ASSERT_FALSE(reports.isEmpty());
        // The last report must reach the full body size even where the total is unknown.
        EXPECT_EQ(reports.last(), (QPair<qint64, qint64>{300'000, c.total}));
        for (qsizetype i = 1; i < reports.size(); ++i)
            EXPECT_GT(reports[i].first, reports[i - 1].first) << "only when bytes arrive";
    }
}
