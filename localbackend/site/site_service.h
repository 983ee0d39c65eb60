#pragma once

#include "admin/test_switches.h"
#include "http/http_exchange.h"

#include <QList>

namespace localbackend {

// The static pages on the main port: the update manifest and the probe page.
class SiteService {
public:
    SiteService(TestSwitches &switches, const QByteArray &defaultManifest)
        : m_switches(switches), m_defaultManifest(defaultManifest) {}

    void manifest(HttpExchange &exchange);
    void probe(HttpExchange &exchange);
    // Answers the manifest requests held while it was stalled.
    void releaseStalled();

private:
    QByteArray currentManifest() const;

    TestSwitches &m_switches;
    QByteArray m_defaultManifest;
    QList<HttpExchange> m_held;
};

} // namespace localbackend
