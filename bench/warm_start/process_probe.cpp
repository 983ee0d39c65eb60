/*
 * Times the first window frame drawn from a ready scene and prints key and value lines. A frame
 * passes through three signals that share a set of flags: ready is set after animations, armed at
 * a synchronisation that sees ready, and the swap that follows takes the time.
 */
#include "process_probe.h"

#include <QMetaObject>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>

namespace probe {

qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void onFirstFrameWhen(QQuickWindow *window, std::function<bool()> ready, std::function<void(qint64)> done)
{
    // The render thread's side: armed at the synchronisation of a frame whose
    // scene was ready, stamped when that frame is swapped.
    struct State
    {
        std::atomic_bool ready { false };
        std::atomic_bool armed { false };
        std::atomic_bool stamped { false };
    };
    auto state = std::make_shared<State>();
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [state, ready] {
        if (!state->ready && ready())
            state->ready = true;
    });
    QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [state] {
        if (state->ready)
            state->armed = true;
    }, Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [state, window, done] {
        // exchange returns the old value, so only the first armed swap goes on and done is queued
        // once.
        if (!state->armed || state->stamped.exchange(true))
            return;
        // Read before the call is queued, so a busy GUI thread does not add to the time.
        const qint64 at = monotonicNs();
        QMetaObject::invokeMethod(window, [done, at] { done(at); }, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    window->update();
}

void report(const char *key, qint64 value)
{
    std::printf("%s %lld\n", key, static_cast<long long>(value));
    std::fflush(stdout);
}

} // namespace probe
