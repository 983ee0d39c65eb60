#pragma once

#include "platform/env_file.h"
#include "platform/identity_provider.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace backend {
class SupabaseClient;
}

// Owns the identity provider's client and signs out of the provider and of
// the back end together.
class GoogleAuthService
{
public:
    GoogleAuthService() = delete;

    // The environment file that start-up loaded; the provider's client id is
    // read from it when the client is first made.
    static void useEnvironment(const EnvFile &env);

    // Provider sign-out, then the back end's, each whatever the other gave.
    // Never fails.
    static QCoro::Task<> signOut(QPointer<backend::SupabaseClient> client);

    // The provider's client, made on first use and kept until the process
    // ends. Throws EnvFileError when no environment file was loaded.
    static IdentityProvider &getGoogleSignIn();

    // The configuration the environment asks for: its GOOGLE_DESKTOP_CLIENT_ID
    // when it names one (an empty value counts), else the built-in default.
    static IdentityProvider::Configuration configurationFor(const EnvFile &env);

private:
    static inline std::optional<EnvFile> s_environment;
    static inline std::unique_ptr<IdentityProvider> s_client;
};
