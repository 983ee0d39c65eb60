/*
 * Shares one websocket among the attached channels and hands each incoming frame to those with its
 * topic. attach() opens the connection when needed, and detach() ends it once m_channels is empty.
 * Every loss, from a refused handshake to a silent peer, arrives at onDisconnected(), which tells
 * the channels and arms the timer that calls open() again. m_connected is set before channels are
 * told of an opening, because push() drops frames without it.
 */
#include "realtime_socket.h"

#include "realtime_channel.h"

#include <QJsonDocument>
#include <QUrlQuery>

#include <chrono>

namespace backend {

using namespace std::chrono_literals;

namespace {

const QString phoenixTopic = QStringLiteral("phoenix");

QUrl websocketUrl(const ServiceKeys &keys)
{
    QUrl url = keys.endpoint(QStringLiteral("realtime/v1/websocket"));
    // An https base address gives wss; any other scheme gives ws.
    url.setScheme(url.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("apikey"), keys.anonKey);
    query.addQueryItem(QStringLiteral("vsn"), QStringLiteral("1.0.0"));
    url.setQuery(query);
    return url;
}

} // namespace

// m_endpoint is built from the parameter, not from m_keys, because members are initialised in
// declaration order and m_keys comes after it.
RealtimeSocket::RealtimeSocket(const ServiceKeys &keys, QObject *parent)
    : QObject(parent), m_endpoint(websocketUrl(keys)), m_keys(keys)
{
    m_heartbeat.setInterval(25s);
    connect(&m_heartbeat, &QTimer::timeout, this, &RealtimeSocket::sendHeartbeat);
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &RealtimeSocket::open);
    // An unanswered handshake ends as a refused one would, and is tried again.
    m_openTimeout.setSingleShot(true);
    m_openTimeout.setInterval(kOpenTimeout);
    connect(&m_openTimeout, &QTimer::timeout, this, [this] { m_socket.abort(); });
    connect(&m_socket, &QWebSocket::connected, this, &RealtimeSocket::onConnected);
    // Every way down (a refused connection included) ends in the unconnected state.
    connect(&m_socket, &QWebSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState)
            onDisconnected();
    });
    connect(&m_socket, &QWebSocket::textMessageReceived, this, &RealtimeSocket::onTextMessage);
}

RealtimeSocket::~RealtimeSocket()
{
    // Cut the connections first, or the abort would run onDisconnected() on an object being
    // destroyed, calling channels and arming the retry timer.
    m_socket.disconnect(this);
    m_socket.abort();
}

int RealtimeSocket::backoffMs(int attempt)
{
    static const int steps[] = { 1000, 2000, 5000, 10000 };
    // Attempts count from 0: 0 gives 1000 ms, 3 gives 10000, and so does 7. The argument must not
    // be negative.
    return steps[std::min<int>(attempt, std::size(steps) - 1)];
}

void RealtimeSocket::setAccessToken(const QString &token)
{
    if (token == m_userToken)
        return;
    m_userToken = token;
    for (const QPointer<RealtimeChannel> &channel : std::as_const(m_channels)) {
        // Passes accessToken() rather than the new value, so clearing the user's token switches
        // the joined channels to the project key.
        if (channel)
            channel->sendAccessToken(accessToken());
    }
}

QString RealtimeSocket::accessToken() const
{
    return m_userToken.isEmpty() ? m_keys.anonKey : m_userToken;
}

void RealtimeSocket::reconnect()
{
    // The abort leads to onDisconnected(), which schedules the new attempt. When already
    // unconnected nothing happens, and a waiting retry keeps its time.
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        m_socket.abort();
}

void RealtimeSocket::attach(RealtimeChannel *channel)
{
    // A single entry per channel, so that it handles a frame once.
    if (!m_channels.contains(channel))
        m_channels.append(channel);
    // While an opening is under way or a retry is waiting, neither branch runs; onConnected() will
    // reach the channel through the list.
    if (m_connected)
        channel->socketOpened();
    else if (m_socket.state() == QAbstractSocket::UnconnectedState && !m_reconnectTimer.isActive())
        open();
}

void RealtimeSocket::detach(RealtimeChannel *channel)
{
    m_channels.removeAll(channel);
    // Entries of destroyed channels turn null and would otherwise keep the list from ever being
    // empty.
    m_channels.removeAll(nullptr);
    // The list is already empty when the socket goes down, so onDisconnected() arms no retry. The
    // reset attempt count makes a later series of retries start at 1 s again.
    if (m_channels.isEmpty()) {
        m_reconnectTimer.stop();
        m_attempt = 0;
        m_openTimeout.stop();
        // Only an open connection has a closing handshake; an opening one just ends.
        if (m_connected)
            m_socket.close();
        else
            m_socket.abort();
    }
}

QString RealtimeSocket::makeRef()
{
    // One counter serves all channels and is not reset on reconnect, so a late reply to an old
    // join cannot match a newer ref.
    return QString::number(++m_ref);
}

void RealtimeSocket::push(const QJsonObject &frame)
{
    // Frames are dropped, not queued, while there is no connection; channels make up for it by
    // joining again in socketOpened().
    if (m_connected)
        m_socket.sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

void RealtimeSocket::open()
{
    // Keeps a retry from opening without channels or over a socket already on its way.
    if (m_channels.isEmpty() || m_socket.state() != QAbstractSocket::UnconnectedState)
        return;
    // Started before open(), so that an opening which fails at once finds the timer running and
    // onDisconnected() stops it.
    m_openTimeout.start();
    m_socket.open(m_endpoint);
}

void RealtimeSocket::onConnected()
{
    m_openTimeout.stop();
    m_connected = true;
    m_attempt = 0;
    m_pendingHeartbeat.clear();
    m_heartbeat.start();
    emit connected();
    // Loops over a copy because slots and channels may attach or detach meanwhile; the guarded
    // pointers turn null for channels deleted on the way.
    const auto channels = m_channels;
    for (const QPointer<RealtimeChannel> &channel : channels) {
        if (channel)
            channel->socketOpened();
    }
}

void RealtimeSocket::onDisconnected()
{
    // Remembered so that a failed attempt, which never emitted connected(), does not emit
    // disconnected() either.
    const bool wasConnected = m_connected;
    m_openTimeout.stop();
    m_connected = false;
    m_heartbeat.stop();
    m_pendingHeartbeat.clear();
    const auto channels = m_channels;
    for (const QPointer<RealtimeChannel> &channel : channels) {
        if (channel)
            channel->socketClosed();
    }
    if (wasConnected)
        emit disconnected();
    // Checked after the calls above, since they may have detached the last channel. The old count
    // picks the delay: 1 s after the first loss, then 2 s.
    if (!m_channels.isEmpty())
        m_reconnectTimer.start(backoffMs(m_attempt++));
}

void RealtimeSocket::sendHeartbeat()
{
    // A beat sent at 25 s and still unanswered at 50 s ends the connection. onDisconnected() then
    // clears the pending ref, so the next connection starts fresh.
    if (!m_pendingHeartbeat.isEmpty()) {
        // The last one went unanswered: the connection is dead, so no close handshake.
        m_socket.abort();
        return;
    }
    m_pendingHeartbeat = makeRef();
    push({ { QStringLiteral("topic"), phoenixTopic },
           { QStringLiteral("event"), QStringLiteral("heartbeat") },
           { QStringLiteral("payload"), QJsonObject() },
           { QStringLiteral("ref"), m_pendingHeartbeat } });
}

void RealtimeSocket::onTextMessage(const QString &text)
{
    // Text that is not a JSON object yields an empty frame with an empty topic.
    const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString topic = frame.value(QLatin1String("topic")).toString();
    const QString event = frame.value(QLatin1String("event")).toString();
    const QString ref = frame.value(QLatin1String("ref")).toString();
    if (topic == phoenixTopic) {
        // Just the answer to the latest beat counts as a sign of life.
        if (ref == m_pendingHeartbeat)
            m_pendingHeartbeat.clear();
        return;
    }
    const QJsonObject payload = frame.value(QLatin1String("payload")).toObject();
    // A copy, because handle() can fail a channel, which detaches it from m_channels during the
    // loop.
    const auto channels = m_channels;
    for (const QPointer<RealtimeChannel> &channel : channels) {
        if (channel && channel->topic() == topic)
            channel->handle(event, payload, ref);
    }
}

} // namespace backend
