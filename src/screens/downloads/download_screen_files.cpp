// The downloads screen's work on finished files: opening one in the offline
// player and copying them into the gallery folder.
#include "download_screen_state.h"

#include "download_screen_wording.h"

#include "controllers/download_controller.h"
#include "platform/detached_task.h"
#include "platform/dialog_service.h"
#include "platform/navigator.h"
#include "routes.h"
#include "services/gallery_saver_service.h"
#include "utils/feedback.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDownloadScreen, "rudaviz.downloads.screen")

using downloadscreen::laterButton;
using downloadscreen::plural;

namespace {

// The downloader's own answer comes first; the path stored with the job serves only while there is
// no controller or no downloader.
QString expectedPathOf(const DownloadController *controller, const DownloadJob &job)
{
    return controller && controller->downloader() ? controller->downloader()->filePath(job) : job.filePath();
}

} // namespace

// Tries the expected path first, then looks through its folder for a file whose name fits the job.
// An empty result means nothing was found, and the callers must test for it. The prefix only marks
// the log lines with the action that asked.
QString DownloadScreenState::locateFile(const DownloadJob &job, const QString &expectedPath, const QString &logPrefix)
{
    if (QFileInfo(expectedPath).isFile())
        return expectedPath;
    qCInfo(lcDownloadScreen).noquote() << logPrefix + QStringLiteral(" - File does not exist at expected path, searching directory...");
    QStringList keywords;
    // Words under four characters are left out, since one like "The" would fit many names. "The
    // Big Lake Show" leaves "Lake" and "Show"; a name of short words only leaves the task id as
    // the sole clue.
    for (const QString &part : job.displayName.split(QLatin1Char(' '))) {
        if (part.size() >= 4)
            keywords.append(part);
    }
    const QDir folder = QFileInfo(expectedPath).dir();
    if (!folder.exists())
        return {};
    // Hidden files (the partial data of transfers) are never offered.
    const QFileInfoList entries = folder.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        const bool named = std::any_of(keywords.begin(), keywords.end(),
                                       [&name](const QString &word) { return name.contains(word); });
        // One matching word is enough, and case counts. The id is tested for emptiness because
        // every string contains the empty one, which would make the first file match. Entries are
        // sorted by name, so the first match in that order wins.
        if (named || (!job.taskId.isEmpty() && name.contains(job.taskId))) {
            qCInfo(lcDownloadScreen).noquote() << logPrefix + QStringLiteral(" - Found potential match: ") + entry.absoluteFilePath();
            return entry.absoluteFilePath();
        }
    }
    return {};
}

// True means the player's route was pushed. Both failures have already shown their dialog when
// false comes back, so a caller needs no message of its own.
bool DownloadScreenState::startVideoPlayer(const DownloadJob &job)
{
    const QString expected = expectedPathOf(m_controller, job);
    qCInfo(lcDownloadScreen).noquote() << QStringLiteral("Initializing OfflineVideoPlayer with movie details: {title: %1, url: %2}")
                                                  .arg(job.displayName, expected);
    const QString file = locateFile(job, expected, QStringLiteral("Video player"));
    if (file.isEmpty()) {
        kDefaultDialog2(QStringLiteral("Error"), QStringLiteral("Failed to find downloaded content."));
        return false;
    }
    // Carries the path of the file located, which can differ from the expected one.
    const QVariantMap item { { QStringLiteral("title"), job.displayName },
                             { QStringLiteral("url"), QFileInfo(file).absoluteFilePath() } };
    if (!Navigator::instance().pushNamed(Routes::OfflinePlayer, item)) {
        kDefaultDialog2(QStringLiteral("Error"), QStringLiteral("Failed to open downloaded content."));
        return false;
    }
    return true;
}

// Takes the job by value so that it lives in the coroutine's frame across the await. Failures
// don't leave as exceptions from the copy: they are shown and become false, which lets copyJobs go
// on with the next job.
QCoro::Task<bool> DownloadScreenState::saveToGallery(DownloadJob job)
{
    try {
        const QString expected = expectedPathOf(m_controller, job);
        const QString file = locateFile(job, expected, QStringLiteral("Save to gallery"));
        if (file.isEmpty()) {
            ShowSnackBar::showTitledSnackBar(QStringLiteral("File Not Found"),
                                             QStringLiteral("The downloaded file could not be found at: ") + expected);
            co_return false;
        }
        const QFileInfo info(file);
        qCInfo(lcDownloadScreen).noquote() << QStringLiteral("Save to gallery - Using file: %1, size: %2 bytes").arg(file).arg(info.size());
        qCInfo(lcDownloadScreen).noquote() << QStringLiteral("Save to gallery - task.task.displayName: ") + job.displayName;
        // The name handed over is that of the file found, not the job's display name. No member is
        // used after this await, so the check that the screen still exists is left to copyJobs.
        const bool saved = co_await GallerySaverService::saveVideoToGallery(file, info.fileName());
        co_return saved;
    } catch (const std::exception &error) {
        ShowSnackBar::showTitledSnackBar(QStringLiteral("Save Failed"),
                                         QStringLiteral("Failed to save to gallery: ") + QString::fromUtf8(error.what()), 3000, true);
    } catch (...) {
        ShowSnackBar::showTitledSnackBar(QStringLiteral("Save Failed"),
                                         QStringLiteral("Failed to save to gallery: unknown error"), 3000, true);
    }
    co_return false;
}

// Returns copies in the controller's order, a snapshot that later changes to the task list don't
// touch. Empty without a controller.
QList<DownloadJob> DownloadScreenState::completedJobs(bool selectedOnly) const
{
    QList<DownloadJob> jobs;
    if (!m_controller)
        return jobs;
    for (const DownloadJob &job : m_controller->tasks()) {
        if (job.status == DownloadJobStatus::complete && (!selectedOnly || m_selected.contains(job.taskId)))
            jobs.append(job);
    }
    return jobs;
}

void DownloadScreenState::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

// Copies one after another while the screen is blocked; (made, not made).
QCoro::Task<std::pair<int, int>> DownloadScreenState::copyJobs(QList<DownloadJob> jobs)
{
    // The screen can be destroyed while a copy is awaited; the guard then turns null, and the loop
    // ends with the counts so far before any member is touched. Callers keep a guard of their own
    // for the same reason.
    QPointer<DownloadScreenState> self(this);
    int made = 0;
    int missed = 0;
    setSaving(true);
    for (const DownloadJob &job : jobs) {
        const bool saved = co_await saveToGallery(job);
        if (!self)
            co_return std::pair { made, missed };
        // Three jobs of which the second has no file end as made 2, missed 1.
        saved ? ++made : ++missed;
    }
    setSaving(false);
    co_return std::pair { made, missed };
}

namespace {

// Both callers return early on an empty list, so zero made means that every copy failed. With some
// made and one missed, the success message ends in " (1 failed)".
void showCopySummary(int made, int missed, int successMs)
{
    if (made == 0) {
        ShowSnackBar::showTitledSnackBar(QStringLiteral("Save Failed"), QStringLiteral("Failed to save any items to gallery"), 3000, true);
        return;
    }
    QString message = QStringLiteral("Saved ") + plural(made, QStringLiteral(" item")) + QStringLiteral(" to gallery");
    if (missed > 0)
        message += QStringLiteral(" (%1 failed)").arg(missed);
    ShowSnackBar::showTitledSnackBar(QStringLiteral("Saved Successfully"), message, successMs);
}

} // namespace

void DownloadScreenState::saveSelectedToGallery()
{
    startDetached(saveSelected(), QStringLiteral("DownloadScreenState: save selected"));
}

QCoro::Task<> DownloadScreenState::saveSelected()
{
    // Taken before the question is asked, so the number in the message and the files copied agree
    // even if the selection changes while the dialog is open.
    const QList<DownloadJob> jobs = completedJobs(true);
    if (jobs.isEmpty()) {
        ShowSnackBar::showTitledSnackBar(QStringLiteral("No Completed Downloads"),
                                         QStringLiteral("Please select completed downloads to save to gallery"));
        co_return;
    }
    QPointer<DownloadScreenState> self(this);
    DialogRequest::Spec spec;
    spec.title = QStringLiteral("Save to Gallery");
    spec.message = QStringLiteral("Save ") + plural(int(jobs.size()), QStringLiteral(" completed download")) + QStringLiteral(" to gallery?");
    spec.dismissible = true;
    DialogButton save;
    save.label = QStringLiteral("Save");
    save.style = DialogButton::FilledAccent;
    save.result = true;
    DialogButton cancel;
    cancel.label = QStringLiteral("Cancel");
    cancel.style = DialogButton::TextGrey;
    cancel.result = false;
    spec.buttons = { cancel, save };
    const QVariant answer = co_await untilClosed(DialogService::instance().show(std::move(spec)));
    // Only the Save button's true goes on; Cancel's false or any other answer ends here. The guard
    // comes first because the screen may have gone while the dialog was open.
    if (!self || answer != QVariant(true))
        co_return;
    const std::pair<int, int> counts = co_await copyJobs(jobs);
    if (!self)
        co_return;
    // Selection mode is left only after the copying, and the summary follows whether or not some
    // copies failed.
    toggleSelectionMode(false);
    showCopySummary(counts.first, counts.second, 3000);
}

// Unlike saveSelected, this doesn't await an answer: the buttons' handlers do the work and close
// the dialog themselves, so it stays open until the copying is done.
void DownloadScreenState::showSaveAllToGalleryDialog()
{
    QPointer<DownloadScreenState> self(this);
    // The handlers are built before show() returns the dialog, so they share this holder, which is
    // filled in afterwards. The QPointer inside turns null when the dialog is deleted, hence the
    // test before each close().
    auto request = std::make_shared<QPointer<DialogRequest>>();
    DialogRequest::Spec spec;
    spec.title = QStringLiteral("Save All to Gallery");
    spec.message = QStringLiteral("Save all completed downloads to gallery?");
    spec.dismissible = true;
    spec.buttons = {
        laterButton(QStringLiteral("Cancel"), DialogButton::TextGrey, [self, request] {
            self->pressLater(QStringLiteral("cancel-save-all"), [self, request] {
                self->clearHighlightedButton();
                if (*request)
                    (*request)->close();
            });
        }),
        laterButton(QStringLiteral("Save All"), DialogButton::FilledAccent, [self, request] {
            self->pressLater(QStringLiteral("save-all-gallery"), [self, request] {
                // The guard and the holder are parameters, not captures: parameters are copied
                // into the coroutine's frame, while captures would live in the lambda object,
                // which is gone once the handler returns and the coroutine is still suspended.
                auto run = [](QPointer<DownloadScreenState> self, std::shared_ptr<QPointer<DialogRequest>> request) -> QCoro::Task<> {
                    co_await self->saveAllToGallery();
                    if (*request)
                        (*request)->close();
                    // Checked again after the await, as the screen may be gone by then; the dialog
                    // is closed either way.
                    if (self)
                        self->clearHighlightedButton();
                };
                startDetached(run(self, request), QStringLiteral("DownloadScreenState: save all"));
            });
        }),
    };
    DialogRequest *shown = DialogService::instance().show(std::move(spec));
    *request = shown;
    // The count under the question follows the list while the dialog is open.
    const auto count = [self, shown] {
        const int completed = self ? self->m_completed->rowCount() : 0;
        shown->setLead(completed > 0 ? QStringLiteral("Found ") + plural(completed, QStringLiteral(" completed download"))
                                     : QStringLiteral("No completed downloads to save"));
    };
    // Run once by hand so that the line is there before the first change of the list.
    count();
    // The dialog is the connection's context, so Qt drops the connection when it is destroyed and
    // the plain pointer captured in count isn't used after that.
    connect(this, &DownloadScreenState::tasksChanged, shown, count);
}

// Asks nothing itself. The jobs are collected when it starts, so downloads that finished while the
// dialog was open are copied too.
QCoro::Task<> DownloadScreenState::saveAllToGallery()
{
    const QList<DownloadJob> jobs = completedJobs(false);
    if (jobs.isEmpty()) {
        ShowSnackBar::showTitledSnackBar(QStringLiteral("No Completed Downloads"),
                                         QStringLiteral("There are no completed downloads to save to gallery"));
        co_return;
    }
    QPointer<DownloadScreenState> self(this);
    const std::pair<int, int> counts = co_await copyJobs(jobs);
    if (!self)
        co_return;
    showCopySummary(counts.first, counts.second, 4000);
}
