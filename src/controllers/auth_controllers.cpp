#include "auth_controllers.h"

#include "backend/supabase_client.h"
#include "platform/detached_task.h"
#include "platform/identity_provider.h"
#include "platform/key_value_store.h"
#include "platform/navigator.h"
#include "routes.h"
#include "services/google_auth_service.h"
#include "utils/feedback.h"

#include <QDebug>

namespace {

using backend::BackendError;

void openShell()
{
    Navigator::instance().replaceAllNamed(Routes::Shell, {}, RouteTransition::SlideEaseOut);
}

BackendError notConfigured()
{
    return BackendError(0, BackendError::NotConfiguredCode,
                        QStringLiteral("The back end is not configured"));
}

// An answer of the auth service or of the database carries its HTTP status;
// failures on this side (no connection, a time-out) have none.
bool isServiceError(const BackendError &error)
{
    return error.status() != 0;
}

struct Failure
{
    bool fromService = false;
    QString message;
};

void show(const Failure &failure)
{
    if (failure.fromService)
        kDefaultDialog(QStringLiteral("Error"), failure.message);
    else
        kDefaultDialog2(QStringLiteral("Error"), failure.message);
}

QCoro::Task<QVariantMap> readProfile(backend::SupabaseClient &client, const QString &userId)
{
    return client.from(QStringLiteral("profiles"))
            .select(QStringLiteral("*"))
            .eq(QStringLiteral("id"), userId)
            .single();
}

Failure emptyProfile()
{
    return { false, QStringLiteral("Something went wrong") };
}

// The coroutines take what they need by value, since the screen that owns
// a controller may close while a request is under way. (g++ 12 does not
// compile QStringLiteral inside them: their texts come from helpers.)

QCoro::Task<> signInAndCheckProfile(QPointer<backend::SupabaseClient> client, QString email,
                                    QString password)
{
    std::optional<Failure> failure;
    bool sessionCreated = false;
    try {
        if (!client)
            throw notConfigured();
        const backend::Session session = co_await client->auth().signInWithPassword(email, password);
        sessionCreated = true;
        // The client goes only when the process closes: nobody is left to tell.
        if (!client)
            co_return;
        const QVariantMap profile = co_await readProfile(*client, session.user.id);
        if (!profile.isEmpty()) {
            openShell();
            co_return;
        }
        failure = emptyProfile();
    } catch (const BackendError &error) {
        failure = Failure { isServiceError(error), error.message() };
    } catch (const std::exception &error) {
        failure = Failure { false, QString::fromUtf8(error.what()) };
    }
    // An account without its profile must not reach the shell at the next
    // start either, so the session that the password step stored goes.
    if (sessionCreated && client) {
        try {
            co_await client->auth().signOut();
        } catch (const BackendError &) {
            // Forgotten here already; the service lets the token expire.
        }
    }
    show(*failure);
}

QVariantMap signUpMetadata(const QString &email, const QString &name)
{
    return { { QStringLiteral("name"), name }, { QStringLiteral("email"), email } };
}

void showServiceError(const BackendError &error)
{
    show({ true, error.message() });
}

void askToConfirmAddress(const QString &email)
{
    Navigator::instance().replaceAllNamed(Routes::Login);
    kDefaultDialog(QStringLiteral("Confirm your e-mail"),
                   QStringLiteral("We have sent a confirmation link to %1. Confirm your address "
                                  "from that e-mail, then sign in.")
                           .arg(email));
}

QCoro::Task<> signUpAndOpenShell(QPointer<backend::SupabaseClient> client, QString email,
                                 QString password, QString name)
{
    if (!client)
        throw notConfigured();
    backend::SignUpResult result;
    std::optional<BackendError> serviceError;
    try {
        result = co_await client->auth().signUp(email, password, signUpMetadata(email, name));
    } catch (const BackendError &error) {
        if (!isServiceError(error))
            throw;
        serviceError = error;
    }
    if (serviceError) {
        showServiceError(*serviceError);
        co_return;
    }
    if (!result.user)
        co_return;
    // A back end that confirms addresses first answers with the user alone;
    // the shell would have no session to work with.
    if (result.session)
        openShell();
    else
        askToConfirmAddress(email);
}

void logCurrentUser(const std::optional<backend::AuthUser> &user)
{
    qDebug().noquote().nospace() << "AuthController: Current user: "
                                 << (user ? user->email : QStringLiteral("null"));
}

void leaveForSignIn(KeyValueStore *box, DialogRequest *confirmation)
{
    Navigator::instance().replaceAllNamed(Routes::Login);
    if (confirmation)
        confirmation->close();
    if (!box->remove(QStringLiteral("profile"))) {
        qWarning().noquote() << "AuthController:" << box->lastError();
        kDefaultDialog2(QStringLiteral("Error"), QStringLiteral("Failed to sign out. Please try again."));
    }
}

QCoro::Task<> finishSignOut(QPointer<backend::SupabaseClient> client, KeyValueStore *box,
                            QPointer<DialogRequest> confirmation)
{
    logCurrentUser(client ? client->auth().currentUser() : std::nullopt);
    qDebug() << "AuthController: Calling GoogleAuthService.signOut()";
    co_await GoogleAuthService::signOut(client);
    qDebug() << "AuthController: ✓ GoogleAuthService.signOut() completed";
    leaveForSignIn(box, confirmation);
}

} // namespace

AuthController::AuthController(backend::SupabaseClient *client, KeyValueStore *box, QObject *parent)
    : Controller(parent),
      m_client(client),
      m_box(box)
{
    if (m_client)
        connect(&m_client->auth(), &backend::AuthClient::authStateChanged, this,
                &AuthController::userChanged);
}

std::optional<backend::AuthUser> AuthController::user() const
{
    return m_client ? m_client->auth().currentUser() : std::nullopt;
}

QVariant AuthController::userValue() const
{
    const std::optional<backend::AuthUser> current = user();
    if (!current)
        return {};
    return QVariantMap { { QStringLiteral("id"), current->id },
                         { QStringLiteral("email"), current->email },
                         { QStringLiteral("userMetadata"), current->userMetadata } };
}

QCoro::Task<> AuthController::signUp(QString email, QString password, QString name)
{
    return signUpAndOpenShell(m_client, std::move(email), std::move(password), std::move(name));
}

QCoro::Task<> AuthController::signIn(QString email, QString password)
{
    return signInAndCheckProfile(m_client, std::move(email), std::move(password));
}

void AuthController::signInWithGoogle()
{
    const QString platform = IdentityProvider::operatingSystemName();
    qDebug().noquote() << "AuthController: Google Sign-In requested on" << platform;
    kDefaultDialog2(QStringLiteral("Platform Not Supported"),
                    QStringLiteral("Google Sign-In is currently only available on Android. Desktop "
                                   "support coming soon.\n\nCurrent platform: ")
                            + platform);
}

void AuthController::signOut()
{
    // "Yes" leaves the dialog open; it closes once the sign-in screen is in.
    auto confirmation = std::make_shared<QPointer<DialogRequest>>();
    *confirmation = kDefaultDialog(
            QStringLiteral("Sign out"), QStringLiteral("Are you sure you want to sign out?"),
            [client = m_client, box = m_box, confirmation] {
                startDetached(finishSignOut(client, box, *confirmation),
                              QStringLiteral("AuthController: sign-out"));
            });
}
