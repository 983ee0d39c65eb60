/*
 * Listens on a local port, collects the bytes of each connection until complete() finds a whole
 * request, then records the request line, writes the next scripted answer and closes the
 * connection.
 */
#include "scripted_peer.h"

#include <QTcpSocket>

namespace {

// The whole request once its head and the body it announces have arrived.
bool complete(const QByteArray &received)
{
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    qsizetype length = 0;
    for (const QByteArray &line : received.left(headEnd).split('\n')) {
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    // With 40 bytes before the blank line and "Content-Length: 5", 40 + 4 + 5 = 49 bytes must have
    // arrived. Without that header the length stays 0 and the blank line is enough.
    return received.size() >= headEnd + 4 + length;
}

} // namespace

ScriptedPeer::ScriptedPeer(QList<Answer> script) : m_script(std::move(script))
{
    // Port 0 lets the system pick a free port, which url() reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QUrl ScriptedPeer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void ScriptedPeer::serve(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // A request may arrive in several pieces, so the buffer has to outlive this call; the lambda's
    // copy of the pointer keeps it.
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
        received->append(socket->readAll());
        if (!complete(*received))
            return;
        m_requests.append(received->left(received->indexOf("\r\n")));
        received->clear();
        // The last answer is read but not taken, which is what repeats it. An empty script yields
        // a default Answer: status 200 with no body.
        const Answer answer = m_script.size() > 1 ? m_script.takeFirst() : m_script.value(0);
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " Scripted\r\n"
                      "Content-Type: application/json\r\n"
                      "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n"
                      "Connection: close\r\n\r\n" + answer.body);
        // Qt sends the bytes still waiting to be written before it closes the socket.
        socket->disconnectFromHost();
    });
}
