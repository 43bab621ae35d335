#pragma once

#include "services/RequestFailure.h"
#include "services/RequestLimits.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;

// One connection of a window to outside services. Requests go out one at a time: a new request
// aborts the one in flight, and nothing more is heard of it. Each request names its whole URL
// and is held to its limits (size, whole time, silence). Certificates are always checked;
// redirects are followed only to http or https, never from https to http, and only a few times.
// Everything happens on the event loop: nothing here waits.
class HttpChannel : public QObject {
    Q_OBJECT

public:
    using Headers = QList<QNetworkReply::RawHeaderPair>;

    HttpChannel(QNetworkAccessManager *network, QObject *parent = nullptr);
    ~HttpChannel() override;

    // A GET held to `limits`.
    void send(const QUrl &url, const RequestLimits &limits, const Headers &requestHeaders = {});
    // A GET held to the page limits; a timeoutMs above 0 replaces their silence time-out.
    void get(const QUrl &url, const Headers &requestHeaders = {}, int timeoutMs = 0);
    void abort();
    bool busy() const { return !m_reply.isNull(); }

signals:
    // The whole reply arrived, whatever its HTTP status.
    void pageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers, const QByteArray &content);
    // No whole reply: the connection failed, a limit was passed, the body was cut short or a
    // redirect was refused. Both signals report each failure; listen to one of them.
    void failed(const QUrl &url, QNetworkReply::NetworkError error);
    void requestFailed(const RequestFailure &failure);
    // Bytes of the body received so far, and the whole body's length (-1 when the reply does not
    // say); after each piece that arrives.
    void receiveProgress(qint64 received, qint64 total);

private:
    void read(QNetworkReply *reply);
    void finished(QNetworkReply *reply);
    void fail(RequestFailure::Kind kind, QNetworkReply::NetworkError error);

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    RequestLimits m_limits;
    QByteArray m_body;
    QTimer m_whole;
    QTimer m_silence;
};
