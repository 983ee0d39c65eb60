#pragma once

#include "auto_hide_controls.h"
#include "media/media_player.h"
#include "media/video_view.h"
#include "pip_overlay_state.h"
#include "platform/keep_awake.h"
#include "platform/route_entry.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

#include "platform/dialog_request.h"



// The frame the player screens share: the media player (created by the
// opening sequence, released on leaving), the controls that fade in and hide
// 5 s after the last action, full screen, Escape, "Refresh Credentials", the
// display kept awake while the video plays, closing its own page, and the
// picture-in-picture window, into which the page's one video view moves (the
// player's stream stays open; only the view changes place). The
// screens' QML binds to these properties and forwards taps and keys; the
// opening and the saving rules are the subclasses'.
class PlayerScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a player screen's state")
    Q_PROPERTY(MediaPlayer *player READ player NOTIFY playerChanged)
    Q_PROPERTY(RouteEntry *route READ route WRITE setRoute NOTIFY routeChanged)
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingCredentials READ isLoadingCredentials NOTIFY stateChanged)
    Q_PROPERTY(bool showLoadingScreen READ showLoadingScreen NOTIFY stateChanged)
    Q_PROPERTY(QString loadingText READ loadingText NOTIFY stateChanged)
    Q_PROPERTY(bool showControls READ showControls NOTIFY showControlsChanged)
    Q_PROPERTY(bool isFullScreen READ isFullScreen NOTIFY isFullScreenChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(int positionSeconds READ positionSeconds NOTIFY positionChanged)
    Q_PROPERTY(int durationSeconds READ durationSeconds NOTIFY durationChanged)
    Q_PROPERTY(int sliderMaximum READ sliderMaximum NOTIFY durationChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY positionChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY durationChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool isPipMode READ isPipMode NOTIFY isPipModeChanged)
    // Where the picture-in-picture window floats: the window's overlay.
    Q_PROPERTY(QQuickItem *pipLayer READ pipLayer WRITE setPipLayer NOTIFY pipLayerChanged)

public:
    // The delays of the players; tests shorten them.
    struct Timings
    {
        std::chrono::milliseconds hideControls { 5000 };
        std::chrono::milliseconds saveInterval { 5000 };
        // Zero: no deadline.
        std::chrono::milliseconds openDeadline { 30000 };
        std::chrono::milliseconds resumeQuestionDelay { 2000 };
        std::chrono::milliseconds resumeSeekPause { 500 };
        std::chrono::milliseconds resumeSecondSeekPause { 200 };
        std::chrono::milliseconds seekWait { 5000 };
    };

    explicit PlayerScreenState(QObject *parent = nullptr);
    ~PlayerScreenState() override;

    MediaPlayer *player() const { return m_player; }
    RouteEntry *route() const { return m_route; }
    void setRoute(RouteEntry *route);

    bool isInitialized() const { return m_isInitialized; }
    bool isLoadingCredentials() const { return m_isLoadingCredentials; }
    bool showLoadingScreen() const { return !m_isInitialized || m_isLoadingCredentials; }
    virtual QString loadingText() const;
    bool showControls() const { return m_controls.shown(); }
    bool isFullScreen() const { return m_isFullScreen; }
    bool isPipMode() const { return m_isPipMode; }
    QQuickItem *pipLayer() const { return m_pipLayer; }
    void setPipLayer(QQuickItem *layer);
    // The floating window and its item while it is shown.
    PipOverlayState *pipWindow() const { return m_pipWindow; }
    QQuickItem *pipItem() const { return m_pipItem; }
    bool isPlaying() const;
    int positionSeconds() const { return m_positionSeconds; }
    int durationSeconds() const { return m_durationSeconds; }
    int sliderMaximum() const { return m_durationSeconds > 0 ? m_durationSeconds : 1; }
    QString positionText() const;
    QString durationText() const;
    virtual QString title() const = 0;

    const Timings &timings() const { return m_timings; }
    void setTimings(const Timings &timings);
    bool isHideTimerActive() const { return m_controls.isDelayRunning(); }
    bool isSaveTimerActive() const { return m_positionSaveTimer.isActive(); }
    bool holdsKeepAwake() const { return m_keepAwake.has_value(); }
    // Left: the opening sequence stops at its next step.
    bool isDisposed() const { return m_disposed; }
    // The resume question while it is shown.
    DialogRequest *resumeQuestion() const { return m_resumeQuestion; }

    // Starts the opening sequence; once.
    Q_INVOKABLE void start();
    // The page's one video view: it shows this state's player, and moves
    // into the picture-in-picture window and back.
    Q_INVOKABLE void attachVideoView(VideoView *view);
    Q_INVOKABLE void togglePiP();

    Q_INVOKABLE void toggleControls();
    // The pointer entered the player's area.
    Q_INVOKABLE void showControlsIfHidden();
    Q_INVOKABLE void resetControlsTimer();
    // The overlay's actions; each restarts the hide timer.
    Q_INVOKABLE void jumpBy(int seconds);
    Q_INVOKABLE void playOrPause();
    Q_INVOKABLE void seekTo(double seconds);
    Q_INVOKABLE void toggleFullScreen();
    // Escape: leaves full screen, else goes back one step. True when taken.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat = false);
    Q_INVOKABLE void refreshCredentials();
    // Closes this player's own page, and nothing above it.
    Q_INVOKABLE void closeScreen();

signals:
    void playerChanged();
    void routeChanged();
    void stateChanged();
    void showControlsChanged();
    void isFullScreenChanged();
    void playingChanged();
    void positionChanged();
    void durationChanged();
    void titleChanged();
    void isPipModeChanged();
    void pipLayerChanged();
    // The page is to close (also when no route is set, as in tests).
    void closeRequested();
    // The resume question was answered (true: the player seeks there).
    void resumeAnswered(bool resume);

protected:
    virtual QCoro::Task<> initializePlayer() = 0;
    // The leaving save; runs while the player still exists.
    virtual void savePositionOnExit() = 0;
    // One tick of the periodic save.
    virtual void savePeriodically() = 0;

    // The frame's leaving sequence; subclasses call it first in their destructor.
    void dispose();

    void createPlayer();
    void releasePlayer();
    void setLoadingCredentials(bool loading);
    void setInitialized(bool initialized);
    void startPositionSaving();
    void stopPositionSaving();
    std::chrono::milliseconds currentPosition() const;
    std::chrono::milliseconds currentDuration() const;

    // Opens the address with an Authorization header (none when empty);
    // resumes with "" once open, else the error (the deadline's when it passes).
    QCoro::Task<QString> openMedia(QString address, QString authorization,
                                   std::chrono::milliseconds deadline);
    // Asks the resume question; false when answered so or when this state went.
    QCoro::Task<bool> askToResume(std::chrono::seconds position, QString title,
                                  std::optional<QString> episodeInfo);
    // Waits for the player's seek, at most the seek wait.
    QCoro::Task<> seekAndWait(double seconds);
    // A task that nobody awaits; an escaping failure is only logged.
    void runDetached(QCoro::Task<> task, const QString &name);

    // The stored picture-in-picture geometry this player uses.
    virtual PipKeys pipKeys() const { return PipKeys::Shared; }
    // The geometry of a window about to open (the shared set is read anew each time).
    virtual PipPlacement placementForNewWindow();
    // Whether the window keeps playing once this player's page has gone.
    virtual bool pipOutlivesScreen() const { return false; }

private:
    // The first playback maps the engine off the UI thread first.
    QCoro::Task<> initializeOnceTheEngineIsLoaded();
    void hideControls();
    void onPlayerPosition();
    void onPlayerDuration();
    void updateKeepAwake();
    void showPlayerInView();
    void createOverlay();
    // returnVideo: the view goes back to the page (false while the page goes).
    void removeOverlay(bool returnVideo);
    // The window's "Exit": this player's own page closes, and nothing else.
    void exitFromPip();

    Timings m_timings;
    AutoHideControls m_controls;
    QPointer<MediaPlayer> m_player;
    QPointer<RouteEntry> m_route;
    QPointer<DialogRequest> m_resumeQuestion;
    QPointer<VideoView> m_videoView;
    QPointer<QQuickItem> m_videoHome;
    QPointer<QObject> m_videoOwner;
    QPointer<QQuickItem> m_pipLayer;
    QPointer<QQuickItem> m_pipItem;
    QPointer<PipOverlayState> m_pipWindow;
    QTimer m_positionSaveTimer;
    std::optional<KeepAwake::Request> m_keepAwake;
    int m_positionSeconds = 0;
    int m_durationSeconds = 0;
    bool m_started = false;
    bool m_disposed = false;
    bool m_isInitialized = false;
    bool m_isLoadingCredentials = false;
    bool m_isFullScreen = false;
    bool m_isPipMode = false;
    bool m_exitingFromPip = false;
};

// After a wait: the screen went (destroyed, or its leaving has begun).
template<typename State>
bool isGone(const QPointer<State> &self)
{
    return !self || self->isDisposed();
}
