#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class MpvRenderContext;

namespace engineapi {
class Core;
struct Option;
}

// One engine handle, created with the media layer's options and initialised.
// The controller and the render side share it: the engine requires the render
// context to be freed before the handle, so whoever lets go last ends it.
// Ending it runs on a pool thread, because the engine waits there for its
// playback thread to stop.
//
// A handle outlives its player: once released and stopped, it waits (one at
// a time) for the next player, with its render context, so that the next
// title starts on a ready engine and no render context is freed on the way
// to its first frame.
class MpvCore : public std::enable_shared_from_this<MpvCore>
{
public:
    enum class State {
        InUse,     // a player's
        Stopping,  // released, waiting until its video output has closed
        Idle,      // stopped, waiting for the next player
        Discarded, // will end once its render context is freed
    };

    // The idle handle, if one waits; else a new one. Null, with *error set,
    // when the engine module cannot be loaded or the handle be created.
    static std::shared_ptr<MpvCore> acquire(QString *error);
    // The released handle that waits for the next player, if any.
    static const MpvCore *waitingHandle();
    // The options every handle is created with.
    static QList<engineapi::Option> defaultOptions();

    ~MpvCore();
    MpvCore(const MpvCore &) = delete;
    MpvCore &operator=(const MpvCore &) = delete;

    engineapi::Core &engine() const { return *m_engine; }
    State state() const { return m_state; }
    // Request ids are unique over the handle's life, across players.
    quint64 nextRequestId() { return ++m_lastRequestId; }

    // For the controller that lets go of the handle (its wake-up already
    // cleared): forgets its observations, puts back what players set, stops
    // what plays and, on a pool thread, waits until the video output has
    // closed. Freeing a render context before then blocks for a frame
    // time-out (some 200 ms) while the engine waits for that output's next
    // render; after it, the free is immediate. Then the handle waits for the
    // next player, or is discarded when another already waits.
    void release(const QList<quint64> &observations);

    // The software render context a view lets go of stays with its handle,
    // for the next view that shows it (freed when the handle is discarded).
    void keepSoftwareContext(std::unique_ptr<MpvRenderContext> context);
    std::unique_ptr<MpvRenderContext> takeSoftwareContext();

    // Stopped and no longer wanted: frees the kept render context, after
    // which the handle ends with its last holder.
    void discard();

private:
    explicit MpvCore(std::unique_ptr<engineapi::Core> engine);
    void waitUntilStopped();
    void park();

    std::unique_ptr<engineapi::Core> m_engine;
    std::atomic<State> m_state {State::InUse};
    std::atomic<quint64> m_lastRequestId;
    std::mutex m_contextMutex;
    std::unique_ptr<MpvRenderContext> m_softwareContext;
};
