/*
 * Turns taps, keys, menu choices and dialog buttons into calls on the download controller. An
 * action arrives with a task id, job() looks up the current record, and a coroutine started with
 * startDetached carries out the work, with a snack bar reporting many of the results. Long steps
 * can outlive the screen, so the coroutines hold QPointers and test them after an await before
 * touching members again. The selection set and its mode flag change together and are announced
 * through selectionDidChange(). A controller has to be set before start() has any effect, which is
 * the order componentComplete() follows.
 */
#include "download_screen_state.h"

#include "download_screen_wording.h"

#include "controllers/download_clock.h"
#include "controllers/download_controller.h"
#include "platform/detached_task.h"
#include "platform/dialog_service.h"
#include "platform/registry.h"
#include "utils/feedback.h"
#include "utils/keyboard_navigation_helper.h"

#include <QTimer>

#include <algorithm>

using downloadscreen::laterButton;
using downloadscreen::plural;

namespace {

// The callback comes from QML and may be undefined or no function at all; such a value is ignored.
void callBack(QJSValue callback)
{
    if (callback.isCallable())
        callback.call();
}

} // namespace

// The three models exist from construction, so the constant QML properties are valid before a
// controller is known; setController() only attaches them to one.
DownloadScreenState::DownloadScreenState(QObject *parent)
    : QObject(parent)
    , m_clock(&DownloadClock::system())
    , m_ongoing(new DownloadSectionModel(DownloadSectionModel::Ongoing, this))
    , m_completed(new DownloadSectionModel(DownloadSectionModel::Completed, this))
    , m_all(new DownloadSectionModel(DownloadSectionModel::All, this))
{
    connect(m_ongoing, &DownloadSectionModel::countChanged, this, &DownloadScreenState::tasksChanged);
    connect(m_completed, &DownloadSectionModel::countChanged, this, &DownloadScreenState::tasksChanged);
    // The task count is the combined list's: it may change after the others.
    connect(m_all, &DownloadSectionModel::countChanged, this, &DownloadScreenState::tasksChanged);
}

DownloadScreenState::~DownloadScreenState() = default;

// QML calls this once the item's initial properties are set. Both steps accept a null controller,
// and start() then does nothing.
void DownloadScreenState::componentComplete()
{
    // Suites that build the shell without the downloads engine get an empty
    // screen rather than a failure.
    setController(Registry::global().tryFind<DownloadController>());
    start();
}

// Replaces the controller, and null is allowed: the models are attached to nothing and job() finds
// no record. It does not start the new controller; that is left to start().
void DownloadScreenState::setController(DownloadController *controller)
{
    // Drops the connections from the old controller to this object. Without it the old one would
    // still move the focus, and setting the same controller twice would run the handler below
    // twice per change.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    // The models get a question to ask rather than the set itself, so a change to m_selected does
    // not reach them by itself; selectionDidChange() has to call their sync().
    const auto selected = [this](const QString &taskId) { return m_selected.contains(taskId); };
    m_ongoing->attach(controller, selected);
    m_completed->attach(controller, selected);
    m_all->attach(controller, selected);
    if (controller) {
        // Keeps the keyboard position on a job and the "Select All" box true.
        connect(controller, &DownloadController::tasksChanged, this, [this] {
            // Pulls the focus back when the list shrinks: with the focus at 4 and three rows left,
            // last is 2 and the focus moves there. An empty list gives 0, not -1.
            const int last = std::max(0, taskCount() - 1);
            if (m_focusIndex > last)
                setCurrentFocusIndex(last);
            // allSelected depends on the job list as well as on the selection. With two jobs both
            // selected, a third one arriving turns it false although m_selected did not change.
            Q_EMIT selectionChanged();
        });
    }
    Q_EMIT tasksChanged();
}

void DownloadScreenState::start()
{
    if (m_controller)
        m_controller->handleUpdateListener();
}

int DownloadScreenState::taskCount() const
{
    // Focus positions are rows of the combined model, so the count, taskIdAt() and positionOf()
    // all have to use that same model.
    return m_all->rowCount();
}

bool DownloadScreenState::allSelected() const
{
    // With no jobs the loop below would find nothing unselected and answer true, so an empty list
    // is ruled out first.
    if (!m_controller || m_controller->tasks().isEmpty())
        return false;
    for (const DownloadJob &job : m_controller->tasks()) {
        if (!m_selected.contains(job.taskId))
            return false;
    }
    return true;
}

std::optional<DownloadJob> DownloadScreenState::job(const QString &taskId) const
{
    // Gives a copy of the record, or nothing when there is no controller. A result therefore also
    // proves that m_controller was set at that moment, which menuEntries() and chooseMenuEntry()
    // rely on.
    return m_controller ? m_controller->task(taskId) : std::nullopt;
}

QString DownloadScreenState::taskIdAt(int position) const
{
    return m_all->taskIdAt(position);
}

int DownloadScreenState::positionOf(const QString &taskId) const
{
    return m_all->rowOf(taskId);
}

// ---- keyboard

bool DownloadScreenState::handleKey(int key, bool autoRepeat)
{
    // A repeat of a key with no navigation meaning returns false and stays available to others.
    if (autoRepeat) {
        // A held key acted on its first press only; its repeats stop here so
        // that they do not act in the shell or the root either.
        return KeyboardNavigationHelper::actionFor(key) != KeyboardNavigationHelper::NoAction;
    }
    switch (KeyboardNavigationHelper::actionFor(key, false)) {
    case KeyboardNavigationHelper::Up:
    case KeyboardNavigationHelper::Down:
        // On an empty list the arrows are not consumed. On a filled one they are, even at either
        // end where the focus cannot move further.
        if (taskCount() == 0)
            return false;
        moveFocus(KeyboardNavigationHelper::actionFor(key) == KeyboardNavigationHelper::Up ? -1 : 1);
        return true;
    case KeyboardNavigationHelper::Select:
        return activateCurrentFocus();
    case KeyboardNavigationHelper::Back:
        // In selection mode the first Back only leaves that mode; the next one reaches the page.
        if (!m_selectionMode)
            return false; // the page goes back
        toggleSelectionMode(false);
        return true;
    default:
        return false;
    }
}

void DownloadScreenState::moveFocus(int step)
{
    // This check must come before the clamp: with no rows the upper bound would be -1, below the
    // lower bound 0, which std::clamp does not allow.
    const int count = taskCount();
    if (count == 0)
        return;
    // At row 0 a step of -1 clamps back to 0, and setCurrentFocusIndex() then emits nothing.
    setCurrentFocusIndex(std::clamp(m_focusIndex + step, 0, count - 1));
}

// Stores the position as given, without a range check. moveFocus() and the tasksChanged handler
// clamp beforehand; other callers must pass an existing row.
void DownloadScreenState::setCurrentFocusIndex(int position)
{
    if (position == m_focusIndex)
        return;
    m_focusIndex = position;
    Q_EMIT currentFocusIndexChanged();
}

bool DownloadScreenState::activateCurrentFocus()
{
    // The focus rests at 0 on an empty list, so this also covers that case: 0 >= 0 returns false
    // and the key is not consumed.
    if (m_focusIndex >= taskCount())
        return false;
    startDownloadAction(taskIdAt(m_focusIndex));
    return true;
}

// ---- the tap action

void DownloadScreenState::startDownloadAction(const QString &taskId)
{
    // In selection mode a tap only selects or deselects, whatever the job's status.
    if (m_selectionMode) {
        toggleTaskSelection(taskId);
        return;
    }
    const std::optional<DownloadJob> found = job(taskId);
    if (!found)
        return;
    // There is no default case, so a compiler that checks enum switches can point out a newly
    // added status that has no action here.
    switch (found->status) {
    case DownloadJobStatus::running:
        askBeforeCancel(*found);
        break;
    // A queued job is canceled at once; only a running one goes through the dialog.
    case DownloadJobStatus::enqueued:
        startDetached(cancelJob(*found), QStringLiteral("DownloadScreenState: cancel"));
        break;
    case DownloadJobStatus::complete:
        startVideoPlayer(*found);
        break;
    case DownloadJobStatus::notFound:
        startDetached(removeMissing(*found), QStringLiteral("DownloadScreenState: remove"));
        break;
    case DownloadJobStatus::failed:
    case DownloadJobStatus::canceled:
    case DownloadJobStatus::paused:
        startDetached(resumeJob(*found), QStringLiteral("DownloadScreenState: resume"));
        break;
    // This skips resumeJob() and enters the retry loop directly, whose first attempt has no wait.
    case DownloadJobStatus::waitingToRetry:
        ShowSnackBar::showPlainSnackBar(QStringLiteral("Retrying ") + found->displayName);
        startDetached(retryTaskWithBackoff(*found), QStringLiteral("DownloadScreenState: retry"));
        break;
    }
}

// The job is taken by value so that the coroutine keeps its own copy; the caller's local record
// may be gone when it resumes after an await. The other job coroutines do the same.
QCoro::Task<> DownloadScreenState::removeMissing(DownloadJob job)
{
    if (!m_controller)
        co_return;
    QPointer<DownloadScreenState> self(this);
    const QStringList ids { job.taskId };
    co_await m_controller->deleteSelectedDownloads(ids);
    if (self)
        ShowSnackBar::showPlainSnackBar(QStringLiteral("Removed ") + job.displayName);
}

// One press of a remote's button must not throw away a long transfer.
void DownloadScreenState::askBeforeCancel(const DownloadJob &job)
{
    // The dialog is shown by a service and may outlast this screen, so the Yes action holds a
    // guarded pointer and a copy of the job.
    QPointer<DownloadScreenState> self(this);
    DialogRequest::Spec spec;
    spec.title = QStringLiteral("Cancel download?");
    spec.message = job.displayName;
    spec.dismissible = true;
    DialogButton keep;
    keep.label = QStringLiteral("No");
    keep.style = DialogButton::TextGrey;
    DialogButton cancel;
    cancel.label = QStringLiteral("Yes");
    cancel.style = DialogButton::FilledDanger;
    cancel.action = [self, job] {
        if (self)
            startDetached(self->cancelJob(job), QStringLiteral("DownloadScreenState: cancel"));
    };
    spec.buttons = { keep, cancel };
    DialogService::instance().show(std::move(spec));
}

QCoro::Task<> DownloadScreenState::cancelJob(DownloadJob job)
{
    if (!m_controller)
        co_return;
    QPointer<DownloadScreenState> self(this);
    // A second guarded pointer, because m_controller cannot be read through this object once the
    // screen is gone.
    QPointer<DownloadController> controller = m_controller;
    bool canceled = false;
    try {
        canceled = co_await controller->cancelTask(job.taskId);
    } catch (...) {
        co_return; // a failed cancel stops silently
    }
    // A refused cancel ends without a message, like a failed one. The screen itself is not tested
    // here: the refresh still runs after it has closed, and only the snack bar is skipped.
    if (!canceled || !controller)
        co_return;
    co_await controller->handleRefresh();
    if (self)
        ShowSnackBar::showPlainSnackBar(QStringLiteral("Canceled ") + job.displayName);
}

QCoro::Task<> DownloadScreenState::resumeJob(DownloadJob job)
{
    if (!m_controller)
        co_return;
    QPointer<DownloadScreenState> self(this);
    QPointer<DownloadController> controller = m_controller;
    // Three outcomes are kept apart: true means resumed, false means refused, and empty means the
    // call threw. Only a refusal shows the failure message, but both of the last two go on to the
    // retry loop.
    std::optional<bool> resumed;
    try {
        // The controller builds the headers anew: the stored job has no
        // credentials.
        resumed = co_await controller->resumeTask(job.taskId);
    } catch (...) {
    }
    // Unlike cancelJob(), this stops when the screen is gone, since the steps below use its
    // members.
    if (!self || !controller)
        co_return;
    if (resumed && *resumed) {
        ShowSnackBar::showPlainSnackBar(QStringLiteral("Resumed ") + job.displayName);
        co_await controller->handleRefresh();
        co_return;
    }
    if (resumed)
        ShowSnackBar::showPlainSnackBar(QStringLiteral("Failed to resume ") + job.displayName);
    co_await retryTaskWithBackoff(job);
}

// Asks for a resume up to five times and stops at the first success. An exception counts as a
// failed attempt. When all attempts fail it ends without a message, leaving the refreshed list to
// show the outcome.
QCoro::Task<> DownloadScreenState::retryTaskWithBackoff(DownloadJob job)
{
    QPointer<DownloadScreenState> self(this);
    // Read once, so one run waits by the same clock throughout even if setClock() is called
    // meanwhile.
    DownloadClock *clock = m_clock;
    for (int attempt = 0; attempt < kBackoffAttempts; ++attempt) {
        // The wait grows by two seconds per attempt: none before the first, then 2, 4, 6 and 8
        // seconds, 20 in total.
        if (attempt > 0)
            co_await clock->sleep(std::chrono::milliseconds(attempt * 2000));
        // The order matters: m_controller is a member, so it may be read only once the screen is
        // known to exist. Both can have gone during the wait.
        if (!self || !m_controller)
            co_return;
        QPointer<DownloadController> controller = m_controller;
        bool resumed = false;
        try {
            resumed = co_await controller->resumeTask(job.taskId);
        } catch (...) {
        }
        if (!self || !controller)
            co_return;
        // The list shows what the downloader itself records for the job; a
        // status is never assumed from how the request went.
        co_await controller->handleRefresh();
        // The refresh is awaited too, so the screen is tested again before the next round.
        if (resumed || !self)
            co_return;
    }
}

// ---- deleting

QCoro::Task<> DownloadScreenState::deleteTask(QString taskId)
{
    if (!m_controller)
        co_return;
    const QStringList ids { taskId };
    co_await m_controller->deleteSelectedDownloads(ids);
}

void DownloadScreenState::confirmDeleteFromSheet(const QString &taskId, const QJSValue &closeSheet)
{
    setHighlightedButton(QStringLiteral("confirm-delete"));
    QPointer<DownloadScreenState> self(this);
    // With this object as the timer's context, Qt drops the call if the screen is destroyed first,
    // so self is set whenever the lambda runs. The sheet closes once the deletion is started,
    // without waiting for it to finish.
    QTimer::singleShot(kActionDelayMs, this, [self, taskId, closeSheet] {
        startDetached(self->deleteTask(taskId), QStringLiteral("DownloadScreenState: delete"));
        callBack(closeSheet);
        self->clearHighlightedButton();
    });
}

void DownloadScreenState::cancelDeleteFromSheet(const QJSValue &closeSheet)
{
    setHighlightedButton(QStringLiteral("cancel-delete"));
    QTimer::singleShot(kActionDelayMs, this, [this, closeSheet] {
        clearHighlightedButton();
        callBack(closeSheet);
    });
}

// ---- the item menu

QVariantList DownloadScreenState::menuEntries(const QString &taskId) const
{
    // An unknown job and selection mode both give an empty menu. Otherwise Delete comes first and
    // the status adds the rest: a failed job gets Delete and Resume, a running one Delete and
    // Cancel.
    const std::optional<DownloadJob> found = job(taskId);
    if (!found || m_selectionMode)
        return {};
    const auto entry = [](const char *action, const char *label, const char *icon) {
        return QVariantMap { { QStringLiteral("action"), QLatin1String(action) },
                             { QStringLiteral("label"), QLatin1String(label) },
                             { QStringLiteral("icon"), QLatin1String(icon) } };
    };
    const DownloadJobStatus status = found->status;
    QVariantList entries { entry("delete", "Delete", "delete") };
    if (status == DownloadJobStatus::complete) {
        entries.append(entry("play", "Play", "play"));
        entries.append(entry("gallery", "Save to Gallery", "save"));
    }
    if (status == DownloadJobStatus::paused || status == DownloadJobStatus::failed)
        entries.append(entry("resume", "Resume", "refresh"));
    if (status == DownloadJobStatus::running || status == DownloadJobStatus::enqueued)
        entries.append(entry("cancel", "Cancel", "cancel"));
    if (status == DownloadJobStatus::enqueued) {
        const auto queued = std::count_if(m_controller->tasks().begin(), m_controller->tasks().end(),
                                          [](const DownloadJob &job) { return job.status == DownloadJobStatus::enqueued; });
        // The count includes this job, so more than one means there is another queued job to move
        // past.
        if (queued > 1) {
            entries.append(entry("top", "Move to Top", "arrow-up"));
            entries.append(entry("bottom", "Move to Bottom", "arrow-down"));
        }
    }
    return entries;
}

void DownloadScreenState::chooseMenuEntry(const QString &taskId, const QString &action)
{
    QPointer<DownloadScreenState> self(this);
    QTimer::singleShot(kActionDelayMs, this, [self, taskId, action] {
        // Looked up again after the delay, because the job may have vanished or changed status
        // since the menu was built. The action strings compared below must match those from
        // menuEntries(); an unknown one does nothing.
        const std::optional<DownloadJob> found = self->job(taskId);
        if (!found)
            return;
        const QString name = QStringLiteral("DownloadScreenState: ") + action;
        if (action == QLatin1String("delete"))
            startDetached(self->deleteTask(taskId), name);
        else if (action == QLatin1String("play"))
            self->startVideoPlayer(*found);
        else if (action == QLatin1String("gallery"))
            startDetached(self->saveToGallery(*found), name);
        else if (action == QLatin1String("resume"))
            startDetached(self->resumeJob(*found), name);
        else if (action == QLatin1String("cancel"))
            startDetached(self->cancelJob(*found), name); // the menu is the confirmation
        else if (action == QLatin1String("top"))
            startDetached(self->m_controller->moveTaskToTop(taskId), name);
        else if (action == QLatin1String("bottom"))
            startDetached(self->m_controller->moveTaskToBottom(taskId), name);
    });
}

// ---- selection

void DownloadScreenState::toggleTaskSelection(const QString &taskId)
{
    // remove() returns true if the id was in the set, so a selected job is deselected and another
    // one is added.
    if (!m_selected.remove(taskId))
        m_selected.insert(taskId);
    // The mode follows the set: selecting the first job enters it and deselecting the last one
    // leaves it.
    m_selectionMode = !m_selected.isEmpty();
    selectionDidChange();
}

// Sets the mode rather than flipping it. Turning it on also selects each current job, and turning
// it off forgets the selection.
void DownloadScreenState::toggleSelectionMode(bool on)
{
    m_selectionMode = on;
    if (on && m_controller) {
        for (const DownloadJob &job : m_controller->tasks())
            m_selected.insert(job.taskId);
    } else if (!on) {
        m_selected.clear();
    }
    selectionDidChange();
}

// Call this after both m_selected and m_selectionMode are updated, so that listeners see the two
// in agreement.
void DownloadScreenState::selectionDidChange()
{
    m_ongoing->sync();
    m_completed->sync();
    m_all->sync();
    Q_EMIT selectionChanged();
}

// ---- dialogs

void DownloadScreenState::setHighlightedButton(const QString &value)
{
    if (value == m_highlighted)
        return;
    m_highlighted = value;
    Q_EMIT highlightedButtonChanged();
}

// If the screen is destroyed within the delay, the action is dropped with it.
void DownloadScreenState::pressLater(const QString &value, std::function<void()> action)
{
    setHighlightedButton(value);
    QTimer::singleShot(kActionDelayMs, this, std::move(action));
}

void DownloadScreenState::showDeleteSelectedDialog()
{
    QPointer<DownloadScreenState> self(this);
    // The buttons need the request that show() returns only after they are built. They share this
    // empty holder, which is filled in at the end. The guarded pointer inside becomes null if the
    // request is destroyed, so closing it is tested first.
    auto request = std::make_shared<QPointer<DialogRequest>>();
    DialogRequest::Spec spec;
    spec.title = QStringLiteral("Delete Selected Downloads");
    // The number is fixed when the dialog opens, while deleteSelected() reads the selection at the
    // time it runs.
    spec.message = QStringLiteral("Are you sure you want to delete ") + plural(selectedCount(), QStringLiteral(" selected download"))
                   + QStringLiteral("?");
    spec.dismissible = true;
    spec.buttons = {
        laterButton(QStringLiteral("Cancel"), DialogButton::TextGrey,
               [self, request] {
                   self->pressLater(QStringLiteral("cancel-selected"), [self, request] {
                       self->clearHighlightedButton();
                       if (*request)
                           (*request)->close();
                   });
               }),
        laterButton(QStringLiteral("Delete"), DialogButton::FilledDanger,
               [self, request] {
                   self->pressLater(QStringLiteral("delete-selected"), [self, request] {
                       // The lambda captures nothing and takes its values as parameters, because
                       // parameters are copied into the coroutine while captures would die with
                       // this local lambda at the first suspension.
                       auto run = [](QPointer<DownloadScreenState> self, std::shared_ptr<QPointer<DialogRequest>> request) -> QCoro::Task<> {
                           // The dialog stays open with its button highlighted until the deletion
                           // has finished.
                           co_await self->deleteSelected();
                           if (*request)
                               (*request)->close();
                           if (self)
                               self->clearHighlightedButton();
                       };
                       startDetached(run(self, request), QStringLiteral("DownloadScreenState: delete selected"));
                   });
               }),
    };
    *request = DialogService::instance().show(std::move(spec));
}

QCoro::Task<> DownloadScreenState::deleteSelected()
{
    if (!m_controller)
        co_return;
    QPointer<DownloadScreenState> self(this);
    // Counted before the await and before toggleSelectionMode(false) empties the set; afterwards
    // it would read 0.
    const int count = selectedCount();
    QStringList ids;
    // Walking the controller's list keeps the ids in its order and passes on only jobs it still
    // has.
    for (const DownloadJob &job : m_controller->tasks()) {
        if (m_selected.contains(job.taskId))
            ids.append(job.taskId);
    }
    co_await m_controller->deleteSelectedDownloads(ids);
    if (!self)
        co_return;
    toggleSelectionMode(false);
    ShowSnackBar::showPlainSnackBar(QStringLiteral("Deleted ") + plural(count, QStringLiteral(" selected download")));
}

void DownloadScreenState::showClearAllDialog()
{
    if (!m_controller)
        return;
    // The choices are fixed when the dialog opens. With only ongoing jobs it offers "Clear Ongoing
    // Downloads" and "Cancel"; with both kinds it offers all three clear buttons and "Cancel".
    const bool anyOngoing = m_ongoing->rowCount() > 0;
    const bool anyCompleted = m_completed->rowCount() > 0;
    QPointer<DownloadScreenState> self(this);
    auto request = std::make_shared<QPointer<DialogRequest>>();
    const auto choice = [self, request](const QString &label, const QString &value, bool ongoing, bool completed) {
        // Copies the captures, since the parameters of choice are gone by the time the button is
        // pressed.
        return laterButton(label, DialogButton::FilledDanger, [=] {
            self->pressLater(value, [=] {
                auto run = [](QPointer<DownloadScreenState> self, std::shared_ptr<QPointer<DialogRequest>> request,
                              bool ongoing, bool completed) -> QCoro::Task<> {
                    co_await self->clearDownloads(ongoing, completed);
                    if (*request)
                        (*request)->close();
                    if (self)
                        self->clearHighlightedButton();
                };
                startDetached(run(self, request, ongoing, completed), QStringLiteral("DownloadScreenState: clear"));
            });
        });
    };
    DialogRequest::Spec spec;
    spec.title = QStringLiteral("Clear Downloads");
    spec.message = QStringLiteral("Choose which downloads to clear:");
    spec.dismissible = true;
    if (anyOngoing)
        spec.buttons.push_back(choice(QStringLiteral("Clear Ongoing Downloads"), QStringLiteral("clear-ongoing"), true, false));
    if (anyCompleted)
        spec.buttons.push_back(choice(QStringLiteral("Clear Completed Downloads"), QStringLiteral("clear-completed"), false, true));
    if (anyOngoing && anyCompleted)
        spec.buttons.push_back(choice(QStringLiteral("Clear All Downloads"), QStringLiteral("clear-all"), true, true));
    spec.buttons.push_back(laterButton(QStringLiteral("Cancel"), DialogButton::TextGrey, [self, request] {
        self->pressLater(QStringLiteral("cancel-clear"), [self, request] {
            self->clearHighlightedButton();
            if (*request)
                (*request)->close();
        });
    }));
    *request = DialogService::instance().show(std::move(spec));
}

QCoro::Task<> DownloadScreenState::clearDownloads(bool ongoing, bool completed)
{
    if (!m_controller)
        co_return;
    QPointer<DownloadScreenState> self(this);
    // The call passes completed first and ongoing second, the reverse of this method's own
    // parameters. Swapping them would clear the other kind.
    co_await m_controller->deleteAllDownloads(completed, ongoing);
    if (!self)
        co_return;
    const QString which = ongoing && completed ? QStringLiteral("all") : ongoing ? QStringLiteral("ongoing") : QStringLiteral("completed");
    ShowSnackBar::showPlainSnackBar(QStringLiteral("Cleared %1 downloads").arg(which));
}

void DownloadScreenState::refresh()
{
    // A second pull during a refresh is ignored. Without a controller the flag is never raised.
    if (!m_controller || m_refreshing)
        return;
    // Raised before the coroutine starts: that may finish without suspending, and a flag set
    // afterwards would then stay on.
    m_refreshing = true;
    Q_EMIT refreshingChanged();
    auto run = [](QPointer<DownloadScreenState> self, QPointer<DownloadController> controller) -> QCoro::Task<> {
        if (controller)
            co_await controller->handleRefresh();
        // The flag is lowered even if the controller disappeared and nothing was refreshed, so the
        // screen can refresh again.
        if (self) {
            self->m_refreshing = false;
            Q_EMIT self->refreshingChanged();
        }
    };
    startDetached(run(QPointer<DownloadScreenState>(this), m_controller), QStringLiteral("DownloadScreenState: refresh"));
}
