#include "startup.h"

#include "app.h"
#include "platform/env_file.h"
#include "platform/key_value_store.h"
#include "platform/preference_store.h"
#include "platform/push_client.h"
#include "platform/registry.h"
#include "services/app_settings.h"
#include "services/shared_data_service.h"
#include "theme/theme_manager.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTextStream>

namespace {

void fail(const QString &message)
{
    QTextStream(stderr) << "rudavizezarizi: " << message << Qt::endl;
}

} // namespace

void configureServices(const EnvFile &env)
{
    const QString pushId = QStringLiteral("ONESIGNALID");
    if (env.contains(pushId)) {
        PushClient::instance().initialize(env.value(pushId));
        PushClient::instance().requestPermission(true);
    }
    // Both are required; a missing one throws and ends start-up here.
    env.value(QStringLiteral("SUPABASE_URL"));
    env.value(QStringLiteral("SUPABASE_ANNON_KEY"));
    AppSettings::instance().load(env);
}

void registerStartupControllers()
{
    Registry::global().put<SharedDataService>();
}

int runMainApp(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("rudavizezarizi"));
    QGuiApplication::setApplicationVersion(QStringLiteral(RUDAVIZ_VERSION));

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

    try {
        configureServices(EnvFile::load());
    } catch (const EnvFileError &error) {
        fail(error.message());
        return 1;
    }
    registerStartupControllers();

    ThemeManager::instance();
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
