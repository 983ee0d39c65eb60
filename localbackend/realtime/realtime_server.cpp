/*
 * Accepts WebSocket clients, lets them join topics with a token, and pushes committed row changes
 * to channels whose bindings match. An accepted socket becomes a Connection in m_connections; its
 * text goes through onText, which leads to join, updateToken or the leave branch, while
 * ChangeFeed::committed drives deliver. A channel keeps the claims of its latest accepted token,
 * and deliver tests rows against them. Timers act without a client message: an expiry timer per
 * channel and one shared silence check. Connections and channels are held by unique_ptr, so raw
 * pointers to them stay valid until the owning entry is erased.
 */
#include "realtime/realtime_server.h"

#include "access/access_rules.h"
#include "core/crypto.h"
#include "db/timestamp.h"
#include "rest/read_engine.h"
#include "rest/rest_error.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUrlQuery>

namespace localbackend {

namespace {

// Compared with a strict greater-than by a check that runs every 10000 ms, so a silent socket is
// closed roughly 60 to 70 seconds after its last message.
constexpr int kSilenceLimitMs = 60000;
constexpr std::size_t kMaxChannelsPerSocket = 100;
const QString kRealtimePath = QStringLiteral("/realtime/v1/websocket");

qint64 bindingId(const QJsonObject &binding)
{
    const QString key = QStringList{binding.value(QStringLiteral("event")).toString(),
                                    binding.value(QStringLiteral("schema")).toString(),
                                    binding.value(QStringLiteral("table")).toString(),
                                    binding.value(QStringLiteral("filter")).toString()}
                            .join(u'|');
    const QByteArray digest = sha256(key.toUtf8());
    // Each byte goes through quint8 first, because char may be signed and a byte such as 0xff
    // would otherwise widen to a negative number and set the higher bits too.
    const quint32 n = (quint32(quint8(digest[0])) << 24) | (quint32(quint8(digest[1])) << 16)
        | (quint32(quint8(digest[2])) << 8) | quint32(quint8(digest[3]));
    // Keeps the low 27 bits, so ids run from 0 to 134217727; digest bytes ff ff ff ff give the
    // largest one.
    return n & 0x7ffffff;
}

// The returned words must match the upper-case event names that join stores in a binding, since
// deliver compares the two as strings.
QString changeType(RowChange::Type type)
{
    switch (type) {
    case RowChange::Type::Insert: return QStringLiteral("INSERT");
    case RowChange::Type::Update: return QStringLiteral("UPDATE");
    case RowChange::Type::Delete: return QStringLiteral("DELETE");
    }
    return {};
}

// Stops the timer now but leaves its deletion to the event loop. Deleting it directly would
// destroy the sender, and the lambda connected to it, while its own timeout signal is still
// running. A null pointer is accepted, which covers a channel that has no timer yet.
void retireTimer(std::unique_ptr<QTimer> timer)
{
    if (!timer)
        return;
    timer->stop();
    timer.release()->deleteLater();
}

QString channelName(const QString &topic)
{
    // The prefix is 9 characters long, so "realtime:room" becomes "room"; a topic without it is
    // returned unchanged.
    return topic.startsWith(QStringLiteral("realtime:")) ? topic.mid(9) : topic;
}

} // namespace

RealtimeServer::RealtimeServer(const Gateway &gateway, ChangeFeed &feed, QObject *parent)
    : QObject(parent), m_gateway(gateway)
{
    connect(&feed, &ChangeFeed::committed, this, &RealtimeServer::deliver);
    connect(&m_silenceCheck, &QTimer::timeout, this, &RealtimeServer::dropSilentConnections);
    // The timer starts here, before any socket is accepted; with no connections a tick does
    // nothing.
    m_silenceCheck.start(10000);
}

RealtimeServer::~RealtimeServer() = default;

// Turns the gateway's verdict into claims or a reason text for the client. The reason is written
// only on failure, so callers must look at the returned optional first. Expiry and bad signature
// are tested before the general validity check, since otherwise both would end in the vaguer last
// message.
std::optional<Claims> RealtimeServer::verifyToken(const QByteArray &token, QString *reason) const
{
    const JwtCheck check = m_gateway.verify(token);
    if (check.status == JwtCheck::Status::Expired) {
        *reason = QStringLiteral("Token has expired %1 seconds ago").arg(check.expiredForSeconds);
        return std::nullopt;
    }
    if (check.status == JwtCheck::Status::BadSignature) {
        *reason = QStringLiteral("Failed to validate JWT signature");
        return std::nullopt;
    }
    if (!check.valid()) {
        *reason = QStringLiteral("The token provided is not a valid JWT");
        return std::nullopt;
    }
    Claims claims;
    // A token without exp is refused even when its signature holds, because armExpiry needs an
    // expiry time to schedule the end of the channel.
    if (!check.claims.contains(QStringLiteral("exp")) || !Claims::fromJwtClaims(check.claims, &claims)) {
        *reason = QStringLiteral("Fields `role` and `exp` are required in JWT");
        return std::nullopt;
    }
    return claims;
}

// Takes ownership of the socket. It is either closed with a policy code and handed to the event
// loop for deletion, or moved into a new Connection whose signals are wired before it is stored.
void RealtimeServer::accept(std::unique_ptr<QWebSocket> socket)
{
    const QUrl url = socket->requestUrl();
    const QUrlQuery query(url);
    // The query parameter wins; the header is read only when the parameter is missing or empty.
    QByteArray key = query.queryItemValue(QStringLiteral("apikey"), QUrl::FullyDecoded).toUtf8();
    if (key.isEmpty())
        key = socket->request().rawHeader("x-api-key");
    QString reason;
    if (url.path() != kRealtimePath) {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Not found"));
        socket.release()->deleteLater();
        return;
    }
    // With an empty key verifyToken is not called, so reason stays empty; the close text below
    // therefore tests the key again.
    if (key.isEmpty() || !verifyToken(key, &reason)) {
        // The hosted server refuses the handshake; here the socket closes at once.
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated,
                      key.isEmpty() ? QStringLiteral("API key is missing") : reason);
        socket.release()->deleteLater();
        return;
    }
    auto connection = std::make_unique<Connection>();
    connection->version = query.queryItemValue(QStringLiteral("vsn")) == QStringLiteral("2.0.0")
        ? PhoenixMessage::Version::V2
        : PhoenixMessage::Version::V1;
    // Kept for later joins that bring no usable token of their own.
    connection->socketToken = key;
    // The clock must run before the first silence check, as a client may connect and send nothing
    // at all.
    connection->lastSeen.start();
    // Taken before the unique_ptr is moved into the vector. The vector may reallocate and move its
    // unique_ptrs, but the Connection stays at the same address, so the lambdas can hold this
    // pointer.
    Connection *raw = connection.get();
    connection->socket = std::move(socket);
    connect(raw->socket.get(), &QWebSocket::textMessageReceived, this,
            [this, raw](const QString &text) { onText(raw, text); });
    connect(raw->socket.get(), &QWebSocket::disconnected, this, [this, raw] {
        for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
            if (it->get() == raw) {
                // The socket is emitting this very signal, so it is detached and deleted later;
                // erasing the entry with the socket still inside would destroy it in mid-emission.
                // The erase also destroys the channels and their expiry timers.
                it->get()->socket.release()->deleteLater();
                m_connections.erase(it);
                return;
            }
        }
    });
    m_connections.push_back(std::move(connection));
}

void RealtimeServer::send(Connection *connection, const PhoenixMessage &message)
{
    if (connection->socket)
        connection->socket->sendTextMessage(message.encode(connection->version));
}

// Copies topic, ref and joinRef from the request, which is how the client pairs the answer with
// its message.
void RealtimeServer::reply(Connection *connection, const PhoenixMessage &to, const QString &status,
                           const QJsonObject &response)
{
    PhoenixMessage m;
    m.topic = to.topic;
    m.event = QStringLiteral("phx_reply");
    m.ref = to.ref;
    m.joinRef = to.joinRef;
    m.payload = QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("response"), response}};
    send(connection, m);
}

// Heartbeats and joins are handled before the channel lookup because neither needs a joined topic.
// After the lookup only access_token and phx_leave have an effect; other events on a joined topic
// are dropped without a reply.
void RealtimeServer::onText(Connection *connection, const QString &text)
{
    // Any text counts as a sign of life, even a message that fails to decode below.
    connection->lastSeen.restart();
    PhoenixMessage message;
    if (!PhoenixMessage::decode(text, connection->version, &message))
        return;
    if (message.topic == QStringLiteral("phoenix") && message.event == QStringLiteral("heartbeat")) {
        reply(connection, message, QStringLiteral("ok"), {});
        return;
    }
    if (message.event == QStringLiteral("phx_join")) {
        join(connection, message);
        return;
    }
    auto it = connection->channels.find(message.topic);
    if (it == connection->channels.end()) {
        reply(connection, message, QStringLiteral("error"),
              QJsonObject{{QStringLiteral("reason"), QStringLiteral("unmatched topic")}});
        return;
    }
    if (message.event == QStringLiteral("access_token")) {
        updateToken(connection, it->second.get(), message);
    } else if (message.event == QStringLiteral("phx_leave")) {
        reply(connection, message, QStringLiteral("ok"), {});
        PhoenixMessage close;
        close.topic = message.topic;
        close.event = QStringLiteral("phx_close");
        // The join reference lives in the channel, so the close message has to be filled in before
        // the erase. Erasing destroys the channel with its timer, so no expiry can fire for a
        // topic that was left.
        close.ref = it->second->joinRef;
        close.joinRef = it->second->joinRef;
        connection->channels.erase(it);
        send(connection, close);
    }
}

// Checks topic, channel cap and token in that order, and each failure sends one error reply and
// leaves existing channels untouched. Bindings are then parsed one by one; a bad binding does not
// fail the join but is reported in the later system message.
void RealtimeServer::join(Connection *connection, const PhoenixMessage &message)
{
    // The prefix alone is 9 characters, so at least one more must follow: "realtime:" is refused
    // and "realtime:a" passes.
    if (!message.topic.startsWith(QStringLiteral("realtime:")) || message.topic.size() <= 9) {
        reply(connection, message, QStringLiteral("error"),
              QJsonObject{{QStringLiteral("reason"), QStringLiteral("You must provide a topic name")}});
        return;
    }
    // The hosted server's default cap; joining a joined topic again replaces it.
    if (connection->channels.size() >= kMaxChannelsPerSocket && !connection->channels.count(message.topic)) {
        reply(connection, message, QStringLiteral("error"),
              QJsonObject{{QStringLiteral("reason"), QStringLiteral("Too many channels")}});
        return;
    }
    const QJsonValue tokenValue = message.payload.value(QStringLiteral("access_token"));
    // A missing token, a non-string one or one starting with "sb_" falls back to the key the
    // socket was opened with, which is verified again here because it may have expired since.
    const QByteArray token = tokenValue.isString() && !tokenValue.toString().startsWith(QStringLiteral("sb_"))
        ? tokenValue.toString().toUtf8()
        : connection->socketToken;
    QString reason;
    const std::optional<Claims> claims = verifyToken(token, &reason);
    if (!claims) {
        reply(connection, message, QStringLiteral("error"), QJsonObject{{QStringLiteral("reason"), reason}});
        return;
    }

    auto channel = std::make_unique<Channel>();
    channel->topic = message.topic;
    // Later close messages carry this value; a client that sends no join reference gets the ref of
    // its join message instead.
    channel->joinRef = message.joinRef.isNull() ? message.ref : message.joinRef;
    channel->claims = *claims;
    channel->token = token;
    QJsonArray echoed;
    QStringList problems;
    const QJsonArray requested = message.payload.value(QStringLiteral("config")).toObject()
                                     .value(QStringLiteral("postgres_changes")).toArray();
    for (const QJsonValue &value : requested) {
        QJsonObject b = value.toObject();
        Binding binding;
        binding.event = b.value(QStringLiteral("event")).toString().toUpper();
        // Only a missing or non-string schema defaults to public. A missing event has no default:
        // it becomes empty text and makes the binding invalid.
        const QString schema = b.value(QStringLiteral("schema")).toString(QStringLiteral("public"));
        const QString table = b.value(QStringLiteral("table")).toString();
        binding.valid = (schema == QStringLiteral("public") || schema == QStringLiteral("*"))
            && QStringList{QStringLiteral("*"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                           QStringLiteral("DELETE")}.contains(binding.event);
        // An empty name or "*" leaves the table pointer null, which deliver reads as a match for
        // every table. An unknown name also gives null, but the next check marks that binding
        // invalid.
        if (!table.isEmpty() && table != QStringLiteral("*")) {
            binding.table = Schema::instance().table(table);
            binding.valid = binding.valid && binding.table;
        }
        const QString filter = b.value(QStringLiteral("filter")).toString();
        if (binding.valid && !filter.isEmpty()) {
            // Splits at the first '=' only, so "id=eq.5" has eq = 2 and yields column "id" and
            // filter "eq.5", and later '=' signs stay in the value. A result of -1 or 0 means
            // there is no column name.
            const int eq = filter.indexOf(u'=');
            try {
                // A filter needs a concrete table to be planned against, so one on a wildcard
                // table is refused. The throw lands in the catch below and spoils only this
                // binding.
                if (eq <= 0 || !binding.table)
                    throw RestError::parse(filter);
                binding.filter = planSingleFilter(*binding.table, filter.left(eq), filter.mid(eq + 1));
            } catch (const RestError &) {
                binding.valid = false;
            }
        }
        if (!binding.valid)
            problems << QStringLiteral("[event: %1, schema: %2, table: %3, filters: [%4]]")
                            .arg(binding.event, schema, table, filter);
        // Computed from the client's object before the id is inserted, so the event's original
        // letter case goes into the hash. Invalid bindings are echoed and stored as well, which
        // keeps the reply in the order and number of the request.
        binding.id = bindingId(b);
        b.insert(QStringLiteral("id"), binding.id);
        echoed.append(b);
        channel->bindings.push_back(std::move(binding));
    }

    Channel *raw = channel.get();
    // Assigning over an existing topic destroys the old channel together with its expiry timer,
    // whose lambda holds a pointer to that channel.
    connection->channels[message.topic] = std::move(channel);
    reply(connection, message, QStringLiteral("ok"),
          requested.isEmpty() ? QJsonObject{} : QJsonObject{{QStringLiteral("postgres_changes"), echoed}});
    // Armed only after the channel is in the map, since the timeout looks the topic up there.
    armExpiry(connection, raw);
    if (requested.isEmpty())
        return;
    PhoenixMessage system;
    system.topic = message.topic;
    system.event = QStringLiteral("system");
    system.payload = problems.isEmpty()
        ? QJsonObject{{QStringLiteral("extension"), QStringLiteral("postgres_changes")},
                      {QStringLiteral("status"), QStringLiteral("ok")},
                      {QStringLiteral("message"), QStringLiteral("Subscribed to PostgreSQL")},
                      {QStringLiteral("channel"), channelName(message.topic)}}
        : QJsonObject{{QStringLiteral("extension"), QStringLiteral("postgres_changes")},
                      {QStringLiteral("status"), QStringLiteral("error")},
                      {QStringLiteral("message"),
                       QStringLiteral("Unable to subscribe to changes with given parameters. Please check "
                                      "Realtime is enabled for the given connect parameters: ")
                           + problems.join(QStringLiteral(", "))},
                      {QStringLiteral("channel"), channelName(message.topic)}};
    send(connection, system);
}

// Swaps in new claims without touching the bindings, so the next change is judged by the new
// token. Unusable or unchanged tokens are ignored silently, and the running timer is left alone; a
// token that fails verification closes the channel.
void RealtimeServer::updateToken(Connection *connection, Channel *channel, const PhoenixMessage &message)
{
    const QJsonValue value = message.payload.value(QStringLiteral("access_token"));
    if (!value.isString() || value.toString().startsWith(QStringLiteral("sb_"))
        || value.toString().toUtf8() == channel->token)
        return;
    QString reason;
    const std::optional<Claims> claims = verifyToken(value.toString().toUtf8(), &reason);
    if (!claims) {
        // The channel is destroyed by this call, so the pointer must not be used afterwards.
        closeChannel(connection, channel->topic, reason);
        return;
    }
    channel->claims = *claims;
    channel->token = value.toString().toUtf8();
    armExpiry(connection, channel);
}

void RealtimeServer::armExpiry(Connection *connection, Channel *channel)
{
    // Timers cannot wait years; long-lived tokens are checked again daily.
    constexpr qint64 kLongestWaitMs = 24LL * 3600 * 1000;
    // Claims hold the expiry in seconds. With 3600 seconds left this is 3600000 ms and the channel
    // closes on that timeout; with 30 days left it is 2592000000 ms, beyond a 32-bit int, so the
    // wait is cut to 86400000 ms and the timeout arms again.
    const qint64 remainingMs = (channel->claims.expiresAt - QDateTime::currentSecsSinceEpoch()) * 1000;
    retireTimer(std::move(channel->expiry)); // this may run inside its timeout
    channel->expiry = std::make_unique<QTimer>();
    channel->expiry->setSingleShot(true);
    // Copied for the lambda, because closeChannel destroys the channel and its topic string while
    // the handler is still running.
    const QString topic = channel->topic;
    const bool expiresNow = remainingMs <= kLongestWaitMs;
    connect(channel->expiry.get(), &QTimer::timeout, this, [this, connection, channel, topic, expiresNow] {
        if (expiresNow)
            closeChannel(connection, topic, QStringLiteral("Token has expired 0 seconds ago"));
        else
            armExpiry(connection, channel);
    });
    // A token already past its expiry gives a negative remainder, which is raised to 0 so that the
    // timer fires on a coming turn of the event loop.
    channel->expiry->start(static_cast<int>(qBound<qint64>(0, remainingMs, kLongestWaitMs)));
}

// Tells the client why first, then sends phx_close, and drops the channel last. An unknown topic
// is ignored, so a second call for the same topic does nothing.
void RealtimeServer::closeChannel(Connection *connection, const QString &topic, const QString &reason)
{
    auto it = connection->channels.find(topic);
    if (it == connection->channels.end())
        return;
    const QJsonValue joinRef = it->second->joinRef;
    PhoenixMessage system;
    system.topic = topic;
    system.event = QStringLiteral("system");
    system.payload = QJsonObject{{QStringLiteral("extension"), QStringLiteral("system")},
                                 {QStringLiteral("status"), QStringLiteral("error")},
                                 {QStringLiteral("message"), reason},
                                 {QStringLiteral("channel"), channelName(topic)}};
    send(connection, system);
    PhoenixMessage close;
    close.topic = topic;
    close.event = QStringLiteral("phx_close");
    close.ref = joinRef;
    close.joinRef = joinRef;
    send(connection, close);
    retireTimer(std::move(it->second->expiry));
    // Must stay last: updateToken passes the channel's own topic string by reference, and the
    // erase frees it.
    connection->channels.erase(it);
}

// Builds the payload once and shares it among all recipients. Per channel it checks visibility,
// then collects the ids of the matching bindings, so a channel with both a "*" and an "INSERT"
// binding gets one message with two ids for an inserted row.
void RealtimeServer::deliver(const RowChange &change)
{
    const TableDef &table = *change.table;
    // A delete has no new row, so visibility and filters are tested on the old one; for inserts
    // and updates the new row decides.
    const QJsonObject &row = change.type == RowChange::Type::Delete ? change.oldRecord : change.record;
    const QString type = changeType(change.type);

    QJsonArray columns;
    for (const ColumnDef &c : table.columns)
        columns.append(QJsonObject{{QStringLiteral("name"), c.name},
                                   {QStringLiteral("type"), postgresTypeName(c.type)}});
    QJsonObject data{{QStringLiteral("schema"), QStringLiteral("public")},
                     {QStringLiteral("table"), table.name},
                     {QStringLiteral("commit_timestamp"), timestamp::commitTimestamp(change.commitMicros)},
                     {QStringLiteral("type"), type},
                     {QStringLiteral("columns"), columns},
                     {QStringLiteral("errors"), QJsonValue::Null}};
    if (change.type != RowChange::Type::Delete)
        data.insert(QStringLiteral("record"), change.record);
    if (change.type != RowChange::Type::Insert)
        // The table has row-level security: old rows carry their key only.
        data.insert(QStringLiteral("old_record"),
                    QJsonObject{{table.primaryKey, change.oldRecord.value(table.primaryKey)}});

    for (const auto &connection : m_connections) {
        for (const auto &[topic, channel] : connection->channels) {
            if (!access::canSee(channel->claims, table, row))
                continue;
            QJsonArray ids;
            for (const Binding &b : channel->bindings) {
                // Tables are compared by address, so the feed has to hand out the same TableDef
                // objects as Schema::instance().
                if (!b.valid || (b.table && b.table != &table))
                    continue;
                if (b.event != QStringLiteral("*") && b.event != type)
                    continue;
                // The evaluation has three outcomes; false and an empty optional both count as no
                // match.
                if (b.filter && ReadEngine::evaluate(*b.filter, row) != std::optional<bool>(true))
                    continue;
                ids.append(b.id);
            }
            if (ids.isEmpty())
                continue;
            PhoenixMessage m;
            m.topic = topic;
            m.event = QStringLiteral("postgres_changes");
            m.payload = QJsonObject{{QStringLiteral("ids"), ids}, {QStringLiteral("data"), data}};
            send(connection.get(), m);
        }
    }
}

// Only starts the close; the entry leaves m_connections through the disconnected handler set up in
// accept.
void RealtimeServer::dropSilentConnections()
{
    for (const auto &connection : m_connections)
        if (connection->socket && connection->lastSeen.elapsed() > kSilenceLimitMs)
            connection->socket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("heartbeat timeout"));
}

} // namespace localbackend
