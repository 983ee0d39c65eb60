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

// OpenGL render contexts that their views no longer draw with, waiting to be
// freed on the render thread of their window (the only place their OpenGL
// context is current). One is freed as soon as its handle has stopped (see
// MpvCore::retire), when freeing it takes no time; until then it would block
// that thread, and the next frames with it, for a frame time-out.
class RetiredRenderContexts
{
public:
    ~RetiredRenderContexts();

    // Render thread. Frees the context at once when that is immediate.
    void retire(std::unique_ptr<MpvRenderContext> context);
    // Render thread, OpenGL context current. Frees those whose handles have
    // stopped or that have waited too long; all of them when the OpenGL
    // context is about to go.
    void sweep(bool all);
    bool isEmpty() const;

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
