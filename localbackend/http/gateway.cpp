/*
 * Works out who a request comes from, in two separate steps. checkApiKey matches the project key
 * against the two configured keys and answers the request itself on failure. bearer only reports
 * what it found in the authorization header and leaves the answer to its caller. Both read the
 * keys through a reference, so the keys must outlive the gateway.
 */
#include "http/gateway.h"

#include "core/crypto.h"

#include <QDateTime>
#include <QJsonObject>

namespace localbackend {

bool Gateway::checkApiKey(HttpExchange &exchange, Claims *keyClaims) const
{
    QByteArray key = exchange.header("apikey");
    if (key.isEmpty())
        key = exchange.queryValue(QStringLiteral("apikey")).toUtf8();
    if (key.isEmpty()) {
        exchange.respondJson(401, QJsonObject{{QStringLiteral("message"), QStringLiteral("No API key found in request")},
                                              {QStringLiteral("hint"), QStringLiteral("No `apikey` request header or url param was found.")}});
        return false;
    }
    const bool anon = constantTimeEquals(key, m_keys.anonKey.toLatin1());
    const bool service = constantTimeEquals(key, m_keys.serviceKey.toLatin1());
    if (!anon && !service) {
        exchange.respondJson(401, QJsonObject{{QStringLiteral("message"), QStringLiteral("Invalid API key")},
                                              {QStringLiteral("hint"), QStringLiteral("Double check your Supabase `anon` or `service_role` API key.")}});
        return false;
    }
    Claims claims;
    // Should both configured keys be equal, the service role wins.
    claims.role = service ? Claims::Role::Service : Claims::Role::Anon;
    *keyClaims = claims;
    return true;
}

Gateway::Bearer Gateway::bearer(const HttpExchange &exchange) const
{
    Bearer result;
    const QByteArray header = exchange.header("authorization");
    if (header.isEmpty())
        return result;
    // Both accepted spellings are seven bytes long with their space, which is what mid(7) cuts
    // off. Another scheme counts as Invalid, not Absent.
    if (!header.startsWith("Bearer ") && !header.startsWith("bearer ")) {
        result.status = Bearer::Status::Invalid;
        result.reason = QStringLiteral("Expected a Bearer token");
        return result;
    }
    const JwtCheck check = verify(header.mid(7).trimmed());
    if (check.status == JwtCheck::Status::Expired) {
        result.status = Bearer::Status::Expired;
        result.reason = check.reason;
        return result;
    }
    // Claims are read only from a token that passed the check, so if check.valid() still holds
    // inside this branch, it was fromJwtClaims that failed.
    if (!check.valid() || !Claims::fromJwtClaims(check.claims, &result.claims)) {
        result.status = Bearer::Status::Invalid;
        result.reason = check.valid() ? QStringLiteral("JWT role claim is missing or unknown") : check.reason;
        return result;
    }
    result.status = Bearer::Status::Valid;
    return result;
}

JwtCheck Gateway::verify(const QByteArray &token) const
{
    return verifyJwt(token, m_keys.jwtSecret, QDateTime::currentSecsSinceEpoch());
}

bool Gateway::isServiceKey(const QByteArray &key) const
{
    // An empty argument is turned down first, so it cannot match even an empty configured key.
    return !key.isEmpty() && constantTimeEquals(key, m_keys.serviceKey.toLatin1());
}

} // namespace localbackend
