/*
 * Accepts connections on the loopback address, gathers bytes until a request head is complete,
 * records the request and sends the reply prepared for it. Control runs from the socket's signals
 * to nextRequest, then answer, then a timer that writes the reply after its delay. Everything runs
 * from the event loop, so the thread that owns the server has to keep its loop running while a
 * client waits. Replies are looked up when the request arrives, so serve has to come before it.
 */
#include "FixtureHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// Size of one piece of filler, and also the amount of unsent data above which no further piece is
// queued.
constexpr qint64 kChunk = 64 * 1024;

} // namespace

QByteArray FixtureHttpServer::Request::header(const QByteArray &name) const
{
    // The first header of that name wins when one is repeated, and a missing header gives an empty
    // value.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

FixtureHttpServer::FixtureHttpServer()
{
    // No port is named, so the system picks a free one and servers in parallel tests do not
    // collide; origin reads it back.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { nextRequest(socket); });
        }
    });
}

// One request a connection: the reply closes it.
void FixtureHttpServer::nextRequest(QTcpSocket *socket)
{
    // Bytes that arrive after the head must not start a second answer on the same connection.
    if (socket->property("answering").toBool())
        return;
    // Peeking leaves an incomplete head in the socket, so the next readyRead sees it again from
    // its first byte.
    const QByteArray buffered = socket->peek(socket->bytesAvailable());
    const qsizetype end = buffered.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    socket->read(end + 4);
    socket->setProperty("answering", true);
    answer(socket, buffered.left(end));
}

void FixtureHttpServer::serve(const QString &target, const Reply &reply)
{
    m_replies.insert(target, reply);
}

QUrl FixtureHttpServer::url(const QString &target) const
{
    return QUrl(origin().toString() + target);
}

QUrl FixtureHttpServer::origin() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

FixtureHttpServer::Reply FixtureHttpServer::redirect(const QByteArray &location, int status)
{
    Reply reply;
    reply.status = status;
    reply.headers = {{"Location", location}};
    return reply;
}

void FixtureHttpServer::answer(QTcpSocket *socket, const QByteArray &head)
{
    // Splitting at the line feed leaves a carriage return on each line, which the trimming below
    // removes.
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request{requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString(), {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    requested.append(request.target);
    requests.append(request);
    bodyBytesSent = 0;
    const QString path = request.target.section(u'?', 0, 0);
    // A target "/a?x=1" is looked up whole, then as "/a", and gets 404 if neither is there.
    const Reply reply = m_replies.value(request.target, m_replies.value(path, Reply{404, "not found"}));
    // The client may disconnect during the delay and the socket then deletes itself, so the later
    // steps check this pointer first.
    QPointer<QTcpSocket> guarded(socket);
    QTimer::singleShot(reply.delayMs, this, [this, guarded, reply] {
        if (!guarded)
            return;
        if (reply.drop) {
            guarded->abort();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Fixture\r\n";
        for (const auto &[name, value] : reply.headers)
            out += name + ": " + value + "\r\n";
        // A body of 10 bytes with 100 of filler announces 110 under -1; -2 stays negative and
        // sends no length header.
        const qint64 length = reply.contentLength == -1 ? reply.body.size() + reply.fillerBytes : reply.contentLength;
        if (length >= 0)
            out += "Content-Length: " + QByteArray::number(length) + "\r\n";
        out += "Connection: close\r\n\r\n";
        guarded->write(out + reply.body);
        bodyBytesSent = reply.body.size();
        const auto end = [this, guarded, reply] {
            if (!guarded)
                return;
            // Aborting discards what is still queued, hence the flush first; disconnectFromHost
            // waits for queued data by itself.
            if (reply.ending == Ending::Reset) {
                guarded->flush();
                guarded->abort();
            } else if (reply.ending == Ending::Close) {
                guarded->disconnectFromHost();
            }
        };
        if (reply.fillerBytes <= 0) {
            end();
            return;
        }
        // The filler goes out a chunk at a time as the client reads, so a client that stops
        // reading is never sent the whole of it.
        const auto left = std::make_shared<qint64>(reply.fillerBytes);
        // The connection keeps its own copy of this lambda, so the count left is shared between
        // that copy and the direct call below. Filler of 150,000 bytes goes out as 65,536, 65,536
        // and 18,928.
        const auto more = [this, guarded, left, end] {
            if (!guarded || *left <= 0 || guarded->bytesToWrite() > kChunk)
                return;
            const qint64 size = std::min(kChunk, *left);
            guarded->write(QByteArray(size, 'x'));
            *left -= size;
            bodyBytesSent += size;
            if (*left <= 0)
                end();
        };
        // Each write that drains calls for the next piece; the direct call sends the first.
        connect(guarded, &QTcpSocket::bytesWritten, this, more);
        more();
    });
}
