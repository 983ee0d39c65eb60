#include "app_services.h"

#include "backend/session_store.h"
#include "backend/supabase_client.h"
#include "controllers/auth_controllers.h"
#include "controllers/catalogue_refresh.h"
#include "controllers/home_controller.h"
#include "controllers/last_watched_controller.h"
#include "controllers/movies_controller.h"
#include "controllers/series_controller.h"
#include "controllers/vjs_controller.h"
#include "platform/network_access.h"
#include "providers/edge_provider.h"
#include "screens/wrapper_state.h"
#include "services/shared_data_service.h"
#include "utils/clock.h"

#include <QUrl>

#include <stdexcept>

AppServices::AppServices()
    : m_network(networkAccessManager())
{
    KeyValueStore::setInstance(&m_store);
    PreferenceStore::setInstance(&m_preferences);
    Registry::install(&m_registry);
    AppSettings::setInstance(&m_settings);
    AppLifecycle::setInstance(&m_lifecycle);
    Permissions::setInstance(&m_permissions);
    SystemBrowser::setInstance(&m_browser);
    FilePicker::setInstance(&m_filePicker);
    PushClient::setInstance(&m_push);
    KeepAwake::setInstance(&m_keepAwake);
    DialogService::setInstance(&m_dialogs);
    Navigator::setInstance(&m_navigator);
    UpdateService::setInstance(&m_updates);
}

AppServices::~AppServices()
{
    // The routes go first, while the registry is there: a route open at exit
    // hands back what its page took from it.
    m_navigator.reset();
    // Controllers hold the client and the stores.
    m_registry.clear();
    m_client.reset();
    // The requests of the owners just gone are aborted by queued calls. The
    // network manager outlives this composition, and at exit no event loop
    // runs again: deliver the aborts now, so that every awaiting coroutine
    // ends (as "canceled") instead of staying suspended for ever.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

bool AppServices::openStores(QString *failure)
{
    const auto failed = [failure](const QString &kind, const QString &path, const QString &error) {
        if (failure)
            *failure = QStringLiteral("cannot open the %1 %2: %3").arg(kind, path, error);
        return false;
    };
    if (!m_store.open())
        return failed(QStringLiteral("key-value store"), m_store.filePath(), m_store.lastError());
    if (!m_preferences.open())
        return failed(QStringLiteral("preference store"), m_preferences.filePath(),
                      m_preferences.lastError());
    m_theme.emplace(m_store);
    ThemeManager::setInstance(&*m_theme);
    return true;
}

backend::SupabaseClient &AppServices::connectBackEnd(const QUrl &url, const QString &anonKey)
{
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        throw std::invalid_argument("SUPABASE_URL in .env is not an http(s) address");
    m_client = std::make_unique<backend::SupabaseClient>(url, anonKey, &m_network,
                                                         backend::SessionStore::defaultPath());
    m_client->auth().restoreSession();
    return *m_client;
}

void AppServices::registerStartupControllers()
{
    ::registerStartupControllers(m_registry, m_client.get(), m_store);
}

void registerStartupControllers(Registry &registry, backend::SupabaseClient *client, KeyValueStore &store)
{
    registry.put<AuthController>([client, &store] { return std::make_unique<AuthController>(client, &store); });
    registry.put<LastWatchedController>(
            [&store] { return std::make_unique<LastWatchedController>(store, Clock::system()); });
    registry.put<EdgeProvider>([client] { return std::make_unique<EdgeProvider>(client); });
    registry.put<SharedDataService>();
    registry.put<HomeController>([&registry, &store] {
        return std::make_unique<HomeController>(registry.find<EdgeProvider>(), store, Clock::system(),
                                                registry.find<LastWatchedController>());
    });
    registry.put<MoviesController>([&registry, &store] {
        return std::make_unique<MoviesController>(registry.find<EdgeProvider>(), store, Clock::system());
    });
    registry.put<SeriesController>([&registry, &store] {
        return std::make_unique<SeriesController>(registry.find<EdgeProvider>(), store, Clock::system());
    });
    registry.put<VJsController>([&registry, &store] {
        return std::make_unique<VJsController>(registry.find<EdgeProvider>(), store, Clock::system());
    });
    // Choosing the home tab asks for its rows (served from the store while
    // fresh); the films, series and VJ tabs and the shell's preload ask
    // their controllers.
    WrapperState::setTabRefresh(0, [] { Registry::global().find<HomeController>()->requestHomeRows(); });
    CatalogueRefresh::installShellHooks();
}
