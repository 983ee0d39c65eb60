/*
 * Encoding, hashing and randomness helpers that the token and password code build on. Binary
 * values become unpadded base64url text, constantTimeEquals rests on sha256, and randomToken is
 * randomBytes passed through base64UrlEncode.
 */
#include "core/crypto.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUuid>

namespace localbackend {

QByteArray base64UrlEncode(const QByteArray &data)
{
    return data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

bool base64UrlDecode(const QByteArray &text, QByteArray *out)
{
    // Without the abort flag Qt skips characters outside the alphabet and still reports success.
    // On failure *out keeps its old value.
    const auto result = QByteArray::fromBase64Encoding(
        text, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    *out = result.decoded;
    return true;
}

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    // Hashing first makes the comparison independent of the lengths too.
    const QByteArray ha = sha256(a);
    const QByteArray hb = sha256(b);
    unsigned char diff = 0;
    // Both digests are 32 bytes, so the loop takes the same number of steps for any input. One
    // differing bit leaves diff non-zero.
    for (int i = 0; i < ha.size(); ++i)
        diff |= static_cast<unsigned char>(ha[i] ^ hb[i]);
    return diff == 0;
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    auto *generator = QRandomGenerator::system();
    // The bound is exclusive, so the values run from 0 to 255.
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(generator->bounded(256));
    return bytes;
}

QString randomToken(int bytes)
{
    // Without padding, 16 bytes give 22 characters and 32 bytes give 43.
    return QString::fromLatin1(base64UrlEncode(randomBytes(bytes)));
}

QString newUuid()
{
    // Version 4, from the system's random source.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QByteArray sha256(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

} // namespace localbackend
