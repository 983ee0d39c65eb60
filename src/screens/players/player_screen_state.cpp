/*
 * Carries one player screen from opening to leaving. start() loads the engine in the background
 * and then runs the subclass's initializePlayer(), for which the protected steps create the
 * player, open the stream, ask the resume question and seek. Player signals are cut down to whole
 * seconds for the bindings, and a timer drives the periodic save. One video view moves between the
 * page and a floating window while the player object stays the same. dispose() ends it all and
 * sets m_disposed; after a wait a coroutine must check that the object exists, then that flag,
 * before touching members.
 */
#include "player_screen_state.h"

#include "media/media_engine.h"
#include "media/media_player.h"
#include "open_waiter.h"
#include "pip_overlay_state.h"
#include "platform/preference_store.h"
#include "platform/dialog_request.h"
#include "platform/detached_task.h"
#include "platform/dialog_service.h"
#include "platform/navigator.h"
#include "playback_rules.h"
#include "utils/constants.h"
#include "utils/feedback.h"
#include "utils/keyboard_navigation_helper.h"
#include "utils/video_player_helper.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include <cmath>


Q_LOGGING_CATEGORY(lcPip, "rudaviz.players.pip")

using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

QCoro::Task<> refreshMediaCredentials()
{
    Constants::clearCachedCredentials();
    ShowSnackBar::showSnackBar(QStringLiteral("Refreshing credentials..."));
    QString failure;
    try {
        co_await Constants::getBasicCredentials();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
        // An empty text stands for success below, so an exception without a message is given one.
        if (failure.isEmpty())
            failure = QStringLiteral("Unknown error");
    }
    if (failure.isEmpty())
        ShowSnackBar::showSuccessSnackBar(QStringLiteral("Credentials refreshed successfully"));
    else
        ShowSnackBar::showErrorSnackBar(QStringLiteral("Failed to refresh credentials: ") + failure);
}

} // namespace

PlayerScreenState::PlayerScreenState(QObject *parent)
    : QObject(parent)
    , m_controls(m_timings.hideControls, [this] { emit showControlsChanged(); })
{
    connect(&m_positionSaveTimer, &QTimer::timeout, this, [this] {
        if (!m_disposed && m_player)
            savePeriodically();
    });
    MediaEngine::ensureInitialized();
}

PlayerScreenState::~PlayerScreenState()
{
    // Subclasses dispose in their own destructors, while their save rules exist.
    Q_ASSERT(m_disposed || !m_started);
}

void PlayerScreenState::setRoute(RouteEntry *route)
{
    if (m_route == route)
        return;
    m_route = route;
    emit routeChanged();
}

QString PlayerScreenState::loadingText() const
{
    return m_isLoadingCredentials ? QStringLiteral("Loading credentials...")
                                  : QStringLiteral("Initializing player...");
}

bool PlayerScreenState::isPlaying() const
{
    return m_player && m_player->isPlaying();
}

QString PlayerScreenState::positionText() const
{
    return PlaybackRules::clockText(seconds(m_positionSeconds));
}

QString PlayerScreenState::durationText() const
{
    return PlaybackRules::clockText(seconds(m_durationSeconds));
}

void PlayerScreenState::setTimings(const Timings &timings)
{
    m_timings = timings;
    m_controls.setDelay(timings.hideControls);
    m_positionSaveTimer.setInterval(m_timings.saveInterval);
}

void PlayerScreenState::start()
{
    if (m_started || m_disposed)
        return;
    m_started = true;
    m_positionSaveTimer.setInterval(m_timings.saveInterval);
    runDetached(initializeOnceTheEngineIsLoaded(), QStringLiteral("Opening the player"));
}

QCoro::Task<> PlayerScreenState::initializeOnceTheEngineIsLoaded()
{
    // The guard is taken before the wait: if the screen is destroyed meanwhile, m_disposed can no
    // longer be read, so self is tested first.
    QPointer<PlayerScreenState> self(this);
    co_await MediaEngine::loadModuleInBackground();
    if (!self || m_disposed)
        co_return;
    co_await initializePlayer();
}

void PlayerScreenState::runDetached(QCoro::Task<> task, const QString &name)
{
    startDetached(std::move(task), name);
}

void PlayerScreenState::createPlayer()
{
    if (m_player)
        return;
    m_player = new MediaPlayer(this);
    connect(m_player, &MediaPlayer::positionChanged, this, &PlayerScreenState::onPlayerPosition);
    connect(m_player, &MediaPlayer::durationChanged, this, &PlayerScreenState::onPlayerDuration);
    connect(m_player, &MediaPlayer::playingChanged, this, [this] {
        updateKeepAwake();
        emit playingChanged();
    });
    showPlayerInView();
    emit playerChanged();
}

void PlayerScreenState::releasePlayer()
{
    if (!m_player)
        return;
    // The member is cleared before release(), so a slot called during it finds no player, reads 0
    // and holds no display request. Deletion is deferred, which also covers a call made from one
    // of the player's own signals.
    MediaPlayer *player = m_player;
    m_player = nullptr;
    player->release();
    player->deleteLater();
    m_keepAwake.reset();
    showPlayerInView();
    emit playerChanged();
    emit playingChanged();
}

void PlayerScreenState::onPlayerPosition()
{
    // The fraction is cut off, so going from 12.2 to 12.9 emits nothing and 13.0 emits once.
    const int whole = m_player ? int(m_player->position()) : 0;
    if (whole == m_positionSeconds)
        return;
    m_positionSeconds = whole;
    emit positionChanged();
}

void PlayerScreenState::onPlayerDuration()
{
    const int whole = m_player ? int(m_player->duration()) : 0;
    if (whole == m_durationSeconds)
        return;
    m_durationSeconds = whole;
    emit durationChanged();
}

void PlayerScreenState::updateKeepAwake()
{
    const bool wanted = !m_disposed && m_player && m_player->isPlaying();
    if (wanted && !m_keepAwake)
        m_keepAwake.emplace(KeepAwake::instance().acquire());
    else if (!wanted)
        m_keepAwake.reset();
}

milliseconds PlayerScreenState::currentPosition() const
{
    return m_player ? milliseconds(qint64(m_player->position() * 1000)) : milliseconds(0);
}

milliseconds PlayerScreenState::currentDuration() const
{
    return m_player ? milliseconds(qint64(m_player->duration() * 1000)) : milliseconds(0);
}

void PlayerScreenState::setLoadingCredentials(bool loading)
{
    if (m_isLoadingCredentials == loading)
        return;
    m_isLoadingCredentials = loading;
    emit stateChanged();
}

void PlayerScreenState::setInitialized(bool initialized)
{
    if (m_isInitialized == initialized)
        return;
    m_isInitialized = initialized;
    emit stateChanged();
}

void PlayerScreenState::startPositionSaving()
{
    if (m_disposed)
        return;
    m_positionSaveTimer.stop();
    m_positionSaveTimer.setInterval(m_timings.saveInterval);
    m_positionSaveTimer.start();
}

void PlayerScreenState::stopPositionSaving()
{
    m_positionSaveTimer.stop();
}

void PlayerScreenState::toggleControls()
{
    m_controls.toggle();
}

void PlayerScreenState::showControlsIfHidden()
{
    m_controls.showIfHidden();
}

void PlayerScreenState::hideControls()
{
    m_controls.hide();
}

void PlayerScreenState::resetControlsTimer()
{
    m_controls.restartDelay();
}

void PlayerScreenState::jumpBy(int seconds)
{
    // Counts from the whole second shown, so 10 forward from 12.9 aims at 22; seekTo() keeps the
    // target inside the stream.
    seekTo(m_positionSeconds + seconds);
}

void PlayerScreenState::playOrPause()
{
    if (m_player)
        m_player->playOrPause();
    resetControlsTimer();
}

void PlayerScreenState::seekTo(double seconds)
{
    // Rounding down after the clamp keeps the target inside: with a duration of 100.7, a request
    // for 500 becomes 100.7 and then 100.
    if (m_player)
        m_player->seek(std::floor(PlaybackRules::clampedSeekTarget(seconds, m_player->duration())));
    resetControlsTimer();
}

void PlayerScreenState::toggleFullScreen()
{
    m_isFullScreen = !m_isFullScreen;
    emit isFullScreenChanged();
}

bool PlayerScreenState::handleKey(int key, bool autoRepeat)
{
    if (KeyboardNavigationHelper::actionFor(key, autoRepeat) != KeyboardNavigationHelper::Back)
        return false;
    if (m_isFullScreen)
        toggleFullScreen();
    else
        Navigator::instance().back();
    return true;
}

void PlayerScreenState::refreshCredentials()
{
    runDetached(refreshMediaCredentials(), QStringLiteral("Refreshing the media credentials"));
}

void PlayerScreenState::closeScreen()
{
    // A dialog still open blocks the pop below, so the screen's own question is closed first.
    if (m_resumeQuestion && !m_resumeQuestion->isClosed())
        m_resumeQuestion->close();
    emit closeRequested();
    Navigator &navigator = Navigator::instance();
    // Only this player's own page: never a dialog or page that lies above it.
    if (m_route && navigator.current() == m_route && DialogService::instance().count() == 0)
        navigator.maybePop();
}

QCoro::Task<QString> PlayerScreenState::openMedia(QString address, QString authorization, milliseconds deadline)
{
    if (!m_player)
        co_return QStringLiteral("The player was released");
    QVariantMap headers;
    if (!authorization.isEmpty())
        headers.insert(QStringLiteral("Authorization"), authorization);
    const QString timeoutMessage = QStringLiteral("Player initialization timed out after %1 seconds")
                                           .arg(std::chrono::duration_cast<seconds>(deadline).count());
    // The waiter exists before open(), so an outcome that arrives during the call is caught, and
    // isDone() then skips waiting for a signal already sent. After the wait only the waiter is
    // used, never a member, since the screen may have gone.
    auto waiter = std::make_unique<OpenWaiter>(m_player, deadline, timeoutMessage);
    m_player->open(address, headers);
    if (!waiter->isDone())
        co_await qCoro(waiter.get(), &OpenWaiter::finished);
    const QString result = waiter->result();
    co_return result;
}

QCoro::Task<bool> PlayerScreenState::askToResume(seconds position, QString title, std::optional<QString> episodeInfo)
{
    QPointer<PlayerScreenState> self(this);
    DialogRequest *request = VideoPlayerHelper::openResumeDialog(position, title, episodeInfo);
    // Remembered so that closeScreen(), exitFromPip() and dispose() can close the question while
    // this coroutine waits.
    m_resumeQuestion = request;
    const QVariant answer = co_await untilClosed(request);
    if (!self || self->m_disposed)
        co_return false;
    m_resumeQuestion = nullptr;
    const bool resume = answer.toBool();
    emit resumeAnswered(resume);
    co_return resume;
}

QCoro::Task<> PlayerScreenState::seekAndWait(double seconds)
{
    if (!m_player)
        co_return;
    QPointer<MediaPlayer> player = m_player;
    player->seek(seconds);
    // The result of the wait is dropped: once the limit passes, 5 s by default, the caller goes on
    // just as after a finished seek.
    co_await qCoro(player.get(), &MediaPlayer::seekFinished, m_timings.seekWait);
}

// Runs once, in a fixed order: the position is saved while the player exists, then m_disposed
// stops waiting coroutines at their next check, then the player, window and dialog go. It must be
// called from the subclass's destructor, since savePositionOnExit() is virtual and the override is
// gone once this base's destructor runs.
void PlayerScreenState::dispose()
{
    if (m_disposed)
        return;
    if (m_player)
        savePositionOnExit();
    m_disposed = true;
    m_positionSaveTimer.stop();
    if (m_pipWindow && pipOutlivesScreen() && !m_exitingFromPip && m_player) {
        // The window goes on playing over whatever screen is now on top; it
        // ends the player when it is closed.
        MediaPlayer *player = m_player;
        // With the player and window pointers cleared, releasePlayer() and removeOverlay() below
        // find nothing to end. The disconnect stops the player's signals from reaching a screen
        // that is leaving.
        m_player = nullptr;
        disconnect(player, nullptr, this, nullptr);
        m_pipWindow->adoptPlayer(player);
        m_pipItem = nullptr;
        m_pipWindow = nullptr;
        m_keepAwake.reset();
    }
    releasePlayer();
    removeOverlay(false);
    m_controls.stop();
    if (m_resumeQuestion && !m_resumeQuestion->isClosed())
        m_resumeQuestion->close();
    m_keepAwake.reset();
}

void PlayerScreenState::attachVideoView(VideoView *view)
{
    // Both parents are remembered, the visual one and the QObject one, because createOverlay()
    // replaces both and removeOverlay() has to restore them.
    m_videoView = view;
    m_videoHome = view ? view->parentItem() : nullptr;
    m_videoOwner = view ? view->parent() : nullptr;
    showPlayerInView();
}

void PlayerScreenState::showPlayerInView()
{
    if (m_videoView)
        m_videoView->setPlayer(m_player);
}

void PlayerScreenState::setPipLayer(QQuickItem *layer)
{
    if (m_pipLayer == layer)
        return;
    m_pipLayer = layer;
    emit pipLayerChanged();
}

void PlayerScreenState::togglePiP()
{
    if (m_disposed)
        return;
    if (m_isPipMode) {
        removeOverlay(true);
        m_isPipMode = false;
        emit isPipModeChanged();
        return;
    }
    if (!m_player || !m_videoView || !m_pipLayer)
        return;
    createOverlay();
    if (!m_pipItem)
        return;
    m_isPipMode = true;
    emit isPipModeChanged();
}

PipPlacement PlayerScreenState::placementForNewWindow()
{
    return loadPipPlacement(PreferenceStore::instance(), pipKeys());
}

// The view is moved in the last steps, so an early return leaves it on the page.
void PlayerScreenState::createOverlay()
{
    removeOverlay(true);
    QQmlEngine *engine = qmlEngine(m_pipLayer);
    if (!engine)
        engine = qmlEngine(m_videoView);
    if (!engine) {
        qCWarning(lcPip) << "no QML engine for the picture-in-picture window";
        return;
    }
    PipPlacement placement = placementForNewWindow();
    // A position stored in a larger window is brought inside this one.
    placement.position = PipGeometry::keptInside(placement.position, placement.size, m_pipLayer->size());

    // pip has no parent until the item is built, so the failure path deletes it by hand;
    // afterwards the item owns it and both go together.
    auto *pip = new PipOverlayState(placement);
    pip->storeUnder(pipKeys());
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/RudavizEzArizi/screens/players/PipOverlay.qml")));
    QObject *created = component.createWithInitialProperties({ { QStringLiteral("pip"), QVariant::fromValue(pip) } },
                                                              engine->rootContext());
    auto *item = qobject_cast<QQuickItem *>(created);
    if (!item) {
        qCWarning(lcPip) << "the picture-in-picture window cannot be built:" << component.errors();
        delete created;
        delete pip;
        return;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    // The window belongs to the overlay, not to the page: the offline
    // player's may stay when its page goes.
    item->setParent(m_pipLayer);
    item->setParentItem(m_pipLayer);
    pip->setParent(item);
    // Expanding and closing do the same thing: the window goes and the video returns to the page,
    // with playback untouched.
    connect(pip, &PipOverlayState::expandRequested, this, &PlayerScreenState::togglePiP);
    connect(pip, &PipOverlayState::closeRequested, this, &PlayerScreenState::togglePiP);
    connect(pip, &PipOverlayState::exitRequested, this, &PlayerScreenState::exitFromPip);
    // Tied to the item and not to the screen, so it still works after the screen has handed over
    // its player.
    connect(pip, &PipOverlayState::finished, item, &QObject::deleteLater);

    auto *slot = item->property("videoSlot").value<QQuickItem *>();
    // The QObject parent decides when the view is destroyed, the parent item where it is drawn.
    // Moving both keeps the picture alive in a window that outlasts its page; without a videoSlot
    // the window's item itself takes the view.
    m_videoView->setParent(item);
    m_videoView->setParentItem(slot ? slot : item);
    m_pipItem = item;
    m_pipWindow = pip;
}

void PlayerScreenState::removeOverlay(bool returnVideo)
{
    if (!m_pipItem)
        return;
    QQuickItem *item = m_pipItem;
    m_pipItem = nullptr;
    m_pipWindow = nullptr;
    // The view must leave before the item is deleted, or it would be destroyed as its child. When
    // the page itself is going, that is what happens.
    if (returnVideo && m_videoView && m_videoHome) {
        m_videoView->setParent(m_videoOwner ? m_videoOwner.get() : m_videoHome.get());
        m_videoView->setParentItem(m_videoHome);
    }
    item->setVisible(false);
    item->deleteLater();
}

void PlayerScreenState::exitFromPip()
{
    if (m_resumeQuestion && !m_resumeQuestion->isClosed())
        m_resumeQuestion->close();
    emit closeRequested();
    // Set before the pop, because leaving the page can reach dispose(), which reads the flag to
    // end the player instead of handing it to the window. After a successful pop no member is
    // touched, as this object may be gone.
    m_exitingFromPip = true;
    if (m_route && Navigator::instance().popIfCurrent(m_route))
        return;
    // Nothing was popped, so a later leaving may again let the window live on. togglePiP() needs
    // the mode test, or it would open a window.
    m_exitingFromPip = false;
    // Another page lies above this player's: the window closes and the
    // video waits, paused, on the player's page.
    if (m_isPipMode)
        togglePiP();
    if (m_player)
        m_player->pause();
}
