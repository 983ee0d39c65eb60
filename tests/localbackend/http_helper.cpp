/*
 * Sends a request and blocks in a local event loop until the reply finishes or the time runs out,
 * then copies status, body and headers into a plain result. The other functions prepare what such
 * requests carry: encoded query strings and tokens signed with the server's own secret. Creating a
 * support account chains two requests, where the second needs the user id that the first returns.
 */
#include "http_helper.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

HttpResult httpRequest(const QByteArray &method, const QUrl &url, const Headers &headers,
                       const QByteArray &body, int timeoutMs)
{
    // Created on the first call and shared by later ones; as a plain pointer it is not destroyed
    // at exit, after the application object.
    static QNetworkAccessManager *network = new QNetworkAccessManager;
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // A custom "HEAD" would wait for a body; the dedicated call does not.
    QNetworkReply *reply = method == "HEAD" ? network->head(request)
                                            : network->sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context, so a timer that outlives this call does nothing.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    HttpResult result;
    // On timeout the default result goes back, with status 0. A refused connection also ends as 0,
    // since the status attribute is then unset.
    if (!reply->isFinished()) {
        reply->abort();
        reply->deleteLater();
        return result;
    }
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    for (const auto &[name, value] : reply->rawHeaderPairs())
        result.headers.insert(name.toLower(), value);
    reply->deleteLater();
    return result;
}

QString encodeQuery(const QList<QPair<QString, QString>> &pairs)
{
    QStringList parts;
    // Keys are encoded too: "a+b & c" becomes a%2Bb%20%26%20c, so the only bare & and = are
    // separators.
    for (const auto &[key, value] : pairs)
        parts << QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    return parts.join(u'&');
}

QByteArray signTestJwt(const QString &dataDir, const QJsonObject &claims)
{
    QFile file(dataDir + QStringLiteral("/keys.json"));
    file.open(QIODevice::ReadOnly);
    const QByteArray secret =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("jwt_secret")).toString().toUtf8();
    const auto encode = [](const QByteArray &data) {
        return data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    const QByteArray input = encode(R"({"alg":"HS256","typ":"JWT"})")
        + '.' + encode(QJsonDocument(claims).toJson(QJsonDocument::Compact));
    // The signature covers the encoded text of both parts, not the raw JSON.
    return input + '.' + encode(QMessageAuthenticationCode::hash(input, secret, QCryptographicHash::Sha256));
}

QString createSupportAccount(const QUrl &baseUrl, const QString &anonKey, const QString &serviceKey,
                             const QString &email)
{
    const HttpResult signUp = httpRequest(
        "POST", QUrl(baseUrl.toString() + QStringLiteral("/auth/v1/signup")),
        {{"apikey", anonKey.toUtf8()}, {"Content-Type", "application/json"}},
        QJsonDocument(QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), QStringLiteral("desk-password")}})
            .toJson());
    // A refused sign-up, such as for a taken address, has no user id and stops here.
    const QString id = signUp.json().object().value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toString();
    if (id.isEmpty())
        return {};
    const HttpResult mark = httpRequest(
        "PUT", QUrl(baseUrl.toString() + QStringLiteral("/auth/v1/admin/users/") + id),
        {{"apikey", serviceKey.toUtf8()}, {"Authorization", "Bearer " + serviceKey.toUtf8()},
         {"Content-Type", "application/json"}},
        R"({"app_metadata": {"role": "support"}})");
    return mark.status == 200 ? id : QString();
}
