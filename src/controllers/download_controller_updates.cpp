// The download controller's side of the update stream: status and progress
// reports, speeds, resumption of failed jobs, and the mirror of the records.
#include "download_controller.h"

#include "download_clock.h"
#include "download_controller_log.h"

#include "platform/background_downloader.h"
#include "services/media_credentials.h"
#include "utils/feedback.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// Used only by the log line at the end of handleUpdate; it does not limit how many jobs run.
constexpr int kActiveLogLimit = 6;

// 401 and 403 are the HTTP answers for missing or insufficient authorization; updateStatus drops
// the cached credentials on either.
bool refusedCredentials(int httpStatus)
{
    return httpStatus == 401 || httpStatus == 403;
}

} // namespace

// Returns a copy, so the result outlives later changes to m_tasks.
std::optional<DownloadJob> DownloadController::task(const QString &taskId) const
{
    for (const DownloadJob &job : m_tasks) {
        if (job.taskId == taskId)
            return job;
    }
    return std::nullopt;
}

// Finds a name for messages: first in the mirror, then in the downloader's records, and finally
// the id itself, so the text is never left without a name for the job.
QString DownloadController::fileNameOf(const QString &taskId) const
{
    if (const auto job = task(taskId))
        return job->filename;
    if (m_downloader) {
        if (const auto record = m_downloader->record(taskId))
            return record->filename;
    }
    return taskId;
}

void DownloadController::handleUpdateListener()
{
    if (!m_downloader)
        return;
    // QCoro tasks start running when they are called, and refreshTasks never suspends, so the
    // mirror is filled before the resumption on the next line begins.
    downloadlog::detached(refreshTasks(), QStringLiteral("Reload"));
    downloadlog::detached(resumeFailedOrPausedDownloads(), QStringLiteral("Resumption"));
    QPointer<DownloadController> self(this);
    // The listener holds a guarded pointer, so a report that arrives after the controller is gone
    // is ignored. Each report runs detached, which lets one failed job wait for its retry without
    // holding up the reports of others.
    const bool subscribed = m_downloader->setUpdateListener(this, [self](const DownloadUpdate &update) {
        if (self)
            downloadlog::detached(self->handleUpdate(update), QStringLiteral("Report handling"));
    });
    if (!subscribed)
        return;
    // Asked for only once the listener is accepted, so that the kept reports have a receiver.
    m_downloader->deliverKeptReports();
}

QCoro::Task<> DownloadController::handleUpdate(DownloadUpdate update)
{
    if (update.kind == DownloadUpdate::Kind::Progress) {
        updateProgress(update.taskId, update.progress, update.expectedFileSize);
        const double p = update.progress;
        // Logs only when progress has just passed a tenth, to keep the output short: 0.205 leaves
        // 0.005 and is logged, 0.25 leaves 0.05 and is not. Negative state codes fail the first
        // test.
        if (p > 0.1 && std::fmod(p, 0.1) < 0.01) {
            double sum = 0;
            for (const double speed : std::as_const(m_speeds))
                sum += speed;
            const double average = m_speeds.isEmpty() ? 0 : sum / m_speeds.size();
            const int optimal = average > 1048576 ? 8 : average > 524288 ? 6 : 4;
            downloadlog::write(QStringLiteral("Optimizing for network - Avg speed: %1, Optimal concurrent: %2")
                                       .arg(formatSpeed(average))
                                       .arg(optimal));
        }
        co_return;
    }
    QPointer<DownloadController> self(this);
    // For a failed job this await lasts through the retry delay and the resume attempt, so the
    // count below describes the state after them.
    co_await updateStatus(update);
    if (!self)
        co_return;
    const auto active = std::count_if(m_tasks.begin(), m_tasks.end(),
                                      [](const DownloadJob &job) { return downloadstatus::isActive(job.status); });
    if (active < kActiveLogLimit)
        downloadlog::write(QStringLiteral("Active downloads: %1/%2").arg(active).arg(kActiveLogLimit));
}

QCoro::Task<> DownloadController::updateStatus(DownloadUpdate update)
{
    const auto it = std::find_if(m_tasks.begin(), m_tasks.end(),
                                 [&update](const DownloadJob &job) { return job.taskId == update.taskId; });
    if (it != m_tasks.end()) {
        *it = it->withStatus(update.status);
        Q_EMIT tasksChanged();
    } else {
        // A report for a job the mirror does not hold reloads all records instead of building an
        // entry from the report.
        downloadlog::detached(refreshTasks(), QStringLiteral("Reload"));
    }
    if (update.status == DownloadJobStatus::failed) {
        // Refused credentials are fetched anew before the job is resumed.
        if (refusedCredentials(update.httpStatus))
            m_credentials->forget();
        // The credentials must be forgotten before this call, because the headers for the new
        // attempt are fetched inside it.
        co_await handleFailure(update.taskId);
    } else if (update.status == DownloadJobStatus::complete) {
        // A finished job gives up its count, so a later failure under the same id starts again
        // with the full number of attempts.
        m_retryAttempts.remove(update.taskId);
        calculateTotalDownloadedSize();
    }
}

void DownloadController::updateProgress(const QString &taskId, double progress, qint64 expectedSize)
{
    const auto it = std::find_if(m_tasks.begin(), m_tasks.end(),
                                 [&taskId](const DownloadJob &job) { return job.taskId == taskId; });
    if (it != m_tasks.end()) {
        *it = it->withProgress(progress);
        Q_EMIT tasksChanged();
    } else {
        downloadlog::detached(refreshTasks(), QStringLiteral("Reload"));
    }
    // Stored after the possible reload above, which fills m_progress from the records, so the
    // reported value wins. Negative state codes are stored here as well.
    m_progress.insert(taskId, progress);
    Q_EMIT progressChanged();
    // A negative value is a state code, not a fraction: no speed from it.
    if (expectedSize > 0 && progress >= 0) {
        m_expectedSizes.insert(taskId, expectedSize);
        Q_EMIT expectedSizesChanged();
        // The reports carry a fraction, so the byte count is derived: 0.25 of an expected
        // 1,000,000 bytes gives 250,000.
        takeSpeedSample(taskId, std::llround(double(expectedSize) * progress), expectedSize);
    }
}

// Works out speed and time left from the difference between two samples. With 1,000,000 bytes at
// the first and 4,000,000 two seconds later, the speed is 1,500,000 bytes per second; for a file
// of 10,000,000 bytes, 4 seconds remain.
void DownloadController::takeSpeedSample(const QString &taskId, qint64 bytes, qint64 expectedSize)
{
    const QDateTime now = m_clock->now();
    // The first sample of a job only sets the baseline, since there is nothing to compare it with
    // yet.
    if (!m_speedSampleTimes.contains(taskId)) {
        m_speedSampleTimes.insert(taskId, now);
        m_speedSampleBytes.insert(taskId, bytes);
        return;
    }
    const qint64 seconds = m_speedSampleTimes.value(taskId).msecsTo(now) / 1000;
    // Reports less than a second after the baseline are ignored and leave it in place, so their
    // bytes count towards the next accepted sample. This also keeps the division below from
    // dividing by zero.
    if (seconds < 1)
        return;
    const double speed = double(bytes - m_speedSampleBytes.value(taskId)) / double(seconds);
    // A job that restarts can report fewer bytes than before; the speed is then shown as zero
    // rather than negative.
    m_speeds.insert(taskId, std::max(0.0, speed));
    Q_EMIT speedsChanged();
    m_speedSampleTimes.insert(taskId, now);
    m_speedSampleBytes.insert(taskId, bytes);
    // Without a positive speed no time can be calculated, so the previous estimate is left alone.
    if (speed > 0 && bytes < expectedSize) {
        m_timeRemaining.insert(taskId, std::llround(double(expectedSize - bytes) / speed));
        Q_EMIT timeRemainingChanged();
    }
}

// Waits and then resumes the job, or gives up with a message to the user once kMaxResumeAttempts
// is reached. The count itself is raised in resumeFailedJob, not here.
QCoro::Task<> DownloadController::handleFailure(QString taskId)
{
    const int attempts = m_retryAttempts.value(taskId, 0);
    const QString fileName = fileNameOf(taskId);
    if (attempts >= kMaxResumeAttempts) {
        // A missing entry reads as zero, so the next failure reported for this job is counted from
        // the start.
        m_retryAttempts.remove(taskId);
        ShowSnackBar::showTitledSnackBar(QStringLiteral("Download Failed"),
                                         QStringLiteral("%1 failed after %2 attempts. Please try again later.")
                                                 .arg(fileName)
                                                 .arg(kMaxResumeAttempts),
                                         5000, true);
        co_return;
    }
    // By the formula in the header, the first failure is retried without delay and the third, with
    // two attempts behind it, after 7.8 seconds. The log line shows whole seconds, so it prints 7.
    const std::chrono::milliseconds delay = resumeDelay(attempts);
    downloadlog::write(QStringLiteral("Will resume download (%1/%2) in %3s: %4")
                               .arg(attempts + 1)
                               .arg(kMaxResumeAttempts)
                               .arg(delay.count() / 1000)
                               .arg(fileName));
    QPointer<DownloadController> self(this);
    co_await m_clock->sleep(delay);
    if (!self)
        co_return;
    co_await resumeFailedJob(taskId);
}

QCoro::Task<> DownloadController::resumeFailedJob(QString taskId)
{
    // The attempt and its time are recorded before anything can fail, so refused attempts also use
    // up the limit and runResumptionPass spaces its own tries from this moment.
    m_retryAttempts.insert(taskId, m_retryAttempts.value(taskId, 0) + 1);
    m_lastRetryTimes.insert(taskId, m_clock->now());
    const QString fileName = fileNameOf(taskId);
    QPointer<DownloadController> self(this);
    try {
        const DownloadHeaders headers = co_await getAuthHeaders();
        if (!self || !m_downloader)
            co_return;
        // The record is read after the headers arrive, because the job may have been deleted or
        // changed during the wait.
        const std::optional<DownloadJob> job = m_downloader->record(taskId);
        if (!job)
            throw std::runtime_error("the task is no longer in the task database");
        const DownloadJob fresh = job->withHeaders(headers);
        if (!co_await m_downloader->resume(fresh))
            throw std::runtime_error("the downloader refused to resume it");
        if (!self)
            co_return;
        downloadlog::write(QStringLiteral("Successfully resumed download: ") + fileName);
    } catch (...) {
        // Failures end here as a log line, so runResumptionPass goes on to its next job.
        downloadlog::write(QStringLiteral("Failed to resume download %1: %2")
                                   .arg(fileName, downloadlog::failureText(std::current_exception())));
    }
}

QCoro::Task<> DownloadController::runResumptionPass()
{
    if (!m_downloader)
        co_return;
    QPointer<DownloadController> self(this);
    // Reads the downloader's records rather than m_tasks, so failed jobs absent from the mirror
    // are considered too. The local list also stays stable across the awaits in the loop.
    const QList<DownloadJob> records = m_downloader->allRecords();
    for (const DownloadJob &job : records) {
        if (job.status != DownloadJobStatus::failed)
            continue;
        const int attempts = m_retryAttempts.value(job.taskId, 0);
        if (attempts >= kMaxResumeAttempts)
            continue;
        const QDateTime last = m_lastRetryTimes.value(job.taskId);
        // Skips a job whose last attempt is too recent, whether this pass or handleFailure made
        // it. After three attempts the gap is 11.7 seconds. A job never retried has an invalid
        // time and goes ahead at once.
        if (last.isValid() && last.msecsTo(m_clock->now()) < resumeDelay(attempts).count())
            continue;
        downloadlog::write(QStringLiteral("Auto-resuming failed download: ") + job.filename);
        co_await resumeFailedJob(job.taskId);
        if (!self)
            co_return;
    }
}

// Reloads the mirror and then tries each resumable job once, in turn. These tries do not touch the
// retry counts, and a refusal is logged without stopping the loop.
QCoro::Task<> DownloadController::resumeFailedOrPausedDownloads()
{
    if (!m_downloader)
        co_return;
    QPointer<DownloadController> self(this);
    m_downloader->deliverKeptReports();
    setTasks(m_downloader->allRecords());
    // Reports handled during the awaits can replace m_tasks, so the loop runs over its own copy.
    const QList<DownloadJob> snapshot = m_tasks;
    for (const DownloadJob &job : snapshot) {
        if (!downloadstatus::isResumable(job.status))
            continue;
        const DownloadHeaders headers = co_await getAuthHeaders();
        if (!self || !m_downloader)
            co_return;
        // Only with fresh headers: the stored ones lack the credentials and
        // would only earn another refusal.
        const DownloadJob fresh = job.withHeaders(headers);
        if (!co_await m_downloader->resume(fresh)) {
            downloadlog::write(QStringLiteral("Failed to resume task with fresh credentials: the downloader refused ")
                               + job.filename);
        }
        if (!self)
            co_return;
    }
}

// Replaces the whole mirror. When an id occurs more than once the first record is kept, so ids in
// m_tasks stay unique and the order of the records is preserved.
void DownloadController::setTasks(const QList<DownloadJob> &records)
{
    QList<DownloadJob> unique;
    QSet<QString> seen;
    for (const DownloadJob &job : records) {
        if (!seen.contains(job.taskId)) {
            seen.insert(job.taskId);
            unique.append(job);
        }
    }
    m_tasks = unique;
    Q_EMIT tasksChanged();
}

// Contains no await, so it has finished by the time the call returns; updateStatus and
// updateProgress can start it detached and still find the mirror reloaded.
QCoro::Task<> DownloadController::refreshTasks()
{
    if (!m_downloader)
        co_return;
    m_downloader->deliverKeptReports();
    setTasks(m_downloader->allRecords());
    for (const DownloadJob &job : std::as_const(m_tasks))
        m_progress.insert(job.taskId, job.progress);
    Q_EMIT progressChanged();
    co_return;
}

// Emits no signals; callers announce the change themselves or reload afterwards. Expected size and
// last retry time are kept.
void DownloadController::forgetFigures(const QString &taskId)
{
    m_progress.remove(taskId);
    m_retryAttempts.remove(taskId);
    m_speeds.remove(taskId);
    m_timeRemaining.remove(taskId);
    m_speedSampleTimes.remove(taskId);
    m_speedSampleBytes.remove(taskId);
}

// Trims only the mirror and its figures; the downloader's records and the files stay. Of 53
// completed jobs, 3 leave the list.
QCoro::Task<> DownloadController::cleanupOldCompletedTasks()
{
    QList<DownloadJob> completed;
    for (const DownloadJob &job : std::as_const(m_tasks)) {
        if (job.status == DownloadJobStatus::complete)
            completed.append(job);
    }
    if (completed.size() <= kCompletedKept)
        co_return;
    // Sorting by id decides which jobs go: those with the lowest ids as text, whatever their
    // completion time.
    std::sort(completed.begin(), completed.end(),
              [](const DownloadJob &a, const DownloadJob &b) { return a.taskId < b.taskId; });
    const qsizetype drop = completed.size() - kCompletedKept;
    QSet<QString> dropped;
    for (qsizetype i = 0; i < drop; ++i) {
        dropped.insert(completed.at(i).taskId);
        forgetFigures(completed.at(i).taskId);
    }
    m_tasks.removeIf([&dropped](const DownloadJob &job) { return dropped.contains(job.taskId); });
    Q_EMIT tasksChanged();
    Q_EMIT progressChanged();
    downloadlog::write(QStringLiteral("Cleaned up %1 old completed tasks from memory").arg(drop));
}

// Returns false both when there is no downloader and when the downloader reports that it did not
// pause the job. The mirror is not changed here.
QCoro::Task<bool> DownloadController::pauseTask(QString taskId)
{
    if (!m_downloader)
        co_return false;
    const bool paused = co_await m_downloader->pause(taskId);
    co_return paused;
}

// Resumes with newly fetched headers, like the automatic path, but neither counts as an attempt
// nor checks the limit.
QCoro::Task<bool> DownloadController::resumeTask(QString taskId)
{
    if (!m_downloader)
        co_return false;
    QPointer<DownloadController> self(this);
    const DownloadHeaders headers = co_await getAuthHeaders();
    if (!self || !m_downloader)
        co_return false;
    const std::optional<DownloadJob> job = m_downloader->record(taskId);
    if (!job)
        co_return false;
    const DownloadJob fresh = job->withHeaders(headers);
    const bool resumed = co_await m_downloader->resume(fresh);
    co_return resumed;
}

// Only asks the downloader to stop the job; removing its record, file and figures is the work of
// removeJob.
QCoro::Task<bool> DownloadController::cancelTask(QString taskId)
{
    if (!m_downloader)
        co_return false;
    const bool canceled = co_await m_downloader->cancel(taskId);
    co_return canceled;
}
