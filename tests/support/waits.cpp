#include "waits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>

namespace testsupport {

QSignalSpy *firstToFire(std::initializer_list<QSignalSpy *> spies, int limitMs)
{
    const auto fired = [&]() -> QSignalSpy * {
        for (QSignalSpy *spy : spies) {
            if (!spy->isEmpty())
                return spy;
        }
        return nullptr;
    };
    QDeadlineTimer deadline(limitMs);
    while (!fired() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return fired();
}

bool waitUntil(const std::function<bool()> &condition, int limitMs)
{
    QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

} // namespace testsupport
