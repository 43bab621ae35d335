#include "services/RequestFailure.h"
#include "services/RequestLimits.h"

#include <gtest/gtest.h>

TEST(RequestFailure, ShownUrlsCarryNoLoginNoValueAndNoFragment)
{
    const struct {
        const char *url;
        const char *shown;
    } cases[] = {
        {"https://ssg.example.org/ssgfile?email=ann%40x.org&password=s%26cret&key=PT47kmd&ticker=BRK.B",
         "https://ssg.example.org/ssgfile?email=...&password=...&key=...&ticker=..."},
        {"https://ann:secret@feed.example.com:8443/datafeed/download.aspx?username=ann#top",
         "https://feed.example.com:8443/datafeed/download.aspx?username=..."},
        {"https://quotes.example.com/d/quotes.csv?f=sl1d1&s=IBM+T&r",
         "https://quotes.example.com/d/quotes.csv?f=...&s=...&r"},
        {"http://127.0.0.1:8080/sa32/BRK.B.ssg", "http://127.0.0.1:8080/sa32/BRK.B.ssg"},
        {"https://example.com/page?", "https://example.com/page?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        const QUrl url = QUrl::fromEncoded(c.url);
        EXPECT_EQ(requests::shownUrl(url), c.shown);
        RequestFailure failure;
        failure.url = url;
        EXPECT_EQ(failure.shownUrl(), c.shown);
    }
}

TEST(RequestFailure, RedirectsGoOnlyToTheWebAndNeverDownFromHttps)
{
    const struct {
        const char *from;
        const char *to;
        bool allowed;
    } cases[] = {
        {"http://a.example/x", "http://b.example/y", true},   {"http://a.example/x", "https://a.example/x", true},
        {"https://a.example/x", "https://b.example/y", true}, {"https://a.example/x", "HTTPS://b.example/y", true},
        {"https://a.example/x", "http://a.example/x", false}, {"http://a.example/x", "file:///etc/passwd", false},
        {"http://a.example/x", "ftp://a.example/x", false},   {"http://a.example/x", "data:text/plain,hi", false},
        {"http://a.example/x", "javascript:alert(1)", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(requests::redirectAllowed(QUrl(c.from), QUrl(c.to)), c.allowed) << c.from << " -> " << c.to;
}

TEST(RequestFailure, EachFailureHasAShortReason)
{
    using Kind = RequestFailure::Kind;
    const struct {
        Kind kind;
        QNetworkReply::NetworkError error;
        const char *reason;
    } cases[] = {
        {Kind::TimedOut, QNetworkReply::OperationCanceledError, "timed out"},
        {Kind::TooLarge, QNetworkReply::UnknownContentError, "reply too large"},
        {Kind::Incomplete, QNetworkReply::RemoteHostClosedError, "incomplete reply"},
        {Kind::RedirectRefused, QNetworkReply::InsecureRedirectError, "redirect refused"},
        {Kind::NoValue, QNetworkReply::NoError, "no usable value in the reply"},
        {Kind::Network, QNetworkReply::ConnectionRefusedError, "connection refused"},
        {Kind::Network, QNetworkReply::RemoteHostClosedError, "connection closed by the server"},
        {Kind::Network, QNetworkReply::HostNotFoundError, "server not found"},
        {Kind::Network, QNetworkReply::TimeoutError, "timed out"},
        {Kind::Network, QNetworkReply::SslHandshakeFailedError, "secure connection failed"},
        {Kind::Network, QNetworkReply::TooManyRedirectsError, "too many redirects"},
        {Kind::Network, QNetworkReply::TemporaryNetworkFailureError, "no network connection"},
        {Kind::Network, QNetworkReply::ProxyNotFoundError, "proxy failed"},
        {Kind::Network, QNetworkReply::ProtocolFailure, "network error"},
    };
    for (const auto &c : cases) {
        RequestFailure failure;
        failure.kind = c.kind;
        failure.error = c.error;
        EXPECT_EQ(failure.reason(), c.reason);
    }
    EXPECT_EQ(RequestFailure::ofStatus(QUrl("http://a.example/"), 503).reason(), "HTTP 503");
}

TEST(RequestFailure, TheMessageSaysWhatFailedWhyAndWhereWithoutValues)
{
    const RequestFailure failure =
        RequestFailure::ofStatus(QUrl("https://ann:pw@quotes.example.com/d/quotes.csv?s=IBM&key=abc"), 500);
    EXPECT_EQ(requests::failureMessage("The quote service could not be used", failure, "No price was changed."),
              "The quote service could not be used: HTTP 500.\nNo price was changed.\n\n"
              "https://quotes.example.com/d/quotes.csv?s=...&key=...");
    EXPECT_EQ(requests::failureMessage("The fetch failed", failure, {}),
              "The fetch failed: HTTP 500.\n\nhttps://quotes.example.com/d/quotes.csv?s=...&key=...");
}

TEST(RequestLimits, EachPresetBoundsSizeWholeTimeAndSilence)
{
    const QByteArray studyLine(80, 'x'); // a study line is rarely a quarter of this
    const QByteArray quoteLine = "\"BRK-B\",412.50,\"6/1/2026\"\r\n";
    const struct {
        const char *name;
        RequestLimits limits;
        qint64 fits; // what the preset must carry
    } cases[] = {
        {"studyText", RequestLimits::studyText(), 537 * (studyLine.size() + 2)},
        {"quoteCsv", RequestLimits::quoteCsv(), 1000 * quoteLine.size()},
        {"page", RequestLimits::page(), 2 * 1024 * 1024},
        {"commentaryFeed", RequestLimits::commentaryFeed(), 1024 * 1024},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(c.limits.maxBytes, c.fits);
        EXPECT_LE(c.limits.maxBytes, 16 * 1024 * 1024) << "never held whole when it is huge";
        EXPECT_GT(c.limits.silenceMs, 0);
        EXPECT_GT(c.limits.totalMs, c.limits.silenceMs);
        EXPECT_GT(c.limits.maxRedirects, 0);
        EXPECT_LE(c.limits.maxRedirects, 10);
    }
    EXPECT_LT(RequestLimits::studyText().maxBytes, RequestLimits::page().maxBytes);
}

TEST(RequestLimits, TestsShortenEveryPresetsTimeOutsForAWhile)
{
    const RequestLimits before = RequestLimits::studyText();
    {
        const ScopedRequestTimeouts shortened(300, 100);
        for (const RequestLimits &limits :
             {RequestLimits::studyText(), RequestLimits::quoteCsv(), RequestLimits::page()}) {
            EXPECT_EQ(limits.totalMs, 300);
            EXPECT_EQ(limits.silenceMs, 100);
        }
        EXPECT_EQ(RequestLimits::studyText().maxBytes, before.maxBytes);
    }
    EXPECT_EQ(RequestLimits::studyText().totalMs, before.totalMs);
    EXPECT_EQ(RequestLimits::studyText().silenceMs, before.silenceMs);
}
