#include "media/mpv_core.h"

#include "media/engine_api.h"
#include "media/media_engine.h"
#include "media/mpv_names.h"
#include "media/mpv_render_context.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>

namespace {

// Long enough for the engine's own frame time-out, short enough that a stuck
// handle is let go of in the end.
constexpr int kStopWaitMs = 3000;
// Observed properties are numbered from 1, requests from here on, so that a
// reply is never taken for a property change.
constexpr quint64 kFirstRequestId = quint64(1) << 32;

// The one handle that waits for the next player.
struct IdleHandle
{
    std::mutex mutex;
    std::shared_ptr<MpvCore> core;
    bool cleanupInstalled = false;
};

IdleHandle &idleHandle()
{
    // Never destroyed: emptied when the application object goes (below).
    static auto *idle = new IdleHandle;
    return *idle;
}

void dropIdleHandle()
{
    std::shared_ptr<MpvCore> core;
    {
        std::lock_guard lock(idleHandle().mutex);
        core = std::move(idleHandle().core);
    }
    if (core)
        core->discard();
    // Its end runs on a pool thread, which the process waits for.
}

} // namespace

MpvCore::MpvCore(std::unique_ptr<engineapi::Core> engine)
    : m_engine(std::move(engine))
    , m_lastRequestId(kFirstRequestId)
{
}

// The engine's defaults for every player; players set only the address and,
// for streams, the HTTP headers.
QList<engineapi::Option> MpvCore::defaultOptions()
{
    QList<engineapi::Option> options = {
        {"vo", mpvnames::kRenderVideoOutput},
        {"ytdl", "no"},          // else a failed HTTP load runs the ytdl hook
        {"keep-open", "yes"},    // position and duration stay readable at the end
        {"idle", "yes"},
        {"hwdec", "no"},         // works with both render paths everywhere
        {"cache", "yes"},
        {"demuxer-max-bytes", "64MiB"},
        {"network-timeout", "20"},
        {"user-agent", "RudavizEzArizi/" RUDAVIZ_VERSION},
        {"audio-client-name", "RudavizEzArizi"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"osc", "no"},
        {"terminal", "no"},
    };
    const QString audioOutput = MediaEngine::audioOutput();
    if (!audioOutput.isEmpty())
        options.append({"ao", audioOutput.toUtf8()});
    return options;
}

std::shared_ptr<MpvCore> MpvCore::acquire(QString *error)
{
    MediaEngine::ensureInitialized();
    {
        std::lock_guard lock(idleHandle().mutex);
        if (std::shared_ptr<MpvCore> idle = std::move(idleHandle().core)) {
            idle->m_state = State::InUse;
            return idle;
        }
    }
    engineapi::Module *module = MediaEngine::loadModule(error);
    if (!module)
        return nullptr;
    std::unique_ptr<engineapi::Core> engine = module->createCore(defaultOptions(), mpvnames::kLogLevel, error);
    if (!engine)
        return nullptr;
    return std::shared_ptr<MpvCore>(new MpvCore(std::move(engine)));
}

const MpvCore *MpvCore::waitingHandle()
{
    std::lock_guard lock(idleHandle().mutex);
    return idleHandle().core.get();
}

MpvCore::~MpvCore()
{
    QThreadPool::globalInstance()->start([engine = m_engine.release()] { delete engine; });
}

void MpvCore::release(const QList<quint64> &observations)
{
    m_state = State::Stopping;
    for (const quint64 id : observations)
        m_engine->unobserve(id);
    // What a player may have changed, back to the engine's defaults (the
    // requests run in order, before the stop).
    m_engine->setPropertyAsync(nextRequestId(), mpvnames::kPause, false);
    m_engine->setPropertyAsync(nextRequestId(), mpvnames::kSpeed, 1.0);
    m_engine->setPropertyAsync(nextRequestId(), mpvnames::kVolume, 100.0);
    m_engine->setPropertyAsync(nextRequestId(), mpvnames::kHttpHeaderFields, QStringList());
    // The watcher keeps the handle for as long as it waits.
    QThreadPool::globalInstance()->start([self = shared_from_this()] {
        self->waitUntilStopped();
        self->park();
    });
}

void MpvCore::waitUntilStopped()
{
    // Nobody else reads the queue any more: what is in it is the last
    // player's, and the next one starts on an empty queue.
    const bool idle = m_engine->flag("idle-active");
    m_engine->commandAsync(nextRequestId(), {QString::fromLatin1(mpvnames::kStop)});
    const QDeadlineTimer deadline(kStopWaitMs);
    bool stopped = idle;
    while (!deadline.hasExpired()) {
        const double wait = stopped ? 0 : double(qMax<qint64>(1, deadline.remainingTime())) / 1000;
        const engineapi::Event event = m_engine->waitEvent(wait);
        if (event.type == engineapi::Event::Type::Idle)
            stopped = true;
        else if (event.type == engineapi::Event::Type::None && stopped)
            break;
    }
}

void MpvCore::park()
{
    std::shared_ptr<MpvCore> previous;
    {
        std::lock_guard lock(idleHandle().mutex);
        previous = std::exchange(idleHandle().core, shared_from_this());
        m_state = State::Idle;
        if (!idleHandle().cleanupInstalled && QCoreApplication::instance()) {
            idleHandle().cleanupInstalled = true;
            qAddPostRoutine(&dropIdleHandle);
        }
    }
    if (previous)
        previous->discard();
}

void MpvCore::discard()
{
    m_state = State::Discarded;
    // Stopped: freeing it is immediate.
    (void)takeSoftwareContext();
}

void MpvCore::keepSoftwareContext(std::unique_ptr<MpvRenderContext> context)
{
    std::unique_ptr<MpvRenderContext> discarded;
    std::lock_guard lock(m_contextMutex);
    if (m_state == State::Discarded)
        discarded = std::move(context);
    else
        m_softwareContext = std::move(context);
}

std::unique_ptr<MpvRenderContext> MpvCore::takeSoftwareContext()
{
    std::lock_guard lock(m_contextMutex);
    return std::move(m_softwareContext);
}
