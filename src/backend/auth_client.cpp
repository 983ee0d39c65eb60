/*
 * Talks to the auth service over the transport and owns the single current session. Sign-up,
 * sign-in, a refresh and a metadata update store their result through setSession, which saves it,
 * re-arms the refresh timer and then announces the change; sign-out and a refused refresh go
 * through dropSession. Calls suspend while they wait, so a QPointer tells whether the object
 * outlived the wait, and the generation counter tells a refresh or a metadata update whether the
 * session it started with still stands.
 */
#include "auth_client.h"

#include "backend_error.h"
#include "platform/detached_task.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <QCoro/QCoroSignal>

namespace backend {

namespace {

// The waits after failed refreshes run 2, 4, 8, 16, 32 and then 60 seconds, since the doubled 64
// is cut to the limit.
constexpr int firstRetryDelayMs = 2000;
constexpr int maxRetryDelayMs = 60000;

QByteArray jsonBody(const QVariantMap &body)
{
    return QJsonDocument(QJsonObject::fromVariantMap(body)).toJson(QJsonDocument::Compact);
}

QVariantMap jsonObject(const HttpReply &reply)
{
    return QJsonDocument::fromJson(reply.body).object().toVariantMap();
}

// The service refused the refresh token (revoked, reused, expired): the
// session is over. Anything else (no network, 5xx, rate limit) may pass.
bool endsSession(const BackendError &error)
{
    // A 400 or 401 ends the session; 429, 503 and the status 0 of client-side failures, an
    // unreadable answer included, lead to a retry instead.
    return error.status() >= 400 && error.status() < 500 && error.status() != 429;
}

} // namespace

AuthClient::AuthClient(ServiceKeys keys, const HttpTransport *transport, QString sessionFile,
                       QObject *parent)
    : QObject(parent), m_keys(std::move(keys)), m_transport(transport), m_store(std::move(sessionFile))
{
    m_refreshTimer.setSingleShot(true);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] {
        startDetached(refreshInBackground(), QStringLiteral("AuthClient: the session refresh"));
    });
}

void AuthClient::restoreSession()
{
    m_session = m_store.load();
    emit authStateChanged(Event::InitialSession);
    scheduleRefresh();
}

std::optional<AuthUser> AuthClient::currentUser() const
{
    if (!m_session)
        return std::nullopt;
    return m_session->user;
}

QString AuthClient::accessToken() const
{
    return m_session ? m_session->accessToken : QString();
}

QCoro::Task<HttpReply> AuthClient::post(QString pathAndQuery, QVariantMap body, QString bearer)
{
    HttpCall call;
    call.method = "POST";
    call.url = m_keys.endpoint(QStringLiteral("auth/v1/") + pathAndQuery);
    call.headers = { { "Content-Type", "application/json;charset=UTF-8" },
                     { "X-Supabase-Api-Version", "2024-01-01" } };
    call.body = jsonBody(body);
    call.owner = this;
    m_keys.authorize(call, bearer);
    co_return co_await m_transport->send(call);
}

QCoro::Task<SignUpResult> AuthClient::signUp(const QString &email, const QString &password,
                                             const QVariantMap &userMetadata)
{
    const QVariantMap body { { QStringLiteral("email"), email },
                             { QStringLiteral("password"), password },
                             { QStringLiteral("data"), userMetadata } };
    QPointer<AuthClient> self(this);
    const HttpReply reply = co_await post(QStringLiteral("signup"), body);
    if (!self)
        throw BackendError::canceled();
    if (!reply.isSuccess())
        throw BackendError::fromReply(reply);
    const QVariantMap json = jsonObject(reply);
    SignUpResult result;
    result.session = Session::fromJson(json);
    if (result.session) {
        // Bumped before the session is replaced, so a refresh still waiting for its answer finds a
        // different number and leaves the new session alone.
        ++m_generation;
        setSession(*result.session, Event::SignedIn);
        result.user = result.session->user;
    } else if (json.contains(QStringLiteral("id"))) {
        result.user = AuthUser::fromJson(json);
    }
    co_return result;
}

QCoro::Task<Session> AuthClient::signInWithPassword(const QString &email, const QString &password)
{
    const QVariantMap body { { QStringLiteral("email"), email },
                             { QStringLiteral("password"), password },
                             { QStringLiteral("gotrue_meta_security"), QVariantMap() } };
    QPointer<AuthClient> self(this);
    const HttpReply reply = co_await post(QStringLiteral("token?grant_type=password"), body);
    if (!self)
        throw BackendError::canceled();
    if (!reply.isSuccess())
        throw BackendError::fromReply(reply);
    const std::optional<Session> session = Session::fromJson(reply.body);
    if (!session)
        throw BackendError::invalidResponse(QStringLiteral("The sign-in answer holds no session"));
    ++m_generation;
    setSession(*session, Event::SignedIn);
    co_return *session;
}

QCoro::Task<> AuthClient::signOut()
{
    // Copied first because dropSession empties it, and the service needs the token to revoke the
    // session.
    const QString token = accessToken();
    if (m_session) {
        ++m_generation;
        dropSession();
    }
    if (token.isEmpty())
        co_return;
    const HttpReply reply = co_await post(QStringLiteral("logout?scope=local"), {}, token);
    // A token the service no longer knows is signed out already.
    if (!reply.isSuccess() && reply.status != 401 && reply.status != 403 && reply.status != 404)
        throw BackendError::fromReply(reply);
}

QCoro::Task<AuthUser> AuthClient::updateUserMetadata(const QVariantMap &userMetadata)
{
    QPointer<AuthClient> self(this);
    co_await ensureFreshSession();
    if (!self)
        throw BackendError::canceled();
    if (!m_session)
        throw BackendError(0, BackendError::NotSignedInCode, QStringLiteral("Nobody is signed in"));
    HttpCall call;
    call.method = "PUT";
    call.url = m_keys.endpoint(QStringLiteral("auth/v1/user"));
    call.headers = { { "Content-Type", "application/json;charset=UTF-8" },
                     { "X-Supabase-Api-Version", "2024-01-01" } };
    call.body = jsonBody({ { QStringLiteral("data"), userMetadata } });
    call.owner = this;
    // Noted after the possible refresh and before sending, so a sign-in or sign-out during this
    // request keeps the answer out of the session.
    const quint64 generation = m_generation;
    m_keys.authorize(call, m_session->accessToken);
    const HttpReply reply = co_await m_transport->send(call);
    if (!reply.isSuccess())
        throw BackendError::fromReply(reply);
    const AuthUser user = AuthUser::fromJson(jsonObject(reply));
    if (self && m_session && generation == m_generation) {
        // Starts from the session as it is now, since a refresh may have replaced the tokens
        // during the wait without moving the generation; only the user part is exchanged.
        Session updated = *m_session;
        updated.user = user;
        setSession(updated, Event::UserUpdated);
    }
    co_return user;
}

QCoro::Task<> AuthClient::refreshSession()
{
    // A refresh is already under way, and a second one would send the same refresh token again.
    // The waiter learns the outcome from the session, not from an exception.
    if (m_refreshing) {
        co_await qCoro(this, &AuthClient::refreshFinished);
        co_return;
    }
    if (!m_session)
        throw BackendError(0, BackendError::NotSignedInCode, QStringLiteral("Nobody is signed in"));

    QPointer<AuthClient> self(this);
    const quint64 generation = m_generation;
    m_refreshing = true;
    std::optional<BackendError> failure;
    std::optional<Session> renewed;
    try {
        const QVariantMap body { { QStringLiteral("refresh_token"), m_session->refreshToken } };
        const HttpReply reply = co_await post(QStringLiteral("token?grant_type=refresh_token"), body);
        if (!reply.isSuccess())
            throw BackendError::fromReply(reply);
        renewed = Session::fromJson(reply.body);
        if (!renewed)
            throw BackendError::invalidResponse(QStringLiteral("The refresh answer holds no session"));
    } catch (const BackendError &error) {
        failure = error;
    }
    // A destroyed client has no state left to update, so this returns quietly even after a
    // failure; callers must check their own pointer before using members.
    if (!self)
        co_return;
    m_refreshing = false;
    // If the user signed out meanwhile, the number went from, say, 3 to 4, and both new tokens and
    // a refusal are ignored. The waiters are woken all the same.
    if (generation == m_generation) {
        if (renewed) {
            m_retryDelayMs = 0;
            setSession(*renewed, Event::TokenRefreshed);
        } else if (endsSession(*failure)) {
            dropSession();
        } else {
            m_retryDelayMs = m_retryDelayMs == 0 ? firstRetryDelayMs
                                                 : std::min(2 * m_retryDelayMs, maxRetryDelayMs);
            m_refreshTimer.start(m_retryDelayMs);
        }
    }
    emit refreshFinished();
    if (failure)
        throw *failure;
}

QCoro::Task<> AuthClient::refreshInBackground()
{
    try {
        co_await refreshSession();
    } catch (const BackendError &) {
        // Handled inside: the session was dropped or a retry is scheduled.
    }
}

QCoro::Task<> AuthClient::ensureFreshSession()
{
    // A token that is still good also waits when a refresh is running, so the request does not go
    // out with one about to be replaced.
    if (!m_session || (!m_session->needsRefresh() && !m_refreshing))
        co_return;
    try {
        co_await refreshSession();
    } catch (const BackendError &) {
        // The request goes out with the token it has; its answer tells.
    }
}

QCoro::Task<bool> AuthClient::refreshAfterRejection(QString rejectedToken)
{
    if (!m_session)
        co_return false;
    // Two requests sent with token A may both be refused; the first renews it to B, and the second
    // sees B here and retries without another refresh.
    if (m_session->accessToken != rejectedToken)
        co_return true; // renewed meanwhile
    QPointer<AuthClient> self(this);
    try {
        co_await refreshSession();
    } catch (const BackendError &) {
        co_return false;
    }
    co_return self && m_session.has_value();
}

void AuthClient::setSession(const Session &session, Event event)
{
    // State, file and timer are all up to date before the signal, so a listener that asks for the
    // token or user gets the new one.
    m_session = session;
    m_store.save(session);
    scheduleRefresh();
    emit authStateChanged(event);
}

void AuthClient::dropSession()
{
    m_session.reset();
    m_refreshTimer.stop();
    m_retryDelayMs = 0;
    m_store.clear();
    emit authStateChanged(Event::SignedOut);
}

void AuthClient::scheduleRefresh()
{
    if (!m_session) {
        m_refreshTimer.stop();
        return;
    }
    // Starting the timer replaces any wait still pending, a retry included. QTimer takes an int
    // here, so a wait above INT_MAX milliseconds, about 24.8 days, is cut and the renewal simply
    // comes early.
    m_refreshTimer.start(static_cast<int>(std::min<qint64>(m_session->msecsUntilRefresh(), INT_MAX)));
}

} // namespace backend
