#include "startup.h"

#include "app.h"
#include "app_lifecycle_observer.h"
#include "app_services.h"
#include "media/media_demo.h"
#include "media/media_engine.h"
#include "backend/supabase_client.h"
#include "controllers/auth_controllers.h"
#include "handlers/push_actions.h"
#include "platform/app_links.h"
#include "platform/env_file.h"
#include "platform/network_access.h"
#include "platform/view_incubation.h"
#include "platform/registry.h"
#include "platform/web_engine.h"
#include "providers/edge_provider.h"
#include "screens/auth_screens/splash_screen_state.h"
#include "screens/deep_link_route.h"
#include "screens/mandatory_update_route.h"
#include "screens/push_click_relay.h"
#include "services/app_settings.h"
#include "services/deep_link_service.h"
#include "services/google_auth_service.h"
#include "services/notification_service.h"
#include "services/update_checker.h"
#include "utils/constants.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QScopeGuard>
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

void loadApplicationWindow(QQmlApplicationEngine &engine)
{
    installNetworkAccess(engine);
    ViewIncubation::install(engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/RudavizEzArizi/RudavizEzArizi.qml")));
}

backend::SupabaseClient &configureServices(const EnvFile &env, AppServices &services)
{
    const QString pushId = QStringLiteral("ONESIGNALID");
    if (env.contains(pushId)) {
        services.push().initialize(env.value(pushId));
        services.push().requestPermission(true);
    }
    // Both are required; a missing one throws and ends start-up here, and so
    // does an address that is not http(s).
    const QUrl url(env.value(QStringLiteral("SUPABASE_URL")));
    const QString key = env.value(QStringLiteral("SUPABASE_ANNON_KEY"));
    services.settings().load(env);
    GoogleAuthService::useEnvironment(env);
    UpdateChecker::configure(env);
    return services.connectBackEnd(url, key);
}

int runMainApp(int argc, char *argv[])
{
    if (wantsMediaDemo(argc, argv))
        return runMediaDemo(argc, argv);
    // The video view draws through mpv's OpenGL renderer when the scene graph
    // is OpenGL; this must be asked for before the application exists.
    MediaEngine::preferOpenGLSceneGraph();
    // The trailer player's web view shares the scene graph's OpenGL context.
    initializeWebEngine();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("rudavizezarizi"));
    QGuiApplication::setApplicationVersion(QStringLiteral(RUDAVIZ_VERSION));
    // A link for an instance that runs already goes to it, and this start
    // ends here, before any store, back end or window; otherwise this
    // instance takes the links of later starts.
    const QString link = AppLinks::linkArgument(QGuiApplication::arguments());
    if (!link.isEmpty() && AppLinks::handOff(link))
        return 0;
    const AppLinks::PushArgument push = AppLinks::pushArgument(QGuiApplication::arguments());
    if (push.given && !push.valid) {
        fail(QStringLiteral("--push needs the notification's data as a JSON object"));
        return 2;
    }
    if (push.given && AppLinks::handOff(AppLinks::pushMessage(push.data, push.actionId)))
        return 0;
    AppLinks::instance().setInitialLink(link);
    AppLinks::instance().listen();
    // The socket goes on every way out, while the application still exists.
    const auto closeLinks = qScopeGuard([] { AppLinks::instance().close(); });
    MediaEngine::ensureInitialized();

    // The composition root: the stores, the HTTP stack, the back-end client
    // and the registry, handed from here to what needs them.
    AppServices services;
    QString failure;
    if (!services.openStores(&failure)) {
        fail(failure);
        return 1;
    }
    try {
        configureServices(EnvFile::load(), services);
    } catch (const EnvFileError &error) {
        fail(error.message());
        return 1;
    } catch (const std::invalid_argument &error) {
        fail(QString::fromUtf8(error.what()));
        return 1;
    }
    services.registerStartupControllers();
    // The update checks only ask for the mandatory update page; the root opens it.
    QObject::connect(&services.updates(), &UpdateService::checkerCreated, &app,
                     [](UpdateChecker *checker) { openMandatoryUpdateOnRequest(*checker); });
    services.updates().initialize();
    // Linked titles open once the user is in the shell.
    DeepLinkOpener deepLinks(&services.client()->auth());
    DeepLinkService::initialize();
    NotificationService::initialize();
    PushActions pushActions(NotificationService::instance(), services.registry().tryFind<EdgeProvider>());
    // Clicks from the command line and later starts reach the push client
    // once the user is in the shell.
    PushClickRelay pushClicks(&services.client()->auth());
    QObject::connect(&AppLinks::instance(), &AppLinks::pushReceived, &pushClicks, &PushClickRelay::deliver);
    if (push.given)
        pushClicks.deliver(push.data, push.actionId);

    AppWithLifecycleObserverState lifecycleObserver(services.lifecycle(), services.updates());
    RudavizEZAriziAppState::defineRoutes();
    QQmlApplicationEngine engine;
    loadApplicationWindow(engine);
    if (engine.rootObjects().isEmpty())
        return 1;
    const int status = app.exec();
    // Controllers go before the stores and the application they use.
    services.registry().clear();
    return status;
}
