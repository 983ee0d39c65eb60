#pragma once

#include "http/http_exchange.h"

#include <QAbstractHttpServer>

#include <functional>

namespace localbackend {

class RequestCounter;

// An HTTP server on 127.0.0.1 that hands every request to one handler.
class HttpServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Handler = std::function<void(HttpExchange &)>;
    HttpServer(Handler handler, RequestCounter *counter, QObject *parent = nullptr);

    // 0 on failure; with 0 a free port is chosen.
    quint16 listenLocal(quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Handler m_handler;
    RequestCounter *m_counter;
};

} // namespace localbackend
