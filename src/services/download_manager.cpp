/*
 * Chooses the download starter for a request from the details screen and reports failures as snack
 * bars. The starters answer differently, with an optional job id or with a count of queued
 * episodes; both are reduced to one flag, and the caller's callback depends on it.
 */
#include "download_manager.h"

#include "download_video.h"

#include "utils/feedback.h"

#include <stdexcept>

QCoro::Task<> DownloadManager::handleDownload(bool isEpisode, QVariantMap item, std::function<void()> onStarted,
                                              std::optional<int> seasonIndex, std::optional<int> episodeIndex)
{
    bool queued = false;
    try {
        if (isEpisode) {
            if (!seasonIndex || !episodeIndex)
                throw std::invalid_argument("an episode needs its season and episode positions");
            queued = (co_await download_video::startEpisodeDownload(item, *seasonIndex, *episodeIndex)).has_value();
        } else if (!item.value(QStringLiteral("seasons")).toList().isEmpty()) {
            queued = co_await download_video::downloadAllSeriesEpisodes(item) > 0;
        } else {
            queued = (co_await download_video::startDownload(item)).has_value();
        }
    } catch (...) {
        ShowSnackBar::showPlainSnackBar(QStringLiteral("Download Failed"));
        co_return;
    }
    // Not an error: the starters show their own dialogs for the records they refuse, so no
    // "Download Failed" is added here.
    if (!queued || !onStarted)
        co_return;
    try {
        onStarted();
    } catch (...) {
        ShowSnackBar::showPlainSnackBar(QStringLiteral("Download Failed"));
    }
}

void DownloadService::showDownloadStarted()
{
    ShowSnackBar::showPlainSnackBar(QStringLiteral("Download Started"));
}
