#pragma once

#include "auth_form_state.h"

#include <QCoro/QCoroTask>

// The sign-in form: e-mail and password, checked by the validators, then
// handed to the AuthController. Its ring: e-mail field, password field,
// "Forgot Password?", the sign-in button, the sign-up link.
class LoginScreenState : public AuthFormState
{
    Q_OBJECT
    QML_ELEMENT
public:
    enum Position { EmailField, PasswordField, ForgotPasswordLink, SignInButton, SignUpLink };
    Q_ENUM(Position)

    explicit LoginScreenState(QObject *parent = nullptr);

    Q_INVOKABLE void signIn();
    QCoro::Task<> signInTask();
    Q_INVOKABLE void moveToForgot();
    Q_INVOKABLE void moveToSignup();

protected:
    bool activate(int position) override;

private:
    bool validate();
};
