/*
 * Holds the floating window's geometry, its resize gesture and the timed visibility of its
 * controls. Drag and resize steps go through PipGeometry, announce the new placement and store it.
 * The window buttons act in one of two ways: with an adopted player the window ends that player
 * itself, otherwise it emits a request for its owner to handle.
 */
#include "pip_overlay_state.h"

#include "media/media_player.h"
#include "platform/preference_store.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPipWindow, "rudaviz.players.pip")

PipOverlayState::PipOverlayState(const PipPlacement &placement, QObject *parent)
    : QObject(parent)
    , m_placement(placement)
    , m_controls(std::chrono::milliseconds(3000), [this] { emit showControlsChanged(); })
{
}

PipOverlayState::~PipOverlayState()
{
    endAdopted();
}

void PipOverlayState::dragBy(qreal dx, qreal dy, qreal areaWidth, qreal areaHeight)
{
    // A resize gesture has priority, so the top-left corner stays fixed while the size changes.
    if (m_resizeStart)
        return;
    m_placement.position = PipGeometry::moved(m_placement.position, m_placement.size, { dx, dy },
                                              { areaWidth, areaHeight });
    emit placementChanged();
    store();
}

void PipOverlayState::beginResize(qreal pointerX)
{
    m_resizeStart = ResizeStart { pointerX, m_placement.size };
    emit isResizingChanged();
}

void PipOverlayState::resizeTo(qreal pointerX, qreal areaWidth, qreal areaHeight)
{
    if (!m_resizeStart)
        return;
    // Measured from the gesture's start, not the last step, so travel beyond a limit does not add
    // up: from 300 wide, +200 gives 400, and returning to +50 gives 350.
    m_placement.size = PipGeometry::resized(m_resizeStart->pointerX, pointerX, m_resizeStart->size,
                                            m_placement.position, { areaWidth, areaHeight });
    emit placementChanged();
    store();
}

void PipOverlayState::store()
{
    // Without a key set the geometry lives only as long as this object.
    if (!m_keys)
        return;
    PreferenceStore &preferences = PreferenceStore::instance();
    if (!savePipPlacement(preferences, *m_keys, m_placement))
        qCWarning(lcPipWindow).noquote() << "Failed to save PiP state:" << preferences.lastError();
}

void PipOverlayState::endResize()
{
    if (!m_resizeStart)
        return;
    m_resizeStart.reset();
    emit isResizingChanged();
}

void PipOverlayState::toggleControls()
{
    m_controls.toggle();
}

void PipOverlayState::showControlsIfHidden()
{
    m_controls.showIfHidden();
}

void PipOverlayState::resetControlsTimer()
{
    m_controls.restartDelay();
}

void PipOverlayState::expand()
{
    resetControlsTimer();
    if (m_adoptedPlayer)
        endAdopted();
    else
        emit expandRequested();
}

void PipOverlayState::closeWindow()
{
    resetControlsTimer();
    if (m_adoptedPlayer)
        endAdopted();
    else
        emit closeRequested();
}

void PipOverlayState::exit()
{
    resetControlsTimer();
    // Only this window's own player ends: never a screen, dialog or snack bar
    // that happens to be on top.
    if (m_adoptedPlayer)
        endAdopted();
    else
        emit exitRequested();
}

void PipOverlayState::adoptPlayer(MediaPlayer *player)
{
    m_adoptedPlayer = player;
    // As the parent, this window now owns the player, which can outlive the screen that created
    // it.
    if (player)
        player->setParent(this);
}

void PipOverlayState::endAdopted()
{
    if (!m_adoptedPlayer)
        return;
    MediaPlayer *player = m_adoptedPlayer;
    // Cleared before release, so a call that comes back here during it returns early and finished
    // is emitted once per player.
    m_adoptedPlayer = nullptr;
    player->release();
    // Deferred, because this may run inside one of the player's own signals.
    player->deleteLater();
    emit finished();
}
