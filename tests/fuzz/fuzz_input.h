#pragma once

#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace fuzzing {

// The input as bytes, without copying.
inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

// One application object for the whole run, for the targets that need an
// event loop or Qt's application-wide state.
inline QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "rudaviz-fuzz";
    static char *argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    return app;
}

} // namespace fuzzing
