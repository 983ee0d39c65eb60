#pragma once

#include <QDateTime>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <chrono>

// The time the download controller measures speeds and retry delays with, and
// waits by. Tests give one that does not wait.
class DownloadClock
{
public:
    virtual ~DownloadClock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
    virtual QCoro::Task<> sleep(std::chrono::milliseconds delay) { co_await QCoro::sleepFor(delay); }

    static DownloadClock &system()
    {
        static DownloadClock clock;
        return clock;
    }
};
