/*
 * Turns requests from QML or C++ into asynchronous engine commands, and engine events into
 * properties and signals. An opened address is checked, parked as a pending load and sent once the
 * render output is ready. Pause, position, volume and speed are not stored when requested; they
 * change when the engine reports them. Playing and buffering are derived from several flags, so
 * changes to those flags go through changeState(). Failures of loading or playback meet in fail().
 */
#include "media/media_player.h"

#include "media/media_source.h"
#include "media/mpv_controller.h"
#include "media/mpv_names.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMediaPlayer, "rudaviz.media.player")

MediaPlayer::MediaPlayer(QObject *parent)
    : QObject(parent)
    , m_controller(new MpvController(this))
{
    // Nobody can be connected yet, so the reason is only stored here; open() reports it again as a
    // signal.
    if (!m_controller->isValid()) {
        m_errorString = m_controller->creationError();
        return;
    }
    observeEngine();
}

MediaPlayer::~MediaPlayer()
{
    // Before any member goes: no engine callback may find a half-destroyed player.
    m_controller->release();
}

// Each property observed here has its branch in onEngineProperty(); a new one needs both.
void MediaPlayer::observeEngine()
{
    m_controller->observe(mpvnames::kPause, engineapi::ValueFormat::Flag);
    m_controller->observe(mpvnames::kTimePos, engineapi::ValueFormat::Double);
    m_controller->observe(mpvnames::kDuration, engineapi::ValueFormat::Double);
    m_controller->observe(mpvnames::kVolume, engineapi::ValueFormat::Double);
    m_controller->observe(mpvnames::kSpeed, engineapi::ValueFormat::Double);
    m_controller->observe(mpvnames::kPausedForCache, engineapi::ValueFormat::Flag);
    m_controller->observe(mpvnames::kEofReached, engineapi::ValueFormat::Flag);

    connect(m_controller, &MpvController::propertyChanged, this, &MediaPlayer::onEngineProperty);
    connect(m_controller, &MpvController::endFile, this, &MediaPlayer::onEndFile);
    connect(m_controller, &MpvController::requestFailed, this, &MediaPlayer::onRequestFailed);
    connect(m_controller, &MpvController::renderOutputReadyChanged, this, &MediaPlayer::loadIfOutputReady);
    connect(m_controller, &MpvController::fileLoaded, this, [this] {
        changeState([this] {
            m_fileOpen = true;
            m_opening = false;
        });
        emit fileLoaded();
    });
    connect(m_controller, &MpvController::playbackRestarted, this, [this] {
        // A restart also follows a plain load, so the flag lets through only those after a seek.
        // Seeks still pending together share one seekFinished().
        if (std::exchange(m_seekPending, false))
            emit seekFinished();
    });
}

bool MediaPlayer::isPlaying() const
{
    return m_fileOpen && !m_paused && !m_completed;
}

// Compares the derived values before and after the change and signals only real differences.
// Calling open() while a file plays clears m_fileOpen and sets m_opening, so playingChanged and
// bufferingChanged are each emitted once, after both flags are in place.
template<typename Change>
void MediaPlayer::changeState(Change &&change)
{
    const bool wasPlaying = isPlaying();
    const bool wasBuffering = isBuffering();
    change();
    if (wasPlaying != isPlaying())
        emit playingChanged();
    if (wasBuffering != isBuffering())
        emit bufferingChanged();
}

// Refusals return before the playback state is touched, so a file already open plays on.
void MediaPlayer::open(const QString &address, const QVariantMap &headers)
{
    if (!m_controller->isValid()) {
        const QString why = m_controller->creationError();
        failLater(why.isEmpty() ? QStringLiteral("The player was released") : why);
        return;
    }
    const MediaSource source = MediaSource::fromAddress(address);
    if (!source.isValid()) {
        failLater(source.error);
        return;
    }
    QStringList headerFields;
    if (source.isStream) {
        const QString headerError = buildHeaderFields(headers, &headerFields);
        if (!headerError.isEmpty()) {
            failLater(headerError);
            return;
        }
    }

    changeState([this] {
        m_fileOpen = false;
        m_opening = true;
        m_completed = false;
    });
    // Cleared before the new load, or endedEarly() could judge the new stream by the old one's
    // duration.
    m_position = 0;
    m_duration = 0;
    emit positionChanged();
    emit durationChanged();
    if (!m_errorString.isEmpty()) {
        m_errorString.clear();
        emit errorStringChanged();
    }
    m_isStream = source.isStream;
    // Replaces a load still waiting for its output, so of two quick calls only the last address is
    // loaded.
    m_pendingLoad = PendingLoad {source.target, headerFields};
    loadIfOutputReady();
}

void MediaPlayer::loadIfOutputReady()
{
    if (!m_pendingLoad || !m_controller->isRenderOutputReady())
        return;
    // Taken out before sending, so a later change of readiness does not load the same media again.
    // The header list is sent even when empty, which drops the headers of the previous stream.
    const PendingLoad load = *std::exchange(m_pendingLoad, std::nullopt);
    // Headers go in as a property before loadfile: the same on every mpv
    // version, and a list node keeps commas inside values intact.
    m_headerRequest = m_controller->setEngineProperty(mpvnames::kHttpHeaderFields, load.headerFields);
    m_loadRequest = m_controller->command({QString::fromLatin1(mpvnames::kLoadFile), load.target,
                                           QStringLiteral("replace")});
}

void MediaPlayer::play()
{
    if (m_completed)
        seek(0);
    m_controller->setEngineProperty(mpvnames::kPause, false);
}

void MediaPlayer::pause()
{
    // m_paused is left alone; it follows when the engine reports the property.
    m_controller->setEngineProperty(mpvnames::kPause, true);
}

void MediaPlayer::playOrPause()
{
    if (isPlaying())
        pause();
    else
        play();
}

void MediaPlayer::seek(double seconds)
{
    // Cleared by the playback restart or by this request's failure, so a caller waiting for
    // seekFinished() is released in both cases.
    m_seekPending = true;
    m_seekRequest = m_controller->command({QString::fromLatin1(mpvnames::kSeek), qMax(0.0, seconds),
                                           QString::fromLatin1(mpvnames::kSeekAbsolute)});
}

void MediaPlayer::stop()
{
    // Otherwise an output that becomes ready later would still start the stopped media. m_fileOpen
    // is cleared by the end-of-file event.
    m_pendingLoad.reset();
    changeState([this] { m_opening = false; });
    m_controller->command({QString::fromLatin1(mpvnames::kStop)});
}

void MediaPlayer::setVolume(double volume)
{
    m_controller->setEngineProperty(mpvnames::kVolume, qBound(0.0, volume, 100.0));
}

void MediaPlayer::setSpeed(double speed)
{
    if (speed > 0)
        m_controller->setEngineProperty(mpvnames::kSpeed, speed);
}

void MediaPlayer::release()
{
    m_pendingLoad.reset();
    m_controller->release();
    // The released engine sends no more events, so the flags they would have cleared are cleared
    // here.
    changeState([this] {
        m_fileOpen = false;
        m_opening = false;
        m_pausedForCache = false;
    });
}

void MediaPlayer::onEngineProperty(const QByteArray &name, const QVariant &value)
{
    // An unavailable value (between files, after the end) keeps the last one.
    if (!value.isValid())
        return;
    if (name == mpvnames::kTimePos) {
        m_position = value.toDouble();
        emit positionChanged();
    } else if (name == mpvnames::kDuration) {
        m_duration = value.toDouble();
        emit durationChanged();
    } else if (name == mpvnames::kPause) {
        if (m_paused != value.toBool()) {
            changeState([&] { m_paused = value.toBool(); });
            emit pausedChanged();
        }
    } else if (name == mpvnames::kPausedForCache) {
        changeState([&] { m_pausedForCache = value.toBool(); });
    } else if (name == mpvnames::kEofReached) {
        const bool atEnd = value.toBool();
        // An early end leaves m_completed false: the player reports an error and neither
        // completedChanged nor endReached. Seeking back from a real end takes the other branch
        // with atEnd false and emits completedChanged alone.
        if (atEnd && endedEarly()) {
            // Nothing more will play: the file stays open only because the
            // engine keeps it so at an end.
            changeState([this] { m_fileOpen = false; });
            fail(QStringLiteral("The stream ended at %1 of %2 seconds: the connection was lost")
                     .arg(qRound(m_position))
                     .arg(qRound(m_duration)));
        } else if (m_completed != atEnd) {
            changeState([&] { m_completed = atEnd; });
            emit completedChanged();
            if (m_completed)
                emit endReached();
        }
    } else if (name == mpvnames::kVolume) {
        m_volume = value.toDouble();
        emit volumeChanged();
    } else if (name == mpvnames::kSpeed) {
        m_speed = value.toDouble();
        emit speedChanged();
    }
}

bool MediaPlayer::endedEarly() const
{
    // The engine ends a stream whose connection broke for good as if the
    // file were over (after its own reconnection attempts). Such an end lies
    // well before the duration the container announced; an estimated
    // duration is off by far less.
    const double margin = qMax(2.0, m_duration * 0.05);
    // With a duration of 600 the margin is 30, so an end at 500 is early and one at 580 is not. At
    // 20 seconds the minimum of 2 applies and the limit is 18. Local files and streams of unknown
    // duration never count as early.
    return m_isStream && m_duration > 0 && m_position < m_duration - margin;
}

void MediaPlayer::onEndFile(engineapi::EndReason reason, const QString &errorText)
{
    // m_opening stays as it is: this may be the end of a file that open() is just replacing, while
    // the new one is still loading.
    changeState([this] { m_fileOpen = false; });
    if (reason == engineapi::EndReason::Error)
        fail(errorText);
}

void MediaPlayer::onRequestFailed(quint64 requestId, const QString &errorText)
{
    if (requestId == m_loadRequest || requestId == m_headerRequest) {
        fail(errorText);
    } else {
        // Only the latest seek is matched; the failure of an older one must not finish the seek
        // that is still pending.
        if (requestId == m_seekRequest && std::exchange(m_seekPending, false))
            emit seekFinished();
        qCInfo(lcMediaPlayer, "engine request failed: %s", qUtf8Printable(errorText));
    }
}

// The player is the context object, so the queued call is dropped if it is destroyed first.
void MediaPlayer::failLater(const QString &message)
{
    // Queued, so that a caller connecting right after open() still hears it.
    QMetaObject::invokeMethod(this, [this, message] { fail(message); }, Qt::QueuedConnection);
}

void MediaPlayer::fail(const QString &message)
{
    qCWarning(lcMediaPlayer, "playback failed: %s", qUtf8Printable(message));
    // The state and the message are in place before errorOccurred(), so a handler reads the new
    // values.
    changeState([this] { m_opening = false; });
    m_errorString = message;
    emit errorStringChanged();
    emit errorOccurred(message);
}
