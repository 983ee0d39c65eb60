/*
 * Passes a link or a notification click from a later start of the application to the running one.
 * The sender writes one newline-terminated message with handOff(); the receiver, after listen(),
 * gathers bytes per socket in read() until the newline and emits linkReceived() or pushReceived(),
 * depending on the prefix. Both sides take the socket path from serverName(), so they meet only
 * when the folder and the application name agree.
 */
#include "app_links.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Compact JSON escapes line breaks inside strings, so a click message cannot contain this byte
// before its end.
constexpr char kEndOfLink = '\n';
const QString kPushOption = QStringLiteral("--push");
const QString kPushActionOption = QStringLiteral("--push-action");
// Links never use this scheme, so a message that starts with it is a click.
const QString kPushPrefix = QStringLiteral("push:");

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
        if (argument == kPushOption || argument == kPushActionOption) {
            // Without this skip, the payload in `--push {"id":7}` would be returned as a link,
            // since it does not start with a dash.
            ++i; // their values are not links
            continue;
        }
        if (!argument.isEmpty() && !argument.startsWith(QLatin1Char('-')))
            return argument;
    }
    return {};
}

AppLinks::PushArgument AppLinks::pushArgument(const QStringList &arguments)
{
    PushArgument push;
    // The bound leaves room for a value after the option, so at(++i) stays in range; a lone option
    // at the end is not seen here.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == kPushActionOption) {
            push.actionId = arguments.at(++i);
        } else if (arguments.at(i) == kPushOption) {
            push.given = true;
            // Text that does not parse gives a null document, which leaves valid false and data
            // empty.
            const QJsonDocument payload = QJsonDocument::fromJson(arguments.at(++i).toUtf8());
            push.valid = payload.isObject();
            push.data = payload.object().toVariantMap();
        }
    }
    if (!push.given && arguments.size() > 1 && arguments.last() == kPushOption)
        push.given = true; // without a payload: not valid
    return push;
}

QString AppLinks::pushMessage(const QVariantMap &data, const QString &actionId)
{
    // Data {id: 7} with action "open" becomes push:{"action":"open","data":{"id":7}}, as
    // QJsonObject sorts its keys.
    const QJsonObject click { { QStringLiteral("data"), QJsonObject::fromVariantMap(data) },
                              { QStringLiteral("action"), actionId } };
    return kPushPrefix + QString::fromUtf8(QJsonDocument(click).toJson(QJsonDocument::Compact));
}

bool AppLinks::handOff(const QString &link, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QByteArray message = link.toUtf8() + kEndOfLink;
    socket.write(message);
    // One wait may write just part of the message, so this goes on until the buffer is empty. The
    // time-out applies to each wait, not to the whole loop.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    }
    socket.disconnectFromServer();
    // The socket may have closed at once, leaving nothing to wait for. A time-out here does not
    // change the result, as the bytes are already written.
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
    // Must be set before listen(), which creates the socket with these permissions.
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
    // Accepted sockets are children of the server, so messages still being received end with it.
    // Deleting null does nothing, so close() may be called again.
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
        // Bytes that arrived before readyRead was connected bring no further signal, so they are
        // read now.
        read(socket);
    }
}

void AppLinks::read(QLocalSocket *socket)
{
    // One connection delivers at most one message; whatever follows it is ignored.
    if (socket->property("done").toBool())
        return;
    QByteArray received = socket->property("received").toByteArray() + socket->readAll();
    const qsizetype end = received.indexOf(kEndOfLink);
    if (end < 0) {
        // The limit also holds while no newline has come, so the buffer cannot grow without end. A
        // link of exactly 4096 bytes plus its newline still passes, because end is then 4096.
        if (received.size() > kMaxLinkBytes)
            socket->abort();
        else
            socket->setProperty("received", received);
        return;
    }
    // Marked before the signals go out, so bytes arriving while a slot runs cannot deliver a
    // second message.
    socket->setProperty("done", true);
    socket->disconnectFromServer();
    if (end > kMaxLinkBytes)
        return;
    const QString message = QString::fromUtf8(received.first(end));
    if (!message.startsWith(kPushPrefix)) {
        Q_EMIT linkReceived(message);
        return;
    }
    // A payload that does not parse still emits pushReceived(), with empty data and an empty
    // action.
    const QJsonObject click = QJsonDocument::fromJson(message.mid(kPushPrefix.size()).toUtf8()).object();
    Q_EMIT pushReceived(click.value(QStringLiteral("data")).toObject().toVariantMap(),
                        click.value(QStringLiteral("action")).toString());
}
