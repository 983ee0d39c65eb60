#pragma once

#include "backend/session.h"
#include "platform/controller.h"
#include "platform/registry_singleton.h"

#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class KeyValueStore;

namespace backend {
class SupabaseClient;
}

// The account operations against the back end's auth service: sign-up,
// sign-in with the check of the user's profile row, the identity provider's
// sign-in (not offered on the desktop) and sign-out after a confirmation.
// Each reports its own failures in the shared dialogs and ends a success by
// replacing the navigation stack. The controller keeps no state of its own:
// the session is the back-end client's, so every instance behaves the same.
class AuthController : public Controller
{
    Q_OBJECT
    Q_PROPERTY(QVariant user READ userValue NOTIFY userChanged)
public:
    // Without a client every operation fails.
    AuthController(backend::SupabaseClient *client, KeyValueStore *box, QObject *parent = nullptr);

    // The signed-in user of the client's current session.
    std::optional<backend::AuthUser> user() const;
    // For QML: {"id", "email", "userMetadata"}, or null without a session.
    QVariant userValue() const;

    // The texts are trimmed by the caller. A sign-up answered with a session
    // opens the shell; one that waits for the e-mail's confirmation says so
    // and opens the sign-in screen. Errors of the auth service and of the
    // database are shown here; others are thrown to the caller.
    QCoro::Task<> signUp(QString email, QString password, QString name);
    // Opens the shell when the user has a profile row; otherwise shows why
    // and ends the session the password step created. Never fails.
    QCoro::Task<> signIn(QString email, QString password);
    // Explains that the provider's sign-in is not available here.
    Q_INVOKABLE void signInWithGoogle();
    // Asks first; "Yes" signs out of the provider and the back end, opens
    // the sign-in screen and forgets the stored profile.
    Q_INVOKABLE void signOut();

Q_SIGNALS:
    void userChanged();

private:
    QPointer<backend::SupabaseClient> m_client;
    KeyValueStore *m_box;
};

struct AuthControllerSingleton
{
    Q_GADGET
    QML_FOREIGN(AuthController)
    QML_NAMED_ELEMENT(AuthController)
    QML_SINGLETON
public:
    static AuthController *create(QQmlEngine *, QJSEngine *) { return registrySingleton<AuthController>(); }
};
