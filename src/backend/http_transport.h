#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <utility>

class QNetworkAccessManager;

namespace backend {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

struct HttpCall
{
    QByteArray method = "GET";
    QUrl url;
    HeaderList headers {};
    QByteArray body {};
    // The whole exchange, answer included, must end within this; 0 = no limit.
    std::chrono::milliseconds timeout { 0 };
};

struct HttpReply
{
    int status = 0;
    QByteArray body {};
    HeaderList headers {};

    bool isSuccess() const { return status >= 200 && status < 300; }
    // Case-insensitive; empty when absent.
    QByteArray header(const QByteArray &name) const;
};

// Sends one HTTP exchange on the shared network stack. Any HTTP status is an
// answer; a connection failure or the time limit throws BackendError.
// Nothing is read from or written to the HTTP cache: answers carry tokens.
class HttpTransport
{
public:
    explicit HttpTransport(QNetworkAccessManager *network);

    QCoro::Task<HttpReply> send(HttpCall call) const;

private:
    QNetworkAccessManager *m_network;
};

} // namespace backend
