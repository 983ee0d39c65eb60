/*
 * Keeps one identity provider client for the process and ends both sessions at sign-out. Start-up
 * hands over the environment first; the client is built from it on the first request, and signOut
 * itself may be that request. Both the environment and the client are static and unguarded by a
 * lock.
 */
#include "google_auth_service.h"

#include "backend/supabase_client.h"
#include "services/app_settings.h"

#include <QDebug>

void GoogleAuthService::useEnvironment(const EnvFile &env)
{
    s_environment = env;
}

QCoro::Task<> GoogleAuthService::signOut(QPointer<backend::SupabaseClient> client)
{
    // Neither step may keep the other from running: a provider that cannot
    // be reached must not leave the back-end session behind.
    try {
        co_await getGoogleSignIn().signOut();
    } catch (const std::exception &error) {
        qDebug().noquote() << "GoogleAuth: provider sign-out failed:" << error.what();
    }
    try {
        // The pointer is tested only after the provider's await, because the client object may
        // have been destroyed meanwhile; QPointer then reads as null and this step is skipped.
        if (client)
            co_await client->auth().signOut();
    } catch (const std::exception &error) {
        qDebug().noquote() << "GoogleAuth: back-end sign-out failed:" << error.what();
    }
}

IdentityProvider &GoogleAuthService::getGoogleSignIn()
{
    qDebug().noquote() << "=== GoogleAuth: _getGoogleSignIn() called ===";
    // Once made, the client is reused as it is, so an environment set later no longer changes its
    // configuration.
    if (s_client)
        return *s_client;
    if (!s_environment)
        throw EnvFileError(QStringLiteral("the environment file was not loaded"));
    s_client = std::make_unique<IdentityProvider>(configurationFor(*s_environment));
    return *s_client;
}

IdentityProvider::Configuration GoogleAuthService::configurationFor(const EnvFile &env)
{
    const QString key = QStringLiteral("GOOGLE_DESKTOP_CLIENT_ID");
    const bool present = env.contains(key);
    qDebug().nospace() << "GoogleAuth: GOOGLE_DESKTOP_CLIENT_ID from env: "
                       << (present ? "Present" : "Missing");
    qDebug().nospace() << "GoogleAuth: Client ID source: "
                       << (present ? "GOOGLE_DESKTOP_CLIENT_ID" : "Fallback");
    IdentityProvider::Configuration configuration;
    configuration.scopes = { QStringLiteral("email"), QStringLiteral("profile"),
                             QStringLiteral("openid") };
    qDebug().noquote().nospace() << "GoogleAuth: Scopes: " << configuration.scopes.join(QStringLiteral(", "));
    configuration.serverClientId =
            present ? env.value(key) : AppSettings::instance().googleDesktopClientId;
    return configuration;
}
