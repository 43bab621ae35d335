#include "services/HttpChannel.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <algorithm>
#include <utility>

namespace {

// Whether an error with a status still leaves a whole reply: the server answered (404, 500...)
// and the body came in full. Connection, proxy and protocol errors leave none.
bool isAnswerError(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::NoError || (error >= QNetworkReply::ContentAccessDenied && error < 300) ||
           (error >= QNetworkReply::InternalServerError && error < 500);
}

// The body is known to be cut short only when it is sent as it is, not compressed.
bool isShorterThanDeclared(const QNetworkReply *reply, qint64 received)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    return length.isValid() && (encoding.isEmpty() || encoding == "identity") && received < length.toLongLong();
}

} // namespace

HttpChannel::HttpChannel(QNetworkAccessManager *network, QObject *parent) : QObject(parent), m_network(network)
{
    m_whole.setSingleShot(true);
    m_silence.setSingleShot(true);
    connect(&m_whole, &QTimer::timeout, this,
            [this] { fail(RequestFailure::Kind::TimedOut, QNetworkReply::OperationCanceledError); });
    connect(&m_silence, &QTimer::timeout, this,
            [this] { fail(RequestFailure::Kind::TimedOut, QNetworkReply::OperationCanceledError); });
}

HttpChannel::~HttpChannel()
{
    abort();
}

void HttpChannel::get(const QUrl &url, const Headers &requestHeaders, int timeoutMs)
{
    RequestLimits limits = RequestLimits::page();
    if (timeoutMs > 0)
        limits.silenceMs = timeoutMs;
    send(url, limits, requestHeaders);
}

void HttpChannel::send(const QUrl &url, const RequestLimits &limits, const Headers &requestHeaders)
{
    abort();
    m_limits = limits;
    QNetworkRequest request(url);
    for (const auto &[name, value] : requestHeaders)
        request.setRawHeader(name, value);
    // Never from https down to http; Qt follows no scheme but http and https. Without redirects
    // the redirect reply itself is delivered, for the caller to judge.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, limits.maxRedirects > 0
                                                                       ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                                       : QNetworkRequest::ManualRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.maxRedirects);
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        if (reply != m_reply)
            return;
        if (m_limits.silenceMs > 0)
            m_silence.start();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (m_limits.maxBytes > 0 && length.isValid() && length.toLongLong() > m_limits.maxBytes)
            fail(RequestFailure::Kind::TooLarge, QNetworkReply::UnknownContentError);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { read(reply); });
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl &to) {
        if (reply != m_reply)
            return;
        // Qt refuses these already; this keeps the rule whatever Qt's policy becomes.
        if (!requests::redirectAllowed(reply->url(), to))
            fail(RequestFailure::Kind::RedirectRefused, QNetworkReply::InsecureRedirectError);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    if (limits.totalMs > 0)
        m_whole.start(limits.totalMs);
    if (limits.silenceMs > 0)
        m_silence.start(limits.silenceMs);
}

void HttpChannel::abort()
{
    m_whole.stop();
    m_silence.stop();
    m_body.clear();
    if (QNetworkReply *reply = m_reply.data()) {
        m_reply.clear();
        // Its events are dropped: nothing of this request reaches the window any more.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void HttpChannel::read(QNetworkReply *reply)
{
    if (reply != m_reply)
        return;
    if (m_limits.silenceMs > 0)
        m_silence.start();
    // Read as it comes, so a reply over its limit is cut off there and never held whole. Never
    // more than the reply holds: asking it for more makes it look for more on every piece, which
    // took a short reply half as long again.
    const qsizetype before = m_body.size();
    const qint64 held = reply->bytesAvailable();
    m_body += reply->read(m_limits.maxBytes > 0 ? std::min(held, m_limits.maxBytes + 1 - m_body.size()) : held);
    if (m_limits.maxBytes > 0 && m_body.size() > m_limits.maxBytes) {
        fail(RequestFailure::Kind::TooLarge, QNetworkReply::UnknownContentError);
        return;
    }
    if (m_body.size() > before) {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        emit receiveProgress(m_body.size(), length.isValid() ? length.toLongLong() : -1);
    }
}

void HttpChannel::finished(QNetworkReply *reply)
{
    if (reply != m_reply)
        return;
    read(reply);
    if (reply != m_reply) // it passed its limit
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (status.isValid() && status.toInt() / 100 == 3 &&
        (error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::InsecureRedirectError)) {
        // Qt refuses a redirect to a scheme it cannot fetch before asking.
        fail(RequestFailure::Kind::RedirectRefused, QNetworkReply::InsecureRedirectError);
        return;
    }
    if (status.isValid() && (error == QNetworkReply::RemoteHostClosedError || status.toInt() < 200)) {
        // The headers came and the body did not end as they said it would; or, when Qt's retry
        // on a closing connection comes to nothing, it reports no real status (100).
        fail(RequestFailure::Kind::Incomplete, QNetworkReply::RemoteHostClosedError);
        return;
    }
    if (!status.isValid() || !isAnswerError(error)) {
        fail(RequestFailure::Kind::Network, error);
        return;
    }
    if (isShorterThanDeclared(reply, m_body.size())) {
        fail(RequestFailure::Kind::Incomplete, QNetworkReply::RemoteHostClosedError);
        return;
    }
    const QUrl url = reply->url();
    const Headers headers = reply->rawHeaderPairs();
    const QByteArray content = std::exchange(m_body, {});
    abort();
    emit pageReceived(url, status.toInt(), headers, content);
}

void HttpChannel::fail(RequestFailure::Kind kind, QNetworkReply::NetworkError error)
{
    QNetworkReply *reply = m_reply.data();
    if (!reply)
        return;
    RequestFailure failure;
    failure.kind = kind;
    failure.url = reply->url();
    failure.error = error;
    abort();
    emit failed(failure.url, failure.error);
    emit requestFailed(failure);
}
