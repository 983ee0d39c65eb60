#pragma once

#include "auto_hide_controls.h"
#include "platform/keep_awake.h"
#include "platform/route_entry.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class TrailerPlayerState;

// What the web page may call: the embedded player's reports, and nothing
// else of the screen (the page runs the video site's script).
class TrailerPageBridge : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit TrailerPageBridge(TrailerPlayerState *state);

public slots:
    void reportReady();
    void reportState(int state);
    void reportTime(double currentTime, double duration);
    void reportError(int code);

private:
    TrailerPlayerState *m_state;
};

// The trailer player's state: the video id taken once from the trailer's
// address, the page that hosts the video site's embedded player in the web
// view, and what that player reports (ready, its state, the current time and
// the duration). The display is kept awake while the trailer plays; the
// screen closes itself when the trailer ends. The controls over the player
// hide 3 s after the last touch.
class TrailerPlayerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RouteEntry *route READ route WRITE setRoute NOTIFY routeChanged)
    // {"videoId" or "url", "title"}
    Q_PROPERTY(QVariantMap arguments READ arguments WRITE setArguments NOTIFY argumentsChanged)
    Q_PROPERTY(QString title READ title NOTIFY argumentsChanged)
    Q_PROPERTY(QString videoId READ videoId NOTIFY argumentsChanged)
    Q_PROPERTY(bool hasVideoId READ hasVideoId NOTIFY argumentsChanged)
    Q_PROPERTY(QString hostPage READ hostPage NOTIFY argumentsChanged)
    Q_PROPERTY(QUrl hostPageBase READ hostPageBase NOTIFY argumentsChanged)
    Q_PROPERTY(bool isReady READ isReady NOTIFY playerChanged)
    Q_PROPERTY(int playerState READ playerState NOTIFY playerChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playerChanged)
    Q_PROPERTY(double currentTime READ currentTime NOTIFY timeChanged)
    Q_PROPERTY(double duration READ duration NOTIFY timeChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY timeChanged)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY timeChanged)
    Q_PROPERTY(bool showControls READ showControls NOTIFY showControlsChanged)
    Q_PROPERTY(bool isFullScreen READ isFullScreen NOTIFY isFullScreenChanged)
    // Registered with the page's web channel as "trailer".
    Q_PROPERTY(TrailerPageBridge *pageBridge READ pageBridge CONSTANT)

public:
    // The embedded player's states, as its page reports them.
    enum PlayerState { Unstarted = -1, Ended = 0, Playing = 1, Paused = 2, Buffering = 3, Cued = 5 };
    Q_ENUM(PlayerState)

    explicit TrailerPlayerState(QObject *parent = nullptr);
    ~TrailerPlayerState() override;

    RouteEntry *route() const { return m_route; }
    void setRoute(RouteEntry *route);
    QVariantMap arguments() const { return m_arguments; }
    void setArguments(const QVariantMap &arguments);

    QString title() const;
    QString videoId() const { return m_videoId.value_or(QString()); }
    bool hasVideoId() const { return m_videoId.has_value(); }
    // The page the web view loads, with hostPageBase as its address: it loads
    // the embedded player's script from the site and reports to this object
    // through the web channel (pageBridge, as "trailer").
    QString hostPage() const;
    QUrl hostPageBase() const;

    TrailerPageBridge *pageBridge() const { return m_bridge; }
    bool isReady() const { return m_ready; }
    int playerState() const { return m_playerState; }
    bool isPlaying() const { return m_playerState == Playing; }
    double currentTime() const { return m_currentTime; }
    double duration() const { return m_duration; }
    QString positionText() const;
    QString remainingText() const;
    bool showControls() const { return m_controls.shown(); }
    bool isFullScreen() const { return m_isFullScreen; }
    bool holdsKeepAwake() const { return m_keepAwake.has_value(); }
    bool isHideTimerActive() const { return m_controls.isDelayRunning(); }
    void setHideControlsDelay(std::chrono::milliseconds delay) { m_controls.setDelay(delay); }

    // Reports of the embedded player's page.
    void reportReady();
    void reportState(int state);
    void reportTime(double currentTime, double duration);
    void reportError(int code);

    Q_INVOKABLE void toggleControls();
    // A touch on the player: shows the controls and restarts their timer.
    Q_INVOKABLE void touch();
    Q_INVOKABLE void toggleFullScreen();
    // Escape: leaves full screen, else closes the screen. True when taken.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat = false);
    // The screen leaves the view: the trailer is paused.
    Q_INVOKABLE void deactivate();
    // Closes this screen's own page, and nothing above it.
    Q_INVOKABLE void closeScreen();

signals:
    void routeChanged();
    void argumentsChanged();
    void playerChanged();
    void timeChanged();
    void showControlsChanged();
    void isFullScreenChanged();
    // For the page: run the embedded player's pause.
    void pauseRequested();
    void closeRequested();

private:
    void setPlayerState(int state);
    void updateKeepAwake();

    TrailerPageBridge *m_bridge;
    QPointer<RouteEntry> m_route;
    QVariantMap m_arguments;
    std::optional<QString> m_videoId;
    bool m_ready = false;
    int m_playerState = Unstarted;
    double m_currentTime = 0;
    double m_duration = 0;
    bool m_isFullScreen = false;
    bool m_closed = false;
    AutoHideControls m_controls;
    std::optional<KeepAwake::Request> m_keepAwake;
};
