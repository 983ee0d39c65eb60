/*
 * Runs downloads with a bounded number of transfers at once and keeps each job's state in a store.
 * trackTasks() must open the store first. A job enters by enqueue() or resume(), waits in m_queue,
 * is picked by schedule() and runs as a DownloadTransfer, whose outcome onFinished() turns into
 * completion, failure or a timed retry. Later status changes go through setStatus(), which writes
 * the store before reporting; reports are queued for the listener or kept until there is one.
 * Pausing, cancelling and deleting first await stopTransfer(), during which the state can change.
 */
#include "background_downloader.h"

#include "download_transfer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

// The part of a job that lives in memory beside its stored record. It is shared, so a handler that
// has fetched it can go on using it after m_live drops the entry.
struct BackgroundDownloader::Live
{
    DownloadJob job;
    int retriesUsed = 0;
    int retryGeneration = 0; // a pending retry runs only while this is unchanged
    // Invalid from the start of a transfer until its first progress, so that first report is not
    // held back.
    QElapsedTimer sinceProgress;
};

namespace {

using Kind = DownloadTransfer::Outcome::Kind;

// A file name is one plain name: nothing that leaves the folder.
bool isPlainName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // The backslash is refused too, as it separates folders on Windows.
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(0));
}

bool isSafeRelativeFolder(const QString &folder)
{
    if (QDir::isAbsolutePath(folder) || folder.contains(QLatin1Char('\\')))
        return false;
    // Only a whole ".." segment is refused: "a/../b" fails, while "a..b/c" and an empty folder
    // pass.
    const QStringList segments = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::none_of(segments.begin(), segments.end(), [](const QString &segment) { return segment == QLatin1String(".."); });
}

// Gives the value that replaces the stored progress, or none for the states in which the last
// fraction still counts.
std::optional<double> storedProgressFor(DownloadJobStatus status)
{
    switch (status) {
    case DownloadJobStatus::complete:
        return 1.0;
    case DownloadJobStatus::failed:
        return downloadprogress::kFailed;
    case DownloadJobStatus::canceled:
        return downloadprogress::kCanceled;
    case DownloadJobStatus::notFound:
        return downloadprogress::kNotFound;
    case DownloadJobStatus::waitingToRetry:
        return downloadprogress::kWaitingToRetry;
    case DownloadJobStatus::enqueued:
    case DownloadJobStatus::running:
    case DownloadJobStatus::paused: // keeps its last fraction
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> reportedCodeFor(DownloadJobStatus status)
{
    // Paused has a code for the listener alone; the store keeps the fraction reached.
    if (status == DownloadJobStatus::paused)
        return downloadprogress::kPaused;
    const auto stored = storedProgressFor(status);
    // Codes are negative, so the 1.0 of a complete job drops out here; setStatus() reports that
    // one itself.
    if (stored && *stored < 0)
        return stored;
    return std::nullopt;
}

// Limits a task to about two progress reports a second, apart from the final one.
constexpr qint64 kProgressIntervalMs = 500;

} // namespace

BackgroundDownloader::BackgroundDownloader(QNetworkAccessManager *network, Options options, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_options(std::move(options))
    , m_store(m_options.databasePath.isEmpty() ? defaultDatabasePath() : m_options.databasePath)
    , m_ids(m_options.clock)
{
}

BackgroundDownloader::~BackgroundDownloader()
{
    // The transfers are children; their replies go with them.
    m_listener = nullptr;
}

QString BackgroundDownloader::defaultDatabasePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
            .filePath(QStringLiteral("download_tasks.sqlite"));
}

QString BackgroundDownloader::partialPath(const DownloadJob &job)
{
    // Lies beside the target under a name of its own: task id "x1" in /v gives /v/.x1.part.
    return QDir(job.folderPath()).filePath(QLatin1Char('.') + job.taskId + QStringLiteral(".part"));
}

bool BackgroundDownloader::trackTasks()
{
    // A second call must not repeat the recovery below, which would mark this process's running
    // jobs as waiting to retry.
    if (m_store.isOpen())
        return true;
    if (!m_store.open())
        return false;
    for (const DownloadJob &job : m_store.all()) {
        if (job.status == DownloadJobStatus::complete)
            continue;
        // A target file counts as finished only when no partial file remains; one that does means
        // the rename has not happened.
        if (QFileInfo(job.filePath()).isFile() && !QFileInfo::exists(partialPath(job))) {
            // The last process renamed the finished file but died before it
            // could write the new state.
            setStatus(job.taskId, DownloadJobStatus::complete);
        } else if (job.status == DownloadJobStatus::running || job.status == DownloadJobStatus::enqueued) {
            // Its transfer ended with that process; the headers went with it.
            setStatus(job.taskId, DownloadJobStatus::waitingToRetry);
        }
    }
    return true;
}

bool BackgroundDownloader::targetTaken(const DownloadJob &job) const
{
    // Cleaning makes "/v//a.mp4" and "/v/a.mp4" equal, so two spellings of a path cannot let two
    // jobs write the same file.
    const QString target = QDir::cleanPath(job.filePath());
    const QList<DownloadJob> stored = m_store.all();
    return std::any_of(stored.begin(), stored.end(), [&target](const DownloadJob &other) {
        const bool stillWriting = downloadstatus::isStillDownloading(other.status)
            && other.status != DownloadJobStatus::canceled;
        // Compared as Windows does, without case.
        return stillWriting && QDir::cleanPath(other.filePath()).compare(target, Qt::CaseInsensitive) == 0;
    });
}

QString BackgroundDownloader::enqueue(DownloadJob job)
{
    // A refused job gets an empty id and leaves no trace: the checks come before an id is taken or
    // the store is written.
    if (!m_store.isOpen() || !isPlainName(job.filename) || !isSafeRelativeFolder(job.directory)
        || !QDir::isAbsolutePath(job.baseDirectory) || job.url.isEmpty() || targetTaken(job)) {
        return {};
    }
    job.taskId = m_ids.next();
    job.status = DownloadJobStatus::enqueued;
    job.progress = 0.0;
    job.expectedFileSize = -1;
    if (!job.creationTime.isValid())
        job.creationTime = QDateTime::currentDateTime();
    QDir().mkpath(job.folderPath());
    // Stored before it enters the queue, so a failed insert leaves nothing behind in memory.
    if (!m_store.insert(job))
        return {};
    auto live = std::make_shared<Live>();
    live->job = job;
    m_live.insert(job.taskId, live);
    m_queue.append(job.taskId);
    // Reported directly, since the insert has already written this status.
    report({ DownloadUpdate::Kind::Status, job.taskId, DownloadJobStatus::enqueued, 0.0, -1, 0, {} });
    schedule();
    return job.taskId;
}

QCoro::Task<bool> BackgroundDownloader::resume(DownloadJob job)
{
    const std::optional<DownloadJob> stored = m_store.find(job.taskId);
    // A complete or notFound job cannot be resumed; a failed, canceled or paused one can.
    if (!stored || stored->status == DownloadJobStatus::complete || stored->status == DownloadJobStatus::notFound)
        co_return false;
    m_store.updateHeaders(job.taskId, job.headers);
    // A job already running or queued just gets the new headers. A second queue entry could start
    // a second transfer on the same partial file.
    if (const auto live = m_live.value(job.taskId);
        live && (m_transfers.contains(job.taskId) || m_queue.contains(job.taskId))) {
        live->job.headers = job.headers;
        if (DownloadTransfer *transfer = m_transfers.value(job.taskId))
            transfer->setHeaders(job.headers);
        co_return true;
    }
    // The fresh entry starts with no retries used, so a resumed job has its full number again.
    auto live = std::make_shared<Live>();
    live->job = *stored;
    live->job.headers = job.headers;
    // Moves past the old number, so a retry timer still pending does nothing: if it holds 2, the
    // new entry has 3.
    if (const auto old = m_live.value(job.taskId))
        live->retryGeneration = old->retryGeneration + 1;
    m_live.insert(job.taskId, live);
    m_queue.append(job.taskId);
    // Set before schedule(), so the listener hears enqueued before running.
    setStatus(job.taskId, DownloadJobStatus::enqueued);
    schedule();
    co_return true;
}

// Takes the job out of the queue, voids its pending retry and waits for its transfer to end. The
// status is left to the caller.
QCoro::Task<> BackgroundDownloader::stopTransfer(const QString &taskId)
{
    m_queue.removeAll(taskId);
    if (const auto live = m_live.value(taskId))
        ++live->retryGeneration;
    // Both the transfer and this object can be deleted during the wait, so both are watched.
    QPointer<DownloadTransfer> transfer = m_transfers.value(taskId);
    if (!transfer)
        co_return;
    QPointer<BackgroundDownloader> self(this);
    co_await transfer->stop();
    if (!self)
        co_return;
    // A transfer that finished while it was stopped has taken itself out.
    if (m_transfers.value(taskId) == transfer.data()) {
        m_transfers.remove(taskId);
        transfer->deleteLater();
        // The stopped transfer has freed a place for the next job in the queue.
        schedule();
    }
}

QCoro::Task<bool> BackgroundDownloader::pause(const QString &taskId)
{
    const auto live = m_live.value(taskId);
    // Needs an entry in m_live, so a job left by an earlier process cannot be paused until it is
    // resumed.
    if (!live || !live->job.allowPause)
        co_return false;
    const std::optional<DownloadJob> stored = m_store.find(taskId);
    if (!stored || !downloadstatus::isActive(stored->status))
        co_return false;
    QPointer<BackgroundDownloader> self(this);
    co_await stopTransfer(taskId);
    if (!self)
        co_return false;
    // Read again, because the transfer may have completed while it was being stopped; a finished
    // job must not be marked paused.
    const std::optional<DownloadJob> now = m_store.find(taskId);
    if (!now || now->status == DownloadJobStatus::complete)
        co_return false;
    setStatus(taskId, DownloadJobStatus::paused);
    co_return true;
}

QCoro::Task<bool> BackgroundDownloader::cancel(const QString &taskId)
{
    const std::optional<DownloadJob> stored = m_store.find(taskId);
    if (!stored)
        co_return false;
    QPointer<BackgroundDownloader> self(this);
    co_await stopTransfer(taskId);
    if (!self)
        co_return false;
    m_live.remove(taskId);
    const std::optional<DownloadJob> now = m_store.find(taskId);
    // The download won the race: its file and its complete status stay, and the caller gets false.
    if (!now || now->status == DownloadJobStatus::complete)
        co_return false;
    QFile::remove(partialPath(*now));
    // The validator goes with the partial file it belonged to, so a later resume() does not pass
    // on a stale one.
    m_store.updateValidator(taskId, {});
    setStatus(taskId, DownloadJobStatus::canceled);
    co_return true;
}

void BackgroundDownloader::restoreLiveHeaders(DownloadJob &job) const
{
    // Jobs of this process carry their headers in full.
    if (const auto live = m_live.value(job.taskId))
        job.headers = live->job.headers;
}

QList<DownloadJob> BackgroundDownloader::allRecords() const
{
    QList<DownloadJob> jobs = m_store.all();
    for (DownloadJob &job : jobs)
        restoreLiveHeaders(job);
    return jobs;
}

std::optional<DownloadJob> BackgroundDownloader::record(const QString &taskId) const
{
    std::optional<DownloadJob> job = m_store.find(taskId);
    if (job)
        restoreLiveHeaders(*job);
    return job;
}

QCoro::Task<bool> BackgroundDownloader::deleteRecord(const QString &taskId)
{
    const std::optional<DownloadJob> stored = m_store.find(taskId);
    if (!stored)
        co_return false;
    QPointer<BackgroundDownloader> self(this);
    co_await stopTransfer(taskId);
    if (!self)
        co_return false;
    m_live.remove(taskId);
    QFile::remove(partialPath(*stored));
    // Reports not yet delivered are dropped from both lists, so the listener does not hear of a
    // record after it was deleted.
    auto forTask = [&taskId](const DownloadUpdate &update) { return update.taskId == taskId; };
    m_kept.removeIf(forTask);
    m_outbox.removeIf(forTask);
    co_return m_store.remove(taskId);
}

QCoro::Task<bool> BackgroundDownloader::deleteAllRecords()
{
    QPointer<BackgroundDownloader> self(this);
    // The ids are copied, because stopTransfer() takes entries out of m_transfers while the loop
    // runs.
    const QList<QString> running = m_transfers.keys();
    for (const QString &taskId : running) {
        co_await stopTransfer(taskId);
        if (!self)
            co_return false;
    }
    m_queue.clear();
    m_live.clear();
    // Goes before removeAll(), as the paths are worked out from the records.
    for (const DownloadJob &job : m_store.all())
        QFile::remove(partialPath(job));
    m_kept.clear();
    m_outbox.clear();
    co_return m_store.removeAll();
}

bool BackgroundDownloader::updateRecordStatus(const QString &taskId, DownloadJobStatus status)
{
    if (!m_store.find(taskId))
        return false;
    // Changes the record and tells the listener; the queue and a running transfer are left as they
    // are.
    setStatus(taskId, status);
    return true;
}

void BackgroundDownloader::schedule()
{
    // A limit of zero or less still lets one transfer run; otherwise the queue would not move.
    while (m_transfers.size() < std::max(1, m_options.maxParallelTransfers) && !m_queue.isEmpty()) {
        // Lowest priority number first, then the oldest.
        auto best = std::min_element(m_queue.begin(), m_queue.end(), [this](const QString &a, const QString &b) {
            const int pa = m_live.value(a) ? m_live.value(a)->job.priority : 0;
            const int pb = m_live.value(b) ? m_live.value(b)->job.priority : 0;
            // With priorities 5, 0 and 0 for ids "a", "c" and "b", "b" is picked. Taking the lower
            // id as the older relies on m_ids giving ids that sort by creation.
            return pa != pb ? pa < pb : a < b;
        });
        const QString taskId = *best;
        m_queue.erase(best);
        // An id without an entry in m_live is just dropped, since startTransfer() uses that entry
        // unchecked.
        if (m_live.contains(taskId))
            startTransfer(taskId);
    }
}

void BackgroundDownloader::startTransfer(const QString &taskId)
{
    const auto live = m_live.value(taskId);
    auto *transfer = new DownloadTransfer(m_network, live->job, partialPath(live->job), m_store.validator(taskId),
                                          m_options.requestTimeout, this);
    connect(transfer, &DownloadTransfer::progressed, this,
            [this, taskId](qint64 written, qint64 total) { onProgress(taskId, written, total); });
    connect(transfer, &DownloadTransfer::validatorLearnt, this,
            [this, taskId](const QString &validator) { m_store.updateValidator(taskId, validator); });
    connect(transfer, &DownloadTransfer::finished, this, [this, taskId](const DownloadTransfer::Outcome &outcome) {
        onFinished(taskId, static_cast<int>(outcome.kind), outcome.httpStatus, outcome.reason);
    });
    // Entered and marked running before start(), so an outcome that comes at once finds the
    // transfer in place and is reported after running.
    m_transfers.insert(taskId, transfer);
    live->sinceProgress.invalidate();
    setStatus(taskId, DownloadJobStatus::running);
    transfer->start();
}

void BackgroundDownloader::onProgress(const QString &taskId, qint64 written, qint64 total)
{
    const auto live = m_live.value(taskId);
    if (!live)
        return;
    // The final report passes the time limit below, so a known total ends at 1.0.
    const bool last = total > 0 && written >= total;
    if (!last && live->sinceProgress.isValid() && live->sinceProgress.elapsed() < kProgressIntervalMs)
        return;
    live->sinceProgress.start();
    // 300 of 1200 bytes gives 0.25. Without a known total the fraction stays 0.0, and the cap
    // covers more bytes than announced.
    const double fraction = total > 0 ? std::min(1.0, double(written) / double(total)) : 0.0;
    m_store.updateProgress(taskId, fraction, total);
    report({ DownloadUpdate::Kind::Progress, taskId, DownloadJobStatus::running, fraction, total, 0, {} });
}

void BackgroundDownloader::onFinished(const QString &taskId, int kind, int httpStatus, const QString &reason)
{
    // Taken out first, so that schedule() below sees the free place and stopTransfer() sees that
    // it is gone. Deletion is deferred because this runs inside the transfer's own signal.
    if (DownloadTransfer *transfer = m_transfers.take(taskId))
        transfer->deleteLater();
    const auto live = m_live.value(taskId);
    switch (static_cast<Kind>(kind)) {
    case Kind::Complete:
        m_live.remove(taskId);
        m_store.updateValidator(taskId, {});
        setStatus(taskId, DownloadJobStatus::complete);
        break;
    case Kind::Retryable:
        // With 3 retries, the first three failures of this kind wait and the fourth ends as
        // failed.
        if (live && live->retriesUsed < live->job.retries) {
            const int retry = ++live->retriesUsed;
            const int generation = live->retryGeneration;
            setStatus(taskId, DownloadJobStatus::waitingToRetry, httpStatus, reason);
            QTimer::singleShot(retryDelay(retry), this, [this, taskId, generation] {
                const auto waiting = m_live.value(taskId);
                // The job may have been removed, stopped or resumed during the delay; then this
                // retry is void, and queuing it could start the job twice.
                if (!waiting || waiting->retryGeneration != generation || m_transfers.contains(taskId)
                    || m_queue.contains(taskId)) {
                    return;
                }
                m_queue.append(taskId);
                setStatus(taskId, DownloadJobStatus::enqueued);
                schedule();
            });
        } else {
            // The entry and the partial file stay, so resume() can take the job up again.
            setStatus(taskId, DownloadJobStatus::failed, httpStatus, reason);
        }
        break;
    case Kind::Failed:
        setStatus(taskId, DownloadJobStatus::failed, httpStatus, reason);
        break;
    case Kind::NotFound:
        m_live.remove(taskId);
        // The path comes from the stored record, since the entry in m_live is already gone.
        if (const auto stored = m_store.find(taskId))
            QFile::remove(partialPath(*stored));
        setStatus(taskId, DownloadJobStatus::notFound, httpStatus, reason);
        break;
    // Whoever stopped the transfer sets the status that follows.
    case Kind::Stopped:
        break;
    }
    schedule();
}

void BackgroundDownloader::setStatus(const QString &taskId, DownloadJobStatus status, int httpStatus,
                                     const QString &reason)
{
    // A status that was not stored is not reported either, so the listener does not run ahead of
    // the store.
    if (!m_store.updateStatus(taskId, status, storedProgressFor(status)))
        return;
    report({ DownloadUpdate::Kind::Status, taskId, status, 0.0, -1, httpStatus, reason });
    // Progress follows the status, so a listener that watches only fractions also sees the end,
    // even when the total was unknown.
    if (status == DownloadJobStatus::complete)
        report({ DownloadUpdate::Kind::Progress, taskId, status, 1.0, -1, 0, {} });
    else if (const auto code = reportedCodeFor(status))
        report({ DownloadUpdate::Kind::Progress, taskId, status, *code, -1, 0, {} });
}

bool BackgroundDownloader::setUpdateListener(QObject *context, std::function<void(const DownloadUpdate &)> listener)
{
    // The first listener stays; a second one is refused, as is an empty function.
    if (m_listener || !listener)
        return false;
    m_listenerContext = context;
    // Reports kept until now are not sent by this call; deliverKeptReports() releases them.
    m_listener = std::move(listener);
    return true;
}

void BackgroundDownloader::report(DownloadUpdate update)
{
    if (!m_listener || !m_listenerContext) {
        // Only the newest progress of a task is worth keeping.
        if (update.kind == DownloadUpdate::Kind::Progress) {
            // Status reports are all kept in order; an older progress such as 0.2 gives way to a
            // newer 0.4 of the same task.
            m_kept.removeIf([&update](const DownloadUpdate &kept) {
                return kept.kind == DownloadUpdate::Kind::Progress && kept.taskId == update.taskId;
            });
        }
        m_kept.append(std::move(update));
        return;
    }
    m_outbox.append(std::move(update));
    // Reports made before the event loop runs again share one flush, and the listener is not
    // called from within the method that reports.
    if (!m_flushPosted) {
        m_flushPosted = true;
        QMetaObject::invokeMethod(this, &BackgroundDownloader::flushReports, Qt::QueuedConnection);
    }
}

void BackgroundDownloader::deliverKeptReports()
{
    if (!m_listener || m_kept.isEmpty())
        return;
    // Kept reports go in front, because they are older than those gathered since the listener was
    // set.
    m_outbox = m_kept + m_outbox;
    m_kept.clear();
    if (!m_flushPosted) {
        m_flushPosted = true;
        QMetaObject::invokeMethod(this, &BackgroundDownloader::flushReports, Qt::QueuedConnection);
    }
}

void BackgroundDownloader::flushReports()
{
    // Cleared before the listener runs, and the outbox swapped out, so a report that the listener
    // causes posts a new flush and does not change the list being walked.
    m_flushPosted = false;
    const QList<DownloadUpdate> batch = std::exchange(m_outbox, {});
    for (const DownloadUpdate &update : batch) {
        // Checked before each call, as the one before may have ended the listener's context.
        if (!m_listener || !m_listenerContext)
            return;
        m_listener(update);
    }
}

std::chrono::milliseconds BackgroundDownloader::retryDelay(int retry) const
{
    if (m_options.retryDelay)
        return m_options.retryDelay(retry);
    // Doubles from two seconds: retry 1 waits 2000 ms, retry 2 waits 4000, and from retry 6 on it
    // stays at 64000. The count starts at 1, as a lower one would give a negative shift.
    return std::chrono::milliseconds(2000LL << std::min(retry - 1, 5));
}
