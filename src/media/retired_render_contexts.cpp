#include "media/retired_render_contexts.h"

#include "media/mpv_render_context.h"

#include <QQuickWindow>
#include <QTimer>

namespace {
// Longer than any stop the engine needs; a context whose handle still plays
// (its player went on without this view) is freed after it all the same.
constexpr int kLongestWaitMs = 3500;
constexpr int kSweepIntervalMs = 100;
} // namespace

RetiredRenderContexts::~RetiredRenderContexts()
{
    // Only left when the window never rendered again: without their OpenGL
    // context they cannot be freed, and the process is ending anyway.
    for (Entry &entry : m_entries)
        (void)entry.context.release();
}

void RetiredRenderContexts::retire(std::unique_ptr<MpvRenderContext> context)
{
    if (!context)
        return;
    if (context->canFreeAtOnce())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({std::move(context), QDeadlineTimer(kLongestWaitMs)});
    }
    waiting();
}

void RetiredRenderContexts::sweep(bool all)
{
    std::vector<Entry> done;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_entries.begin();
        while (it != m_entries.end()) {
            if (all || it->context->canFreeAtOnce() || it->deadline.hasExpired()) {
                done.push_back(std::move(*it));
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Freed here, outside the lock.
}

bool RetiredRenderContexts::isEmpty() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.empty();
}

std::shared_ptr<RetiredRenderContexts> RetiredRenderContextSweeper::forWindow(QQuickWindow *window)
{
    auto *sweeper = window->findChild<RetiredRenderContextSweeper *>(QString(), Qt::FindDirectChildrenOnly);
    if (!sweeper)
        sweeper = new RetiredRenderContextSweeper(window);
    return sweeper->m_contexts;
}

RetiredRenderContextSweeper::RetiredRenderContextSweeper(QQuickWindow *window)
    : QObject(window)
    , m_window(window)
    , m_contexts(std::make_shared<RetiredRenderContexts>())
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(kSweepIntervalMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_contexts->isEmpty())
            m_timer->stop();
        else
            m_window->update();
    });
    m_contexts->waiting.attach([this] {
        QMetaObject::invokeMethod(this, &RetiredRenderContextSweeper::onWaiting, Qt::QueuedConnection);
    });
    const std::shared_ptr<RetiredRenderContexts> contexts = m_contexts;
    connect(window, &QQuickWindow::beforeRendering, this, [contexts] { contexts->sweep(false); },
            Qt::DirectConnection);
    connect(window, &QQuickWindow::sceneGraphInvalidated, this, [contexts] { contexts->sweep(true); },
            Qt::DirectConnection);
}

RetiredRenderContextSweeper::~RetiredRenderContextSweeper()
{
    m_contexts->waiting.detach();
}

void RetiredRenderContextSweeper::onWaiting()
{
    if (!m_timer->isActive())
        m_timer->start();
}
