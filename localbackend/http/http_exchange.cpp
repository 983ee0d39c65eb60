/*
 * Copies what handlers need out of a Qt request and writes the answer to the socket as raw
 * HTTP/1.1. respondJson goes through respond, which builds head and body as one block and passes
 * it to deliver for writing on the application's thread. respondHeadersOnly writes straight to the
 * socket instead. Both paths set the same flag, so one exchange object answers at most once; a
 * copy made earlier carries its own flag.
 */
#include "http/http_exchange.h"

#include "http/answer_turns.h"

#include <QCoreApplication>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace localbackend {

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    default: return "UNKNOWN";
    }
}

} // namespace

HttpExchange::HttpExchange(const QHttpServerRequest &request, QTcpSocket *socket)
    : m_method(methodName(request.method())), m_socket(socket)
{
    const QUrl url = request.url();
    m_path = url.path(QUrl::FullyDecoded);
    // The query is handed over still encoded, so that an escaped & (%26) inside a value is not
    // taken for a separator.
    m_query = decodeQuery(url.query(QUrl::FullyEncoded).toUtf8());
    m_headers = request.headers();
    m_body = request.body();
    // A missing header reads as empty, so the connection stays open unless the client asks to
    // close it.
    m_keepAlive = header("connection").toLower() != "close";
}

QString HttpExchange::queryValue(const QString &key) const
{
    // The first match wins when a key is repeated, and a missing key looks the same as an empty
    // value.
    for (const auto &[k, v] : m_query)
        if (k == key)
            return v;
    return {};
}

QByteArray HttpExchange::header(const QByteArray &name) const
{
    for (const auto &[k, v] : m_headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

QByteArray HttpExchange::reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 300: return "Multiple Choices";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // An unlisted code still gives a well-formed status line: 418 goes out as "HTTP/1.1 418
    // Status".
    default: return "Status";
    }
}

QByteArray HttpExchange::jsonBytes(const QJsonValue &json)
{
    if (json.isObject())
        return QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact);
    if (json.isArray())
        return QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact);
    // QJsonDocument holds only objects and arrays, so a bare value is wrapped and the brackets are
    // cut off again: the string hi becomes ["hi"], 6 bytes, and the middle 4 are returned with
    // their quotes.
    const QByteArray wrapped = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QByteArray HttpExchange::head(int status, const HeaderList &headers, qint64 contentLength) const
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto &[name, value] : headers)
        head += name + ": " + value + "\r\n";
    // A negative length leaves the header out, while 0 is written as a real length.
    if (contentLength >= 0)
        head += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    if (!m_keepAlive)
        head += "Connection: close\r\n";
    head += "\r\n";
    return head;
}

// Neither closes the connection nor releases its turn; whoever streams the body must do that at
// the end, as FileStreamer::finish does.
void HttpExchange::respondHeadersOnly(int status, const HeaderList &headers, qint64 contentLength)
{
    if (!m_socket || m_responded)
        return;
    m_responded = true;
    m_socket->write(head(status, headers, contentLength));
}

void HttpExchange::respond(int status, const HeaderList &headers, const QByteArray &body)
{
    // A later call is dropped silently, so an error handler may send its 500 even after the
    // request was answered.
    if (m_responded)
        return;
    m_responded = true;
    const bool noBody = status == 204 || status == 304;
    // One write per answer: a head sent apart from its body waits for the
    // peer's delayed acknowledgement before the body may follow.
    QByteArray answer = head(status, headers, noBody ? -1 : body.size());
    // A HEAD answer keeps the Content-Length of the body it leaves out.
    if (!isHead() && !noBody)
        answer += body;
    deliver(m_socket, std::move(answer), !m_keepAlive);
}

void HttpExchange::deliver(QPointer<QTcpSocket> socket, QByteArray answer, bool close)
{
    // The socket may be destroyed before a queued write runs, so the pointer is tested here, at
    // the time of writing, and not when the call is queued.
    const auto write = [socket, answer = std::move(answer), close] {
        if (!socket)
            return;
        socket->write(answer);
        if (close)
            socket->disconnectFromHost();
        else
            AnswerTurns::release(socket);
    };
    // Sockets belong to the thread that accepted them; answers computed on a
    // worker are handed back to it.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        write();
    else
        QMetaObject::invokeMethod(app, write, Qt::QueuedConnection);
}

void HttpExchange::respondJson(int status, const QJsonValue &json, HeaderList headers)
{
    // Added to a copy of the caller's list without looking for duplicates, so callers should not
    // pass a Content-Type of their own.
    headers.push_back({"Content-Type", "application/json; charset=utf-8"});
    respond(status, headers, jsonBytes(json));
}

} // namespace localbackend
