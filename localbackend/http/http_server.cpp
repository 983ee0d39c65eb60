#include "http/http_server.h"

#include "http/answer_turns.h"
#include "http/request_counter.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QJsonObject>

#include <exception>

namespace localbackend {

HttpServer::HttpServer(Handler handler, RequestCounter *counter, QObject *parent)
    : QAbstractHttpServer(parent), m_handler(std::move(handler)), m_counter(counter)
{
}

quint16 HttpServer::listenLocal(quint16 port)
{
    return listen(QHostAddress::LocalHost, port);
}

bool HttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Qt hands an upgrade to the websocket side only when the request was
    // accepted here without an answer.
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return true;
    if (!socket->property("lowDelay").toBool()) {
        // Small answers leave at once instead of waiting to be coalesced.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket->setProperty("lowDelay", true);
    }
    HttpExchange exchange(request, socket);
    if (m_counter && !exchange.path().startsWith(QStringLiteral("/admin/")))
        m_counter->count(exchange.path());
    AnswerTurns::take(socket, [this, exchange]() mutable {
        try {
            m_handler(exchange);
        } catch (const std::exception &e) {
            qWarning("localbackend: request failed: %s", e.what());
            exchange.respondJson(500, QJsonObject{{QStringLiteral("message"),
                                                    QStringLiteral("internal error")}});
        }
    });
    return true;
}

void HttpServer::missingHandler(const QHttpServerRequest &, QTcpSocket *)
{
}

} // namespace localbackend
