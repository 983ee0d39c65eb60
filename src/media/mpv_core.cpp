#include "media/mpv_core.h"

#include "media/engine_api.h"
#include "media/media_engine.h"
#include "media/mpv_names.h"

#include <QDeadlineTimer>
#include <QThreadPool>

namespace {

// Long enough for the engine's own frame time-out, short enough that a stuck
// handle is let go of in the end.
constexpr int kQuietWaitMs = 3000;

} // namespace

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

MpvCore::MpvCore(std::unique_ptr<engineapi::Core> engine)
    : m_engine(std::move(engine))
{
}

std::shared_ptr<MpvCore> MpvCore::create(QString *error)
{
    MediaEngine::ensureInitialized();
    engineapi::Module *module = MediaEngine::loadModule(error);
    if (!module)
        return nullptr;
    std::unique_ptr<engineapi::Core> engine = module->createCore(defaultOptions(), mpvnames::kLogLevel, error);
    if (!engine)
        return nullptr;
    return std::shared_ptr<MpvCore>(new MpvCore(std::move(engine)));
}

MpvCore::~MpvCore()
{
    QThreadPool::globalInstance()->start([engine = m_engine.release()] { delete engine; });
}

void MpvCore::retire()
{
    if (m_quiet)
        return;
    // The watcher keeps the handle for as long as it waits.
    QThreadPool::globalInstance()->start([self = shared_from_this()] { self->waitUntilQuiet(); });
}

void MpvCore::waitUntilQuiet()
{
    // Nobody else reads the queue any more: what is left in it is old.
    while (m_engine->waitEvent(0).type != engineapi::Event::Type::None) {
    }
    if (!m_engine->flag("idle-active")) {
        m_engine->commandAsync(0, {QString::fromLatin1(mpvnames::kStop)});
        const QDeadlineTimer deadline(kQuietWaitMs);
        while (!deadline.hasExpired()) {
            const double wait = double(qMax<qint64>(1, deadline.remainingTime())) / 1000;
            if (m_engine->waitEvent(wait).type == engineapi::Event::Type::Idle)
                break;
        }
    }
    m_quiet = true;
}
