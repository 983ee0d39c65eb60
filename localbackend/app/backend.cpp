/*
 * Builds the whole server from its options and sends each request on the main port to a service by
 * its path. The data folder, the keys and the database come first because the services are built
 * on them. Both ports are then opened, and only after that come the parts that need the final
 * origins, such as the manifest, the token issuer and the seeder. Requests on the media port skip
 * route and go straight to the media server. readyLines has its values only once start has
 * returned true.
 */
#include "app/backend.h"

#include "access/support_accounts.h"
#include "app/origin_rewriter.h"
#include "auth/auth_store.h"
#include "seed/seeder.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>

namespace localbackend {

namespace {

// A resource that cannot be opened gives empty bytes, just like an empty one, and no error is
// raised.
QByteArray readResource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Backend::Backend(Options options, QObject *parent) : QObject(parent), m_options(std::move(options)) {}

Backend::~Backend() = default;

bool Backend::start(QString *error)
{
    if (!QDir().mkpath(m_options.dataDir)) {
        *error = QStringLiteral("cannot create %1").arg(m_options.dataDir);
        return false;
    }
    QFile::setPermissions(m_options.dataDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!KeyStore::loadOrCreate(m_options.dataDir, &m_keys, error))
        return false;
    if (!m_database.open(m_options.dataDir + QStringLiteral("/backend.sqlite"), error))
        return false;
    // The set is static and can outlive a Backend, so it is replaced with the ids from this
    // database, not added to.
    access::SupportAccounts::instance().reset(AuthStore(m_database.connection()).supportAccountIds());

    // Created before the services below, which are all handed the gateway or the keys by
    // reference.
    m_gateway = std::make_unique<Gateway>(m_keys);
    m_rest = std::make_unique<RestService>(m_database, m_feed, *m_gateway);
    m_auth = std::make_unique<AuthService>(m_database, *m_gateway, m_options.accessTokenSeconds);
    m_storage = std::make_unique<StorageService>(m_database, *m_gateway, m_options.dataDir + QStringLiteral("/storage"));
    m_functions = std::make_unique<FunctionsService>(*m_gateway, m_switches);
    m_mediaServer = std::make_unique<MediaServer>(m_options.mediaDir, m_keys, m_switches);
    m_realtime = std::make_unique<RealtimeServer>(*m_gateway, m_feed);

    // The lambda captures this and looks the services up when it is called, which is why m_site
    // and m_admin can be created further down, after the server itself.
    m_mainHttp = std::make_unique<HttpServer>([this](HttpExchange &e) { route(e); }, &m_counter);
    m_mediaHttp = std::make_unique<HttpServer>([this](HttpExchange &e) { m_mediaServer->handle(e); }, &m_counter);
    connect(m_mainHttp.get(), &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        // Several sockets may be waiting when the signal is handled, so the queue is emptied each
        // time.
        while (m_mainHttp->hasPendingWebSocketConnections()) {
            std::unique_ptr<QWebSocket> socket = m_mainHttp->nextPendingWebSocketConnection();
            // The path has to be read before the socket is moved to m_realtime, which owns it from
            // then on.
            m_counter.count(socket->requestUrl().path());
            m_realtime->accept(std::move(socket));
        }
    });

    // The result is the port to use from here on: option 0 asks for a free port, so the origins
    // must be built from the returned number and not from the option. A result of 0 means that
    // listening failed.
    const quint16 port = m_mainHttp->listenLocal(m_options.port);
    if (port == 0) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1").arg(m_options.port);
        return false;
    }
    const quint16 mediaPort = m_mediaHttp->listenLocal(m_options.mediaPort);
    if (mediaPort == 0) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1").arg(m_options.mediaPort);
        return false;
    }
    m_mainOrigin = QStringLiteral("http://127.0.0.1:%1").arg(port);
    m_mediaOrigin = QStringLiteral("http://127.0.0.1:%1").arg(mediaPort);
    // The issuer contains the main port, so it cannot be given when m_auth is built.
    m_auth->setIssuer(m_mainOrigin + QStringLiteral("/auth/v1"));

    QByteArray manifest = readResource(QStringLiteral(":/seed/manifest.json"));
    manifest.replace("${BASE_URL}", m_mainOrigin.toUtf8());
    m_site = std::make_unique<SiteService>(m_switches, manifest);
    m_embedPlayer = std::make_unique<EmbedPlayerService>(m_options.mediaDir);
    m_admin = std::make_unique<AdminService>(*m_gateway, m_switches, m_counter, [this] { m_site->releaseStalled(); });

    // The data folder is kept across runs but the ports may change, so the database is passed the
    // new origins before the seeder works on it.
    rewriteOrigins(m_database, m_mainOrigin, m_mediaOrigin);
    Seeder seeder(m_database, *m_auth, *m_storage, m_mainOrigin, m_mediaOrigin);
    // Taken from the seeder even when nothing is seeded, so the DEMO_EMAIL line is filled the same
    // way for demo and none.
    m_demoEmail = seeder.demoEmail();
    if (m_options.seed == QStringLiteral("demo") && !seeder.seed(error))
        return false;
    return true;
}

QStringList Backend::readyLines() const
{
    return {QStringLiteral("SUPABASE_URL=") + m_mainOrigin,
            QStringLiteral("SUPABASE_ANNON_KEY=") + m_keys.anonKey,
            QStringLiteral("MEDIA_URL=") + m_mediaOrigin,
            QStringLiteral("MANIFEST_URL=") + m_mainOrigin + QStringLiteral("/update/manifest.json"),
            QStringLiteral("PROBE_URL=") + m_mainOrigin + QStringLiteral("/probe"),
            QStringLiteral("TRAILER_EMBED_URL=") + m_mainOrigin + QStringLiteral("/embed-player"),
            QStringLiteral("DEMO_EMAIL=") + m_demoEmail,
            QStringLiteral("READY")};
}

void Backend::route(HttpExchange &exchange)
{
    const QString path = exchange.path();
    // Cuts the prefix off, so /rest/v1/movies becomes movies. The worker lambdas call it in their
    // capture list and so own the text; path is a local variable and may be gone by the time they
    // run.
    const auto after = [&path](const char *prefix) { return path.mid(int(qstrlen(prefix))); };
    // Queries and password checks may take long: they run on the workers.
    if (path.startsWith(QStringLiteral("/rest/v1/")))
        m_workers.run(exchange, [this, sub = after("/rest/v1/")](HttpExchange &e) { m_rest->handle(e, sub); });
    else if (path.startsWith(QStringLiteral("/auth/v1/")))
        m_workers.run(exchange, [this, sub = after("/auth/v1/")](HttpExchange &e) { m_auth->handle(e, sub); });
    else if (path.startsWith(QStringLiteral("/storage/v1/")))
        m_storage->handle(exchange, after("/storage/v1/"));
    else if (path.startsWith(QStringLiteral("/functions/v1/")))
        m_functions->handle(exchange, after("/functions/v1/"));
    else if (path.startsWith(QStringLiteral("/admin/v1/")))
        m_admin->handle(exchange, after("/admin/v1/"));
    else if (path == QStringLiteral("/update/manifest.json"))
        m_site->manifest(exchange);
    else if (path == QStringLiteral("/probe"))
        m_site->probe(exchange);
    else if (path.startsWith(QStringLiteral("/embed-player/")))
        m_embedPlayer->handle(exchange, after("/embed-player/"));
    else
        exchange.respondJson(404, QJsonObject{{QStringLiteral("message"), QStringLiteral("no Route matched with those values")}});
}

} // namespace localbackend
