#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// Blocking HTTP for the local back end's own suites (tests may wait).
struct HttpResult {
    int status = 0;                          // 0: no answer
    QByteArray body;
    QHash<QByteArray, QByteArray> headers;   // lower-case names
    QJsonDocument json() const { return QJsonDocument::fromJson(body); }
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
};

using Headers = QList<QPair<QByteArray, QByteArray>>;

HttpResult httpRequest(const QByteArray &method, const QUrl &url, const Headers &headers = {},
                       const QByteArray &body = {}, int timeoutMs = 10000);

// Builds a query string from decoded pairs, percent-encoding every value,
// so tests control exactly what the server decodes.
QString encodeQuery(const QList<QPair<QString, QString>> &pairs);

// An HS256 token signed with the data folder's secret, for tests that need
// claims the auth service would not issue (expired, other roles).
QByteArray signTestJwt(const QString &dataDir, const QJsonObject &claims);

// Signs up an account and marks it as the support desk with the service key,
// as the admin interface does; returns its id (empty on failure).
QString createSupportAccount(const QUrl &baseUrl, const QString &anonKey, const QString &serviceKey,
                             const QString &email);
