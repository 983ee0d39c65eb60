#include "splash_screen_state.h"

#include "backend/backend_error.h"
#include "backend/http_transport.h"
#include "backend/supabase_client.h"
#include "platform/detached_task.h"
#include "platform/navigator.h"
#include "platform/network_access.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"
#include "routes.h"
#include "services/app_settings.h"

#include <QCoro/QCoroTimer>
#include <QNetworkInterface>
#include <QPointer>

namespace {

// The session the back-end client restored at start-up, if any.
bool hasStoredSession()
{
    backend::SupabaseClient *client = Registry::global().find<EdgeProvider>()->client();
    return client && client->auth().hasSession();
}

} // namespace

SplashScreenState::SplashScreenState(QObject *parent)
    : QObject(parent)
{
}

void SplashScreenState::start()
{
    startDetached(performStartupChecks(), QStringLiteral("SplashScreenState: the start-up checks"));
}

QCoro::Task<> SplashScreenState::performStartupChecks()
{
    QPointer<SplashScreenState> self(this);
    co_await checkConnection();
    if (!self)
        co_return;
    Navigator &navigator = Navigator::instance();
    if (!hasStoredSession()) {
        navigator.replaceNamed(Routes::Login, {}, RouteTransition::FadeEaseOut);
        co_return;
    }
    // Not awaited here: a splash that goes meanwhile (Home pressed again, or
    // the window closed) takes its timer along, and nothing stays suspended.
    QTimer::singleShot(kShellDelayMs, this, [] { Navigator::instance().replaceNamed(Routes::Shell); });
}

QCoro::Task<> SplashScreenState::checkConnection()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    Q_UNUSED(interfaces);
    backend::HttpCall call;
    call.url = QUrl(AppSettings::instance().probeUrl);
    call.timeout = std::chrono::milliseconds(kProbeTimeoutMs);
    call.owner = this;
    call.followRedirects = true;
    const backend::HttpTransport transport(&networkAccessManager());
    try {
        co_await transport.send(call);
    } catch (const backend::BackendError &) {
        // No answer changes what follows.
    }
}
