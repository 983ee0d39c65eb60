/*
 * Loads the project's keys from a JSON file in the data folder, or makes and saves a new set when
 * there is no such file. The anon and service keys are tokens signed with the stored secret, so
 * the three belong together and must be replaced together. An existing file is not rewritten,
 * which keeps the keys the same from run to run.
 */
#include "app/key_store.h"

#include "core/crypto.h"
#include "core/jwt.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace localbackend {

namespace {

// 3650 days of 86400 seconds, which is 315360000; leap days are not counted.
constexpr qint64 kKeyLifetimeSeconds = 10LL * 365 * 24 * 3600;

QString projectKey(const QString &role, const QByteArray &secret)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QJsonObject claims{{QStringLiteral("iss"), QStringLiteral("supabase")},
                             {QStringLiteral("ref"), QStringLiteral("localbackend")},
                             {QStringLiteral("role"), role},
                             {QStringLiteral("iat"), now},
                             {QStringLiteral("exp"), now + kKeyLifetimeSeconds}};
    return QString::fromLatin1(signJwt(claims, secret));
}

Keys generate()
{
    Keys keys;
    // Must be set before the two keys below, which are signed with it.
    keys.jwtSecret = randomToken(48).toLatin1();
    keys.anonKey = projectKey(QStringLiteral("anon"), keys.jwtSecret);
    keys.serviceKey = projectKey(QStringLiteral("service_role"), keys.jwtSecret);
    keys.mediaUsername = QStringLiteral("media-") + randomToken(6);
    keys.mediaPassword = randomToken(24);
    keys.createdAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    return keys;
}

bool write(const QString &path, const Keys &keys, QString *error)
{
    const QJsonObject json{{QStringLiteral("anon_key"), keys.anonKey},
                           {QStringLiteral("service_key"), keys.serviceKey},
                           {QStringLiteral("jwt_secret"), QString::fromLatin1(keys.jwtSecret)},
                           {QStringLiteral("media_username"), keys.mediaUsername},
                           {QStringLiteral("media_password"), keys.mediaPassword},
                           {QStringLiteral("created_at"), keys.createdAt}};
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure leaves no
    // half-written keys.json to be loaded next time.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // Restrict before the secrets reach the disk.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(json).toJson());
    // An earlier write error also makes commit fail, so the result of write needs no test of its
    // own.
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    // Set again on the final path, so the mode does not depend on what the replacement kept.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace

bool KeyStore::loadOrCreate(const QString &dataDir, Keys *keys, QString *error)
{
    const QString path = dataDir + QStringLiteral("/keys.json");
    QFile file(path);
    // Only a missing file leads to new keys. One that is unreadable or incomplete is an error and
    // stays as it is.
    if (!file.exists()) {
        *keys = generate();
        // keys is filled even when saving fails, so callers must go by the result.
        return write(path, *keys, error);
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // Broken JSON gives an empty object, so every key is empty and the test below reports the file
    // as incomplete.
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    keys->anonKey = json.value(QStringLiteral("anon_key")).toString();
    keys->serviceKey = json.value(QStringLiteral("service_key")).toString();
    keys->jwtSecret = json.value(QStringLiteral("jwt_secret")).toString().toLatin1();
    keys->mediaUsername = json.value(QStringLiteral("media_username")).toString();
    keys->mediaPassword = json.value(QStringLiteral("media_password")).toString();
    keys->createdAt = json.value(QStringLiteral("created_at")).toString();
    // createdAt is not tested, so a file without created_at still loads.
    if (keys->anonKey.isEmpty() || keys->serviceKey.isEmpty() || keys->jwtSecret.isEmpty()
        || keys->mediaUsername.isEmpty() || keys->mediaPassword.isEmpty()) {
        *error = QStringLiteral("%1 is incomplete").arg(path);
        return false;
    }
    return true;
}

} // namespace localbackend
