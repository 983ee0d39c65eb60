#pragma once

#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// The details screen's way into the download starters.
class DownloadManager
{
public:
    // One episode (seasonIndex and episodeIndex required), a whole series
    // (a record with a non-empty "seasons" list) or a film. `onStarted` runs
    // only when a download was really queued; a failure of the starter or of
    // `onStarted` shows "Download Failed".
    static QCoro::Task<> handleDownload(bool isEpisode, QVariantMap item, std::function<void()> onStarted,
                                        std::optional<int> seasonIndex = std::nullopt,
                                        std::optional<int> episodeIndex = std::nullopt);
};

class DownloadService
{
public:
    // The plain snack bar "Download Started", 4 s.
    static void showDownloadStarted();
};
