/*
 * Takes accepted sockets off the pending queue and then leaves them alone, so a client's request
 * stays unanswered.
 */
#include "silent_server.h"

#include <QTcpSocket>

namespace testsupport {

SilentServer::SilentServer(QObject *parent) : QTcpServer(parent)
{
    // Loops because several connections may be waiting by the time this runs.
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection())
            socket->setParent(this);
    });
}

bool SilentServer::start()
{
    return listen(QHostAddress::LocalHost);
}

QUrl SilentServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort()));
}

} // namespace testsupport
