#pragma once

#include <QByteArray>
#include <QString>

namespace localbackend {

QByteArray base64UrlEncode(const QByteArray &data);
// Empty optional-like result: returns false when the text is not base64url.
bool base64UrlDecode(const QByteArray &text, QByteArray *out);

// Compares two secrets without leaking where they first differ.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

QByteArray randomBytes(int count);
// A random URL-safe text carrying `bytes` bytes of entropy.
QString randomToken(int bytes);
QString newUuid();

QByteArray sha256(const QByteArray &data);

} // namespace localbackend
