// The local back end's Range header for a media or storage file. The first
// line is the file's size in bytes, the rest the header's value; a range it
// answers lies inside the file.
#include "fuzz_input.h"
#include "http/byte_range.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzing::bytes(data, size);
    const qsizetype newline = input.indexOf('\n');
    if (newline < 0)
        return 0;
    bool ok = false;
    const qint64 fileSize = input.first(newline).toLongLong(&ok);
    if (!ok || fileSize < 0)
        return 0;
    localbackend::ByteRange range;
    range.first = range.last = -1;
    const auto request = localbackend::parseRange(input.mid(newline + 1), fileSize, &range);
    if (request == localbackend::RangeRequest::Partial
        && (range.first < 0 || range.last < range.first || range.last >= fileSize))
        qFatal("range %lld-%lld of a file of %lld bytes", range.first, range.last, fileSize);
    return 0;
}
