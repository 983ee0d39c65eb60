#pragma once

#include "download_job.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// The downloader's task database: one SQLite file (WAL, synchronous=FULL)
// with one record per task. Only the downloader that opened it writes to it,
// from the thread that opened it.
//
// The Authorization header is never written: a record keeps the request
// headers without it, so a job read back needs fresh credentials before it
// can be resumed.
class DownloadTaskStore
{
public:
    explicit DownloadTaskStore(QString filePath);
    ~DownloadTaskStore();
    DownloadTaskStore(const DownloadTaskStore &) = delete;
    DownloadTaskStore &operator=(const DownloadTaskStore &) = delete;

    // Creates the file and its folder when missing.
    bool open();
    bool isOpen() const;
    QString filePath() const { return m_filePath; }
    QString lastError() const { return m_lastError; }

    // A new record; false when the id is taken.
    bool insert(const DownloadJob &job);
    // These change an existing record only; an absent id stays absent (and
    // updateStatus answers false).
    bool updateStatus(const QString &taskId, DownloadJobStatus status, std::optional<double> progress);
    bool updateProgress(const QString &taskId, double progress, qint64 expectedFileSize);
    bool updateHeaders(const QString &taskId, const DownloadHeaders &headers);
    // What identifies the version of the resource the partial data came from
    // (its ETag, else its Last-Modified, and its length); empty when none.
    bool updateValidator(const QString &taskId, const QString &validator);
    QString validator(const QString &taskId) const;

    std::optional<DownloadJob> find(const QString &taskId) const;
    // Ordered by task id, that is by age.
    QList<DownloadJob> all() const;
    bool remove(const QString &taskId);
    bool removeAll();

private:
    bool exec(const QString &statement, const QVariantList &values, int *rowsChanged = nullptr);
    bool fail(const QString &reason) const;

    QString m_filePath;
    QString m_connectionName;
    QSqlDatabase m_database;
    mutable QString m_lastError;
};
