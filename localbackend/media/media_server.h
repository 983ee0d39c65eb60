#pragma once

#include "admin/test_switches.h"
#include "app/key_store.h"
#include "http/http_exchange.h"

#include <QString>

namespace localbackend {

// The media server: the media folder at its root, behind HTTP Basic
// authentication, with byte ranges and the test switches for throughput
// and dropped connections.
class MediaServer {
public:
    MediaServer(const QString &mediaDir, const Keys &keys, const TestSwitches &switches)
        : m_mediaDir(mediaDir), m_keys(keys), m_switches(switches) {}

    void handle(HttpExchange &exchange);

private:
    bool authorized(const HttpExchange &exchange) const;
    QString m_mediaDir;
    const Keys &m_keys;
    const TestSwitches &m_switches;
};

} // namespace localbackend
