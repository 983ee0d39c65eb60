#pragma once

#include "auth_client.h"
#include "condition.h"
#include "http_transport.h"
#include "query_builder.h"
#include "service_keys.h"
#include "session_store.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace backend {

class FunctionsClient;
class RealtimeSocket;
class StorageClient;
class TableStream;

// The one client of the hosted back end: the REST table interface, auth with
// its session, realtime streams, storage and edge functions, all sent with
// the project's key and the signed-in user's token. Lives on the UI thread;
// every request is an awaitable task and failures throw BackendError.
class SupabaseClient : public QObject
{
    Q_OBJECT
public:
    SupabaseClient(const QUrl &url, const QString &anonKey, QNetworkAccessManager *network,
                   const QString &sessionFile = SessionStore::defaultPath(),
                   QObject *parent = nullptr);
    ~SupabaseClient() override;

    const ServiceKeys &keys() const { return m_keys; }

    // The time limit of every request, auth included, that sets none of its own.
    std::chrono::milliseconds defaultTimeout() const { return m_transport.defaultTimeout(); }
    void setDefaultTimeout(std::chrono::milliseconds limit) { m_transport.setDefaultTimeout(limit); }

    QueryBuilder from(const QString &table);
    QueryBuilder rpc(const QString &function, const QVariantMap &arguments = {});

    AuthClient &auth() { return *m_auth; }
    StorageClient &storage() { return *m_storage; }
    FunctionsClient &functions() { return *m_functions; }
    RealtimeSocket &realtime() { return *m_realtime; }

    // The rows of a table the user may read, delivered whole on subscription
    // and after every change, keyed by the primary key and ordered by one
    // column. The filter, if any, must be a comparison or an in-list.
    std::unique_ptr<TableStream> stream(const QString &table, const QStringList &primaryKey,
                                        const QString &orderBy, bool ascending,
                                        const std::optional<Condition> &filter = std::nullopt);

    // Sends one call to a service with the key and the current token (renewed
    // first when it is about to expire); after a 401 the session is renewed
    // once and the call sent again. Any HTTP status is returned. A call
    // without an owner belongs to this client.
    QCoro::Task<HttpReply> send(HttpCall call);

private:
    ServiceKeys m_keys;
    HttpTransport m_transport;
    std::unique_ptr<AuthClient> m_auth;
    std::unique_ptr<StorageClient> m_storage;
    std::unique_ptr<FunctionsClient> m_functions;
    std::unique_ptr<RealtimeSocket> m_realtime;
};

} // namespace backend
