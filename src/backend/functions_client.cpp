/*
 * Calls an edge function, with POST by default, and hands back status, content type and raw body.
 * invoke() turns the call into an HttpCall, lets encodeBody() pick the bytes and a matching
 * content type from the variant's type, and sends it through the client. Replies that signal
 * failure become a BackendError; json() decodes the body only when asked.
 */
#include "functions_client.h"

#include "backend_error.h"
#include "filter_syntax.h"
#include "service_keys.h"
#include "supabase_client.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace backend {

QVariant FunctionResponse::json() const
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.isNull() ? QVariant() : document.toVariant();
}

FunctionsClient::FunctionsClient(SupabaseClient *client) : m_client(client) { }

namespace {

std::pair<QByteArray, QByteArray> encodeBody(const QVariant &body)
{
    switch (body.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QByteArray:
        return { "application/octet-stream", body.toByteArray() };
    case QMetaType::QString:
        return { "text/plain", body.toString().toUtf8() };
    default:
        return { "application/json", QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact) };
    }
}

} // namespace

QCoro::Task<FunctionResponse> FunctionsClient::invoke(const QString &name, FunctionCall call)
{
    QPointer<SupabaseClient> client = m_client;
    HttpCall http;
    http.method = call.method;
    // Percent-encoding turns a / in the name into %2F, so the name stays one path segment. name is
    // a reference, so it is read before the first suspension.
    http.url = client->keys().endpoint(QStringLiteral("functions/v1/")
                                       + QString::fromLatin1(syntax::encode(name)));
    http.headers = call.headers;
    http.timeout = call.timeout;
    http.owner = call.owner;
    const auto [contentType, body] = encodeBody(call.body);
    http.body = body;
    if (!contentType.isEmpty() && !hasHeader(http, "Content-Type"))
        http.headers.append({ "Content-Type", contentType });

    const HttpReply reply = co_await client->send(http);
    // Checked before the status, so a relay failure throws relay_error even when the status is in
    // 200-299.
    if (reply.header("x-relay-error") == "true")
        throw BackendError(reply.status, QStringLiteral("relay_error"),
                           QStringLiteral("The edge function relay failed"));
    if (!reply.isSuccess())
        throw BackendError::fromReply(reply);
    co_return FunctionResponse { reply.status, reply.header("Content-Type"), reply.body };
}

} // namespace backend
