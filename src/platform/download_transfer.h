#pragma once

#include "download_job.h"

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// One HTTP transfer of one job's file. The bytes go straight to the job's
// partial file as they arrive; a transfer that starts with partial data on
// disk asks for the rest with Range and keeps it only when the answer's
// Content-Range starts where the data ends and the resource is the version the
// data came from; otherwise it starts again from zero. When the last byte is
// written the partial file is synced to disk and only then renamed to the
// job's file, so a file under its final name is always whole.
class DownloadTransfer : public QObject
{
    Q_OBJECT
public:
    struct Outcome
    {
        enum class Kind {
            Complete,  // the file is at its final name
            Retryable, // a dropped connection, a time-out, a server error
            Failed,    // refused: credentials, a bad request, a local failure
            NotFound,
            Stopped,   // paused or cancelled by the owner
        };
        Kind kind = Kind::Failed;
        int httpStatus = 0;
        QString reason;
    };

    DownloadTransfer(QNetworkAccessManager *network, DownloadJob job, QString partialPath,
                     QString storedValidator, std::chrono::milliseconds timeout, QObject *parent = nullptr);
    ~DownloadTransfer() override;

    void start();
    // Ends the transfer; once the task has finished nothing writes to the
    // partial file any more. A transfer already syncing its finished file
    // completes that first (and then reports Complete, not Stopped).
    QCoro::Task<> stop();
    bool isFinalizing() const { return m_finalizing; }
    qint64 bytesOnDisk() const { return m_written; }
    qint64 expectedSize() const { return m_total; }
    // New headers for the next request (a restart keeps the same transfer).
    void setHeaders(const DownloadHeaders &headers) { m_job.headers = headers; }

Q_SIGNALS:
    void progressed(qint64 bytesOnDisk, qint64 expectedSize);
    // The version of the resource the partial data now comes from.
    void validatorLearnt(const QString &validator);
    void finished(const DownloadTransfer::Outcome &outcome);

private:
    void sendRequest();
    void onHeaders();
    void onData();
    void onReplyFinished();
    void restartFromZero();
    QCoro::Task<> finalize();
    void finish(Outcome outcome);
    void dropReply();

    QNetworkAccessManager *m_network;
    DownloadJob m_job;
    QString m_partialPath;
    QString m_validator;
    std::chrono::milliseconds m_timeout;
    QFile m_file;
    QPointer<QNetworkReply> m_reply;
    qint64 m_offset = 0;   // where the current answer's body starts
    qint64 m_written = 0;  // bytes in the partial file
    qint64 m_total = -1;   // the whole file's length, once known
    bool m_headersChecked = false;
    bool m_restarted = false;
    bool m_done = false;
    bool m_finalizing = false;
    std::optional<Outcome> m_pending; // decided while the reply still runs
    QByteArray m_buffer;
};
