#pragma once

#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class DialogRequest;

// The one way playback progress reaches the continue-watching list of
// LastWatchedController: the players save and clear resume points here, and
// the play hand-off asks whether a title has one. Positions and durations
// count in whole seconds (truncated) wherever they are compared.
class VideoPlayerHelper
{
public:
    VideoPlayerHelper() = delete;

    // The episode a series' resume point belongs to.
    struct EpisodeValues
    {
        std::optional<QString> episodeId;
        std::optional<int> episodeNumber;
        std::optional<int> seasonNumber;
    };

    // Whole seconds of position over whole seconds of duration, times 100;
    // none when the duration is below one second.
    static std::optional<double> progressPercent(std::chrono::milliseconds duration,
                                                 std::chrono::milliseconds position);

    // Saves only from 1 % to 99 % (both included); failures are swallowed.
    static void periodicSave(const QVariantMap &item, std::chrono::milliseconds duration,
                             std::chrono::milliseconds position, const EpisodeValues &episode = {});
    // Hands everything to the controller unchecked; failures are swallowed.
    static void savePlaybackPosition(const QVariantMap &item, std::chrono::milliseconds duration,
                                     std::chrono::milliseconds position, const EpisodeValues &episode = {});

    // The saved position (whole seconds; 0 when the entry holds none), or
    // none without an entry.
    static std::optional<std::chrono::seconds> getSavedPosition(const QString &contentId,
                                                                const std::optional<QString> &episodeId = {});
    static bool hasSavedProgress(const QString &contentId, const std::optional<QString> &episodeId = {});
    // Without an episode id every entry of the title goes.
    static void removeSavedProgress(const QString &contentId, const std::optional<QString> &episodeId = {});
    static void markAsCompleted(const QString &contentId, const std::optional<QString> &episodeId = {});

    // "Resume Watching?": true for "Resume", false for "Start Over" or a tap outside.
    static QCoro::Task<bool> showResumeDialog(std::chrono::seconds position, const QString &title,
                                              const std::optional<QString> &episodeInfo = {});
    // The same question, for callers that must be able to close it themselves
    // (a player that goes while it is shown). Its result is true for "Resume".
    static DialogRequest *openResumeDialog(std::chrono::seconds position, const QString &title,
                                           const std::optional<QString> &episodeInfo = {});

    // "1h 2m 5s", "1m 1s", "59s": the position text of the question.
    static QString formatDuration(std::chrono::seconds duration);
};
