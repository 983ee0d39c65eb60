/*
 * Joins the REST queries, auth, storage, edge functions and realtime of one project around shared
 * keys and one HTTP transport. Builders and streams made here are given a pointer back to the
 * client. A call passed to send() goes out with the key and the current token, and auth's state
 * changes hand the token on to the realtime socket.
 */
#include "supabase_client.h"

#include "filter_syntax.h"
#include "functions_client.h"
#include "realtime_socket.h"
#include "storage_client.h"
#include "table_stream.h"

#include <QPointer>

namespace backend {

// Members are built in the order the class declares them, so the keys and the transport must stay
// ahead of the auth client and the socket, which are built from them.
SupabaseClient::SupabaseClient(const QUrl &url, const QString &anonKey,
                               QNetworkAccessManager *network, const QString &sessionFile,
                               QObject *parent)
    : QObject(parent),
      m_keys { url, anonKey },
      m_transport(network),
      m_auth(std::make_unique<AuthClient>(m_keys, &m_transport, sessionFile)),
      m_storage(std::make_unique<StorageClient>(this)),
      m_functions(std::make_unique<FunctionsClient>(this)),
      m_realtime(std::make_unique<RealtimeSocket>(m_keys))
{
    connect(m_auth.get(), &AuthClient::authStateChanged, this,
            [this] { m_realtime->setAccessToken(m_auth->accessToken()); });
}

// Defined here because the header only declares some of the held types, and unique_ptr needs them
// complete to delete them.
SupabaseClient::~SupabaseClient() = default;

QueryBuilder SupabaseClient::from(const QString &table)
{
    return QueryBuilder(this, QStringLiteral("rest/v1/") + QString::fromLatin1(syntax::encode(table)));
}

QueryBuilder SupabaseClient::rpc(const QString &function, const QVariantMap &arguments)
{
    return QueryBuilder::call(this, function, arguments);
}

std::unique_ptr<TableStream> SupabaseClient::stream(const QString &table,
                                                    const QStringList &primaryKey,
                                                    const QString &orderBy, bool ascending,
                                                    const std::optional<Condition> &filter)
{
    TableStream::Spec spec { table, primaryKey, orderBy, ascending, filter };
    return std::unique_ptr<TableStream>(new TableStream(this, std::move(spec)));
}

QCoro::Task<HttpReply> SupabaseClient::send(HttpCall call)
{
    QPointer<SupabaseClient> self(this);
    if (!call.owner)
        call.owner = this;
    // A call that brings its own bearer does not wait for the user's token.
    const bool callerAuthorizes = hasHeader(call, "Authorization");
    if (!callerAuthorizes) {
        co_await m_auth->ensureFreshSession();
        if (!self)
            throw BackendError(0, BackendError::NotConfiguredCode,
                               QStringLiteral("The back-end client is gone"));
    }

    const QString token = m_auth->accessToken();
    // Authorizes a copy, so that a retry starts from the call as it came, without the rejected
    // token.
    HttpCall authorized = call;
    m_keys.authorize(authorized, token);
    HttpReply reply = co_await m_transport.send(authorized);
    if (reply.status != 401 || callerAuthorizes || token.isEmpty() || !self)
        co_return reply;

    // The second reply is returned whatever its status, so a call goes out twice at most.
    if (!co_await m_auth->refreshAfterRejection(token) || !self)
        co_return reply;
    HttpCall retried = call;
    m_keys.authorize(retried, m_auth->accessToken());
    co_return co_await m_transport.send(retried);
}

} // namespace backend
