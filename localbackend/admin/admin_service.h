#pragma once

#include "admin/test_switches.h"
#include "http/gateway.h"
#include "http/http_exchange.h"
#include "http/request_counter.h"

#include <functional>

namespace localbackend {

// Test switches under /admin/v1, for callers holding the service key:
//   PUT    /admin/v1/functions/<name>/status  {"status": 401, "body": "denied"}
//   PUT    /admin/v1/manifest                 <manifest JSON> (empty body: the seed's)
//   PUT    /admin/v1/manifest/stalled         {"stalled": true}
//   PUT    /admin/v1/media/throttle           {"bytes_per_second": 65536}
//   PUT    /admin/v1/media/drop-after         {"bytes": 100000}
//   GET    /admin/v1/requests?prefix=/rest/   {"count": 12}
//   DELETE /admin/v1/requests
class AdminService {
public:
    AdminService(const Gateway &gateway, TestSwitches &switches, RequestCounter &counter,
                 std::function<void()> manifestReleased)
        : m_gateway(gateway), m_switches(switches), m_counter(counter),
          m_manifestReleased(std::move(manifestReleased)) {}

    void handle(HttpExchange &exchange, const QString &subPath);

private:
    const Gateway &m_gateway;
    TestSwitches &m_switches;
    RequestCounter &m_counter;
    std::function<void()> m_manifestReleased;
};

} // namespace localbackend
