#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace localbackend {

// Fault and content switches that tests flip through the admin endpoints.
struct TestSwitches {
    struct FunctionOverride {
        int status = 200;
        QByteArray body;
    };
    QHash<QString, FunctionOverride> functions;  // absent or 200: normal answers
    QByteArray manifest;                         // empty: the seed's manifest
    bool manifestStalled = false;
    qint64 mediaBytesPerSecond = 0;
    qint64 mediaDropAfter = 0;
};

} // namespace localbackend
