/*
 * Converts auth answers and stored sessions to and from JSON and works out when a token is due for
 * renewal. Both fromJson() overloads end in the map version, so a stored session passes the same
 * checks as a fresh answer.
 */
#include "session.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace backend {

AuthUser AuthUser::fromJson(const QVariantMap &json)
{
    AuthUser user;
    user.id = json.value(QStringLiteral("id")).toString();
    user.email = json.value(QStringLiteral("email")).toString();
    user.userMetadata = json.value(QStringLiteral("user_metadata")).toMap();
    user.json = json;
    return user;
}

std::optional<Session> Session::fromJson(const QVariantMap &json)
{
    Session session;
    session.accessToken = json.value(QStringLiteral("access_token")).toString();
    session.refreshToken = json.value(QStringLiteral("refresh_token")).toString();
    session.tokenType = json.value(QStringLiteral("token_type")).toString();
    const QVariant expiresIn = json.value(QStringLiteral("expires_in"));
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty() || !expiresIn.isValid())
        return std::nullopt;
    session.expiresIn = expiresIn.toLongLong();
    const QVariant expiresAt = json.value(QStringLiteral("expires_at"));
    // Without an absolute expiry, the lifetime counts from now. toJson() writes expires_at, so a
    // reloaded session keeps its original expiry instead of starting a new lifetime.
    session.expiresAt = expiresAt.isValid()
            ? expiresAt.toLongLong()
            : QDateTime::currentSecsSinceEpoch() + session.expiresIn;
    session.user = AuthUser::fromJson(json.value(QStringLiteral("user")).toMap());
    return session;
}

std::optional<Session> Session::fromJson(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    return fromJson(document.object().toVariantMap());
}

QByteArray Session::toJson() const
{
    // The user is written as the whole original object, so fields that AuthUser does not pick out
    // survive a round trip.
    const QVariantMap json {
        { QStringLiteral("access_token"), accessToken },
        { QStringLiteral("refresh_token"), refreshToken },
        { QStringLiteral("token_type"), tokenType },
        { QStringLiteral("expires_in"), expiresIn },
        { QStringLiteral("expires_at"), expiresAt },
        { QStringLiteral("user"), user.json },
    };
    return QJsonDocument(QJsonObject::fromVariantMap(json)).toJson(QJsonDocument::Compact);
}

std::chrono::seconds Session::refreshMargin() const
{
    // A lifetime of 3600 s gives 900, capped to 90; 120 s gives 30; 2 s gives 0, raised to 1.
    return std::chrono::seconds(std::clamp<qint64>(expiresIn / 4, 1, 90));
}

qint64 Session::msecsUntilRefresh() const
{
    // With expiry at second 1000 and a 90 s margin, renewal is due at 910000 ms; at 900000 ms this
    // returns 10000. A time already past gives 0, which needsRefresh() tests for.
    const qint64 refreshAt = (expiresAt - refreshMargin().count()) * 1000;
    return std::max<qint64>(0, refreshAt - QDateTime::currentMSecsSinceEpoch());
}

bool Session::needsRefresh() const
{
    return msecsUntilRefresh() == 0;
}

} // namespace backend
