#include "site/site_service.h"

namespace localbackend {

namespace {

const HeaderList kNoCache{{"Content-Type", "application/json; charset=utf-8"},
                          {"Cache-Control", "no-store"}};

QByteArray rawResponse(const QByteArray &body, bool head)
{
    QByteArray out = "HTTP/1.1 200 OK\r\n";
    for (const auto &[name, value] : kNoCache)
        out += name + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    if (!head)
        out += body;
    return out;
}

} // namespace

QByteArray SiteService::currentManifest() const
{
    return m_switches.manifest.isEmpty() ? m_defaultManifest : m_switches.manifest;
}

void SiteService::manifest(HttpExchange &exchange)
{
    if (m_switches.manifestStalled) {
        // Never answered while stalled; the connection stays open.
        m_held.append({exchange.socket(), exchange.isHead()});
        return;
    }
    exchange.respond(200, kNoCache, currentManifest());
}

void SiteService::releaseStalled()
{
    for (const Held &held : std::as_const(m_held))
        if (held.socket)
            held.socket->write(rawResponse(currentManifest(), held.head));
    m_held.clear();
}

void SiteService::probe(HttpExchange &exchange)
{
    exchange.respond(200, {{"Content-Type", "text/html; charset=utf-8"}},
                     "<!doctype html><html><head><title>RudavizEzArizi</title></head>"
                     "<body><p>The local back end is up.</p></body></html>\n");
}

} // namespace localbackend
