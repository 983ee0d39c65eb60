#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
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
    // The whole exchange, answer included, must end within this; 0 = the
    // transport's default.
    std::chrono::milliseconds timeout { 0 };
    // The request belongs to this object: it is aborted when the owner is
    // destroyed, and its task then throws a "canceled" BackendError instead
    // of answering. None: the caller keeps nothing that could go.
    QPointer<QObject> owner {};
    // Service calls never follow a redirect, so that their headers stay with
    // their host; a plain web page may (to an address no less safe).
    bool followRedirects = false;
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
// answer; a connection failure, the time limit or the owner's end throws
// BackendError. Every exchange is bounded: a call without a limit of its own
// gets the transport's default. Nothing is read from or written to the HTTP
// cache: answers carry tokens.
class HttpTransport
{
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout { 30000 };

    explicit HttpTransport(QNetworkAccessManager *network,
                           std::chrono::milliseconds defaultTimeout = kDefaultTimeout);

    std::chrono::milliseconds defaultTimeout() const { return m_defaultTimeout; }
    // Applies to the calls sent from now on; a limit of 0 or less is ignored.
    void setDefaultTimeout(std::chrono::milliseconds limit);

    QCoro::Task<HttpReply> send(HttpCall call) const;

private:
    QNetworkAccessManager *m_network;
    std::chrono::milliseconds m_defaultTimeout;
};

} // namespace backend
