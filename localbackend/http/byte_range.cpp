/*
 * Turns a Range header into inclusive byte positions within a file of the given size. *range is
 * written only when the result is Partial, so the caller's default survives the other outcomes.
 */
#include "http/byte_range.h"

namespace localbackend {

RangeRequest parseRange(const QByteArray &header, qint64 size, ByteRange *range)
{
    const QByteArray value = header.trimmed();
    if (!value.startsWith("bytes=") || value.contains(','))
        return RangeRequest::Whole;
    const QByteArray spec = value.mid(6).trimmed();
    const int dash = spec.indexOf('-');
    if (dash < 0)
        return RangeRequest::Whole;
    const QByteArray from = spec.left(dash).trimmed();
    const QByteArray to = spec.mid(dash + 1).trimmed();
    bool ok = true;
    if (from.isEmpty()) {
        const qint64 suffix = to.toLongLong(&ok);
        if (!ok || to.isEmpty())
            return RangeRequest::Whole;
        if (suffix <= 0 || size == 0)
            return RangeRequest::Unsatisfiable;
        // A suffix counts from the end: "bytes=-500" of 1000 bytes gives 500 to 999, and of 200
        // bytes the whole file, 0 to 199.
        range->first = suffix >= size ? 0 : size - suffix;
        range->last = size - 1;
        return RangeRequest::Partial;
    }
    const qint64 first = from.toLongLong(&ok);
    if (!ok || first < 0)
        return RangeRequest::Whole;
    qint64 last = size - 1;
    if (!to.isEmpty()) {
        last = to.toLongLong(&ok);
        if (!ok || last < first)
            return RangeRequest::Whole;
    }
    if (first >= size)
        return RangeRequest::Unsatisfiable;
    range->first = first;
    // An end past the file is cut: "bytes=900-2000" of 1000 bytes gives 900 to 999.
    range->last = qMin(last, size - 1);
    return RangeRequest::Partial;
}

} // namespace localbackend
