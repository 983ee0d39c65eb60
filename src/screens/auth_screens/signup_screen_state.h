#pragma once

#include "auth_form_state.h"

#include <QUrl>

#include <QCoro/QCoroTask>

// The registration form: user name, e-mail and password, checked by the
// validators, then handed to the AuthController. Its ring: the three
// fields, the sign-up button, the sign-in link.
class SignUpScreenState : public AuthFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY errorsChanged)
    Q_PROPERTY(QUrl termsUrl READ termsUrl CONSTANT)
    Q_PROPERTY(QUrl privacyUrl READ privacyUrl CONSTANT)
public:
    enum Position { NameField, EmailField, PasswordField, SignUpButton, SignInLink };
    Q_ENUM(Position)

    explicit SignUpScreenState(QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    // The name validator's message from the last attempt; empty when valid.
    QString nameError() const { return m_nameError; }
    QUrl termsUrl() const;
    QUrl privacyUrl() const;

    Q_INVOKABLE void signUp();
    QCoro::Task<> signUpTask();
    Q_INVOKABLE void moveToLogin();
    // The terms line's links.
    Q_INVOKABLE void openUrl(const QUrl &address);

Q_SIGNALS:
    void nameChanged();

protected:
    bool activate(int position) override;

private:
    bool validate();

    QString m_name;
    QString m_nameError;
};
