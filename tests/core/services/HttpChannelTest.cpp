#include "services/HttpChannel.h"
#include "FixtureHttpServer.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Heard {
    QList<QUrl> pages;
    QList<int> statuses;
    QList<QByteArray> contents;
    QList<QNetworkReply::NetworkError> failures;
};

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
}

// Runs the event loop until the channel is idle (or a generous limit passes).
void settle(HttpChannel &channel)
{
    QSignalSpy pages(&channel, &HttpChannel::pageReceived);
    QSignalSpy failures(&channel, &HttpChannel::failed);
    for (int i = 0; i < 100 && channel.busy(); ++i)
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
    ASSERT_TRUE(QTest::qWaitFor([&server] { return !server.requested.isEmpty(); })); // the slow request is under way
    channel.get(server.url(QStringLiteral("/fast")));
    settle(channel);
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
    channel.get(server.url(QStringLiteral("/late")), {}, 200);
    settle(channel);

    EXPECT_TRUE(heard.pages.isEmpty());
    ASSERT_EQ(heard.failures.size(), 2);
    EXPECT_EQ(heard.failures[1], QNetworkReply::OperationCanceledError) << "the time-out";
}
