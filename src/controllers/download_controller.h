#pragma once

#include "platform/controller.h"

#include <QTimer>

// Tracks the downloads of films and episodes. The process-wide set-up (`init`)
// runs once before the controller is registered and starts the retry timer;
// the controller itself keeps the total size of the download folder.
class DownloadController : public Controller
{
    Q_OBJECT
    Q_PROPERTY(qint64 totalDownloadedBytes READ totalDownloadedBytes NOTIFY totalDownloadedBytesChanged)
public:
    static constexpr int kRetryIntervalMs = 120 * 1000;
    static constexpr int kCleanupIntervalMs = 1800 * 1000;

    static void init();
    static const QTimer *retryTimer();

    DownloadController();

    void onInit() override;
    void onClose() override;

    qint64 totalDownloadedBytes() const { return m_totalBytes; }
    const QTimer &cleanupTimer() const { return m_cleanupTimer; }
    // Totals the size of every file under the download folder.
    void calculateTotalDownloadedSize();

Q_SIGNALS:
    void totalDownloadedBytesChanged();

private:
    QTimer m_cleanupTimer;
    qint64 m_totalBytes = 0;
};
