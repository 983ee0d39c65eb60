#pragma once

#include "core/claims.h"
#include "db/change_feed.h"
#include "http/gateway.h"
#include "realtime/phoenix_message.h"
#include "rest/read_plan.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QWebSocket>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace localbackend {

// Realtime under /realtime/v1/websocket: Phoenix channels with
// postgres_changes bindings. A change reaches a subscriber only when the
// row passes the table's read policy for that subscriber's token.
class RealtimeServer : public QObject {
    Q_OBJECT
public:
    RealtimeServer(const Gateway &gateway, ChangeFeed &feed, QObject *parent = nullptr);
    ~RealtimeServer() override;

    void accept(std::unique_ptr<QWebSocket> socket);

private:
    struct Binding {
        qint64 id = 0;
        QString event;           // "*", "INSERT", "UPDATE" or "DELETE"
        const TableDef *table = nullptr;   // null: every table of the schema
        std::optional<Condition> filter;
        bool valid = true;
    };
    struct Channel {
        QString topic;
        QJsonValue joinRef;
        Claims claims;
        QByteArray token;
        std::vector<Binding> bindings;
        std::unique_ptr<QTimer> expiry;
    };
    struct Connection {
        std::unique_ptr<QWebSocket> socket;
        PhoenixMessage::Version version = PhoenixMessage::Version::V1;
        QByteArray socketToken;
        std::map<QString, std::unique_ptr<Channel>> channels;
        QElapsedTimer lastSeen;
    };

    void onText(Connection *connection, const QString &text);
    void join(Connection *connection, const PhoenixMessage &message);
    void updateToken(Connection *connection, Channel *channel, const PhoenixMessage &message);
    void closeChannel(Connection *connection, const QString &topic, const QString &reason);
    void armExpiry(Connection *connection, Channel *channel);
    void deliver(const RowChange &change);
    void dropSilentConnections();
    void send(Connection *connection, const PhoenixMessage &message);
    void reply(Connection *connection, const PhoenixMessage &to, const QString &status,
               const QJsonObject &response);
    // The token's claims, or the reason it is refused.
    std::optional<Claims> verifyToken(const QByteArray &token, QString *reason) const;

    const Gateway &m_gateway;
    std::vector<std::unique_ptr<Connection>> m_connections;
    QTimer m_silenceCheck;
};

} // namespace localbackend
