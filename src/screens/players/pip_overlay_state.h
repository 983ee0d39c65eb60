#pragma once

#include "auto_hide_controls.h"
#include "media/media_player.h"
#include "pip_geometry.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

// The floating picture-in-picture window: its geometry (dragged, snapped to
// the edges, resized at 16:9), its controls that hide 3 s after the last
// action, and its three buttons, which it reports to the player that opened
// it. A window whose player screen has gone (the offline player's) owns that
// player and ends it itself when asked to close.
class PipOverlayState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a player")
    Q_PROPERTY(qreal x READ x NOTIFY placementChanged)
    Q_PROPERTY(qreal y READ y NOTIFY placementChanged)
    Q_PROPERTY(qreal width READ width NOTIFY placementChanged)
    Q_PROPERTY(qreal height READ height NOTIFY placementChanged)
    Q_PROPERTY(bool isResizing READ isResizing NOTIFY isResizingChanged)
    Q_PROPERTY(bool showControls READ showControls NOTIFY showControlsChanged)

public:
    explicit PipOverlayState(const PipPlacement &placement, QObject *parent = nullptr);

    // Every step of a move or a resize is stored under these keys (also
    // once the player's screen has gone).
    void storeUnder(PipKeys keys) { m_keys = keys; }
    ~PipOverlayState() override;

    PipPlacement placement() const { return m_placement; }
    qreal x() const { return m_placement.position.x(); }
    qreal y() const { return m_placement.position.y(); }
    qreal width() const { return m_placement.size.width(); }
    qreal height() const { return m_placement.size.height(); }
    bool isResizing() const { return m_resizeStart.has_value(); }
    bool showControls() const { return m_controls.shown(); }
    bool isHideTimerActive() const { return m_controls.isDelayRunning(); }
    void setHideControlsDelay(std::chrono::milliseconds delay) { m_controls.setDelay(delay); }

    // A drag step, in the application window of the given size.
    Q_INVOKABLE void dragBy(qreal dx, qreal dy, qreal areaWidth, qreal areaHeight);
    // The resize handle: pointer positions in the application window.
    Q_INVOKABLE void beginResize(qreal pointerX);
    Q_INVOKABLE void resizeTo(qreal pointerX, qreal areaWidth, qreal areaHeight);
    Q_INVOKABLE void endResize();

    Q_INVOKABLE void toggleControls();
    Q_INVOKABLE void showControlsIfHidden();
    Q_INVOKABLE void resetControlsTimer();

    // The buttons ("Fullscreen" and a double tap, "Close PiP", "Exit"); each
    // then restarts the controls' timer.
    Q_INVOKABLE void expand();
    Q_INVOKABLE void closeWindow();
    Q_INVOKABLE void exit();

    // The player's screen went while the window floats: the window keeps
    // the player playing, and ends it when it is closed or exited.
    void adoptPlayer(MediaPlayer *player);
    MediaPlayer *adoptedPlayer() const { return m_adoptedPlayer; }

signals:
    // After every step of a move or a resize.
    void placementChanged();
    void isResizingChanged();
    void showControlsChanged();
    void expandRequested();
    void closeRequested();
    void exitRequested();
    // A window on its own has ended its player; its item is to go.
    void finished();

private:
    void endAdopted();
    void store();

    struct ResizeStart
    {
        qreal pointerX;
        QSizeF size;
    };

    PipPlacement m_placement;
    std::optional<PipKeys> m_keys;
    std::optional<ResizeStart> m_resizeStart;
    AutoHideControls m_controls;
    QPointer<MediaPlayer> m_adoptedPlayer;
};
