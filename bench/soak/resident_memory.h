#pragma once

#include <QtGlobal>

// The process's resident memory in KiB (VmRSS of /proc/self/status), or -1.
qint64 residentKiB();
