#pragma once

#include "admin/test_switches.h"
#include "http/gateway.h"
#include "http/http_exchange.h"

namespace localbackend {

// Edge functions under /functions/v1/<name>. The gateway verifies that the
// bearer token is a project JWT (the anon key passes), as hosted functions
// with JWT verification do.
class FunctionsService {
public:
    FunctionsService(const Gateway &gateway, const TestSwitches &switches)
        : m_gateway(gateway), m_switches(switches) {}

    void handle(HttpExchange &exchange, const QString &name);

private:
    void fetchCaddyCreds(HttpExchange &exchange);
    const Gateway &m_gateway;
    const TestSwitches &m_switches;
};

} // namespace localbackend
