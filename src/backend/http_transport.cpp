/*
 * Runs one HTTP exchange as a coroutine and settles how it ended. send() copies the call into a
 * QNetworkRequest, start() picks the Qt method for the verb, and the coroutine then waits for the
 * reply. Two things can cut the wait short by aborting the reply: the deadline timer and the
 * destruction of the owner. The checks after the wait tell these apart from a connection failure
 * and a real answer.
 */
#include "http_transport.h"

#include "backend_error.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroNetworkReply>

#include <memory>

namespace backend {

QByteArray HttpReply::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

HttpTransport::HttpTransport(QNetworkAccessManager *network, std::chrono::milliseconds defaultTimeout)
    : m_network(network), m_defaultTimeout(defaultTimeout)
{
}

void HttpTransport::setDefaultTimeout(std::chrono::milliseconds limit)
{
    if (limit.count() > 0)
        m_defaultTimeout = limit;
}

namespace {

QNetworkReply *start(QNetworkAccessManager *network, const QNetworkRequest &request,
                     const HttpCall &call)
{
    // HEAD must go through head(): as a custom verb the stack would wait for a body.
    if (call.method == "HEAD")
        return network->head(request);
    if (call.method == "GET")
        return network->get(request);
    return network->sendCustomRequest(request, call.method, call.body);
}

// The coroutine can resume from inside the reply's own finished signal, where deleting the reply
// at once would pull it from under its emitter.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

} // namespace

QCoro::Task<HttpReply> HttpTransport::send(HttpCall call) const
{
    // Noted now because a QPointer turns null when its object dies; later, "never had an owner"
    // and "owner is gone" would look alike.
    const bool owned = !call.owner.isNull();
    const std::chrono::milliseconds limit = call.timeout.count() > 0 ? call.timeout : m_defaultTimeout;
    QNetworkRequest request(call.url);
    for (const auto &[name, value] : call.headers)
        request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         call.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                              : QNetworkRequest::ManualRedirectPolicy);

    std::unique_ptr<QNetworkReply, DeleteLater> reply(start(m_network, request, call));
    if (owned) {
        // Queued: the abort must not resume the caller inside its owner's
        // destructor. The answer is dropped all the same (see below).
        QNetworkReply *pending = reply.get();
        QObject::connect(call.owner.data(), &QObject::destroyed, pending,
                         [pending] { pending->abort(); }, Qt::QueuedConnection);
    }
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    // A coarse timer may fire 5 % early; the limit is a promise to the caller.
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&timedOut, &reply] {
        // Set before abort(), which finishes the reply and may resume the coroutine at once; the
        // check below must already see true.
        timedOut = true;
        reply->abort();
    });
    deadline.start(limit);

    co_await reply.get();
    deadline.stop();

    // The owner's end comes first: it wins over a time-out and even over a complete answer.
    if (owned && !call.owner)
        throw BackendError::canceled();
    if (timedOut)
        throw BackendError::timeout(limit);
    // Judged by the status, not by error(), since Qt reports a 404 as an error too; here it is an
    // answer. An exchange that got no status has no valid attribute and throws.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw BackendError::network(reply->errorString());

    HttpReply answer;
    answer.status = status.toInt();
    answer.body = reply->readAll();
    for (const auto &pair : reply->rawHeaderPairs())
        answer.headers.append({ pair.first, pair.second });
    co_return answer;
}

} // namespace backend
