/*
 * Serves the update manifest and a fixed probe page, with the shared test switches deciding what
 * the manifest request gets. While the stall switch is on, requests are kept in a list until
 * releaseStalled() answers them.
 */
#include "site/site_service.h"

#include <utility>

namespace localbackend {

namespace {

const HeaderList kNoCache{{"Content-Type", "application/json; charset=utf-8"},
                          {"Cache-Control", "no-store"}};

} // namespace

QByteArray SiteService::currentManifest() const
{
    // Read at each answer, so a held request gets the manifest current at its release.
    return m_switches.manifest.isEmpty() ? m_defaultManifest : m_switches.manifest;
}

void SiteService::manifest(HttpExchange &exchange)
{
    if (m_switches.manifestStalled) {
        // Never answered while stalled; the connection stays open.
        m_held.append(exchange);
        return;
    }
    exchange.respond(200, kNoCache, currentManifest());
}

void SiteService::releaseStalled()
{
    // Empties the member list before answering, so each held request is answered once.
    const QList<HttpExchange> held = std::exchange(m_held, {});
    for (HttpExchange exchange : held)
        exchange.respond(200, kNoCache, currentManifest());
}

void SiteService::probe(HttpExchange &exchange)
{
    exchange.respond(200, {{"Content-Type", "text/html; charset=utf-8"}},
                     "<!doctype html><html><head><title>RudavizEzArizi</title></head>"
                     "<body><p>The local back end is up.</p></body></html>\n");
}

} // namespace localbackend
