#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A local HTTP server for tests of outside services: it listens on 127.0.0.1 and answers each
// request target (path and query) with a prepared reply, or, when no reply is prepared for the
// whole target, the reply prepared for its path. A reply can come after a delay, drop the
// connection, claim a longer body than it sends, stream a huge body, or fall silent. An unknown
// target gets 404.
class FixtureHttpServer : public QObject {
    Q_OBJECT

public:
    enum class Ending {
        Close,  // close the connection when everything is sent
        Reset,  // reset it instead, as a dropped connection does
        Silent, // keep it open and send nothing more
    };

    struct Reply {
        int status = 200;
        QByteArray body = {};
        QList<QPair<QByteArray, QByteArray>> headers = {};
        int delayMs = 0;
        bool drop = false; // close without answering
        // The Content-Length sent: -1 the body's own, -2 none (the body ends with the connection).
        qint64 contentLength = -1;
        // Bytes of filler sent after the body, as fast as the client takes them.
        qint64 fillerBytes = 0;
        Ending ending = Ending::Close;
    };

    struct Request {
        QString target; // path and query, as sent
        QList<QPair<QByteArray, QByteArray>> headers = {};
        QByteArray header(const QByteArray &name) const; // by name, without regard to case
    };

    FixtureHttpServer();
    void serve(const QString &target, const Reply &reply);
    QUrl url(const QString &target) const;
    // "http://127.0.0.1:port": the scheme, host and port alone.
    QUrl origin() const;
    // A reply that sends the client to `location` with `status`.
    static Reply redirect(const QByteArray &location, int status = 302);

    QStringList requested;    // request targets, in the order they arrived
    QList<Request> requests;  // the same, with their headers
    qint64 bodyBytesSent = 0; // body and filler bytes written for the latest request

private:
    void nextRequest(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &head);

    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
};
