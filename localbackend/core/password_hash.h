#pragma once

#include <QByteArray>
#include <QString>

namespace localbackend {

// PBKDF2-HMAC-SHA256 as in RFC 8018.
QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations,
                        int length);

// Stored form: "pbkdf2-sha256$<iterations>$<salt>$<hash>" (base64url parts).
QString hashPassword(const QString &password);
bool verifyPassword(const QString &password, const QString &stored);

// Spends the same time as a real check, for unknown accounts.
void burnPasswordCheck(const QString &password);

} // namespace localbackend
