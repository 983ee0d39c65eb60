/*
 * Runs handlers on pool threads and turns their exceptions into a 500 answer.
 */
#include "http/worker_pool.h"

#include <QJsonObject>
#include <QThread>

#include <exception>

namespace localbackend {

WorkerPool::WorkerPool()
{
    m_pool.setExpiryTimeout(-1);
    // At least 4 and at most 16 threads: 2 cores give 4, 8 give 8 and 32 give 16.
    m_pool.setMaxThreadCount(qBound(4, QThread::idealThreadCount(), 16));
}

WorkerPool::~WorkerPool()
{
    m_pool.waitForDone();
}

void WorkerPool::run(HttpExchange exchange, Handler handler)
{
    m_pool.start([exchange = std::move(exchange), handler = std::move(handler)]() mutable {
        try {
            handler(exchange);
        } catch (const std::exception &e) {
            qWarning("localbackend: request failed: %s", e.what());
            exchange.respondJson(500, QJsonObject{{QStringLiteral("message"), QStringLiteral("internal error")}});
        }
    });
}

} // namespace localbackend
