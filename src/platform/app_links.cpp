#include "app_links.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

namespace {

constexpr char kEndOfLink = '\n';

} // namespace

AppLinks &AppLinks::instance()
{
    static AppLinks links;
    return links;
}

QString AppLinks::serverName()
{
    // The runtime folder belongs to the user alone (mode 0700), so the name
    // differs per user and nobody else can reach the socket.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral("-links");
}

QString AppLinks::linkArgument(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!argument.isEmpty() && !argument.startsWith(QLatin1Char('-')))
            return argument;
    }
    return {};
}

bool AppLinks::handOff(const QString &link, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QByteArray message = link.toUtf8() + kEndOfLink;
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

AppLinks::AppLinks(QObject *parent)
    : QObject(parent)
{
}

AppLinks::~AppLinks()
{
    close();
}

bool AppLinks::listen()
{
    if (isListening())
        return true;
    const QString name = serverName();
    // The server puts its socket in place by renaming over the path, so a
    // running instance must be asked first; a socket without a live server
    // behind it is what a crashed instance leaves, and goes.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500))
        return false;
    QLocalServer::removeServer(name);
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &AppLinks::accept);
    return true;
}

bool AppLinks::isListening() const
{
    return m_server && m_server->isListening();
}

void AppLinks::close()
{
    delete m_server;
    m_server = nullptr;
}

void AppLinks::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // A sender that never finishes is cut off.
        QTimer::singleShot(kReceiveTimeoutMs, socket, &QLocalSocket::abort);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        read(socket);
    }
}

void AppLinks::read(QLocalSocket *socket)
{
    if (socket->property("done").toBool())
        return;
    QByteArray received = socket->property("received").toByteArray() + socket->readAll();
    const qsizetype end = received.indexOf(kEndOfLink);
    if (end < 0) {
        if (received.size() > kMaxLinkBytes)
            socket->abort();
        else
            socket->setProperty("received", received);
        return;
    }
    socket->setProperty("done", true);
    socket->disconnectFromServer();
    if (end <= kMaxLinkBytes)
        Q_EMIT linkReceived(QString::fromUtf8(received.first(end)));
}
