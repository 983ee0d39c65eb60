#include "waits.h"

#include <QDeadlineTimer>
#include <QSignalSpy>

namespace testsupport {

namespace {

// The waits step with QTest::qWait, as QTRY_* does: it also carries out
// deleteLater(), which a bare processEvents() leaves pending.
constexpr int kStepMs = 10;

} // namespace

QSignalSpy *firstToFire(std::initializer_list<QSignalSpy *> spies, int limitMs)
{
    const auto fired = [&]() -> QSignalSpy * {
        for (QSignalSpy *spy : spies) {
            if (!spy->isEmpty())
                return spy;
        }
        return nullptr;
    };
    QDeadlineTimer deadline(qint64(limitMs) * kSlowdown);
    while (!fired() && !deadline.hasExpired())
        QTest::qWait(kStepMs);
    return fired();
}

// Steps as QTRY_* takes them, counting the time asked of each wait rather
// than the clock, so a loaded machine gets the same grace as there.
bool waitUntil(const std::function<bool()> &condition, int limitMs)
{
    limitMs *= kSlowdown;
    if (!condition())
        QTest::qWait(0);
    const int step = limitMs < 350 ? limitMs / 7 + 1 : 50;
    for (int waited = 0; waited < limitMs && !condition(); waited += step) {
        if (QTest::runningTest() && QTest::currentTestFailed())
            break;
        QTest::qWait(step);
    }
    return condition();
}

} // namespace testsupport
