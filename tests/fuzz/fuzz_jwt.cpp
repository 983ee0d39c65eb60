// The local back end's bearer tokens. The input is read as a token, and its
// claims, signed with the server's secret, as a token's claims: a signed
// one's claims are read without fault, and another secret's are refused.
#include "fuzz_input.h"
#include "core/claims.h"
#include "core/jwt.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace localbackend;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QByteArray secret("fuzz-secret-of-at-least-thirty-two-bytes");
    constexpr qint64 now = 1767225600; // 2026-01-01
    const QByteArray input = fuzzing::bytes(data, size);

    (void)verifyJwt(input, secret, now);

    const QJsonDocument claims = QJsonDocument::fromJson(input);
    if (!claims.isObject())
        return 0;
    const QByteArray token = signJwt(claims.object(), secret);
    const JwtCheck signedCheck = verifyJwt(token, secret, now);
    if (signedCheck.status == JwtCheck::Status::BadSignature)
        qFatal("a token signed with the secret was refused: %s", token.constData());
    Claims who;
    (void)Claims::fromJwtClaims(signedCheck.claims, &who);
    if (verifyJwt(token, secret + 'x', now).status != JwtCheck::Status::BadSignature)
        qFatal("a token signed with another secret was not refused");
    return 0;
}
