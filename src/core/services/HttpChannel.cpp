#include "services/HttpChannel.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

HttpChannel::HttpChannel(QNetworkAccessManager *network, QObject *parent) : QObject(parent), m_network(network) {}

HttpChannel::~HttpChannel()
{
    abort();
}

void HttpChannel::get(const QUrl &url, const Headers &requestHeaders, int timeoutMs)
{
    abort();
    QNetworkRequest request(url);
    for (const auto &[name, value] : requestHeaders)
        request.setRawHeader(name, value);
    if (timeoutMs > 0)
        request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

void HttpChannel::abort()
{
    if (QNetworkReply *reply = m_reply.data()) {
        m_reply.clear();
        // Its events are dropped: nothing of this request reaches the window any more.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void HttpChannel::finished(QNetworkReply *reply)
{
    if (reply != m_reply)
        return;
    m_reply.clear();
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        emit pageReceived(reply->url(), status.toInt(), reply->rawHeaderPairs(), reply->readAll());
    else
        emit failed(reply->url(), reply->error());
}
