#pragma once

#include "recording_network.h"

#include <QList>
#include <QString>

// Sends recorded requests with curl, as a reference for the client's own
// time: phase after phase, one curl run each; the requests of a sequential
// phase go one after another on one connection kept alive, those of a
// parallel phase all at once, on up to six connections (as many as the
// client's network manager opens to one host).
class CurlReplay
{
public:
    static constexpr int kParallelConnections = 6;

    // False when the phase's files cannot be written.
    bool addPhase(const QList<RecordedRequest> &requests, const QString &folder, bool parallel);
    int phaseCount() const { return int(m_configs.size()); }
    // Milliseconds for all phases, or -1 when curl fails.
    double run(const QString &curl) const;
    // Milliseconds of a curl run that sends nothing: what starting one more
    // process costs.
    static double startupCost(const QString &curl);

private:
    QStringList m_configs;
};
