#include "app_services.h"

#include "backend/session_store.h"
#include "backend/supabase_client.h"
#include "controllers/auth_controllers.h"
#include "platform/network_access.h"
#include "providers/edge_provider.h"
#include "services/shared_data_service.h"

#include <QUrl>

#include <stdexcept>

AppServices::AppServices()
    : m_network(networkAccessManager())
{
    KeyValueStore::setInstance(&m_store);
    PreferenceStore::setInstance(&m_preferences);
    Registry::install(&m_registry);
}

AppServices::~AppServices()
{
    // Controllers hold the client and the stores.
    m_registry.clear();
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
    backend::SupabaseClient *client = m_client.get();
    KeyValueStore *store = &m_store;
    m_registry.put<AuthController>(
            [client, store] { return std::make_unique<AuthController>(client, store); });
    m_registry.put<EdgeProvider>([client] { return std::make_unique<EdgeProvider>(client); });
    m_registry.put<SharedDataService>();
}
