#pragma once

#include "service_keys.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <chrono>

namespace backend {

class RealtimeChannel;

// The realtime websocket (Phoenix channels, JSON object frames, vsn 1.0.0).
// It connects while at least one channel is attached, sends a heartbeat
// every 25 s, reconnects after a drop or an unanswered heartbeat with
// back-off (1, 2, 5, then 10 s) and has every channel join again; it pushes
// a changed access token to the joined channels.
class RealtimeSocket : public QObject
{
    Q_OBJECT
public:
    explicit RealtimeSocket(const ServiceKeys &keys, QObject *parent = nullptr);
    ~RealtimeSocket() override;

    // The user's access token; empty = the project key.
    void setAccessToken(const QString &token);
    // The token channels join with.
    QString accessToken() const;

    bool isConnected() const { return m_connected; }
    // Closes the connection as a drop would; it comes back with back-off and
    // the channels join again (for a changed network, for instance).
    void reconnect();

    static int backoffMs(int attempt);
    // How long an opening may take before it counts as failed: a peer that
    // accepts the connection and never answers the handshake.
    static constexpr std::chrono::milliseconds kOpenTimeout { 10000 };

Q_SIGNALS:
    void connected();
    void disconnected();

private:
    friend class RealtimeChannel;

    void attach(RealtimeChannel *channel);
    void detach(RealtimeChannel *channel);
    QString makeRef();
    void push(const QJsonObject &frame);

    void open();
    void onConnected();
    void onDisconnected();
    void onTextMessage(const QString &text);
    void sendHeartbeat();

    QUrl m_endpoint;
    ServiceKeys m_keys;
    QString m_userToken;
    QWebSocket m_socket;
    QTimer m_heartbeat;
    QTimer m_reconnectTimer;
    QTimer m_openTimeout;
    QString m_pendingHeartbeat;
    QList<QPointer<RealtimeChannel>> m_channels;
    quint64 m_ref = 0;
    int m_attempt = 0;
    bool m_connected = false;
};

} // namespace backend
