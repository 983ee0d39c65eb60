#pragma once

#include "http/http_exchange.h"

#include <QThreadPool>

#include <functional>

namespace localbackend {

// Answers requests on threads of their own, so that a slow one never holds
// up the connections, the realtime sockets or the media server. The threads
// live as long as the pool: each keeps its database connection.
class WorkerPool {
public:
    WorkerPool();
    ~WorkerPool();  // waits for the requests still running

    using Handler = std::function<void(HttpExchange &)>;
    void run(HttpExchange exchange, Handler handler);

private:
    QThreadPool m_pool;
};

} // namespace localbackend
