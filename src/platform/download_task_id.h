#pragma once

#include <QString>

#include <functional>

// Task ids that sort by age when compared as text: 15 digits of milliseconds
// since the epoch, 4 digits of a counter for ids made in the same
// millisecond, 6 random hexadecimal digits so that two processes never make
// the same id. Always 25 characters.
class DownloadTaskIds
{
public:
    using MillisecondClock = std::function<qint64()>;

    // The system clock when none is given.
    explicit DownloadTaskIds(MillisecondClock clock = {});

    // Later than every id this generator made before, also when the clock
    // steps back.
    QString next();

    static constexpr int kLength = 25;

private:
    MillisecondClock m_clock;
    qint64 m_lastMs = -1;
    int m_sequence = 0;
};
