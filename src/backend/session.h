#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <optional>

namespace backend {

// The signed-in user as the auth service describes it.
struct AuthUser
{
    QString id;
    QString email;
    QVariantMap userMetadata;
    QVariantMap json; // the whole user object

    static AuthUser fromJson(const QVariantMap &json);
};

// An auth session. The tokens are secrets: never log or show them.
struct Session
{
    QString accessToken;
    QString refreshToken;
    QString tokenType;
    qint64 expiresIn = 0; // seconds the access token lives
    qint64 expiresAt = 0; // Unix seconds
    AuthUser user;

    // Only an answer with an access token, a refresh token and a lifetime is
    // a session.
    static std::optional<Session> fromJson(const QVariantMap &json);
    static std::optional<Session> fromJson(const QByteArray &json);
    QByteArray toJson() const;

    // How long before expiry the token is renewed: 90 s, or a quarter of a
    // short lifetime.
    std::chrono::seconds refreshMargin() const;
    bool needsRefresh() const;
    // Milliseconds from now until the token should be renewed (0 = now).
    qint64 msecsUntilRefresh() const;
};

} // namespace backend
