/*
 * Sorts download states into the groups callers decide by, and derives a job's paths, storable
 * headers and changed copies. The groups overlap: waitingToRetry is both active and resumable,
 * while paused is resumable and ongoing but not active. The with... methods leave the job they are
 * called on untouched.
 */
#include "download_job.h"

#include <QDir>

namespace downloadstatus {

QString displayText(DownloadJobStatus status)
{
    switch (status) {
    case DownloadJobStatus::enqueued:
        return QStringLiteral("In Queue");
    case DownloadJobStatus::running:
        return QStringLiteral("Running");
    case DownloadJobStatus::complete:
        return QStringLiteral("Completed");
    case DownloadJobStatus::notFound:
        return QStringLiteral("Not Found");
    case DownloadJobStatus::failed:
        return QStringLiteral("Failed");
    case DownloadJobStatus::canceled:
        return QStringLiteral("Canceled");
    case DownloadJobStatus::waitingToRetry:
        return QStringLiteral("Retrying");
    case DownloadJobStatus::paused:
        return QStringLiteral("Paused");
    }
    return {};
}

DownloadJobStatus fromPosition(int position)
{
    // Guards the cast against stored numbers without an enumerator: 7 reads as paused, 8 or -1 as
    // failed. kCount has to grow with the enum, or a new last state would read as failed.
    if (position < 0 || position >= kCount)
        return DownloadJobStatus::failed;
    return static_cast<DownloadJobStatus>(position);
}

bool isActive(DownloadJobStatus status)
{
    return status == DownloadJobStatus::running || status == DownloadJobStatus::enqueued
        || status == DownloadJobStatus::waitingToRetry;
}

bool isOngoing(DownloadJobStatus status)
{
    return isActive(status) || status == DownloadJobStatus::paused;
}

bool isResumable(DownloadJobStatus status)
{
    return status == DownloadJobStatus::failed || status == DownloadJobStatus::paused
        || status == DownloadJobStatus::waitingToRetry;
}

bool isStillDownloading(DownloadJobStatus status)
{
    // Failed and canceled count here too, unlike in isOngoing().
    return status != DownloadJobStatus::complete && status != DownloadJobStatus::notFound;
}

} // namespace downloadstatus

QString DownloadJob::folderPath() const
{
    // With "/data" and "a/../b" this gives "/data/b". The directory has to be relative, because
    // QDir::filePath() returns an absolute path unchanged and the base would be dropped.
    return QDir::cleanPath(QDir(baseDirectory).filePath(directory));
}

QString DownloadJob::filePath() const
{
    return QDir(folderPath()).filePath(filename);
}

DownloadHeaders DownloadJob::headersWithoutCredentials() const
{
    DownloadHeaders kept;
    for (const DownloadHeader &header : headers) {
        // Header names ignore case in HTTP, so "authorization" is left out as well, and so is
        // every repeat of it. The others keep their order.
        if (header.first.compare("Authorization", Qt::CaseInsensitive) != 0)
            kept.append(header);
    }
    return kept;
}

bool DownloadJob::hasHeader(const QByteArray &name) const
{
    for (const DownloadHeader &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

DownloadJob DownloadJob::withHeaders(DownloadHeaders fresh) const
{
    DownloadJob copy = *this;
    copy.headers = std::move(fresh);
    return copy;
}

DownloadJob DownloadJob::withStatus(DownloadJobStatus newStatus) const
{
    DownloadJob copy = *this;
    copy.status = newStatus;
    return copy;
}

DownloadJob DownloadJob::withProgress(double newProgress) const
{
    DownloadJob copy = *this;
    copy.progress = newProgress;
    return copy;
}
