/*
 * Keeps two lists, newest first, in memory and in the key-value store: the recently watched titles
 * and the points at which playback can be continued. A change edits a copy of the list, hands it
 * to setLastWatched or setContinueWatching, which signal if it differs, and then writes it.
 * saveContinueWatching builds its entry with entryFor and holds one per title, and the lookups
 * find it by title and, if given, episode. onInit must load the points before it clears old ones,
 * since the clearing works on the list in memory.
 */
#include "last_watched_controller.h"

#include "stored_id.h"

#include "platform/key_value_store.h"
#include "utils/clock.h"

#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

const QString lastWatchedKey = QStringLiteral("last_watched");
const QString continueWatchingKey = QStringLiteral("continue_watching");
const QString idKey = QStringLiteral("id");
const QString episodeIdKey = QStringLiteral("current_episode_id");

// The first of the keys that the map holds with a value that is not null.
QVariant firstOf(const QVariantMap &map, std::initializer_list<const char *> keys)
{
    // A key holding null is passed over: with a null "title" and a "name" of "X" the answer is
    // "X". If none fits, the result is a variant holding nullptr, which is valid but null, so the
    // entry still has the field.
    for (const char *key : keys) {
        const QVariant value = map.value(QLatin1String(key));
        if (value.isValid() && !value.isNull())
            return value;
    }
    return QVariant::fromValue(nullptr);
}

QVariant nameOf(const QVariant &record)
{
    const QVariant name = record.toMap().value(QStringLiteral("name"));
    return name.isValid() ? name : QVariant();
}

bool matches(const QVariant &entry, const QString &contentId, const std::optional<QString> &episodeId)
{
    // Ids are compared as text, so a number 7 and the string "7" are the same title. Without an
    // episode the title alone decides; with one, an entry that has no episode id does not match.
    const QVariantMap map = entry.toMap();
    if (map.value(idKey).toString() != contentId)
        return false;
    return !episodeId || map.value(episodeIdKey).toString() == *episodeId;
}

std::optional<QString> optionalText(const QVariant &value)
{
    // A null or missing argument means that no episode was named, which is not the same as an
    // empty text: that would be compared like an id.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace

LastWatchedController::LastWatchedController(KeyValueStore &store, const Clock &clock, QObject *parent)
    : Controller(parent)
    , m_store(store)
    , m_clock(clock)
{
}

void LastWatchedController::onInit()
{
    loadLastWatched();
    loadContinueWatching();
    clearOldContinueWatching();
}

void LastWatchedController::loadLastWatched()
{
    if (!m_store.contains(lastWatchedKey))
        return;
    const QVariant stored = m_store.read(lastWatchedKey);
    // A value that is not a list cannot be read: the list starts empty.
    setLastWatched(stored.typeId() == QMetaType::QVariantList ? stored.toList() : QVariantList());
}

void LastWatchedController::loadContinueWatching()
{
    if (!m_store.contains(continueWatchingKey))
        return;
    const QVariant stored = m_store.read(continueWatchingKey);
    // The list runs from newest to oldest, so cutting it at the limit drops the oldest points.
    setContinueWatching(stored.typeId() == QMetaType::QVariantList
                                ? stored.toList().mid(0, kContinueWatchingLimit)
                                : QVariantList());
}

void LastWatchedController::clearOldContinueWatching()
{
    const QDateTime cutOff = m_clock.now().addSecs(-kContinueWatchingLifetime.count());
    QVariantList kept;
    for (const QVariant &entry : std::as_const(m_continueWatching)) {
        // Entries carry local time without an offset, which is read back as local time, and the
        // comparison with the cut-off is between moments. A missing time reads as empty text and
        // so does not parse either.
        const QDateTime saved = QDateTime::fromString(
                entry.toMap().value(QStringLiteral("last_watched")).toString(), Qt::ISODateWithMs);
        // A time that does not parse keeps its entry.
        if (!saved.isValid() || saved >= cutOff)
            kept.append(entry);
    }
    setContinueWatching(kept);
    storeContinueWatching();
}

QVariantMap LastWatchedController::entryFor(const QVariantMap &item, const PlaybackPoint &point) const
{
    using std::chrono::duration_cast;
    using std::chrono::seconds;
    const qint64 positionSeconds = duration_cast<seconds>(point.position).count();
    const qint64 durationSeconds = duration_cast<seconds>(point.duration).count();
    // Works in whole seconds and avoids a division by zero: 90.9 s of 3600.5 s counts as 90 /
    // 3600, or 2.5 percent. A duration under one second gives 0, which saveContinueWatching does
    // not keep.
    const QVariant progress = durationSeconds < 1
            ? QVariant(0)
            : QVariant(std::clamp(double(positionSeconds) / double(durationSeconds) * 100.0, 0.0, 100.0));
    QString contentType = item.value(QStringLiteral("content_type")).toString();
    // The type is derived from the episode only when the key is absent; a value that is present is
    // used as it stands, even if empty.
    if (!item.contains(QStringLiteral("content_type")))
        contentType = point.episodeId ? QStringLiteral("series") : QStringLiteral("movie");
    QVariant title = firstOf(item, { "title", "name" });
    if (title.isNull())
        title = QStringLiteral("Unknown");
    QVariant vjName = nameOf(item.value(QStringLiteral("vj")));
    // The name under "vj" comes first, and "vjs" is tried when that is missing or null. Should
    // both fail, an invalid value is turned into null like the other absent fields.
    if (!vjName.isValid() || vjName.isNull())
        vjName = nameOf(item.value(QStringLiteral("vjs")));
    if (!vjName.isValid())
        vjName = QVariant::fromValue(nullptr);

    QVariantMap entry {
        { idKey, item.value(idKey).toString() },
        { QStringLiteral("title"), title },
        { QStringLiteral("poster_url"), firstOf(item, { "thumbnail_medium", "poster_url", "thumbnail" }) },
        { QStringLiteral("content_type"), contentType },
        { QStringLiteral("position_seconds"), positionSeconds },
        { QStringLiteral("duration_seconds"), durationSeconds },
        { QStringLiteral("progress_percentage"), progress },
        { QStringLiteral("last_watched"), m_clock.now().toLocalTime().toString(Qt::ISODateWithMs) },
        { QStringLiteral("vj_name"), vjName },
        { QStringLiteral("description"), firstOf(item, { "description", "synopsis" }) },
        { QStringLiteral("year"), firstOf(item, { "year", "release_year" }) },
        { QStringLiteral("rating"), firstOf(item, { "rating", "imdb_rating" }) },
    };
    // Both conditions are needed, so an entry for a film has no episode keys at all, while a
    // series entry has them with null for an unknown number.
    if (contentType == QLatin1String("series") && point.episodeId) {
        const auto orNull = [](const std::optional<int> &number) {
            return number ? QVariant(*number) : QVariant::fromValue(nullptr);
        };
        entry.insert(episodeIdKey, *point.episodeId);
        entry.insert(QStringLiteral("current_episode_number"), orNull(point.episodeNumber));
        entry.insert(QStringLiteral("current_season_number"), orNull(point.seasonNumber));
        entry.insert(QStringLiteral("current_episode_thumbnail"), firstOf(item, { "thumbnail_medium" }));
    }
    return entry;
}

void LastWatchedController::saveContinueWatching(const QVariantMap &item, const PlaybackPoint &point)
{
    if (!item.contains(idKey))
        return;
    const QVariantMap entry = entryFor(item, point);
    const QString id = entry.value(idKey).toString();
    // The copy matters: setContinueWatching compares with the member, so a change made in place
    // would look like no change and send no signal.
    QVariantList list = m_continueWatching;
    // Removal goes by title and ignores the episode, so starting the next episode replaces the
    // point of the one before.
    const auto removed = list.removeIf([&id](const QVariant &old) { return old.toMap().value(idKey).toString() == id; });
    const double progress = entry.value(QStringLiteral("progress_percentage")).toDouble();
    // Only points from 1 to 99 percent are worth continuing. In an hour-long title 30 s is 0.8
    // percent and 3590 s is 99.7, and either one removes an earlier point instead of saving a new
    // one. If there was none, nothing is signalled or written.
    if (progress >= 1 && progress <= 99) {
        list.prepend(entry);
        while (list.size() > kContinueWatchingLimit)
            list.removeLast();
        setContinueWatching(list);
        storeContinueWatching();
        QTextStream(stdout) << "LastWatchedController: Saved continue watching for "
                            << entry.value(QStringLiteral("title")).toString() << " at "
                            << QString::number(progress, 'f', 1) << "%" << Qt::endl;
    } else if (removed > 0) {
        // The title's point is gone: the store must not bring it back at the next start.
        setContinueWatching(list);
        storeContinueWatching();
    }
}

std::optional<QVariantMap> LastWatchedController::continueWatchingEntry(const QString &contentId,
                                                                        const std::optional<QString> &episodeId) const
{
    for (const QVariant &entry : m_continueWatching) {
        if (matches(entry, contentId, episodeId))
            return entry.toMap();
    }
    return std::nullopt;
}

QVariant LastWatchedController::getContinueWatchingEntry(const QString &contentId, const QVariant &episodeId) const
{
    const auto entry = continueWatchingEntry(contentId, optionalText(episodeId));
    // A miss is returned as a variant holding nullptr rather than an invalid one, which QML would
    // see as undefined.
    return entry ? QVariant(*entry) : QVariant::fromValue(nullptr);
}

void LastWatchedController::removeContinueWatching(const QString &contentId, const QVariant &episodeId)
{
    const std::optional<QString> episode = optionalText(episodeId);
    QVariantList list = m_continueWatching;
    // Without an episode the title's point goes whatever episode it is at; with one it goes only
    // if it was saved for that episode.
    list.removeIf([&](const QVariant &entry) { return matches(entry, contentId, episode); });
    setContinueWatching(list);
    storeContinueWatching();
}

void LastWatchedController::addBookmark(const QVariantMap &item)
{
    const QVariant id = item.value(idKey);
    QVariantList list = m_lastWatched;
    // Removing the old entry before the new one goes in front moves a title watched again to the
    // top instead of listing it twice.
    list.removeIf([&id](const QVariant &entry) { return sameStoredId(entry.toMap().value(idKey), id); });
    list.prepend(item);
    // One entry at most: a longer stored list stays as long as it was.
    if (list.size() > kRecentlyWatchedLimit)
        list.removeLast();
    setLastWatched(list);
    storeLastWatched();
}

void LastWatchedController::removeBookmark(const QVariant &item)
{
    QVariantList list = m_lastWatched;
    const QVariantMap map = item.toMap();
    // A map with an id removes the entries with that id, even if their other fields differ.
    // Anything else must equal a whole entry, and just the first such entry is removed.
    if (item.typeId() == QMetaType::QVariantMap && map.contains(idKey)) {
        const QVariant id = map.value(idKey);
        list.removeIf([&id](const QVariant &entry) { return sameStoredId(entry.toMap().value(idKey), id); });
    } else {
        list.removeOne(item);
    }
    setLastWatched(list);
    storeLastWatched();
}

void LastWatchedController::clearAllRecentlyWatched()
{
    setLastWatched({});
    // The key itself is removed instead of storing an empty list; loadLastWatched takes a missing
    // key as nothing to load.
    m_store.remove(lastWatchedKey);
}

void LastWatchedController::clearAllContinueWatching()
{
    setContinueWatching({});
    m_store.remove(continueWatchingKey);
}

void LastWatchedController::setLastWatched(QVariantList list)
{
    // An equal list sends no signal, and so does not restart the timer that HomeController ties to
    // lastWatchedChanged.
    if (list == m_lastWatched)
        return;
    m_lastWatched = std::move(list);
    Q_EMIT lastWatchedChanged();
}

void LastWatchedController::setContinueWatching(QVariantList list)
{
    if (list == m_continueWatching)
        return;
    m_continueWatching = std::move(list);
    Q_EMIT continueWatchingChanged();
}

// Writes are small and synchronous (see KeyValueStore); a failed one keeps
// the list in memory as it is.
void LastWatchedController::storeLastWatched()
{
    m_store.write(lastWatchedKey, m_lastWatched);
}

void LastWatchedController::storeContinueWatching()
{
    m_store.write(continueWatchingKey, m_continueWatching);
}
