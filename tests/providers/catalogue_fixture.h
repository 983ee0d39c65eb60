#pragma once

// The catalogue gateway against the local back end's demo catalogue, and the
// helpers its suites share.

#include "../backend/task_runner.h"
#include "local_backend.h"

#include "backend/supabase_client.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"

#include <QNetworkAccessManager>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariantList>

#include <memory>

namespace cataloguetest {

using backendtest::run;

// A gateway with its own client of the back end at `url`.
class Gateway
{
public:
    Gateway(const QUrl &url, const QString &anonKey);
    ~Gateway();

    EdgeProvider &provider() { return *m_provider; }
    backend::SupabaseClient &client() { return *m_client; }

    // Installs this gateway's own registry, holding a provider of its
    // client, which MovieService uses, in place of any other; it goes with
    // the gateway.
    void registerGlobally();

private:
    QNetworkAccessManager m_network;
    std::unique_ptr<backend::SupabaseClient> m_client;
    std::unique_ptr<EdgeProvider> m_provider;
    Registry m_registry; // after the client: its provider goes first
};

// The local back end with the demo catalogue, a gateway reading it, and
// service-key access that bypasses the access rules.
class CatalogueBackend
{
public:
    bool start();

    testsupport::LocalBackend &server() { return m_server; }
    EdgeProvider &provider() { return m_gateway->provider(); }
    Gateway &gateway() { return *m_gateway; }

    // `pathAndQuery` relative to /rest/v1/, for example "movies?select=id".
    QVariantList rows(const QString &pathAndQuery) const;
    // The rows written, as stored; none when the write failed.
    QVariantList insert(const QString &table, const QVariantList &rows) const;
    bool update(const QString &tableAndFilters, const QVariantMap &values) const;
    bool remove(const QString &tableAndFilters) const;
    // Requests under /rest/v1/ since the last reset.
    int restRequests() const { return m_server.requestCount(QStringLiteral("/rest/v1/")); }

private:
    testsupport::LocalBackend m_server;
    std::unique_ptr<Gateway> m_gateway;
};

QVariantList dataOf(const EdgeResponse &response);
QStringList titlesOf(const QVariantList &items);
QStringList idsOf(const QVariantList &items);
QStringList sorted(QStringList texts);

// Standard output written while the capture lives.
class StdoutCapture
{
public:
    StdoutCapture();
    ~StdoutCapture();
    QString text();

private:
    void restore();

    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace cataloguetest
