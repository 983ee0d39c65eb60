#pragma once

#include "download_job.h"
#include "download_task_id.h"
#include "download_task_store.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class DownloadTransfer;
class QNetworkAccessManager;
class QTimer;

// The desktop's background downloader: queued jobs transferred over HTTP a
// few at a time, each straight into a partial file of its own beside the
// downloads, resumed from the bytes on disk, retried by itself after network
// failures; every job and its state kept in the task database.
//
// Reports (status changes and progress steps) go to one listener for the
// life of the process. Reports made while nobody listens are kept and handed
// over by deliverKeptReports(). A listener is always called from the event
// loop, never from inside a call to the downloader.
//
// The request headers of a job, Authorization included, live in memory only;
// the task database keeps them without it. A job read back from the database
// is resumed with headers given by the caller.
class BackgroundDownloader : public QObject
{
    Q_OBJECT
public:
    using RetryDelay = std::function<std::chrono::milliseconds(int retry)>;

    struct Options
    {
        QString databasePath;              // defaultDatabasePath() when empty
        int maxParallelTransfers = 4;
        std::chrono::milliseconds requestTimeout { std::chrono::hours(8) };
        RetryDelay retryDelay;             // 2 s doubled per retry up to 64 s when empty
        DownloadTaskIds::MillisecondClock clock;
    };

    BackgroundDownloader(QNetworkAccessManager *network, Options options, QObject *parent = nullptr);
    ~BackgroundDownloader() override;

    static QString defaultDatabasePath();
    // The name a job's data has until the last byte is on disk: hidden, beside
    // the job's file, named by the task id.
    static QString partialPath(const DownloadJob &job);

    // An inactivity limit for every request.
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_options.requestTimeout = timeout; }
    std::chrono::milliseconds requestTimeout() const { return m_options.requestTimeout; }

    // Opens the task database. A stored job whose file is already at its final
    // name is reported complete; one whose transfer ended with an earlier
    // process is reported waiting to retry, to be resumed with fresh headers.
    bool trackTasks();
    bool isTracking() const { return m_store.isOpen(); }
    QString lastError() const { return m_store.lastError(); }

    // The new job's id, or empty when it was refused: a bad file name or
    // folder, the task database not open, or another job still downloading to
    // the same file.
    QString enqueue(DownloadJob job);
    // Starts a stored job again (failed, paused, waiting to retry, or
    // cancelled) with the job's headers. A job already queued or transferring
    // takes the new headers for its next request; it never gets a second
    // transfer.
    QCoro::Task<bool> resume(DownloadJob job);
    // Stops the transfer and keeps the partial data.
    QCoro::Task<bool> pause(const QString &taskId);
    // Stops the transfer and removes the partial data. Once it returns nothing
    // writes into the job's files any more.
    QCoro::Task<bool> cancel(const QString &taskId);

    QList<DownloadJob> allRecords() const;
    std::optional<DownloadJob> record(const QString &taskId) const;
    // Ends the transfer, removes the partial data and the record. Reports that
    // arrive for the job afterwards are dropped.
    QCoro::Task<bool> deleteRecord(const QString &taskId);
    QCoro::Task<bool> deleteAllRecords();
    // Changes a stored record's state (and tells the listener).
    bool updateRecordStatus(const QString &taskId, DownloadJobStatus status);

    QString filePath(const DownloadJob &job) const { return job.filePath(); }

    // False when a listener is already attached.
    bool setUpdateListener(QObject *context, std::function<void(const DownloadUpdate &)> listener);
    bool hasListener() const { return static_cast<bool>(m_listener); }
    // Hands the kept reports to the listener, in the order they were made.
    void deliverKeptReports();
    int keptReportCount() const { return m_kept.size(); }
    int runningTransfers() const { return m_transfers.size(); }

private:
    struct Live;

    void schedule();
    void restoreLiveHeaders(DownloadJob &job) const;
    void startTransfer(const QString &taskId);
    void onProgress(const QString &taskId, qint64 written, qint64 total);
    void onFinished(const QString &taskId, int kind, int httpStatus, const QString &reason);
    QCoro::Task<> stopTransfer(const QString &taskId);
    void setStatus(const QString &taskId, DownloadJobStatus status, int httpStatus = 0,
                   const QString &reason = {});
    void report(DownloadUpdate update);
    void flushReports();
    std::chrono::milliseconds retryDelay(int retry) const;
    bool targetTaken(const DownloadJob &job) const;

    QNetworkAccessManager *m_network;
    Options m_options;
    DownloadTaskStore m_store;
    DownloadTaskIds m_ids;
    QHash<QString, std::shared_ptr<Live>> m_live;   // jobs this process knows headers for
    QHash<QString, DownloadTransfer *> m_transfers; // the transfers running
    QList<QString> m_queue;                         // ids waiting for a slot
    QPointer<QObject> m_listenerContext;
    std::function<void(const DownloadUpdate &)> m_listener;
    QList<DownloadUpdate> m_kept;
    QList<DownloadUpdate> m_outbox;
    bool m_flushPosted = false;
};
