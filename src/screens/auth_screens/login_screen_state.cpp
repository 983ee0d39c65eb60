/*
 * Carries out the sign-in form's actions: it checks the fields, awaits the AuthController and
 * shows a dialog on failure, or leads to the sign-up or forgotten-password page. The key ring's
 * activate calls the same methods that QML can invoke. A successful sign-in opens no page from
 * here.
 */
#include "login_screen_state.h"

#include "controllers/auth_controllers.h"
#include "platform/detached_task.h"
#include "platform/navigator.h"
#include "platform/system_browser.h"
#include "routes.h"
#include "services/app_settings.h"
#include "utils/feedback.h"

#include <QPointer>

namespace {

void showUnexpectedFailure()
{
    kDefaultDialog2(QStringLiteral("Error"), QStringLiteral("Something went wrong, Please try again"));
}

} // namespace

LoginScreenState::LoginScreenState(QObject *parent)
    : AuthFormState(parent)
{
}

void LoginScreenState::signIn()
{
    startDetached(signInTask(), QStringLiteral("LoginScreenState: sign-in"));
}

QCoro::Task<> LoginScreenState::signInTask()
{
    // The screen can be destroyed while the sign-in is awaited. This pointer then becomes null, so
    // members may be touched after the wait only once it has been tested.
    QPointer<LoginScreenState> self(this);
    setLoading(true);
    if (validate()) {
        try {
            co_await authController()->signIn(email().trimmed(), password().trimmed());
        } catch (...) {
            showUnexpectedFailure();
        }
    }
    // The shell may have replaced this screen meanwhile.
    if (self)
        setLoading(false);
}

void LoginScreenState::moveToForgot()
{
    if (!SystemBrowser::instance().open(QUrl(AppSettings::instance().forgotPasswordUrl)))
        kDefaultDialog2(QStringLiteral("Error"), QStringLiteral("Could not open the forgot password page"));
}

void LoginScreenState::moveToSignup()
{
    Navigator::instance().replaceNamed(Routes::Signup);
}

bool LoginScreenState::activate(int position)
{
    switch (position) {
    case ForgotPasswordLink:
        moveToForgot();
        return true;
    case SignInButton:
        signIn();
        return true;
    case SignUpLink:
        moveToSignup();
        return true;
    // The two text fields end here, so handleKey reports Enter on them as not acted on.
    default:
        return false;
    }
}

bool LoginScreenState::validate()
{
    const bool valid = validateCredentials();
    // Sent on success too, so that messages from an earlier attempt disappear from the view.
    Q_EMIT errorsChanged();
    return valid;
}
