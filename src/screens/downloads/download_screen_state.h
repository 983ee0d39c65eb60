#pragma once

#include "download_section_model.h"

#include "platform/download_job.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QJSValue>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <utility>

class DialogRequest;
class DownloadClock;
class DownloadController;

// The downloads screen: the registered download controller's jobs as an
// ongoing and a completed section, a keyboard position over both, and every
// action on a job (tap by status, the item menu, deleting, selection mode,
// clearing by kind, gallery copies and opening a finished file in the
// offline player). The jobs and their figures belong to the controller; the
// state keeps only the selection, the keyboard position and the highlight of
// the button pressed last.
class DownloadScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(DownloadSectionModel *ongoing READ ongoing CONSTANT)
    Q_PROPERTY(DownloadSectionModel *completed READ completed CONSTANT)
    // Every job as shown, ongoing first: the list and the keyboard walk it.
    Q_PROPERTY(DownloadSectionModel *all READ all CONSTANT)
    Q_PROPERTY(int taskCount READ taskCount NOTIFY tasksChanged)
    Q_PROPERTY(bool isSelectionMode READ isSelectionMode NOTIFY selectionChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY selectionChanged)
    Q_PROPERTY(QString highlightedButton READ highlightedButton NOTIFY highlightedButtonChanged)
    Q_PROPERTY(int currentFocusIndex READ currentFocusIndex NOTIFY currentFocusIndexChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY refreshingChanged)
    // A batch of gallery copies is running: the screen is blocked.
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY savingChanged)

public:
    static constexpr int kActionDelayMs = 100;
    static constexpr int kBackoffAttempts = 5;

    explicit DownloadScreenState(QObject *parent = nullptr);
    ~DownloadScreenState() override;

    void classBegin() override { }
    // Finds the registered controller and starts it (see start()).
    void componentComplete() override;

    // Works on this controller (tests; the screen finds the registered one).
    void setController(DownloadController *controller);
    // The clock the resume back-off waits by.
    void setClock(DownloadClock *clock) { m_clock = clock; }
    // Reloads the jobs, resumes the failed, paused and waiting ones with fresh
    // credentials and attaches the controller to the downloader's reports.
    void start();

    DownloadSectionModel *ongoing() const { return m_ongoing; }
    DownloadSectionModel *completed() const { return m_completed; }
    DownloadSectionModel *all() const { return m_all; }
    int taskCount() const;
    bool isSelectionMode() const { return m_selectionMode; }
    int selectedCount() const { return int(m_selected.size()); }
    bool allSelected() const;
    bool isSelected(const QString &taskId) const { return m_selected.contains(taskId); }
    QString highlightedButton() const { return m_highlighted; }
    int currentFocusIndex() const { return m_focusIndex; }
    bool isRefreshing() const { return m_refreshing; }
    bool isSaving() const { return m_saving; }

    // The task id at a keyboard position: the ongoing items, then the
    // completed ones, as shown.
    QString taskIdAt(int position) const;
    Q_INVOKABLE int positionOf(const QString &taskId) const;

    // A key press the screen got; true when it acted on it (or swallowed a
    // repeat of a navigation key, so that a held key acts once).
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat);
    Q_INVOKABLE void moveFocus(int step);
    Q_INVOKABLE bool activateCurrentFocus();
    Q_INVOKABLE void setCurrentFocusIndex(int position);

    // A tap on an item (also Enter on it, and the menu's Resume and Cancel).
    Q_INVOKABLE void startDownloadAction(const QString &taskId);
    // A long press: whether the delete sheet may open for the item.
    Q_INVOKABLE bool canOpenDeleteSheet() const { return !m_selectionMode; }
    // The delete sheet's buttons: highlighted, then acted on 100 ms later;
    // `closeSheet` closes the sheet.
    Q_INVOKABLE void confirmDeleteFromSheet(const QString &taskId, const QJSValue &closeSheet);
    Q_INVOKABLE void cancelDeleteFromSheet(const QJSValue &closeSheet);

    // The item menu: [{ "action", "label", "icon" }] in the order shown.
    Q_INVOKABLE QVariantList menuEntries(const QString &taskId) const;
    // Runs a menu entry 100 ms after the menu closed.
    Q_INVOKABLE void chooseMenuEntry(const QString &taskId, const QString &action);

    Q_INVOKABLE void toggleTaskSelection(const QString &taskId);
    Q_INVOKABLE void toggleSelectionMode(bool on);
    Q_INVOKABLE void cancelSelection() { toggleSelectionMode(false); }

    Q_INVOKABLE void showDeleteSelectedDialog();
    Q_INVOKABLE void showClearAllDialog();
    Q_INVOKABLE void showSaveAllToGalleryDialog();
    Q_INVOKABLE void saveSelectedToGallery();
    // Pull to refresh.
    Q_INVOKABLE void refresh();

    // The operations behind the actions, awaited by tests.
    QCoro::Task<> cancelJob(DownloadJob job);
    // A job the server does not have: its record goes.
    QCoro::Task<> removeMissing(DownloadJob job);
    QCoro::Task<> resumeJob(DownloadJob job);
    QCoro::Task<> retryTaskWithBackoff(DownloadJob job);
    // Cancels a transfer still running, removes the record and the file.
    QCoro::Task<> deleteTask(QString taskId);
    QCoro::Task<> deleteSelected();
    QCoro::Task<> clearDownloads(bool ongoing, bool completed);
    QCoro::Task<bool> saveToGallery(DownloadJob job);
    QCoro::Task<> saveSelected();
    QCoro::Task<> saveAllToGallery();
    // Opens a finished job's file in the offline player; false when it could
    // not be found (an error dialog says so).
    bool startVideoPlayer(const DownloadJob &job);
    // The finished file of a job: at its path, else the first file of its
    // folder named with a word of four or more letters of the display name or
    // with the task id; empty when none.
    static QString locateFile(const DownloadJob &job, const QString &expectedPath, const QString &logPrefix);

Q_SIGNALS:
    void tasksChanged();
    void selectionChanged();
    void highlightedButtonChanged();
    void currentFocusIndexChanged();
    void refreshingChanged();
    void savingChanged();

private:
    std::optional<DownloadJob> job(const QString &taskId) const;
    QList<DownloadJob> completedJobs(bool selectedOnly) const;
    void setHighlightedButton(const QString &value);
    void clearHighlightedButton() { setHighlightedButton(QString()); }
    void setSaving(bool saving);
    void selectionDidChange();
    void askBeforeCancel(const DownloadJob &job);
    // A dialog button: highlights `value`, then runs `action` 100 ms later.
    void pressLater(const QString &value, std::function<void()> action);
    QCoro::Task<std::pair<int, int>> copyJobs(QList<DownloadJob> jobs);

    QPointer<DownloadController> m_controller;
    DownloadClock *m_clock;
    DownloadSectionModel *m_ongoing;
    DownloadSectionModel *m_completed;
    DownloadSectionModel *m_all;
    QSet<QString> m_selected;
    bool m_selectionMode = false;
    QString m_highlighted;
    int m_focusIndex = 0;
    bool m_refreshing = false;
    bool m_saving = false;
};
