#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;

// One connection of a window to outside services. Requests go out one at a time: a new request
// aborts the one in flight, and nothing more is heard of it. Each request names its whole URL.
// Certificates are always checked.
class HttpChannel : public QObject {
    Q_OBJECT

public:
    using Headers = QList<QNetworkReply::RawHeaderPair>;

    HttpChannel(QNetworkAccessManager *network, QObject *parent = nullptr);
    ~HttpChannel() override;

    // A GET; timeoutMs 0 waits as long as the network does.
    void get(const QUrl &url, const Headers &requestHeaders = {}, int timeoutMs = 0);
    void abort();
    bool busy() const { return !m_reply.isNull(); }

signals:
    // The reply arrived, whatever its HTTP status.
    void pageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers, const QByteArray &content);
    // No reply: the connection failed or the time-out passed.
    void failed(const QUrl &url, QNetworkReply::NetworkError error);

private:
    void finished(QNetworkReply *reply);

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
};
