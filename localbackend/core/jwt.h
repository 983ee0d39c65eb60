#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace localbackend {

// HS256 JSON web tokens, the only algorithm this back end issues or accepts.
QByteArray signJwt(const QJsonObject &claims, const QByteArray &secret);

struct JwtCheck {
    enum class Status { Valid, Malformed, BadSignature, Expired };
    Status status = Status::Malformed;
    QJsonObject claims;       // set only when the signature verified
    QString reason;           // what a server would tell the caller
    qint64 expiredForSeconds = 0;
    bool valid() const { return status == Status::Valid; }
};

// A NumericDate claim (`exp`, `iat`) in whole seconds. Times further than
// 10^15 s (some 30 million years) from 1970 are cut to that bound, so that
// the time arithmetic of their readers cannot overflow.
qint64 numericDateSeconds(double value);

// Verifies the signature before reading any claim; `exp` allows 30 s of skew.
JwtCheck verifyJwt(const QByteArray &token, const QByteArray &secret, qint64 nowSeconds);

} // namespace localbackend
