#pragma once

#include "platform/background_downloader.h"
#include "platform/controller.h"
#include "platform/download_job.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class DownloadClock;
class MediaCredentials;

// The values a start describes a download with, stored as the job's metadata.
struct DownloadStartValues
{
    std::optional<QString> contentTitle;
    std::optional<QString> duration;
    std::optional<int> episodeNumber;
    std::optional<QString> episodeTitle;
    std::optional<QStringList> genres;
    std::optional<QString> overview;
    int priority = 0;
    std::optional<QString> rating;
    std::optional<QString> releaseYear;
    std::optional<int> seasonNumber;
    std::optional<QString> seriesTitle;
};

// Owns the application's downloads: creates every job in the background
// downloader, mirrors the downloader's records for the screens together with
// what the downloader does not keep (display order, retry counts, speeds,
// times remaining), resumes failed jobs with fresh media-server credentials,
// and keeps the download folder tidy.
//
// `init` sets up the process's downloader once before the controller is
// registered; a controller built without arguments uses that downloader, the
// credentials kept by Constants, the folder of Constants::getSavedDir and the
// system clock.
class DownloadController : public Controller
{
    Q_OBJECT
    Q_PROPERTY(qint64 totalDownloadedBytes READ totalDownloadedBytes NOTIFY totalDownloadedBytesChanged)
public:
    static constexpr int kRetryIntervalMs = 120 * 1000;
    static constexpr int kCleanupIntervalMs = 1800 * 1000;
    static constexpr std::chrono::seconds kRequestTimeout { 28800 };
    static constexpr int kMaxResumeAttempts = 8;
    static constexpr int kCompletedKept = 50;
    static constexpr int kDownloaderRetries = 10;

    struct Dependencies
    {
        BackgroundDownloader *downloader = nullptr;
        MediaCredentials *credentials = nullptr;
        QString downloadFolder; // absolute
        DownloadClock *clock = nullptr;
    };

    // Configures the downloader (the process's own one when none is given),
    // turns on task tracking, asks for the kept reports and starts the
    // resumption timer. Runs once per process; later calls do nothing.
    static void init(BackgroundDownloader *downloader = nullptr);
    static BackgroundDownloader *processDownloader();
    static const QTimer *retryTimer();

    DownloadController();
    explicit DownloadController(Dependencies dependencies);

    void onInit() override;
    void onClose() override;

    // Creating jobs.
    QCoro::Task<std::optional<QString>> startDownload(QString url, QString fileName, QString thumbnail,
                                                      DownloadStartValues values);
    // The request headers; without Authorization and User-Agent when the
    // credentials cannot be had. Never fails.
    QCoro::Task<DownloadHeaders> getAuthHeaders();
    static QString metadataText(const QString &thumbnail, const DownloadStartValues &values);

    // Reports, retries, resumption.
    void handleUpdateListener();
    QCoro::Task<> resumeFailedOrPausedDownloads();
    QCoro::Task<> refreshTasks();
    QCoro::Task<> cleanupOldCompletedTasks();
    // One pass of the resumption timer: failed jobs under the attempt limit.
    QCoro::Task<> runResumptionPass();
    static QString formatSpeed(double bytesPerSecond);
    static QString formatETA(qint64 seconds);
    static QString formatFileSize(qint64 bytes);
    // 3 s × (attempts × 1.3)
    static std::chrono::milliseconds resumeDelay(int attempts);

    // What the user does to one job (the downloads screen).
    QCoro::Task<bool> pauseTask(QString taskId);
    QCoro::Task<bool> resumeTask(QString taskId);
    QCoro::Task<bool> cancelTask(QString taskId);

    // Housekeeping.
    QCoro::Task<> handleRefresh();
    QCoro::Task<> reorderTask(QString taskId, int position);
    QCoro::Task<> moveTaskToTop(QString taskId);
    QCoro::Task<> moveTaskToBottom(QString taskId);
    QCoro::Task<> deleteSelectedDownloads(QStringList taskIds);
    QCoro::Task<> deleteAllDownloads(bool completed = false, bool ongoing = false);
    // Throws when the download folder cannot be emptied.
    QCoro::Task<> clearAllDownloads();
    QCoro::Task<QVariantMap> calculateStorageUsage();

    // The finished file of a job: at its path, or else a file in the same
    // folder named exactly as the job's file (without case) or as its id with
    // any extension; empty when there is none. Partial data never counts.
    QString findDownloadedFile(const DownloadJob &job) const;

    // Totals the size of every file under the download folder.
    void calculateTotalDownloadedSize();

    QString downloadFolder() const { return m_folder; }
    BackgroundDownloader *downloader() const { return m_downloader; }
    const QList<DownloadJob> &tasks() const { return m_tasks; }
    std::optional<DownloadJob> task(const QString &taskId) const;
    const QHash<QString, double> &progress() const { return m_progress; }
    const QHash<QString, double> &speeds() const { return m_speeds; }
    const QHash<QString, qint64> &timeRemaining() const { return m_timeRemaining; }
    const QHash<QString, qint64> &expectedSizes() const { return m_expectedSizes; }
    const QHash<QString, int> &retryAttempts() const { return m_retryAttempts; }
    const QHash<QString, QDateTime> &lastRetryTimes() const { return m_lastRetryTimes; }
    qint64 totalDownloadedBytes() const { return m_totalBytes; }
    const QTimer &cleanupTimer() const { return m_cleanupTimer; }

    // A report as the update stream delivers it (public for the stream's
    // listener and for tests that feed reports).
    QCoro::Task<> handleUpdate(DownloadUpdate update);

Q_SIGNALS:
    void tasksChanged();
    void progressChanged();
    void speedsChanged();
    void timeRemainingChanged();
    void expectedSizesChanged();
    void totalDownloadedBytesChanged();

private:
    QCoro::Task<> updateStatus(DownloadUpdate update);
    void updateProgress(const QString &taskId, double progress, qint64 expectedSize);
    void takeSpeedSample(const QString &taskId, qint64 bytes, qint64 expectedSize);
    QCoro::Task<> handleFailure(QString taskId);
    QCoro::Task<> resumeFailedJob(QString taskId);
    void setTasks(const QList<DownloadJob> &records);
    void forgetFigures(const QString &taskId);
    QString fileNameOf(const QString &taskId) const;
    QCoro::Task<> removeJob(DownloadJob job);
    bool folderHoldsFile(const QString &fileName) const;

    QPointer<BackgroundDownloader> m_downloader;
    MediaCredentials *m_credentials;
    QString m_folder;
    DownloadClock *m_clock;

    QList<DownloadJob> m_tasks;
    QHash<QString, double> m_progress;
    QHash<QString, double> m_speeds;
    QHash<QString, qint64> m_timeRemaining;
    QHash<QString, qint64> m_expectedSizes;
    QHash<QString, int> m_retryAttempts;
    QHash<QString, QDateTime> m_lastRetryTimes;
    QHash<QString, QDateTime> m_speedSampleTimes;
    QHash<QString, qint64> m_speedSampleBytes;
    QTimer m_cleanupTimer;
    qint64 m_totalBytes = 0;
};
