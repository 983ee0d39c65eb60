#include "media/mpv_controller.h"

#include "media/mpv_core.h"
#include "media/mpv_node.h"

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
    if (m_core)
        mpv_set_wakeup_callback(m_core->handle(), &MpvController::onWakeup, this);
}

MpvController::~MpvController()
{
    release();
}

void MpvController::release()
{
    if (!m_core)
        return;
    // mpv calls the callback under a lock that this call takes too: once it
    // returns, no callback runs and none will start. Drains already queued
    // find no handle and do nothing.
    mpv_set_wakeup_callback(m_core->handle(), nullptr, nullptr);
    m_core.reset();
    setRenderOutputReady(false);
    emit released();
}

void MpvController::onWakeup(void *context)
{
    auto *self = static_cast<MpvController *>(context);
    if (!self->m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(self, &MpvController::drainEvents, Qt::QueuedConnection);
}

void MpvController::drainEvents()
{
    m_drainQueued = false;
    while (m_core) {
        const mpv_event *event = mpv_wait_event(m_core->handle(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
    if (m_pendingEndError)
        emit endFile(MPV_END_FILE_REASON_ERROR, describeError(*std::exchange(m_pendingEndError, std::nullopt)));
}

void MpvController::observe(const char *name, mpv_format format)
{
    if (!m_core)
        return;
    m_observed.append({QByteArray(name), format});
    mpv_observe_property(m_core->handle(), quint64(m_observed.size()), name, format);
}

quint64 MpvController::nextRequestId()
{
    return ++m_lastRequestId;
}

quint64 MpvController::setEngineProperty(const char *name, const QVariant &value)
{
    const quint64 id = nextRequestId();
    if (!m_core)
        return id;
    MpvNode node(value);
    const int status = mpv_set_property_async(m_core->handle(), id, name, MPV_FORMAT_NODE, node.get());
    if (status < 0)
        emit requestFailed(id, describeError(status));
    return id;
}

quint64 MpvController::command(const QVariantList &arguments)
{
    const quint64 id = nextRequestId();
    if (!m_core)
        return id;
    MpvNode node(arguments);
    const int status = mpv_command_node_async(m_core->handle(), id, node.get());
    if (status < 0)
        emit requestFailed(id, describeError(status));
    return id;
}

void MpvController::setRenderOutputReady(bool ready)
{
    if (ready && !m_core)
        return;
    if (m_renderOutputReady == ready)
        return;
    m_renderOutputReady = ready;
    emit renderOutputReadyChanged(ready);
}

void MpvController::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
        handlePropertyChange(*static_cast<mpv_event_property *>(event.data), event.reply_userdata);
        break;
    case MPV_EVENT_LOG_MESSAGE:
        handleLogMessage(*static_cast<mpv_event_log_message *>(event.data));
        break;
    case MPV_EVENT_START_FILE:
        m_recentProblems.clear();
        break;
    case MPV_EVENT_FILE_LOADED:
        emit fileLoaded();
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        emit playbackRestarted();
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<mpv_event_end_file *>(event.data);
        if (end->reason == MPV_END_FILE_REASON_ERROR)
            m_pendingEndError = end->error;
        else
            emit endFile(end->reason, QString());
        break;
    }
    case MPV_EVENT_SET_PROPERTY_REPLY:
    case MPV_EVENT_COMMAND_REPLY:
        if (event.error < 0)
            emit requestFailed(event.reply_userdata, describeError(event.error));
        break;
    default:
        break;
    }
}

void MpvController::handlePropertyChange(const mpv_event_property &property, quint64 id)
{
    const qsizetype index = qsizetype(id) - 1;
    if (id >= kFirstRequestId || index < 0 || index >= m_observed.size())
        return;
    QVariant value;
    if (property.format == MPV_FORMAT_FLAG)
        value = *static_cast<int *>(property.data) != 0;
    else if (property.format == MPV_FORMAT_DOUBLE)
        value = *static_cast<double *>(property.data);
    emit propertyChanged(m_observed[index].name, value);
}

void MpvController::handleLogMessage(const mpv_event_log_message &message)
{
    constexpr qsizetype kProblemsKept = 3;
    const QString text = QString::fromUtf8(message.text).trimmed();
    if (message.log_level <= MPV_LOG_LEVEL_WARN && !m_recentProblems.contains(text)) {
        m_recentProblems.append(text);
        if (m_recentProblems.size() > kProblemsKept)
            m_recentProblems.removeFirst();
    }
    if (message.log_level <= MPV_LOG_LEVEL_ERROR)
        qCWarning(lcMediaEngine, "[%s] %s", message.prefix, qUtf8Printable(text));
    else
        qCInfo(lcMediaEngine, "[%s] %s", message.prefix, qUtf8Printable(text));
}

QString MpvController::describeError(int error) const
{
    const QString engineError = QString::fromUtf8(mpv_error_string(error));
    if (m_recentProblems.isEmpty())
        return engineError;
    return QStringLiteral("%1 (%2)").arg(engineError, m_recentProblems.join(QStringLiteral("; ")));
}
