/*
 * Keeps the fields, messages, focus position and busy flag for the forms that derive from it.
 * Arrow keys and submitted fields do not change the focus position themselves: they emit
 * focusRequested, the view moves the focus and reports back through setCurrentFocusIndex, which
 * alone changes the index. Enter passes the last reported index to the derived form's activate.
 */
#include "auth_form_state.h"

#include "controllers/auth_controllers.h"
#include "platform/registry.h"
#include "utils/keyboard_navigation_helper.h"
#include "utils/validator.h"

AuthFormState::AuthFormState(QObject *parent)
    : QObject(parent),
      m_authController(Registry::global().find<AuthController>())
{
}

void AuthFormState::setCurrentFocusIndex(int position)
{
    // Positions outside 0 to kRingSize - 1 are dropped, so the index that handleKey counts from is
    // valid.
    if (position == m_currentFocusIndex || position < 0 || position >= kRingSize)
        return;
    m_currentFocusIndex = position;
    Q_EMIT currentFocusIndexChanged();
}

bool AuthFormState::handleKey(int key, bool autoRepeat)
{
    // A held arrow walks on; a held Enter acts once, as the buttons do.
    if (KeyboardNavigationHelper::confirms(key))
        return !autoRepeat && activate(m_currentFocusIndex);
    switch (KeyboardNavigationHelper::actionFor(key)) {
    case KeyboardNavigationHelper::Down:
        Q_EMIT focusRequested((m_currentFocusIndex + 1) % kRingSize);
        return true;
    case KeyboardNavigationHelper::Up:
        // Adding kRingSize keeps the left side of % from going negative: from 0 this gives (0 + 5
        // - 1) % 5 = 4, the last control.
        Q_EMIT focusRequested((m_currentFocusIndex + kRingSize - 1) % kRingSize);
        return true;
    default:
        return false;
    }
}

void AuthFormState::submitField(int position)
{
    Q_EMIT focusRequested((position + 1) % kRingSize);
}

void AuthFormState::signInWithGoogle()
{
    setLoading(true);
    m_authController->signInWithGoogle();
    setLoading(false);
}

void AuthFormState::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT isLoadingChanged();
}

void AuthFormState::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    m_email = email;
    Q_EMIT emailChanged();
}

void AuthFormState::setPassword(const QString &password)
{
    if (password == m_password)
        return;
    m_password = password;
    Q_EMIT passwordChanged();
}

bool AuthFormState::validateCredentials()
{
    // No value from a validator becomes an empty message, so each attempt replaces both old
    // messages.
    m_emailError = Validator::validateEmail(m_email).value_or(QString());
    m_passwordError = Validator::validatePassword(m_password).value_or(QString());
    return m_emailError.isEmpty() && m_passwordError.isEmpty();
}
