#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace backend {
class AuthClient;
}

// Opens the details page of each title a link names, on top of the current
// screens. A link that comes before anyone is signed in, or while the splash
// or a sign-in screen shows, waits until the user is signed in and one of
// those screens has been replaced; waiting links then open in the order they
// came.
class DeepLinkOpener : public QObject
{
    Q_OBJECT
public:
    // At most this many links wait; the oldest go first.
    static constexpr int kMaxWaiting = 16;

    explicit DeepLinkOpener(backend::AuthClient *auth, QObject *parent = nullptr);

    void open(const QString &id);
    QStringList waiting() const { return m_waiting; }

private:
    bool canOpen() const;
    void openWaiting();

    QPointer<backend::AuthClient> m_auth;
    QStringList m_waiting;
};
