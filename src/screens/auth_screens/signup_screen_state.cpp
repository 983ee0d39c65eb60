/*
 * Carries out the registration form's actions: it validates three fields, awaits the
 * AuthController's sign-up and shows the error's own text when that fails. The busy flag spans the
 * whole attempt, including one that validation stops. Links open in the system browser, and the
 * way back to sign-in replaces the current page.
 */
#include "signup_screen_state.h"

#include "backend/backend_error.h"
#include "controllers/auth_controllers.h"
#include "platform/detached_task.h"
#include "platform/navigator.h"
#include "platform/system_browser.h"
#include "routes.h"
#include "services/app_settings.h"
#include "utils/feedback.h"
#include "utils/validator.h"

#include <QPointer>

namespace {

void showFailure(const QString &message)
{
    kDefaultDialog(QStringLiteral("Failed"), message);
}

} // namespace

SignUpScreenState::SignUpScreenState(QObject *parent)
    : AuthFormState(parent)
{
}

void SignUpScreenState::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

QUrl SignUpScreenState::termsUrl() const
{
    return QUrl(AppSettings::instance().termsUrl);
}

QUrl SignUpScreenState::privacyUrl() const
{
    return QUrl(AppSettings::instance().privacyUrl);
}

void SignUpScreenState::signUp()
{
    startDetached(signUpTask(), QStringLiteral("SignUpScreenState: sign-up"));
}

QCoro::Task<> SignUpScreenState::signUpTask()
{
    // Becomes null if the screen is destroyed during the sign-up, which is why the last step tests
    // it before using a member.
    QPointer<SignUpScreenState> self(this);
    setLoading(true);
    std::optional<QString> failure;
    if (validate()) {
        try {
            co_await authController()->signUp(email().trimmed(), password().trimmed(),
                                              m_name.trimmed());
        } catch (const backend::BackendError &error) {
            // A BackendError hands over its message as a QString; other standard exceptions carry
            // bytes, read below as UTF-8.
            failure = error.message();
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
    }
    // The dialog needs no member of this object, so a failure is still shown after the screen has
    // gone.
    if (failure)
        showFailure(*failure);
    // The shell may have replaced this screen meanwhile.
    if (self)
        setLoading(false);
}

void SignUpScreenState::moveToLogin()
{
    Navigator::instance().replaceNamed(Routes::Login, {}, RouteTransition::SlideEaseOut);
}

void SignUpScreenState::openUrl(const QUrl &address)
{
    if (!SystemBrowser::instance().open(address))
        kDefaultDialog(QStringLiteral("Error"), QStringLiteral("Could not open link"));
}

bool SignUpScreenState::activate(int position)
{
    switch (position) {
    case SignUpButton:
        signUp();
        return true;
    case SignInLink:
        moveToLogin();
        return true;
    default:
        return false;
    }
}

bool SignUpScreenState::validate()
{
    m_nameError = Validator::validateName(m_name).value_or(QString());
    // validateCredentials must stand first: && skips its right side when the left is false, so
    // with the name tested first a bad name would leave old e-mail and password messages in place.
    const bool valid = validateCredentials() && m_nameError.isEmpty();
    Q_EMIT errorsChanged();
    return valid;
}
