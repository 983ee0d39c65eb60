#pragma once

#include "platform/controller.h"
#include "platform/registry_singleton.h"

#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

class Clock;
class KeyValueStore;

// The two viewing lists of this device: the recently watched titles (whole
// catalogue records, newest first, at most 20 after an addition) and the
// resume points of films and series (newest first, at most 10, dropped 60
// days after their last save at the next start). Both lists are written
// whole to the key-value store after every change.
class LastWatchedController : public Controller
{
    Q_OBJECT
    Q_PROPERTY(QVariantList lastWatched READ lastWatched NOTIFY lastWatchedChanged)
    Q_PROPERTY(QVariantList continueWatching READ continueWatching NOTIFY continueWatchingChanged)
public:
    static constexpr int kRecentlyWatchedLimit = 20;
    static constexpr int kContinueWatchingLimit = 10;
    static constexpr std::chrono::seconds kContinueWatchingLifetime { 60 * 24 * 3600 };

    // Where a title's playback stands; the episode fields only for a series.
    struct PlaybackPoint
    {
        std::chrono::milliseconds duration { 0 };
        std::chrono::milliseconds position { 0 };
        std::optional<QString> episodeId {};
        std::optional<int> episodeNumber {};
        std::optional<int> seasonNumber {};
    };

    LastWatchedController(KeyValueStore &store, const Clock &clock, QObject *parent = nullptr);

    // Reads both lists, then drops the resume points older than 60 days.
    void onInit() override;

    QVariantList lastWatched() const { return m_lastWatched; }
    QVariantList continueWatching() const { return m_continueWatching; }

    Q_INVOKABLE void loadLastWatched();
    void loadContinueWatching();
    void clearOldContinueWatching();

    // Keeps the resume point of `item` when its progress is within 1 to 99 %
    // (both included); any save drops the title's earlier point.
    void saveContinueWatching(const QVariantMap &item, const PlaybackPoint &point);
    // The first point of the title, of that episode when one is given.
    std::optional<QVariantMap> continueWatchingEntry(const QString &contentId,
                                                     const std::optional<QString> &episodeId = {}) const;
    // For QML: the entry, or null.
    Q_INVOKABLE QVariant getContinueWatchingEntry(const QString &contentId,
                                                  const QVariant &episodeId = {}) const;
    Q_INVOKABLE void removeContinueWatching(const QString &contentId, const QVariant &episodeId = {});

    // The recently watched list.
    Q_INVOKABLE void addBookmark(const QVariantMap &item);
    Q_INVOKABLE void removeBookmark(const QVariant &item);
    Q_INVOKABLE void clearAllRecentlyWatched();
    Q_INVOKABLE void clearAllContinueWatching();

Q_SIGNALS:
    void lastWatchedChanged();
    void continueWatchingChanged();

private:
    void setLastWatched(QVariantList list);
    void setContinueWatching(QVariantList list);
    void storeLastWatched();
    void storeContinueWatching();
    QVariantMap entryFor(const QVariantMap &item, const PlaybackPoint &point) const;

    KeyValueStore &m_store;
    const Clock &m_clock;
    QVariantList m_lastWatched;
    QVariantList m_continueWatching;
};

struct LastWatchedControllerSingleton
{
    Q_GADGET
    QML_FOREIGN(LastWatchedController)
    QML_NAMED_ELEMENT(LastWatchedController)
    QML_SINGLETON
public:
    static LastWatchedController *create(QQmlEngine *, QJSEngine *)
    {
        return registrySingleton<LastWatchedController>();
    }
};
