#pragma once

#include <QJsonObject>
#include <QString>

namespace localbackend {

// Who is asking, as the verified token says.
struct Claims {
    enum class Role { Anon, Authenticated, Service };
    Role role = Role::Anon;
    QString userId;   // "sub"
    QString email;
    qint64 expiresAt = 0;
    QJsonObject raw;

    bool isService() const { return role == Role::Service; }
    bool isSignedIn() const { return role == Role::Authenticated && !userId.isEmpty(); }

    // Empty role text or an unknown role yields false.
    static bool fromJwtClaims(const QJsonObject &claims, Claims *out);
};

} // namespace localbackend
