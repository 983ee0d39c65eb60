#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <utility>

// The eight states of a download. The task database stores a state by its
// position, so the order of the enumerators never changes.
enum class DownloadJobStatus {
    enqueued = 0,   // accepted, waiting for a transfer slot
    running,        // transferring
    complete,       // the whole file is stored under its final name
    notFound,       // the server says the file does not exist
    failed,         // the downloader gave up after its own retries
    canceled,       // cancelled; its partial data is gone
    waitingToRetry, // failed once; the downloader retries by itself
    paused,         // stopped with its partial data kept; can be resumed
};

namespace downloadstatus {

inline constexpr int kCount = 8;

// "In Queue", "Running", "Completed", ...
QString displayText(DownloadJobStatus status);
// A stored position outside 0..7 reads as failed.
DownloadJobStatus fromPosition(int position);

// running, enqueued, waitingToRetry
bool isActive(DownloadJobStatus status);
// the active states and paused
bool isOngoing(DownloadJobStatus status);
// failed, paused, waitingToRetry
bool isResumable(DownloadJobStatus status);
// every state but complete and notFound
bool isStillDownloading(DownloadJobStatus status);

} // namespace downloadstatus

// Progress values below zero are codes for the outcomes without a fraction.
namespace downloadprogress {
inline constexpr double kFailed = -1.0;
inline constexpr double kCanceled = -2.0;
inline constexpr double kNotFound = -3.0;
inline constexpr double kWaitingToRetry = -4.0;
inline constexpr double kPaused = -5.0;
} // namespace downloadprogress

// One request header; the order of a header list is the order sent.
using DownloadHeader = std::pair<QByteArray, QByteArray>;
using DownloadHeaders = QList<DownloadHeader>;

// One download: what was queued and where it stands. The file lands at
// baseDirectory / directory / filename.
struct DownloadJob
{
    QString taskId;
    QString url;
    QString filename;
    QString displayName;
    DownloadHeaders headers;
    QString requestMethod = QStringLiteral("GET");
    QString baseDirectory;              // an absolute folder
    QString directory;                  // relative to baseDirectory
    QString group = QStringLiteral("default");
    int retries = 0;                    // automatic retries inside the downloader
    bool allowPause = true;
    bool requiresWiFi = false;
    int priority = 5;                   // 0 goes first, 10 last
    QString metaData;
    QDateTime creationTime;

    DownloadJobStatus status = DownloadJobStatus::enqueued;
    double progress = 0.0;
    qint64 expectedFileSize = -1;

    // The folder the file lands in, and the file itself.
    QString folderPath() const;
    QString filePath() const;
    // The headers without Authorization: what may be written to disk.
    DownloadHeaders headersWithoutCredentials() const;
    // Whether a header of that name (compared without case) is present.
    bool hasHeader(const QByteArray &name) const;

    // A copy with other headers; everything else, the creation time included,
    // stays.
    DownloadJob withHeaders(DownloadHeaders fresh) const;
    DownloadJob withStatus(DownloadJobStatus newStatus) const;
    DownloadJob withProgress(double newProgress) const;
};

// One report of the update stream: a status change or a progress step.
struct DownloadUpdate
{
    enum class Kind { Status, Progress };

    Kind kind = Kind::Status;
    QString taskId;
    DownloadJobStatus status = DownloadJobStatus::enqueued;
    double progress = 0.0;
    qint64 expectedFileSize = -1;
    // With a failed status: the HTTP status that ended it (0 for a network
    // failure), so that a caller can tell refused credentials apart.
    int httpStatus = 0;
    QString reason;
};

Q_DECLARE_METATYPE(DownloadJob)
