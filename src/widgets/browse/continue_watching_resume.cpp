/*
 * Takes a continue-watching entry back to playback, and removes one or all entries from the list.
 * resume() starts resumeWatching() as a detached task, which fetches the title's details, lets
 * destination() choose a route from them and pushes it. destination() does no fetching or
 * navigation itself, so the choice depends on its two arguments alone. The list is reached through
 * LastWatchedController, and removal does nothing to it when none is registered.
 */
#include "continue_watching_resume.h"

#include "title_texts.h"

#include "backend/supabase_client.h"
#include "controllers/last_watched_controller.h"
#include "platform/detached_task.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"
#include "routes.h"
#include <QUrl>
#include "utils/feedback.h"

namespace {

void showError(const QString &message)
{
    ShowSnackBar::showTitledSnackBar(QStringLiteral("Error"), message, 3000, true);
}

} // namespace

QVariantMap ContinueWatchingResume::destination(const QVariantMap &entry, const QVariantMap &details)
{
    const QString episodeId = entry.value(QStringLiteral("current_episode_id")).toString();
    // Films, and series entries that name no episode, go to the film player with the details as
    // they are.
    if (!TitleTexts::isSeriesEntry(entry) || episodeId.isEmpty())
        return { { "route", Routes::MoviePlayer }, { "arguments", details } };
    const QVariantList seasons = details.value(QStringLiteral("seasons")).toList();
    for (const QVariant &season : seasons) {
        const QVariant episodes = season.toMap().value(QStringLiteral("episodes"));
        // A season whose episodes are missing or of another type is passed over, so the search
        // goes on with the next one.
        if (episodes.typeId() != QMetaType::QVariantList)
            continue;
        const QVariantList list = episodes.toList();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].toMap().value(QStringLiteral("id")).toString() != episodeId)
                continue;
            QString title = details.value(QStringLiteral("title")).toString();
            if (title.isEmpty())
                title = details.value(QStringLiteral("name")).toString();
            // The player gets the episodes of the matching season and the place within them. If
            // the second season holds e3 and e4 and the entry names e4, the list is those two and
            // the index is 1, not a count over all seasons.
            return { { "route", Routes::EpisodePlayer },
                     { "arguments", QVariantMap { { "series", details }, { "episodes", list },
                                                  { "seriesTitle", title }, { "initialIndex", int(i) } } } };
        }
    }
    // No season holds the saved episode, so the title's details open instead. Encoding keeps an id
    // such as "a/b" within one path segment, as "a%2Fb".
    const QString route = QStringLiteral("/movie-details/")
            + QString::fromUtf8(QUrl::toPercentEncoding(entry.value(QStringLiteral("id")).toString()));
    return { { "route", route }, { "arguments", details } };
}

void ContinueWatchingResume::remove(const QVariantMap &entry)
{
    if (auto *lastWatched = Registry::global().tryFind<LastWatchedController>())
        lastWatched->removeContinueWatching(entry.value(QStringLiteral("id")).toString(),
                                            entry.value(QStringLiteral("current_episode_id")));
}

void ContinueWatchingResume::clearAll()
{
    if (auto *lastWatched = Registry::global().tryFind<LastWatchedController>())
        lastWatched->clearAllContinueWatching();
    ShowSnackBar::showTitledSnackBar(QStringLiteral("Cleared"),
                                     QStringLiteral("All continue watching items have been cleared"));
}

void ContinueWatchingResume::resume(const QVariantMap &entry)
{
    // The caller does not wait for the result, which is why failures are reported inside the task.
    startDetached(resumeWatching(entry), QStringLiteral("resuming a title"));
}

// The entry is taken by value so that the coroutine owns a copy. A reference could dangle by the
// time the details arrive and destination() reads it.
QCoro::Task<> ContinueWatchingResume::resumeWatching(QVariantMap entry)
{
    const QString id = entry.value(QStringLiteral("id")).toString();
    if (id.isEmpty()) {
        showError(QStringLiteral("Invalid content. Please try selecting another item."));
        co_return;
    }
    const QString failedDetails = QStringLiteral("Failed to load content details.");
    const QString failedResume = QStringLiteral("Failed to resume playback. Please try again.");
    // Covers the wait for the details as well as the navigation, so an exception from either ends
    // in a message and does not leave the task.
    try {
        EdgeProvider *provider = Registry::global().tryFind<EdgeProvider>();
        if (!provider) {
            showError(failedDetails);
            co_return;
        }
        const EdgeResponse response = co_await provider->getDetail(id);
        if (!response.isSuccess()) {
            showError(failedDetails);
            co_return;
        }
        // When "data" is missing or not a map, the details are empty. A film then still opens its
        // player, while a series entry with an episode id falls through to the details route.
        const QVariantMap place = destination(entry, response.body.value(QStringLiteral("data")).toMap());
        Navigator::instance().pushNamed(place.value(QStringLiteral("route")).toString(),
                                        place.value(QStringLiteral("arguments")));
    } catch (...) {
        showError(failedResume);
    }
}
