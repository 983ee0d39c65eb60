#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AuthController;

// What the sign-in and sign-up forms share: their own AuthController, the
// busy flag, and the ring of five controls that the arrow keys walk and that
// Enter or Select activates.
class AuthFormState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(int currentFocusIndex READ currentFocusIndex WRITE setCurrentFocusIndex NOTIFY
                       currentFocusIndexChanged)
public:
    static constexpr int kRingSize = 5;

    explicit AuthFormState(QObject *parent = nullptr);

    AuthController *authController() const { return m_authController; }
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

protected:
    // Enter or Select at a ring position; false where it does nothing.
    virtual bool activate(int position) = 0;
    void setLoading(bool loading);

private:
    AuthController *m_authController;
    bool m_loading = false;
    int m_currentFocusIndex = 0;
};
