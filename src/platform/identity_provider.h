#pragma once

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>

class IdentityProviderError : public std::runtime_error
{
public:
    explicit IdentityProviderError(const QString &message);
};

// The client of the outside identity provider (Google sign-in). The provider
// signs users in only on the phone builds; on the desktop the client exists so
// that sign-out can end whatever the provider remembers for this application,
// which here is nothing.
class IdentityProvider
{
public:
    enum class SignInOption { Standard, Games };

    struct Configuration
    {
        QStringList scopes;
        SignInOption signInOption = SignInOption::Standard;
        // The back end's client id, for which the provider issues its tokens.
        QString serverClientId;
        std::optional<QString> clientId;
        std::optional<QString> hostedDomain;
        bool forceCodeForRefreshToken = false;
    };

    explicit IdentityProvider(Configuration configuration);

    const Configuration &configuration() const { return m_configuration; }

    // "windows", "macos", "linux", ... as the provider's plug-ins name it.
    static QString operatingSystemName();

    // Throws IdentityProviderError when the provider refuses.
    QCoro::Task<> signOut();
    int signOutCount() const { return m_signOutCount; }

    // Tests: the next sign-outs fail with this message (empty: they succeed).
    void setSignOutFailure(const QString &message) { m_signOutFailure = message; }

private:
    Configuration m_configuration;
    int m_signOutCount = 0;
    QString m_signOutFailure;
};
