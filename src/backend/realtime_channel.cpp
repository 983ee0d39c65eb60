/*
 * Drives one channel through closed, joining, joined and failed, with the socket calling in.
 * subscribe() attaches to the socket, which calls socketOpened() as soon as it is connected; that
 * sends the join, and onJoinReply() checks the answer and gathers the binding ids that handle()
 * later matches events against. markReady() reports success and fail() reports the end, and both
 * rely on m_state being set before they run. A dropped socket puts the channel back to closed and
 * waiting, while a failed one stays down until subscribe() is called again.
 */
#include "realtime_channel.h"

#include "realtime_socket.h"

#include <chrono>

namespace backend {

using namespace std::chrono_literals;

namespace {

const QString okStatus = QStringLiteral("ok");

// The server echoes each binding with the keys the client sent plus an id.
bool sameBinding(const QJsonObject &sent, const QJsonObject &echoed)
{
    // A key absent on both sides compares equal, but one present on a single side is a mismatch.
    // The added id is not in the list, so a binding sent with event and table passes when it comes
    // back as the same pair plus id 7.
    for (const char *key : { "event", "schema", "table", "filter" }) {
        if (sent.value(QLatin1String(key)) != echoed.value(QLatin1String(key)))
            return false;
    }
    return true;
}

} // namespace

RealtimeChannel::RealtimeChannel(RealtimeSocket *socket, QString topic,
                                 QJsonArray postgresBindings, QObject *parent)
    : QObject(parent), m_socket(socket), m_topic(std::move(topic)), m_bindings(std::move(postgresBindings))
{
    m_joinTimeout.setSingleShot(true);
    m_joinTimeout.setInterval(10s);
    connect(&m_joinTimeout, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("The server did not answer the channel join")); });
    // Servers that never confirm the database listener still get the channel going.
    m_readyFallback.setSingleShot(true);
    m_readyFallback.setInterval(3s);
    connect(&m_readyFallback, &QTimer::timeout, this, &RealtimeChannel::markReady);
}

RealtimeChannel::~RealtimeChannel()
{
    // The QObject base is still whole here, so the socket's guarded pointers still compare equal
    // to this channel and detach() can find its entry.
    unsubscribe();
}

void RealtimeChannel::subscribe()
{
    // A second call while subscribed changes nothing, and without a socket the call is ignored
    // with no signal.
    if (m_wanted || !m_socket)
        return;
    m_wanted = true;
    // Clears an earlier failure. This and m_wanted must be set before attach(), which may call
    // socketOpened() straight away and joins nothing unless both hold.
    m_state = State::Closed;
    // The deadline covers the way to the join, the socket's opening included.
    m_joinTimeout.start();
    m_socket->attach(this);
}

void RealtimeChannel::unsubscribe()
{
    // The leave goes out before detach(), which ends the connection when this was its last
    // channel. A channel that has sent no join has nothing to leave.
    if (m_socket && (m_state == State::Joining || m_state == State::Joined))
        m_socket->push(frame(QStringLiteral("phx_leave"), {}, m_socket->makeRef()));
    m_wanted = false;
    if (m_state != State::Failed)
        m_state = State::Closed;
    m_joinTimeout.stop();
    m_readyFallback.stop();
    if (m_socket)
        m_socket->detach(this);
}

QJsonObject RealtimeChannel::frame(const QString &event, const QJsonObject &payload,
                                   const QString &ref) const
{
    // m_joinRef ties later frames to the join they belong to; in the join frame itself ref and
    // join_ref are equal.
    return { { QStringLiteral("topic"), m_topic },
             { QStringLiteral("event"), event },
             { QStringLiteral("payload"), payload },
             { QStringLiteral("ref"), ref },
             { QStringLiteral("join_ref"), m_joinRef } };
}

void RealtimeChannel::socketOpened()
{
    // The state check prevents a double join: a channel attached from a slot on the socket's
    // connected() joins at once, then is called again by the loop in onConnected().
    if (m_wanted && m_state == State::Closed)
        sendJoin();
}

void RealtimeChannel::socketClosed()
{
    // Also runs after a refused attempt, so the timer below is started just when idle and retries
    // do not extend the deadline. If a joined channel drops and tries fail at once, they come
    // after 1, 3 and 8 s, and the 10 s deadline ends the channel before a fourth.
    if (m_state == State::Joining || m_state == State::Joined)
        m_state = State::Closed;
    m_ready = false;
    m_readyFallback.stop();
    // It joins again once the socket is back; a back end that stays away
    // fails the channel at the same deadline as a first join.
    if (m_wanted && !m_joinTimeout.isActive())
        m_joinTimeout.start();
}

void RealtimeChannel::sendJoin()
{
    const QJsonObject config {
        { QStringLiteral("broadcast"),
          QJsonObject { { QStringLiteral("ack"), false }, { QStringLiteral("self"), false } } },
        { QStringLiteral("presence"),
          QJsonObject { { QStringLiteral("key"), QString() }, { QStringLiteral("enabled"), false } } },
        { QStringLiteral("postgres_changes"), m_bindings },
        { QStringLiteral("private"), false },
    };
    m_state = State::Joining;
    m_ready = false;
    // Ids belong to one join; old ones would let the filter in handle() pass or drop the wrong
    // events.
    m_bindingIds.clear();
    // Must be set before frame() is called, which reads it for join_ref.
    m_joinRef = m_socket->makeRef();
    m_socket->push(frame(QStringLiteral("phx_join"),
                         { { QStringLiteral("config"), config },
                           { QStringLiteral("access_token"), m_socket->accessToken() } },
                         m_joinRef));
    // Restarts the deadline, so the answer gets its full 10 s even if the socket took 9 s to open.
    m_joinTimeout.start();
}

void RealtimeChannel::sendAccessToken(const QString &token)
{
    // A closed channel needs no push, because sendJoin() reads the current token when it runs.
    if (m_state != State::Joined)
        return;
    m_socket->push(frame(QStringLiteral("access_token"),
                         { { QStringLiteral("access_token"), token } }, m_socket->makeRef()));
}

void RealtimeChannel::handle(const QString &event, const QJsonObject &payload, const QString &ref)
{
    // The socket loops over a copy of its channel list, so a frame can still arrive after this
    // channel was detached.
    if (m_state == State::Failed || m_state == State::Closed)
        return;
    if (event == QLatin1String("phx_reply")) {
        // Replies to leave or token frames, or to an earlier join, carry another ref and are
        // ignored.
        if (m_state == State::Joining && ref == m_joinRef)
            onJoinReply(payload);
    } else if (event == QLatin1String("system")) {
        if (payload.value(QLatin1String("status")).toString() != okStatus)
            fail(payload.value(QLatin1String("message")).toString());
        else if (payload.value(QLatin1String("extension")).toString() == QLatin1String("postgres_changes"))
            markReady();
    } else if (event == QLatin1String("postgres_changes")) {
        const QJsonArray ids = payload.value(QLatin1String("ids")).toArray();
        // With ids 7 and 9 bound, an event for [9] passes and one for [4] is dropped. An event
        // without ids passes, as does one that arrives before the join reply has filled the list.
        const bool forUs = ids.isEmpty() || m_bindingIds.isEmpty()
                || std::any_of(ids.begin(), ids.end(), [this](const QJsonValue &id) {
                       return m_bindingIds.contains(id.toInteger());
                   });
        if (forUs)
            emit postgresChange(payload.value(QLatin1String("data")).toObject().toVariantMap());
    } else if (event == QLatin1String("phx_close")) {
        fail(QStringLiteral("The server closed the channel"));
    } else if (event == QLatin1String("phx_error")) {
        fail(QStringLiteral("The channel failed on the server"));
    }
}

void RealtimeChannel::onJoinReply(const QJsonObject &payload)
{
    m_joinTimeout.stop();
    const QJsonObject response = payload.value(QLatin1String("response")).toObject();
    if (payload.value(QLatin1String("status")).toString() != okStatus) {
        fail(response.value(QLatin1String("reason")).toString(QStringLiteral("The channel join was refused")));
        return;
    }
    const QJsonArray echoed = response.value(QLatin1String("postgres_changes")).toArray();
    // Checked first so that the loop can pair both arrays by index; the server must echo the
    // bindings in the order sent. With no bindings, a missing array counts as empty and matches.
    if (echoed.size() != m_bindings.size()) {
        fail(QStringLiteral("mismatch between server and client bindings"));
        return;
    }
    for (qsizetype i = 0; i < m_bindings.size(); ++i) {
        const QJsonObject binding = echoed.at(i).toObject();
        if (!sameBinding(m_bindings.at(i).toObject(), binding)) {
            fail(QStringLiteral("mismatch between server and client bindings"));
            return;
        }
        m_bindingIds.append(binding.value(QLatin1String("id")).toInteger());
    }
    // Has to precede markReady(), which ignores calls in other states.
    m_state = State::Joined;
    if (m_bindings.isEmpty())
        markReady();
    else
        m_readyFallback.start();
}

void RealtimeChannel::markReady()
{
    m_readyFallback.stop();
    // The server's confirmation and the fallback timer can both lead here, and the first one wins.
    // A confirmation that comes before the join reply is not remembered; the fallback started by
    // that reply then does the job.
    if (m_state != State::Joined || m_ready)
        return;
    m_ready = true;
    emit subscribed();
}

void RealtimeChannel::fail(const QString &reason)
{
    // Needs the old state and a socket that is still attached, so it comes before both are
    // changed.
    if (m_socket && (m_state == State::Joining || m_state == State::Joined))
        m_socket->push(frame(QStringLiteral("phx_leave"), {}, m_socket->makeRef()));
    m_state = State::Failed;
    m_wanted = false;
    m_joinTimeout.stop();
    m_readyFallback.stop();
    if (m_socket)
        m_socket->detach(this);
    // Emitted last, when the channel is fully reset, so a slot may call subscribe() again without
    // its effect being undone here.
    emit failed(reason);
}

} // namespace backend
