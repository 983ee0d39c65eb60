/*
 * Stands between playback and the continue-watching list, which LastWatchedController holds, and
 * asks the viewer whether to resume. While a title plays, periodicSave() filters by progress and
 * passes on to savePlaybackPosition(), which can also be called directly to skip that filter.
 * Later, getSavedPosition() reads the entry back and the dialog turns it into a question. The
 * helper keeps no state of its own, so each call looks the controller up in the global registry.
 */
#include "video_player_helper.h"

#include "controllers/last_watched_controller.h"
#include "platform/dialog_service.h"
#include "platform/registry.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcVideoPlayerHelper, "rudaviz.playback.progress")

using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

// Found on each use: tests install registries of their own one after the other.
LastWatchedController *lastWatchedController()
{
    return Registry::global().tryFind<LastWatchedController>();
}

} // namespace

std::optional<double> VideoPlayerHelper::progressPercent(milliseconds duration, milliseconds position)
{
    // Both times are cut to whole seconds before dividing: 1999 ms of 200900 ms counts as 1 of 200
    // seconds, or 0.5 %. The check below also keeps a duration under one second from dividing by
    // zero. The result is not limited to 100.
    const qint64 durationSeconds = duration_cast<seconds>(duration).count();
    if (durationSeconds < 1)
        return std::nullopt;
    const qint64 positionSeconds = duration_cast<seconds>(position).count();
    return double(positionSeconds) / double(durationSeconds) * 100.0;
}

void VideoPlayerHelper::periodicSave(const QVariantMap &item, milliseconds duration, milliseconds position,
                                     const EpisodeValues &episode)
{
    const std::optional<double> progress = progressPercent(duration, position);
    // An unknown duration gives no progress and so saves nothing. The limits leave out a title
    // barely begun or almost finished.
    if (progress && *progress >= 1.0 && *progress <= 99.0)
        savePlaybackPosition(item, duration, position, episode);
}

void VideoPlayerHelper::savePlaybackPosition(const QVariantMap &item, milliseconds duration,
                                             milliseconds position, const EpisodeValues &episode)
{
    // Saving is a side job of playback, so neither a missing controller nor an exception thrown by
    // this call may reach the caller.
    try {
        LastWatchedController *controller = lastWatchedController();
        if (!controller)
            return;
        // Duration comes before position and both have the same type, so swapping them would still
        // compile.
        controller->saveContinueWatching(item, { duration, position, episode.episodeId, episode.episodeNumber,
                                                 episode.seasonNumber });
    } catch (const std::exception &failure) {
        qCWarning(lcVideoPlayerHelper) << "Saving the playback position failed:" << failure.what();
    } catch (...) {
        qCWarning(lcVideoPlayerHelper) << "Saving the playback position failed";
    }
}

std::optional<seconds> VideoPlayerHelper::getSavedPosition(const QString &contentId,
                                                           const std::optional<QString> &episodeId)
{
    // The result is used without a null check, so unlike saving, reading needs a registered
    // controller.
    const auto entry = Registry::global().find<LastWatchedController>()->continueWatchingEntry(contentId, episodeId);
    if (!entry)
        return std::nullopt;
    return seconds(entry->value(QStringLiteral("position_seconds")).toLongLong());
}

bool VideoPlayerHelper::hasSavedProgress(const QString &contentId, const std::optional<QString> &episodeId)
{
    // An entry saved at 0 seconds counts as progress too, because the test is for the entry and
    // not for its position.
    return getSavedPosition(contentId, episodeId).has_value();
}

void VideoPlayerHelper::removeSavedProgress(const QString &contentId, const std::optional<QString> &episodeId)
{
    // A missing episode id is passed as an invalid QVariant, which keeps it distinct from an id
    // that is an empty text.
    Registry::global().find<LastWatchedController>()->removeContinueWatching(
            contentId, episodeId ? QVariant(*episodeId) : QVariant());
}

void VideoPlayerHelper::markAsCompleted(const QString &contentId, const std::optional<QString> &episodeId)
{
    // A finished title needs no resume point, so completion is recorded by dropping the entry.
    removeSavedProgress(contentId, episodeId);
}

DialogRequest *VideoPlayerHelper::openResumeDialog(seconds position, const QString &title,
                                                   const std::optional<QString> &episodeInfo)
{
    DialogRequest::Spec spec;
    spec.title = QStringLiteral("Resume Watching?");
    spec.details = episodeInfo.value_or(QString());
    spec.message = QStringLiteral("Resume from %1?").arg(formatDuration(position));
    spec.look = QStringLiteral("dark");
    spec.dismissible = true;
    spec.buttons.push_back({ QStringLiteral("Start Over"), DialogButton::TextGrey, {}, true, false });
    spec.buttons.push_back({ QStringLiteral("Resume"), DialogButton::FilledAccent, {}, true, true });
    // The spec is moved away here and must not be read afterwards. The title goes onto the
    // returned request instead.
    DialogRequest *request = DialogService::instance().show(std::move(spec));
    request->setLead(title);
    return request;
}

QCoro::Task<bool> VideoPlayerHelper::showResumeDialog(seconds position, const QString &title,
                                                      const std::optional<QString> &episodeInfo)
{
    // The reference parameters are read before the coroutine suspends. After the co_await the
    // caller's objects may be gone, so don't use them there.
    DialogRequest *request = openResumeDialog(position, title, episodeInfo);
    const QVariant answer = co_await untilClosed(request);
    // An invalid answer converts to false, so closing the dialog without a choice has the same
    // result as "Start Over".
    co_return answer.toBool();
}

QString VideoPlayerHelper::formatDuration(seconds duration)
{
    // For example, 3725 seconds give 3725 / 3600 = 1 hour, 62 % 60 = 2 minutes and 5 seconds. Once
    // a larger unit is shown, the smaller ones stay even at zero, as in "1h 0m 0s".
    const qint64 total = duration.count();
    const qint64 hours = total / 3600;
    const qint64 minutes = total / 60 % 60;
    const qint64 secs = total % 60;
    if (hours > 0)
        return QStringLiteral("%1h %2m %3s").arg(hours).arg(minutes).arg(secs);
    if (minutes > 0)
        return QStringLiteral("%1m %2s").arg(minutes).arg(secs);
    return QStringLiteral("%1s").arg(secs);
}
