#pragma once

#include <QPointF>
#include <QSizeF>

class PreferenceStore;

// Where the picture-in-picture window stands: its top-left corner and its
// size, in logical pixels of the application window.
struct PipPlacement
{
    QPointF position;
    QSizeF size;
    bool operator==(const PipPlacement &) const = default;
};

// The window's moves and resizes inside an application window ("area").
namespace PipGeometry {

// Closer than this to an edge, the window snaps to it.
inline constexpr qreal kSnapDistance = 20;
inline constexpr qreal kMinWidth = 160;
inline constexpr qreal kMaxWidth = 400;

// One step of a drag: limited to the area, then snapped to the left, top,
// right and bottom edges in that order (right and bottom win).
QPointF moved(QPointF position, QSizeF size, QPointF step, QSizeF area);
// One step of a resize from the bottom-right handle: only the pointer's
// horizontal travel counts; 16:9, 160 to 400 wide, cut at the area's right
// and bottom edges; the top-left corner stays.
QSizeF resized(qreal startPointerX, qreal pointerX, QSizeF startSize, QPointF position, QSizeF area);
// A stored position brought inside the area, as far as the size allows.
QPointF keptInside(QPointF position, QSizeF size, QSizeF area);

} // namespace PipGeometry

// Which stored geometry a player uses: the film player's own four keys (all
// four or none), or the set the episode and offline players share (each key
// on its own).
enum class PipKeys { Film, Shared };

PipPlacement defaultPipPlacement(PipKeys keys);
PipPlacement loadPipPlacement(const PreferenceStore &store, PipKeys keys);
// False when a write failed.
bool savePipPlacement(PreferenceStore &store, PipKeys keys, const PipPlacement &placement);
