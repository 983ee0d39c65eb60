#pragma once

#include "http_transport.h"
#include "service_keys.h"
#include "session.h"
#include "session_store.h"

#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <optional>

namespace backend {

struct SignUpResult
{
    // Present when the service signs the new user in at once (e-mail
    // confirmation off); without it the user must confirm first.
    std::optional<Session> session;
    std::optional<AuthUser> user;
};

// E-mail and password accounts of the auth service, and the one current
// session: kept in the session file, restored at start, renewed before the
// access token expires (retried with back-off when the service cannot be
// reached, dropped when the service rejects the refresh token).
class AuthClient : public QObject
{
    Q_OBJECT
public:
    enum class Event { InitialSession, SignedIn, SignedOut, TokenRefreshed, UserUpdated };
    Q_ENUM(Event)

    AuthClient(ServiceKeys keys, const HttpTransport *transport, QString sessionFile,
               QObject *parent = nullptr);

    // Loads the stored session, if any, and emits InitialSession; a token
    // that is about to expire is renewed in the background.
    void restoreSession();

    bool hasSession() const { return m_session.has_value(); }
    std::optional<Session> session() const { return m_session; }
    std::optional<AuthUser> currentUser() const;
    // Empty without a session.
    QString accessToken() const;

    QCoro::Task<SignUpResult> signUp(const QString &email, const QString &password,
                                     const QVariantMap &userMetadata = {});
    QCoro::Task<Session> signInWithPassword(const QString &email, const QString &password);
    // Forgets the session here first, then revokes it at the service; a
    // failure to reach the service is thrown after the local sign-out.
    QCoro::Task<> signOut();
    // Merges the keys into the user's metadata (a null value removes a key).
    QCoro::Task<AuthUser> updateUserMetadata(const QVariantMap &userMetadata);
    // Renews the tokens now; concurrent calls share one request.
    QCoro::Task<> refreshSession();

    // For the client's own requests: renews a token that is about to expire
    // (failures are left to the request), and after a 401 answer decides
    // whether retrying with a renewed token makes sense.
    QCoro::Task<> ensureFreshSession();
    QCoro::Task<bool> refreshAfterRejection(QString rejectedToken);

Q_SIGNALS:
    void authStateChanged(backend::AuthClient::Event event);
    void refreshFinished();

private:
    QCoro::Task<HttpReply> post(QString pathAndQuery, QVariantMap body, QString bearer = {});
    QCoro::Task<> refreshInBackground();
    void setSession(const Session &session, Event event);
    void dropSession();
    void scheduleRefresh();

    ServiceKeys m_keys;
    const HttpTransport *m_transport;
    SessionStore m_store;
    std::optional<Session> m_session;
    QTimer m_refreshTimer;
    int m_retryDelayMs = 0;
    bool m_refreshing = false;
    // Bumped by every sign-in and sign-out, so a refresh that finishes after
    // one does not bring back the session it started with.
    quint64 m_generation = 0;
};

} // namespace backend
