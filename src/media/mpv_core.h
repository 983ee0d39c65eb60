#pragma once

#include <QString>

#include <mpv/client.h>

#include <memory>

// One mpv handle, created with the media layer's options and initialised.
// The controller and the render side share it: mpv requires the render
// context to be freed before the handle, so whoever lets go last ends it.
// Ending it runs on a pool thread, because mpv waits there for its playback
// thread to stop.
class MpvCore
{
public:
    // Null, with *error set, when mpv cannot be created.
    static std::shared_ptr<MpvCore> create(QString *error);

    ~MpvCore();
    MpvCore(const MpvCore &) = delete;
    MpvCore &operator=(const MpvCore &) = delete;

    mpv_handle *handle() const { return m_handle; }

private:
    explicit MpvCore(mpv_handle *handle) : m_handle(handle) {}

    mpv_handle *m_handle;
};
