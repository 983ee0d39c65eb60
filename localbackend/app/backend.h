#pragma once

#include "admin/admin_service.h"
#include "admin/test_switches.h"
#include "app/key_store.h"
#include "app/options.h"
#include "auth/auth_service.h"
#include "db/change_feed.h"
#include "db/database.h"
#include "functions/functions_service.h"
#include "http/gateway.h"
#include "http/http_server.h"
#include "http/request_counter.h"
#include "http/worker_pool.h"
#include "media/media_server.h"
#include "realtime/realtime_server.h"
#include "rest/rest_service.h"
#include "site/embed_player_service.h"
#include "site/site_service.h"
#include "storage/storage_service.h"

#include <QObject>

#include <memory>

namespace localbackend {

// Owns every service, both servers and the data folder.
class Backend : public QObject {
    Q_OBJECT
public:
    explicit Backend(Options options, QObject *parent = nullptr);
    ~Backend() override;

    bool start(QString *error);
    // The lines printed when ready, READY last.
    QStringList readyLines() const;

private:
    void route(HttpExchange &exchange);

    Options m_options;
    Keys m_keys;
    Database m_database;
    ChangeFeed m_feed;
    RequestCounter m_counter;
    TestSwitches m_switches;
    std::unique_ptr<Gateway> m_gateway;
    std::unique_ptr<RestService> m_rest;
    std::unique_ptr<AuthService> m_auth;
    std::unique_ptr<StorageService> m_storage;
    std::unique_ptr<FunctionsService> m_functions;
    std::unique_ptr<SiteService> m_site;
    std::unique_ptr<EmbedPlayerService> m_embedPlayer;
    std::unique_ptr<AdminService> m_admin;
    std::unique_ptr<MediaServer> m_mediaServer;
    std::unique_ptr<RealtimeServer> m_realtime;
    std::unique_ptr<HttpServer> m_mainHttp;
    std::unique_ptr<HttpServer> m_mediaHttp;
    QString m_mainOrigin;
    QString m_mediaOrigin;
    QString m_demoEmail;
    // Last, so that it is the first to go: running requests finish while
    // the services they use still exist.
    WorkerPool m_workers;
};

} // namespace localbackend
