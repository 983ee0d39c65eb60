#pragma once

#include "media/surface_link.h"

#include <QDeadlineTimer>
#include <QObject>

#include <memory>
#include <mutex>
#include <vector>

class MpvRenderContext;
class QQuickWindow;
class QTimer;

// OpenGL render contexts that their views no longer draw with, kept on the
// render thread of their window (the only place their OpenGL context is
// current) for the next view there that shows their handle: a released
// handle waits for the next player with its context (see MpvCore). One is
// freed once its handle is discarded, when freeing it takes no time (a free
// while the handle plays would block that thread, and the next frames with
// it, for a frame time-out); or, if its handle's player lives on without it,
// after a while.
class RetiredRenderContexts
{
public:
    ~RetiredRenderContexts();

    // Render thread.
    void retire(std::unique_ptr<MpvRenderContext> context);
    // Render thread: the kept context of this handle, or null.
    std::unique_ptr<MpvRenderContext> adopt(const MpvCore *core);
    // Render thread, OpenGL context current. Frees those that can go; all of
    // them when the OpenGL context is about to go.
    void sweep(bool all);
    // Some will be freed without their handle being discarded first.
    bool hasTimedEntries() const;

    // Told (from the render thread) that contexts wait to be swept.
    DetachableCallback<> waiting;

private:
    struct Entry
    {
        std::unique_ptr<MpvRenderContext> context;
        QDeadlineTimer deadline;
    };
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

// Sweeps a window's retired contexts: before each frame, and on a short timer
// (that asks for frames) while some wait; all of them when the window's scene
// graph goes. A child of its window; one per window.
class RetiredRenderContextSweeper : public QObject
{
    Q_OBJECT
public:
    static std::shared_ptr<RetiredRenderContexts> forWindow(QQuickWindow *window);
    ~RetiredRenderContextSweeper() override;

private:
    explicit RetiredRenderContextSweeper(QQuickWindow *window);
    void onWaiting();

    QQuickWindow *m_window;
    std::shared_ptr<RetiredRenderContexts> m_contexts;
    QTimer *m_timer;
};
