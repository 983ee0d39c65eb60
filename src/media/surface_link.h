#pragma once

#include <atomic>
#include <functional>
#include <mutex>

class MpvCore;

// A callback that other threads may call while its owner lives; the owner
// detaches it before it goes away, after which calls do nothing.
template<typename... Args>
class DetachableCallback
{
public:
    void attach(std::function<void(Args...)> callback)
    {
        std::lock_guard lock(m_mutex);
        m_callback = std::move(callback);
    }
    void detach() { attach(nullptr); }
    void operator()(Args... args)
    {
        std::lock_guard lock(m_mutex);
        if (m_callback)
            m_callback(args...);
    }

private:
    std::mutex m_mutex;
    std::function<void(Args...)> m_callback;
};

// What the render side of a video surface tells its item, from mpv's threads
// and from the render thread. The item attaches callbacks that queue work to
// itself on the UI thread, and detaches them when it is destroyed; the render
// side holds the link for as long as it runs.
struct SurfaceLink
{
    DetachableCallback<> frameAvailable;
    DetachableCallback<const MpvCore *> outputReady;
    DetachableCallback<> firstFrameDrawn;
    // Set by the item when a new file has loaded; the next new frame drawn
    // is that file's first.
    std::atomic_bool firstFrameArmed {false};

    void reportDrawn(bool newFrame)
    {
        if (newFrame && firstFrameArmed.exchange(false))
            firstFrameDrawn();
    }
    void detachAll()
    {
        frameAvailable.detach();
        outputReady.detach();
        firstFrameDrawn.detach();
    }
};
