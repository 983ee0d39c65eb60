#pragma once

#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <optional>

class DownloadController;

// The download starters: they turn a catalogue record (a film, or a series
// with its seasons and episodes) into download jobs. Each checks the record,
// makes sure storage may be used, builds the file name and the descriptive
// values, refuses a file that is still downloading and hands the job to
// DownloadController::startDownload. Refusals are shown as dialogs; the result
// tells the caller whether a job was really queued.
namespace download_video {

// The registered controller; one is made and registered when there is none.
DownloadController *downloadController();

// The new job's id, or nothing when no job was queued.
QCoro::Task<std::optional<QString>> startDownload(QVariantMap film);
QCoro::Task<std::optional<QString>> startEpisodeDownload(QVariantMap series, int seasonIndex, int episodeIndex);
// Asks for confirmation, then queues every published episode 100 ms apart.
// Ends when the user has answered and the episodes are queued; the result is
// the number of episodes queued (0 when cancelled or refused).
QCoro::Task<int> downloadAllSeriesEpisodes(QVariantMap series);

// Whether a job of that file name is still downloading (any state but
// complete and not found).
bool isAlreadyDownloading(const QString &fileName, const QString &url);
QCoro::Task<bool> ensureStoragePermission();
// Creates the download folder when missing and returns it.
QString ensureDownloadDirectory();

} // namespace download_video
