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
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)
public:
    enum Position { EmailField, PasswordField, ForgotPasswordLink, SignInButton, SignUpLink };
    Q_ENUM(Position)

    explicit LoginScreenState(QObject *parent = nullptr);

    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    // The validators' messages from the last attempt; empty when valid.
    QString emailError() const { return m_emailError; }
    QString passwordError() const { return m_passwordError; }

    Q_INVOKABLE void signIn();
    QCoro::Task<> signInTask();
    Q_INVOKABLE void moveToForgot();
    Q_INVOKABLE void moveToSignup();

Q_SIGNALS:
    void emailChanged();
    void passwordChanged();
    void errorsChanged();

protected:
    bool activate(int position) override;

private:
    bool validate();

    QString m_email;
    QString m_password;
    QString m_emailError;
    QString m_passwordError;
};
