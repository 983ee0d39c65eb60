/*
 * Turns the ways a request can fail into one BackendError. A server's answer goes through
 * fromReply, which picks status, code and texts out of whatever error body it finds and falls back
 * on the HTTP reply itself; failures on this side carry status 0 and a fixed code, so callers can
 * tell them apart without reading the message.
 */
#include "backend_error.h"

#include "http_transport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace backend {

// m_what is built from m_message because the argument has been moved from by then; it must stay
// declared after m_message, as members are initialized in that order.
BackendError::BackendError(int status, QString code, QString message, QString details,
                           QString hint)
    : m_status(status),
      m_code(std::move(code)),
      m_message(std::move(message)),
      m_details(std::move(details)),
      m_hint(std::move(hint)),
      m_what(m_message.toUtf8())
{
}

namespace {

// Numbers become digits and nested values compact JSON; null, booleans and missing keys give an
// empty text, which firstText takes as not found.
QString text(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toInteger());
    if (value.isObject() || value.isArray())
        return QString::fromUtf8(QJsonDocument::fromVariant(value.toVariant())
                                         .toJson(QJsonDocument::Compact));
    return {};
}

QString firstText(const QJsonObject &body, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QString found = text(body.value(QLatin1String(key)));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

BackendError BackendError::fromReply(const HttpReply &reply)
{
    const QJsonObject body = QJsonDocument::fromJson(reply.body).object();
    int status = reply.status;
    // Storage answers 400 for nearly everything and puts the real status in the body.
    if (const QJsonValue logical = body.value(QLatin1String("statusCode")); !logical.isUndefined()) {
        // HTTP 400 with statusCode "404" becomes status 404, while a value that is not a number
        // leaves the 400.
        bool ok = false;
        const int parsed = text(logical).toInt(&ok);
        if (ok)
            status = parsed;
    }
    // REST sends code as text; auth's new shape too, its legacy shape an int
    // beside error_code.
    QString code = body.value(QLatin1String("code")).isString()
            ? body.value(QLatin1String("code")).toString()
            : firstText(body, { "error_code", "code" });
    if (code.isEmpty())
        code = QString::fromUtf8(reply.header("x-sb-error-code"));
    QString message = firstText(body, { "message", "msg", "error_description", "error" });
    // Also reached when the body is not JSON at all, since every lookup then comes back empty.
    if (message.isEmpty())
        message = QStringLiteral("The back end answered HTTP %1").arg(reply.status);
    return BackendError(status, code, message, text(body.value(QLatin1String("details"))),
                        text(body.value(QLatin1String("hint"))));
}

BackendError BackendError::network(const QString &message)
{
    return BackendError(0, NetworkCode, message);
}

BackendError BackendError::timeout(std::chrono::milliseconds limit)
{
    return BackendError(0, TimeoutCode,
                        QStringLiteral("The request timed out after %1 ms").arg(limit.count()));
}

BackendError BackendError::canceled()
{
    return BackendError(0, CanceledCode, QStringLiteral("The request was canceled: its owner is gone"));
}

BackendError BackendError::invalidResponse(const QString &message)
{
    return BackendError(0, InvalidResponseCode, message);
}

} // namespace backend
