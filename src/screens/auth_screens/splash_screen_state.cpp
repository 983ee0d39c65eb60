#include "splash_screen_state.h"

#include "backend/supabase_client.h"
#include "platform/navigator.h"
#include "platform/network_access.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"
#include "routes.h"
#include "services/app_settings.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QNetworkInterface>
#include <QNetworkReply>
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
    performStartupChecks();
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
    QTimer delay;
    delay.setSingleShot(true);
    delay.start(kShellDelayMs);
    co_await delay;
    // The splash may have been replaced meanwhile (Home pressed again).
    if (self)
        navigator.replaceNamed(Routes::Shell);
}

QCoro::Task<> SplashScreenState::checkConnection()
{
    QPointer<SplashScreenState> self(this);
    const auto interfaces = QNetworkInterface::allInterfaces();
    Q_UNUSED(interfaces);
    QNetworkRequest request { QUrl(AppSettings::instance().probeUrl) };
    request.setTransferTimeout(kProbeTimeoutMs);
    QNetworkReply *reply = networkAccessManager().get(request);
    co_await reply;
    reply->deleteLater();
}
