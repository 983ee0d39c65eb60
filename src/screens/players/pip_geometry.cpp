/*
 * Computes where the floating window may stand and how large it may be, and keeps that geometry in
 * the preference store. The geometry functions are pure: they take the current values and the area
 * and return new ones, leaving the caller to store them. Loading and saving pick their key names
 * through keySet, so both sides agree for each kind of player.
 */
#include "pip_geometry.h"

#include "platform/preference_store.h"

#include <QString>

#include <algorithm>
#include <array>

namespace PipGeometry {

namespace {

// Limits to 0 … upper; an upper bound below 0 (a window larger than the area) gives 0.
qreal limited(qreal value, qreal upper)
{
    // The inner max is required, because std::clamp is undefined when its upper bound lies below
    // its lower one.
    return std::clamp(value, 0.0, std::max(0.0, upper));
}

} // namespace

QPointF moved(QPointF position, QSizeF size, QPointF step, QSizeF area)
{
    const qreal w = size.width();
    const qreal h = size.height();
    qreal x = limited(position.x() + step.x(), area.width() - w);
    qreal y = limited(position.y() + step.y(), area.height() - h);
    if (x < kSnapDistance)
        x = 0;
    if (y < kSnapDistance)
        y = 0;
    // Measured after limiting: in an area 800 wide, a 240-wide window moved to 545 leaves a gap of
    // 15, below 20, so x becomes 560.
    if (area.width() - (x + w) < kSnapDistance)
        x = std::max(0.0, area.width() - w);
    if (area.height() - (y + h) < kSnapDistance)
        y = std::max(0.0, area.height() - h);
    return { x, y };
}

QSizeF resized(qreal startPointerX, qreal pointerX, QSizeF startSize, QPointF position, QSizeF area)
{
    constexpr qreal ratio = 16.0 / 9.0;
    // Works from the size at the start of the drag: 240 wide with the pointer going from 500 to
    // 600 gives 340 by 191.25.
    qreal width = std::clamp(pointerX - startPointerX + startSize.width(), kMinWidth, kMaxWidth);
    qreal height = width / ratio;
    // With the corner at 700 in an area 1000 wide, those 340 are cut to 300 and the height follows
    // as 168.75.
    if (position.x() + width > area.width()) {
        width = area.width() - position.x();
        height = width / ratio;
    }
    // Checked second because it needs the height left by the width cut; it can only shrink the
    // window further, so the right edge still holds.
    if (position.y() + height > area.height()) {
        height = area.height() - position.y();
        width = height * ratio;
    }
    return { width, height };
}

QPointF keptInside(QPointF position, QSizeF size, QSizeF area)
{
    return { limited(position.x(), area.width() - size.width()),
             limited(position.y(), area.height() - size.height()) };
}

} // namespace PipGeometry

namespace {

struct KeySet
{
    const char *x;
    const char *y;
    const char *width;
    const char *height;
};

constexpr KeySet kFilmKeys { "movie_player_pip_position_x", "movie_player_pip_position_y",
                             "movie_player_pip_size_width", "movie_player_pip_size_height" };
constexpr KeySet kSharedKeys { "pip_position_x", "pip_position_y", "pip_width", "pip_height" };

const KeySet &keySet(PipKeys keys)
{
    return keys == PipKeys::Film ? kFilmKeys : kSharedKeys;
}

} // namespace

PipPlacement defaultPipPlacement(PipKeys keys)
{
    // The film default is 3:2, not 16:9; the first resize step brings it to 16:9.
    if (keys == PipKeys::Film)
        return { { 16, 16 }, { 300, 200 } };
    return { { 20, 20 }, { 240, 135 } };
}

PipPlacement loadPipPlacement(const PreferenceStore &store, PipKeys keys)
{
    const KeySet &names = keySet(keys);
    const std::array<std::optional<double>, 4> stored {
        store.getDouble(QString::fromLatin1(names.x)), store.getDouble(QString::fromLatin1(names.y)),
        store.getDouble(QString::fromLatin1(names.width)), store.getDouble(QString::fromLatin1(names.height)),
    };
    const PipPlacement fallback = defaultPipPlacement(keys);
    if (keys == PipKeys::Film) {
        // The film player takes its stored geometry whole or not at all.
        if (!std::all_of(stored.begin(), stored.end(), [](const auto &value) { return value.has_value(); }))
            return fallback;
        return { { *stored[0], *stored[1] }, { *stored[2], *stored[3] } };
    }
    // Each missing value is filled in alone: with just x stored as 50, the result is position (50,
    // 20) and size 240 by 135.
    return { { stored[0].value_or(fallback.position.x()), stored[1].value_or(fallback.position.y()) },
             { stored[2].value_or(fallback.size.width()), stored[3].value_or(fallback.size.height()) } };
}

bool savePipPlacement(PreferenceStore &store, PipKeys keys, const PipPlacement &placement)
{
    const KeySet &names = keySet(keys);
    bool ok = store.setDouble(QString::fromLatin1(names.x), placement.position.x());
    // The write stands before "&& ok" so that it is still attempted after an earlier one failed.
    ok = store.setDouble(QString::fromLatin1(names.y), placement.position.y()) && ok;
    ok = store.setDouble(QString::fromLatin1(names.width), placement.size.width()) && ok;
    ok = store.setDouble(QString::fromLatin1(names.height), placement.size.height()) && ok;
    return ok;
}
