#pragma once

#include <QtGlobal>

#include <functional>

class QQuickWindow;

// What a child run reports to the bench: the monotonic clock (one for every
// process of the machine); its memory comes from testsupport::residentKiB.
namespace probe {

qint64 monotonicNs();

// Calls `done(ns)` on the GUI thread, once, with the monotonic time at which
// the first frame was swapped whose synchronisation came after `ready()`
// held. `ready` runs on the GUI thread after each frame's animations.
void onFirstFrameWhen(QQuickWindow *window, std::function<bool()> ready, std::function<void(qint64)> done);

// Prints "<key> <value>" on its own line of the standard output at once.
void report(const char *key, qint64 value);

} // namespace probe
