#include "FixtureHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

FixtureHttpServer::FixtureHttpServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                const QByteArray head = socket->peek(socket->bytesAvailable());
                if (!head.contains("\r\n\r\n") || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
                answer(socket, requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString());
            });
        }
    });
}

void FixtureHttpServer::serve(const QString &path, const Reply &reply)
{
    m_replies.insert(path, reply);
}

QUrl FixtureHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void FixtureHttpServer::answer(QTcpSocket *socket, const QString &path)
{
    requested.append(path);
    const Reply reply = m_replies.value(path, Reply{404, "not found", {}, 0, false});
    QPointer<QTcpSocket> guarded(socket);
    QTimer::singleShot(reply.delayMs, this, [guarded, reply] {
        if (!guarded)
            return;
        if (reply.drop) {
            guarded->abort();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Fixture\r\n";
        for (const auto &[name, value] : reply.headers)
            out += name + ": " + value + "\r\n";
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
        out += reply.body;
        guarded->write(out);
        guarded->disconnectFromHost();
    });
}
