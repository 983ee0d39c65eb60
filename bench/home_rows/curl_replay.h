#pragma once

#include "recording_network.h"

#include <QList>
#include <QString>

// Sends recorded requests one after another on one curl run (one connection
// kept alive), as a reference for the client's own time.
class CurlReplay
{
public:
    // False when the config file cannot be written.
    bool prepare(const QList<RecordedRequest> &requests, const QString &folder);
    // Milliseconds for the whole run, or -1 when curl fails.
    double run(const QString &curl) const;

private:
    QString m_config;
};
