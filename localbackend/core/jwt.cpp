/*
 * Signs a set of claims into a three-part token and checks such a token against the same secret.
 * Checking goes in a fixed order: shape, decoding, algorithm, signature, claims, expiry. Each step
 * returns at once on failure, so later steps can rely on the earlier ones.
 */
#include "core/jwt.h"

#include "core/crypto.h"

#include <QJsonDocument>
#include <QMessageAuthenticationCode>

#include <algorithm>

namespace localbackend {

namespace {

constexpr qint64 kClockSkewSeconds = 30;
constexpr double kFurthestSeconds = 1e15;

QByteArray hs256(const QByteArray &signingInput, const QByteArray &secret)
{
    return QMessageAuthenticationCode::hash(signingInput, secret, QCryptographicHash::Sha256);
}

// The result carries no claims. The expired case in verifyJwt is built by hand because it keeps
// them.
JwtCheck failure(JwtCheck::Status status, const QString &reason)
{
    JwtCheck check;
    check.status = status;
    check.reason = reason;
    return check;
}

} // namespace

qint64 numericDateSeconds(double value)
{
    // The clamp must come before the cast, since converting a double outside the qint64 range is
    // undefined. The cast drops the fraction, so 1700000000.9 becomes 1700000000.
    return static_cast<qint64>(std::clamp(value, -kFurthestSeconds, kFurthestSeconds));
}

QByteArray signJwt(const QJsonObject &claims, const QByteArray &secret)
{
    const QJsonObject header{{QStringLiteral("alg"), QStringLiteral("HS256")},
                             {QStringLiteral("typ"), QStringLiteral("JWT")}};
    // The signature covers the encoded text including the dot, not the raw JSON.
    const QByteArray signingInput =
        base64UrlEncode(QJsonDocument(header).toJson(QJsonDocument::Compact)) + '.'
        + base64UrlEncode(QJsonDocument(claims).toJson(QJsonDocument::Compact));
    return signingInput + '.' + base64UrlEncode(hs256(signingInput, secret));
}

JwtCheck verifyJwt(const QByteArray &token, const QByteArray &secret, qint64 nowSeconds)
{
    const QList<QByteArray> parts = token.split('.');
    // split keeps empty parts, so "a..b" passes this count while an empty token gives one part and
    // fails.
    if (parts.size() != 3)
        return failure(JwtCheck::Status::Malformed,
                       QStringLiteral("Expected 3 parts in JWT; got %1").arg(parts.size()));

    QByteArray headerJson, payloadJson, signature;
    if (!base64UrlDecode(parts[0], &headerJson) || !base64UrlDecode(parts[1], &payloadJson)
        || !base64UrlDecode(parts[2], &signature))
        return failure(JwtCheck::Status::Malformed, QStringLiteral("JWT cryptographic operation failed"));

    // Unreadable JSON yields an empty object, whose missing alg reads as an empty string and is
    // refused here as well.
    const QJsonObject header = QJsonDocument::fromJson(headerJson).object();
    if (header.value(QStringLiteral("alg")).toString() != QStringLiteral("HS256"))
        return failure(JwtCheck::Status::Malformed, QStringLiteral("Wrong or unsupported encoding algorithm"));

    // The hash is taken over the parts as received. Serialising the JSON again could change key
    // order or spacing and reject a good token.
    const QByteArray expected = hs256(parts[0] + '.' + parts[1], secret);
    if (!constantTimeEquals(signature, expected))
        return failure(JwtCheck::Status::BadSignature, QStringLiteral("JWT cryptographic operation failed"));

    const QJsonDocument payload = QJsonDocument::fromJson(payloadJson);
    if (!payload.isObject())
        return failure(JwtCheck::Status::Malformed, QStringLiteral("JWT claims are not an object"));

    JwtCheck check;
    check.claims = payload.object();
    const QJsonValue exp = check.claims.value(QStringLiteral("exp"));
    // A token without exp does not expire. An exp of null is present, so it is refused as not a
    // number.
    if (!exp.isUndefined()) {
        if (!exp.isDouble())
            return failure(JwtCheck::Status::Malformed, QStringLiteral("JWT claim exp is not a number"));
        const qint64 expiresAt = numericDateSeconds(exp.toDouble());
        // With exp 1000 a token still passes at 1030. At 1031 it is expired and expiredForSeconds
        // is 31, counted from exp and not from the end of the skew.
        if (nowSeconds > expiresAt + kClockSkewSeconds) {
            check.status = JwtCheck::Status::Expired;
            check.reason = QStringLiteral("JWT expired");
            check.expiredForSeconds = nowSeconds - expiresAt;
            return check;
        }
    }
    check.status = JwtCheck::Status::Valid;
    return check;
}

} // namespace localbackend
