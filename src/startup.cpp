#include "startup.h"

#include "app.h"
#include "app_lifecycle_observer.h"
#include "media/media_demo.h"
#include "media/media_engine.h"
#include "backend/supabase_client.h"
#include "controllers/auth_controllers.h"
#include "controllers/catalogue_refresh.h"
#include "controllers/movies_controller.h"
#include "controllers/series_controller.h"
#include "controllers/vjs_controller.h"
#include "platform/env_file.h"
#include "platform/key_value_store.h"
#include "platform/network_access.h"
#include "platform/preference_store.h"
#include "platform/push_client.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"
#include "screens/auth_screens/splash_screen_state.h"
#include "services/app_settings.h"
#include "services/google_auth_service.h"
#include "services/shared_data_service.h"
#include "services/update_checker.h"
#include "services/update_service.h"
#include "theme/theme_manager.h"
#include "utils/clock.h"
#include "utils/constants.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTextStream>

namespace {

bool wantsMediaDemo(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--media-demo") == 0)
            return true;
    return false;
}

void fail(const QString &message)
{
    QTextStream(stderr) << "rudavizezarizi: " << message << Qt::endl;
}

} // namespace

backend::SupabaseClient *configureServices(const EnvFile &env, QObject *owner)
{
    const QString pushId = QStringLiteral("ONESIGNALID");
    if (env.contains(pushId)) {
        PushClient::instance().initialize(env.value(pushId));
        PushClient::instance().requestPermission(true);
    }
    // Both are required; a missing one throws and ends start-up here.
    const QUrl url(env.value(QStringLiteral("SUPABASE_URL")));
    const QString key = env.value(QStringLiteral("SUPABASE_ANNON_KEY"));
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        throw std::invalid_argument("SUPABASE_URL in .env is not an http(s) address");
    AppSettings::instance().load(env);
    GoogleAuthService::useEnvironment(env);
    UpdateChecker::configure(env);

    auto *client = new backend::SupabaseClient(url, key, &networkAccessManager(),
                                               backend::SessionStore::defaultPath(), owner);
    client->auth().restoreSession();
    Constants::setClient(client);
    SplashScreenState::setSessionCheck([client] { return client->auth().hasSession(); });
    return client;
}

void registerStartupControllers(backend::SupabaseClient *client)
{
    Registry &registry = Registry::global();
    registry.put<AuthController>(
            [client] { return std::make_unique<AuthController>(client, &KeyValueStore::instance()); });
    registry.put<EdgeProvider>([client] { return std::make_unique<EdgeProvider>(client); });
    registry.put<SharedDataService>();
    registry.put<MoviesController>([&registry] {
        return std::make_unique<MoviesController>(registry.find<EdgeProvider>(), KeyValueStore::instance(),
                                                  Clock::system());
    });
    registry.put<SeriesController>([&registry] {
        return std::make_unique<SeriesController>(registry.find<EdgeProvider>(), KeyValueStore::instance(),
                                                  Clock::system());
    });
    registry.put<VJsController>([&registry] {
        return std::make_unique<VJsController>(registry.find<EdgeProvider>(), KeyValueStore::instance(),
                                               Clock::system());
    });
    CatalogueRefresh::installShellHooks();
}

int runMainApp(int argc, char *argv[])
{
    if (wantsMediaDemo(argc, argv))
        return runMediaDemo(argc, argv);
    // The video view draws through mpv's OpenGL renderer when the scene graph
    // is OpenGL; this must be asked for before the application exists.
    MediaEngine::preferOpenGLSceneGraph();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("rudavizezarizi"));
    QGuiApplication::setApplicationVersion(QStringLiteral(RUDAVIZ_VERSION));
    MediaEngine::ensureInitialized();

    KeyValueStore store;
    if (!store.open()) {
        fail(QStringLiteral("cannot open the key-value store %1: %2")
                     .arg(store.filePath(), store.lastError()));
        return 1;
    }
    KeyValueStore::setInstance(&store);
    PreferenceStore preferences;
    if (!preferences.open()) {
        fail(QStringLiteral("cannot open the preference store %1: %2")
                     .arg(preferences.filePath(), preferences.lastError()));
        return 1;
    }
    PreferenceStore::setInstance(&preferences);

    backend::SupabaseClient *client = nullptr;
    try {
        client = configureServices(EnvFile::load(), &app);
    } catch (const EnvFileError &error) {
        fail(error.message());
        return 1;
    } catch (const std::invalid_argument &error) {
        fail(QString::fromUtf8(error.what()));
        return 1;
    }
    registerStartupControllers(client);
    UpdateService::instance().initialize();

    ThemeManager::instance();
    AppWithLifecycleObserverState lifecycleObserver;
    RudavizEZAriziAppState::defineRoutes();
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/RudavizEzArizi/RudavizEzArizi.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    const int status = app.exec();
    // Controllers go before the stores and the application they use.
    Registry::global().clear();
    return status;
}
