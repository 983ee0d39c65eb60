#pragma once

#include <QString>

class Utils
{
public:
    Utils() = delete;

    // Seconds as days, hours and minutes, for example "1d 1h", "1h 1m", "0m";
    // the seconds are dropped and 0 gives "0". A negative number counts its
    // days toward zero and its rest back from the end of a day.
    static QString formatDuration(qint64 seconds);
};
