#include "media/retired_render_contexts.h"

#include "media/mpv_core.h"
#include "media/mpv_render_context.h"

#include <QQuickWindow>
#include <QTimer>

namespace {
// A context whose handle's player went on without this view is freed after
// this all the same.
constexpr int kLongestWaitMs = 3500;
constexpr int kSweepIntervalMs = 100;

bool canGo(const MpvRenderContext &context, const QDeadlineTimer &deadline)
{
    switch (context.core()->state()) {
    case MpvCore::State::Discarded:
        return true;
    case MpvCore::State::InUse:
        return deadline.hasExpired();
    case MpvCore::State::Stopping:
    case MpvCore::State::Idle:
        return false;
    }
    return false;
}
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
    context->relink(nullptr);
    const bool timed = context->core()->state() == MpvCore::State::InUse;
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({std::move(context), QDeadlineTimer(kLongestWaitMs)});
    }
    if (timed)
        waiting();
}

std::unique_ptr<MpvRenderContext> RetiredRenderContexts::adopt(const MpvCore *core)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->context->core() == core) {
            std::unique_ptr<MpvRenderContext> context = std::move(it->context);
            m_entries.erase(it);
            return context;
        }
    }
    return nullptr;
}

void RetiredRenderContexts::sweep(bool all)
{
    std::vector<Entry> done;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_entries.begin();
        while (it != m_entries.end()) {
            if (all || canGo(*it->context, it->deadline)) {
                done.push_back(std::move(*it));
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Freed here, outside the lock.
}

bool RetiredRenderContexts::hasTimedEntries() const
{
    std::lock_guard lock(m_mutex);
    for (const Entry &entry : m_entries) {
        if (entry.context->core()->state() == MpvCore::State::InUse)
            return true;
    }
    return false;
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
        if (!m_contexts->hasTimedEntries())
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
