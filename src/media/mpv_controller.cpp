/*
 * Bridges the engine's callback-driven event queue to Qt signals. A wake-up posts one drainEvents
 * call to this object's thread, which reads events until none is left and passes each to
 * handleEvent. Property changes and request replies share one id space, split at kFirstRequestId.
 * Releasing the handle ends all of this: later calls to observe, setEngineProperty and command
 * reach no engine.
 */
#include "media/mpv_controller.h"

#include "media/mpv_core.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMediaEngine, "rudaviz.media.engine")

namespace {
// Observed properties are numbered from 1, requests from here on, so that a
// reply is never taken for a property change.
constexpr quint64 kFirstRequestId = quint64(1) << 32;
} // namespace

MpvController::MpvController(QObject *parent)
    : QObject(parent)
    , m_lastRequestId(kFirstRequestId)
{
    m_core = MpvCore::create(&m_creationError);
    // On failure m_core stays null and m_creationError holds the reason, so the other methods test
    // m_core before using the engine.
    if (m_core)
        m_core->engine().setWakeup([this] { onWakeup(); });
}

MpvController::~MpvController()
{
    release();
}

void MpvController::release()
{
    if (!m_core)
        return;
    // Once this returns, no callback runs and none will start. Drains already
    // queued find no handle and do nothing.
    m_core->engine().setWakeup(nullptr);
    // Whoever still holds the handle (a render context) can let go of it
    // without waiting once it has stopped.
    m_core->retire();
    // A null m_core also ends a drainEvents loop that is still running further up the stack, which
    // leaves the event queue to the pool thread that retire started. It has to be null before
    // released is emitted, so that slots see an invalid controller.
    m_core.reset();
    setRenderOutputReady(false);
    emit released();
}

void MpvController::onWakeup()
{
    // The exchange returns the old value, so a burst of wake-ups posts a single drain.
    if (!m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(this, &MpvController::drainEvents, Qt::QueuedConnection);
}

void MpvController::drainEvents()
{
    // Cleared before reading: an event that arrives during the loop can then queue another drain.
    // Cleared afterwards, a wake-up just after the last empty read would be swallowed and its
    // event left waiting.
    m_drainQueued = false;
    // Tested on each round because a slot run by handleEvent may call release.
    while (m_core) {
        const engineapi::Event event = m_core->engine().waitEvent(0);
        if (event.type == engineapi::Event::Type::None)
            break;
        handleEvent(event);
    }
    if (m_pendingEndError)
        emit endFile(engineapi::EndReason::Error, describeError(*std::exchange(m_pendingEndError, std::nullopt)));
}

void MpvController::observe(const char *name, engineapi::ValueFormat format)
{
    if (!m_core)
        return;
    // Appended first, so the id is the new size: the first property gets id 1 and sits at index 0,
    // which handlePropertyChange undoes by subtracting 1.
    m_observed.append({QByteArray(name), format});
    m_core->engine().observe(quint64(m_observed.size()), name, format);
}

quint64 MpvController::nextRequestId()
{
    // Incremented before use, so the first request gets 4294967297, one above kFirstRequestId. Ids
    // are used up even when there is no handle.
    return ++m_lastRequestId;
}

quint64 MpvController::setEngineProperty(const char *name, const QVariant &value)
{
    const quint64 id = nextRequestId();
    if (!m_core)
        return id;
    const int status = m_core->engine().setPropertyAsync(id, name, value);
    // A request refused at once is reported here, before the caller has the returned id; later
    // failures come through RequestReply.
    if (status < 0)
        emit requestFailed(id, describeError(status));
    return id;
}

quint64 MpvController::command(const QVariantList &arguments)
{
    const quint64 id = nextRequestId();
    if (!m_core)
        return id;
    const int status = m_core->engine().commandAsync(id, arguments);
    if (status < 0)
        emit requestFailed(id, describeError(status));
    return id;
}

void MpvController::setRenderOutputReady(bool ready)
{
    // Only true is refused without a handle; release relies on false still getting through after
    // the reset.
    if (ready && !m_core)
        return;
    if (m_renderOutputReady == ready)
        return;
    m_renderOutputReady = ready;
    emit renderOutputReadyChanged(ready);
}

void MpvController::handleEvent(const engineapi::Event &event)
{
    using Type = engineapi::Event::Type;
    switch (event.type) {
    case Type::PropertyChange:
        handlePropertyChange(event);
        break;
    case Type::LogMessage:
        handleLogMessage(event);
        break;
    case Type::StartFile:
        // Problems of the previous file must not explain a failure of this one.
        m_recentProblems.clear();
        break;
    case Type::FileLoaded:
        emit fileLoaded();
        break;
    case Type::PlaybackRestart:
        emit playbackRestarted();
        break;
    case Type::EndFile:
        if (event.endReason == engineapi::EndReason::Error)
            m_pendingEndError = event.error;
        else
            emit endFile(event.endReason, QString());
        break;
    case Type::RequestReply:
        if (event.error < 0)
            emit requestFailed(event.id, describeError(event.error));
        break;
    default:
        break;
    }
}

void MpvController::handlePropertyChange(const engineapi::Event &event)
{
    const qsizetype index = qsizetype(event.id) - 1;
    if (event.id >= kFirstRequestId || index < 0 || index >= m_observed.size())
        return;
    emit propertyChanged(m_observed[index].name, event.value);
}

void MpvController::handleLogMessage(const engineapi::Event &message)
{
    constexpr qsizetype kProblemsKept = 3;
    // Keeps the last three distinct texts: after A, B, C, a new D leaves B, C, D, while a repeated
    // B changes nothing.
    if (message.isProblem && !m_recentProblems.contains(message.text)) {
        m_recentProblems.append(message.text);
        if (m_recentProblems.size() > kProblemsKept)
            m_recentProblems.removeFirst();
    }
    if (message.isError)
        qCWarning(lcMediaEngine, "[%s] %s", message.prefix.constData(), qUtf8Printable(message.text));
    else
        qCInfo(lcMediaEngine, "[%s] %s", message.prefix.constData(), qUtf8Printable(message.text));
}

QString MpvController::describeError(int error) const
{
    const QString engineError = m_core ? m_core->engine().errorText(error) : QStringLiteral("error %1").arg(error);
    if (m_recentProblems.isEmpty())
        return engineError;
    // Both arguments go into one arg call, so a "%2" inside the engine's text is not taken for a
    // placeholder.
    return QStringLiteral("%1 (%2)").arg(engineError, m_recentProblems.join(QStringLiteral("; ")));
}
