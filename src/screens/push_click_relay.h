#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace backend {
class AuthClient;
}

// Hands notification clicks from the command line or a later start to the
// push client. A click that comes before anyone is signed in, or while the
// splash, a sign-in screen or the mandatory update page shows, waits until
// the user is in; waiting clicks then go in the order they came.
class PushClickRelay : public QObject
{
    Q_OBJECT
public:
    // At most this many clicks wait; the oldest go first.
    static constexpr int kMaxWaiting = 16;

    explicit PushClickRelay(backend::AuthClient *auth, QObject *parent = nullptr);

    void deliver(const QVariantMap &data, const QString &actionId);
    int waitingCount() const { return int(m_waiting.size()); }

private:
    struct Click
    {
        QVariantMap data;
        QString actionId;
    };

    bool canDeliver() const;
    void deliverWaiting();

    QPointer<backend::AuthClient> m_auth;
    QList<Click> m_waiting;
};
