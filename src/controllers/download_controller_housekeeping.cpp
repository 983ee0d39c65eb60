// Reloading, ordering, deleting and measuring the downloads.
#include "download_controller.h"

#include "download_controller_log.h"

#include "platform/background_downloader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <stdexcept>

// Reloads the mirror through refreshTasks and swallows whatever it throws, without a log line, so
// a caller that awaits it always sees it finish normally.
QCoro::Task<> DownloadController::handleRefresh()
{
    try {
        co_await refreshTasks();
    } catch (...) {
    }
}

// Moves one job within m_tasks only; nothing is sent to the downloader. An unknown id leaves the
// list as it is and emits no signal.
QCoro::Task<> DownloadController::reorderTask(QString taskId, int position)
{
    const auto it = std::find_if(m_tasks.begin(), m_tasks.end(),
                                 [&taskId](const DownloadJob &job) { return job.taskId == taskId; });
    if (it == m_tasks.end())
        co_return;
    // The job is copied before the erase because erasing invalidates the iterator.
    const DownloadJob job = *it;
    m_tasks.erase(it);
    // The position is an index into the list without the job, and it is clamped after the erase so
    // that the insert stays in range. With [A, B, C], moving A to 2 leaves [B, C], keeps 2 and
    // gives [B, C, A]; moving A to 9 ends the same way.
    const int used = std::clamp(position, 0, int(m_tasks.size()));
    m_tasks.insert(used, job);
    Q_EMIT tasksChanged();
    downloadlog::write(QStringLiteral("Reordered task %1 to position %2").arg(job.displayName).arg(used));
}

QCoro::Task<> DownloadController::moveTaskToTop(QString taskId)
{
    co_await reorderTask(taskId, 0);
}

QCoro::Task<> DownloadController::moveTaskToBottom(QString taskId)
{
    // The size is read before reorderTask erases the job, so size - 1 is the end of the shortened
    // list. An empty list gives -1, which does no harm because reorderTask finds no job and
    // returns before it uses the position.
    co_await reorderTask(taskId, int(m_tasks.size()) - 1);
}

// Stops the job, then removes its record, its partial data and its file, so
// that the space is freed and the title can be downloaded again.
QCoro::Task<> DownloadController::removeJob(DownloadJob job)
{
    // The controller can be destroyed while a coroutine is suspended, so members are touched after
    // an await only once this guarded pointer has been checked.
    QPointer<DownloadController> self(this);
    if (downloadstatus::isOngoing(job.status))
        co_await m_downloader->cancel(job.taskId);
    if (!self || !m_downloader)
        co_return;
    // The job was passed by value, so its path and file name can still be worked out below, after
    // its record is gone.
    co_await m_downloader->deleteRecord(job.taskId);
    if (!self)
        co_return;
    const QString path = m_downloader->filePath(job);
    // A file that is already missing counts as removed. One that exists but cannot be deleted
    // throws, which ends the caller's loop before the remaining jobs are handled.
    if (QFileInfo(path).isFile() && !QFile::remove(path))
        throw std::runtime_error("cannot remove the file " + job.filename.toStdString());
    // forgetFigures leaves the expected size and the last retry time in place, so a full removal
    // has to drop those two itself.
    forgetFigures(job.taskId);
    m_expectedSizes.remove(job.taskId);
    m_lastRetryTimes.remove(job.taskId);
}

// Removes the jobs one after another and turns a failure into a log line instead of passing it on.
// Ids missing from the mirror are skipped. After a failure the remaining ids, the new total and
// the reload are all skipped too.
QCoro::Task<> DownloadController::deleteSelectedDownloads(QStringList taskIds)
{
    if (!m_downloader)
        co_return;
    QPointer<DownloadController> self(this);
    try {
        for (const QString &taskId : taskIds) {
            // task returns a copy, so the job stays valid even if reports rewrite m_tasks while
            // removeJob is suspended.
            const std::optional<DownloadJob> job = task(taskId);
            if (!job)
                continue;
            co_await removeJob(*job);
            if (!self)
                co_return;
        }
        calculateTotalDownloadedSize();
        co_await refreshTasks();
    } catch (...) {
        downloadlog::write(QStringLiteral("Delete failed: ") + downloadlog::failureText(std::current_exception()));
    }
}

// Here "ongoing" covers every job that is not complete, failed and paused ones included. With both
// flags false nothing is selected, and only the total and the mirror are refreshed.
QCoro::Task<> DownloadController::deleteAllDownloads(bool completed, bool ongoing)
{
    if (!m_downloader)
        co_return;
    QPointer<DownloadController> self(this);
    try {
        // The selection is gathered before the first await, because reports handled during a
        // removal can replace m_tasks and would break a loop running over it.
        QList<DownloadJob> selected;
        for (const DownloadJob &job : std::as_const(m_tasks)) {
            const bool isComplete = job.status == DownloadJobStatus::complete;
            if ((ongoing && !isComplete) || (completed && isComplete))
                selected.append(job);
        }
        for (const DownloadJob &job : selected) {
            co_await removeJob(job);
            if (!self)
                co_return;
        }
        calculateTotalDownloadedSize();
        co_await refreshTasks();
    } catch (...) {
        downloadlog::write(QStringLiteral("Delete failed: ") + downloadlog::failureText(std::current_exception()));
    }
}

// Unlike the two delete methods, this one lets its failures reach the caller. The mirror is
// cleared only after the folder and the records have been emptied, so a throw leaves the lists
// shown as they were.
QCoro::Task<> DownloadController::clearAllDownloads()
{
    if (!m_downloader)
        co_return;
    QPointer<DownloadController> self(this);
    // Every job the downloader knows, not only those shown: once each cancel
    // has returned, nothing writes into the folder any more.
    for (const DownloadJob &job : m_downloader->allRecords()) {
        if (downloadstatus::isOngoing(job.status)) {
            co_await m_downloader->cancel(job.taskId);
            if (!self || !m_downloader)
                co_return;
        }
    }
    QDir folder(m_folder);
    if (folder.exists()) {
        if (!folder.removeRecursively())
            throw std::runtime_error("Could not empty the download folder");
        // removeRecursively deletes the folder itself along with its contents, so the folder has
        // to be created again.
        if (!QDir().mkpath(m_folder))
            throw std::runtime_error("Could not create the download folder again");
    }
    if (!co_await m_downloader->deleteAllRecords())
        throw std::runtime_error("Could not empty the task database");
    if (!self)
        co_return;
    m_tasks.clear();
    m_progress.clear();
    m_retryAttempts.clear();
    m_speeds.clear();
    m_timeRemaining.clear();
    m_speedSampleTimes.clear();
    m_speedSampleBytes.clear();
    Q_EMIT tasksChanged();
    Q_EMIT progressChanged();
    Q_EMIT speedsChanged();
    Q_EMIT timeRemainingChanged();
    calculateTotalDownloadedSize();
    co_await refreshTasks();
}

QString DownloadController::findDownloadedFile(const DownloadJob &job) const
{
    const QString expected = m_downloader ? m_downloader->filePath(job) : job.filePath();
    if (QFileInfo(expected).isFile())
        return expected;
    const QFileInfo where(expected);
    // Sorting by name makes the choice repeatable when several files match: the first in name
    // order is returned.
    const QFileInfoList entries = QDir(where.path()).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // completeBaseName cuts off only the last suffix. For the id "a1", the file "a1.mp4"
        // matches, while "a1.mp4.part" yields "a1.mp4" and does not.
        if (name.compare(job.filename, Qt::CaseInsensitive) == 0 || entry.completeBaseName() == job.taskId)
            return entry.absoluteFilePath();
    }
    return {};
}

// Measures the files of the completed jobs in the mirror and counts the jobs by state. It does not
// throw for a failure inside the calculation: the map then has the same keys with zeros and the
// text "Error".
QCoro::Task<QVariantMap> DownloadController::calculateStorageUsage()
{
    QVariantMap summary;
    try {
        QList<DownloadJob> completed;
        for (const DownloadJob &job : std::as_const(m_tasks)) {
            if (job.status == DownloadJobStatus::complete)
                completed.append(job);
        }
        downloadlog::write(QStringLiteral("Calculating storage for %1 completed tasks").arg(completed.size()));
        qint64 total = 0;
        int files = 0;
        // Jobs that share a path are measured once, but completedDownloads still counts each job.
        // Three completed jobs, two sharing a 100-byte file and one without a file, give totalSize
        // 100, fileCount 1 and completedDownloads 3.
        QSet<QString> counted;
        for (const DownloadJob &job : completed) {
            const QString path = m_downloader ? m_downloader->filePath(job) : job.filePath();
            if (counted.contains(path))
                continue;
            const QFileInfo info(path);
            if (!info.isFile())
                continue;
            total += info.size();
            ++files;
            counted.insert(path);
            downloadlog::write(QStringLiteral("Found file: %1, size: %2 bytes").arg(path).arg(info.size()));
        }
        downloadlog::write(QStringLiteral("Total storage calculated: %1 bytes, %2 files").arg(total).arg(files));
        auto count = [this](auto predicate) {
            return int(std::count_if(m_tasks.begin(), m_tasks.end(), predicate));
        };
        summary = {
            { QStringLiteral("totalSize"), total },
            { QStringLiteral("totalSizeFormatted"), formatFileSize(total) },
            { QStringLiteral("fileCount"), files },
            { QStringLiteral("completedDownloads"), int(completed.size()) },
            { QStringLiteral("activeDownloads"),
              count([](const DownloadJob &job) { return downloadstatus::isActive(job.status); }) },
            { QStringLiteral("failedDownloads"),
              count([](const DownloadJob &job) { return job.status == DownloadJobStatus::failed; }) },
            { QStringLiteral("pausedDownloads"),
              count([](const DownloadJob &job) { return job.status == DownloadJobStatus::paused; }) },
        };
    } catch (...) {
        summary = { { QStringLiteral("totalSize"), 0 },          { QStringLiteral("totalSizeFormatted"), QStringLiteral("Error") },
                    { QStringLiteral("fileCount"), 0 },          { QStringLiteral("completedDownloads"), 0 },
                    { QStringLiteral("activeDownloads"), 0 },    { QStringLiteral("failedDownloads"), 0 },
                    { QStringLiteral("pausedDownloads"), 0 } };
    }
    co_return summary;
}
