/*
 * Turns the JSON claims of a token into a typed caller identity. It checks no signature or expiry,
 * so it expects claims verified beforehand.
 */
#include "core/claims.h"

#include "core/jwt.h"

namespace localbackend {

bool Claims::fromJwtClaims(const QJsonObject &claims, Claims *out)
{
    const QString role = claims.value(QStringLiteral("role")).toString();
    // Filled separately and copied at the end, so an unknown role leaves the caller's object
    // unchanged.
    Claims result;
    if (role == QStringLiteral("anon"))
        result.role = Role::Anon;
    else if (role == QStringLiteral("authenticated"))
        result.role = Role::Authenticated;
    else if (role == QStringLiteral("service_role"))
        result.role = Role::Service;
    else
        return false;
    result.userId = claims.value(QStringLiteral("sub")).toString();
    result.email = claims.value(QStringLiteral("email")).toString();
    result.expiresAt = numericDateSeconds(claims.value(QStringLiteral("exp")).toDouble());
    result.raw = claims;
    *out = result;
    return true;
}

} // namespace localbackend
