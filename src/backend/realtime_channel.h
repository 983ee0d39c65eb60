#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

namespace backend {

class RealtimeSocket;

// One Phoenix channel with postgres_changes bindings. subscribe() joins (and
// joins again whenever the socket comes back); subscribed() is emitted each
// time the server confirms the join and its database listener is ready.
// A refused join, a join without answer, a server error or a close by the
// server end the channel with failed(); destroying it leaves the channel.
class RealtimeChannel : public QObject
{
    Q_OBJECT
public:
    RealtimeChannel(RealtimeSocket *socket, QString topic, QJsonArray postgresBindings,
                    QObject *parent = nullptr);
    ~RealtimeChannel() override;

    QString topic() const { return m_topic; }
    bool isJoined() const { return m_state == State::Joined; }

    void subscribe();
    void unsubscribe();

Q_SIGNALS:
    void subscribed();
    // The "data" of a postgres_changes event: type, record, old_record, ...
    void postgresChange(const QVariantMap &data);
    void failed(const QString &reason);

private:
    friend class RealtimeSocket;
    enum class State { Closed, Joining, Joined, Failed };

    void socketOpened();
    void socketClosed();
    void handle(const QString &event, const QJsonObject &payload, const QString &ref);
    void sendAccessToken(const QString &token);

    void sendJoin();
    void onJoinReply(const QJsonObject &payload);
    void markReady();
    void fail(const QString &reason);
    QJsonObject frame(const QString &event, const QJsonObject &payload, const QString &ref) const;

    QPointer<RealtimeSocket> m_socket;
    QString m_topic;
    QJsonArray m_bindings;
    QList<qint64> m_bindingIds;
    QString m_joinRef;
    State m_state = State::Closed;
    bool m_wanted = false; // subscribed by the owner, so rejoin when the socket returns
    bool m_ready = false;  // subscribed() emitted for the current join
    QTimer m_joinTimeout;
    QTimer m_readyFallback;
};

} // namespace backend
