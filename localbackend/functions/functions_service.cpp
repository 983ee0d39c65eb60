/*
 * Answers calls to the one function offered by this backend, which hands out the media server
 * credentials. A request passes the name check, the bearer check and a test switch that can force
 * a failure, in that order; the first one that applies writes the response and ends the call. What
 * gets through reaches fetchCaddyCreds(), which does no checking of its own and must be called
 * last.
 */
#include "functions/functions_service.h"

#include "db/timestamp.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace localbackend {

void FunctionsService::handle(HttpExchange &exchange, const QString &name)
{
    // An unknown name gets 404 even without a token, because the name is tested first.
    if (name != QStringLiteral("fetch-caddy-creds")) {
        exchange.respondJson(404, QJsonObject{{QStringLiteral("code"), QStringLiteral("NOT_FOUND")},
                                              {QStringLiteral("message"), QStringLiteral("Requested function was not found")}},
                             {{"sb-error-code", "NOT_FOUND"}});
        return;
    }
    const Gateway::Bearer bearer = m_gateway.bearer(exchange);
    if (bearer.status == Gateway::Bearer::Status::Absent) {
        exchange.respondJson(401, QJsonObject{{QStringLiteral("code"), 401},
                                              {QStringLiteral("message"), QStringLiteral("Missing authorization header")}});
        return;
    }
    // Covers each status other than Absent and Valid.
    if (bearer.status != Gateway::Bearer::Status::Valid) {
        exchange.respondJson(401, QJsonObject{{QStringLiteral("code"), 401},
                                              {QStringLiteral("message"), QStringLiteral("Invalid JWT")}});
        return;
    }
    const auto forced = m_switches.functions.constFind(name);
    // A forced status of 200 counts as no override, so the real answer is given and the configured
    // body is ignored.
    if (forced != m_switches.functions.constEnd() && forced->status != 200) {
        QByteArray body = forced->body;
        // Without a configured body, the reason phrase of the status becomes the error text.
        if (body.isEmpty())
            body = HttpExchange::jsonBytes(QJsonObject{
                {QStringLiteral("error"), QString::fromLatin1(HttpExchange::reasonPhrase(forced->status))}});
        // The content type follows the body itself: an object or array is sent as JSON, while
        // anything else, even a bare number, goes out as plain text.
        const bool json = QJsonDocument::fromJson(body).isObject() || QJsonDocument::fromJson(body).isArray();
        exchange.respond(forced->status,
                         {{"Content-Type", json ? "application/json" : "text/plain; charset=utf-8"}}, body);
        return;
    }
    fetchCaddyCreds(exchange);
}

void FunctionsService::fetchCaddyCreds(HttpExchange &exchange)
{
    // created_at comes from the stored keys, whereas fetched_at is the time of this request.
    const Keys &keys = m_gateway.keys();
    exchange.respondJson(
        200, QJsonObject{{QStringLiteral("caddy_auth"),
                          QJsonObject{{QStringLiteral("username"), keys.mediaUsername},
                                      {QStringLiteral("password"), keys.mediaPassword},
                                      {QStringLiteral("created_at"), keys.createdAt},
                                      {QStringLiteral("description"), QStringLiteral("Media server basic authentication")},
                                      {QStringLiteral("version"), QStringLiteral("1")}}},
                         {QStringLiteral("metadata"),
                          QJsonObject{{QStringLiteral("fetched_at"), timestamp::nowText()},
                                      {QStringLiteral("source"), QStringLiteral("localbackend")}}}});
}

} // namespace localbackend
