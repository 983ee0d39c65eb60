#pragma once

#include <QDateTime>

// Where controllers read the time. Cache lifetimes and purges are measured
// against it, so tests hand in a clock they move by hand.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;   // UTC

    qint64 nowMSecs() const { return now().toMSecsSinceEpoch(); }

    // The wall clock.
    static const Clock &system();
};
