#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

// A local HTTP server for tests of outside services: it listens on 127.0.0.1 and answers each
// path with a prepared reply (status, headers, body), after a delay, or drops the connection.
// An unknown path gets 404.
class FixtureHttpServer : public QObject {
    Q_OBJECT

public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int delayMs = 0;
        bool drop = false; // close without answering
    };

    FixtureHttpServer();
    void serve(const QString &path, const Reply &reply);
    QUrl url(const QString &path) const;

    QStringList requested; // request paths, in the order they arrived

private:
    void answer(class QTcpSocket *socket, const QString &path);

    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
};
