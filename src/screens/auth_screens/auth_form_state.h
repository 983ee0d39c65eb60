#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AuthController;

// What the sign-in and sign-up forms share: the registered AuthController, the
// e-mail and password fields with their validators' messages, the busy flag,
// and the ring of five controls that the arrow keys walk and that Enter or
// Select activates.
class AuthFormState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(int currentFocusIndex READ currentFocusIndex WRITE setCurrentFocusIndex NOTIFY
                       currentFocusIndexChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)
public:
    static constexpr int kRingSize = 5;

    explicit AuthFormState(QObject *parent = nullptr);

    AuthController *authController() const { return m_authController; }
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    // The validators' messages from the last attempt; empty when valid.
    QString emailError() const { return m_emailError; }
    QString passwordError() const { return m_passwordError; }
    bool isLoading() const { return m_loading; }
    int currentFocusIndex() const { return m_currentFocusIndex; }
    // The view reports the ring member that gained the focus.
    void setCurrentFocusIndex(int position);

    // A key-down that reached the form: arrows walk the ring, Enter or Select
    // acts for the current position. Returns whether it acted.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat);
    // A field's keyboard action: the focus goes to the next ring member.
    Q_INVOKABLE void submitField(int position);
    Q_INVOKABLE void signInWithGoogle();

Q_SIGNALS:
    void isLoadingChanged();
    void currentFocusIndexChanged();
    // The view gives the focus to the ring member at this position.
    void focusRequested(int position);
    void emailChanged();
    void passwordChanged();
    void errorsChanged();

protected:
    // Enter or Select at a ring position; false where it does nothing.
    virtual bool activate(int position) = 0;
    void setLoading(bool loading);
    // Runs the e-mail and password validators; true when both pass. The
    // caller announces errorsChanged once all its fields are checked.
    bool validateCredentials();

private:
    AuthController *m_authController;
    bool m_loading = false;
    int m_currentFocusIndex = 0;
    QString m_email;
    QString m_password;
    QString m_emailError;
    QString m_passwordError;
};
