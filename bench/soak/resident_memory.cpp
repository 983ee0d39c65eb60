/*
 * Scans the kernel's status text for this process up to the resident-size line and returns its
 * number.
 */
#include "resident_memory.h"

#include <cstdio>
#include <cstring>

qint64 residentKiB()
{
    // A pseudo-file without a size, read line by line.
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    // Stays -1 if no line matches or its number does not parse.
    long long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            std::sscanf(line + 6, "%lld", &kib);
            break;
        }
    }
    std::fclose(status);
    return kib;
}
