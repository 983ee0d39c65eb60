#pragma once

#include <QByteArray>

namespace localbackend {

struct ByteRange {
    qint64 first = 0;
    qint64 last = 0;
    qint64 length() const { return last - first + 1; }
};

enum class RangeRequest { Whole, Partial, Unsatisfiable };

// Reads a single `bytes=` range; several ranges or a malformed header ask
// for the whole file, as a server may answer them.
RangeRequest parseRange(const QByteArray &header, qint64 size, ByteRange *range);

} // namespace localbackend
