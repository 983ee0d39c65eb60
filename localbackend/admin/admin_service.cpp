/*
 * Answers admin requests by changing the shared test switches or by reading and clearing the
 * request counter. The service key is checked before anything else, then path and method are
 * compared pair by pair until one fits. Changes are answered with an empty 204 and the count with
 * JSON. A known path with the wrong method ends in the same 404 as an unknown one.
 */
#include "admin/admin_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace localbackend {

namespace {

void done(HttpExchange &exchange)
{
    exchange.respond(204, {}, {});
}

void badRequest(HttpExchange &exchange, const QString &message)
{
    exchange.respondJson(400, QJsonObject{{QStringLiteral("message"), message}});
}

} // namespace

void AdminService::handle(HttpExchange &exchange, const QString &subPath)
{
    QByteArray key = exchange.header("apikey");
    const QByteArray authorization = exchange.header("authorization");
    // The bearer token is used only when there is no apikey header, so a wrong apikey fails even
    // beside a right token. The 7 skips "Bearer " with its space.
    if (key.isEmpty() && authorization.startsWith("Bearer "))
        key = authorization.mid(7).trimmed();
    if (!m_gateway.isServiceKey(key)) {
        exchange.respondJson(401, QJsonObject{{QStringLiteral("message"), QStringLiteral("The service key is required")}});
        return;
    }
    const QByteArray &method = exchange.method();
    // A body that is not a JSON object gives an empty object, so the values read below fall back
    // to false, 0 or empty text.
    const QJsonObject body = QJsonDocument::fromJson(exchange.body()).object();

    // The name may not hold a slash, so functions/a/b/status does not match.
    static const QRegularExpression functionStatus(QStringLiteral("^functions/([A-Za-z0-9_-]+)/status$"));
    const QRegularExpressionMatch fn = functionStatus.match(subPath);
    if (fn.hasMatch() && method == "PUT") {
        // Without this test a missing or textual status would be stored as 0.
        if (!body.value(QStringLiteral("status")).isDouble())
            return badRequest(exchange, QStringLiteral("\"status\" must be a number"));
        m_switches.functions[fn.captured(1)] =
            TestSwitches::FunctionOverride{body.value(QStringLiteral("status")).toInt(),
                                           body.value(QStringLiteral("body")).toString().toUtf8()};
        return done(exchange);
    }
    if (subPath == QStringLiteral("manifest") && method == "PUT") {
        m_switches.manifest = exchange.body();
        return done(exchange);
    }
    if (subPath == QStringLiteral("manifest/stalled") && method == "PUT") {
        m_switches.manifestStalled = body.value(QStringLiteral("stalled")).toBool();
        // The flag is already cleared when the callback runs, so whatever it calls sees the new
        // state.
        if (!m_switches.manifestStalled)
            m_manifestReleased();
        return done(exchange);
    }
    if (subPath == QStringLiteral("media/throttle") && method == "PUT") {
        // Negative numbers are raised to 0, the same value a missing field gives: -5 is stored as
        // 0.
        m_switches.mediaBytesPerSecond = qMax<qint64>(0, body.value(QStringLiteral("bytes_per_second")).toInteger());
        return done(exchange);
    }
    if (subPath == QStringLiteral("media/drop-after") && method == "PUT") {
        m_switches.mediaDropAfter = qMax<qint64>(0, body.value(QStringLiteral("bytes")).toInteger());
        return done(exchange);
    }
    if (subPath == QStringLiteral("requests") && method == "GET") {
        exchange.respondJson(200, QJsonObject{{QStringLiteral("count"),
                                               m_counter.countWithPrefix(exchange.queryValue(QStringLiteral("prefix")))}});
        return;
    }
    if (subPath == QStringLiteral("requests") && method == "DELETE") {
        m_counter.reset();
        return done(exchange);
    }
    exchange.respondJson(404, QJsonObject{{QStringLiteral("message"), QStringLiteral("Unknown admin endpoint")}});
}

} // namespace localbackend
