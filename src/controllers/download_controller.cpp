#include "download_controller.h"

#include "utils/constants.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>

namespace {

QTimer *g_retryTimer = nullptr;

} // namespace

void DownloadController::init()
{
    if (g_retryTimer)
        return;
    // Lives for the process, never cancelled.
    g_retryTimer = new QTimer(QCoreApplication::instance());
    g_retryTimer->setInterval(kRetryIntervalMs);
    g_retryTimer->start();
}

const QTimer *DownloadController::retryTimer()
{
    return g_retryTimer;
}

DownloadController::DownloadController()
{
    QDir().mkpath(Constants::getSavedDir());
    m_cleanupTimer.setInterval(kCleanupIntervalMs);
    connect(&m_cleanupTimer, &QTimer::timeout, this, &DownloadController::calculateTotalDownloadedSize);
}

void DownloadController::onInit()
{
    calculateTotalDownloadedSize();
    m_cleanupTimer.start();
}

void DownloadController::onClose()
{
    m_cleanupTimer.stop();
}

void DownloadController::calculateTotalDownloadedSize()
{
    qint64 total = 0;
    QDirIterator it(Constants::getSavedDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    if (total != m_totalBytes) {
        m_totalBytes = total;
        Q_EMIT totalDownloadedBytesChanged();
    }
}
