#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <memory>

namespace engineapi {
class Core;
struct Option;
}

// One engine handle, created with the media layer's options and initialised.
// The controller and the render side share it: the engine requires the render
// context to be freed before the handle, so whoever lets go last ends it.
// Ending it runs on a pool thread, because the engine waits there for its
// playback thread to stop.
class MpvCore : public std::enable_shared_from_this<MpvCore>
{
public:
    // Null, with *error set, when the engine module cannot be loaded or the
    // handle cannot be created.
    static std::shared_ptr<MpvCore> create(QString *error);

    // The options every handle is created with.
    static QList<engineapi::Option> defaultOptions();

    ~MpvCore();
    MpvCore(const MpvCore &) = delete;
    MpvCore &operator=(const MpvCore &) = delete;

    engineapi::Core &engine() const { return *m_engine; }

    // For the controller that lets go of the handle: stops what plays and,
    // on a pool thread, waits until the engine has closed its video output.
    // Freeing a render context before then blocks for a frame time-out
    // (some 200 ms) while the engine waits for that output's next render;
    // after it, the free is immediate.
    void retire();
    // The video output is closed (or was never opened): freeing a render
    // context of this handle no longer waits.
    bool isQuiet() const { return m_quiet; }

private:
    explicit MpvCore(std::unique_ptr<engineapi::Core> engine);
    void waitUntilQuiet();

    std::unique_ptr<engineapi::Core> m_engine;
    std::atomic_bool m_quiet {false};
};
