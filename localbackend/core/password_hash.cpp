/*
 * Turns passwords into salted PBKDF2 strings and checks passwords against them. hashPassword
 * writes the scheme, round count and salt next to the hash, and verifyPassword derives again from
 * those stored values before comparing.
 */
#include "core/password_hash.h"

#include "core/crypto.h"

#include <QPasswordDigestor>
#include <QStringList>

namespace localbackend {

namespace {

// Qt 6.4 hashes in software: 25k rounds keep a sign-in under 100 ms here.
// The count is stored with each hash, so raising it later is painless.
constexpr int kIterations = 25000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

} // namespace

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations,
                        int length)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, iterations,
                                              quint64(length));
}

QString hashPassword(const QString &password)
{
    // A fresh salt for each call gives equal passwords different stored strings.
    const QByteArray salt = randomBytes(kSaltBytes);
    const QByteArray hash = pbkdf2Sha256(password.toUtf8(), salt, kIterations, kHashBytes);
    // The base64url alphabet has no '$', so splitting on it gives back exactly these four parts.
    return QStringList{kScheme, QString::number(kIterations),
                       QString::fromLatin1(base64UrlEncode(salt)),
                       QString::fromLatin1(base64UrlEncode(hash))}
        .join(u'$');
}

bool verifyPassword(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    QByteArray salt, expected;
    // An empty hash must be refused: deriving zero bytes would give an empty result that equals it
    // for every password.
    if (!ok || iterations < 1 || !base64UrlDecode(parts[2].toLatin1(), &salt)
        || !base64UrlDecode(parts[3].toLatin1(), &expected) || expected.isEmpty())
        return false;
    // Rounds and length come from the stored string, so hashes made with other settings still
    // verify.
    const QByteArray actual = pbkdf2Sha256(password.toUtf8(), salt, iterations, expected.size());
    return constantTimeEquals(actual, expected);
}

void burnPasswordCheck(const QString &password)
{
    // The derived key is dropped; only the work of computing it matters.
    pbkdf2Sha256(password.toUtf8(), QByteArray(kSaltBytes, '\0'), kIterations, kHashBytes);
}

} // namespace localbackend
