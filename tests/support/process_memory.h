#pragma once

#include <QtGlobal>

namespace testsupport {

// A memory figure of this process from /proc/self/status, in KiB ("VmRSS",
// "VmHWM"), or -1 when it cannot be read.
qint64 processStatusKiB(const char *field);

// The resident memory of this process in KiB, or -1.
inline qint64 residentKiB() { return processStatusKiB("VmRSS"); }

} // namespace testsupport
