/*
 * Starts downloads through a background downloader and turns sizes, speeds and times into text.
 * The static init() sets up one downloader and one retry timer for the process; a controller built
 * without a downloader calls it and shares that downloader, and each tick of the timer looks up
 * the registered controller for a resumption pass. startDownload() settles the file name, turns
 * duplicates away, gets the headers, enqueues the job and refreshes the task list. A controller's
 * own clean-up timer runs from onInit() to onClose().
 */
#include "download_controller.h"

#include "download_clock.h"
#include "download_controller_log.h"

#include "platform/background_downloader.h"
#include "platform/dialog_service.h"
#include "platform/registry.h"
#include "services/download_file_names.h"
#include "services/media_credentials.h"
#include "utils/constants.h"
#include "utils/feedback.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>

#include <cmath>
#include <stdexcept>

namespace {

// Also the mark that init() has run: once it is set, further calls return at once.
QTimer *g_retryTimer = nullptr;
// Becomes null by itself if the downloader is destroyed, so it must be checked before use.
QPointer<BackgroundDownloader> g_downloader;

ConstantsMediaCredentials &constantsCredentials()
{
    static ConstantsMediaCredentials credentials;
    return credentials;
}

// One JSON value as text (QJsonDocument writes only arrays and objects).
QString jsonText(const QJsonValue &value)
{
    const QByteArray json = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    // Cuts off the brackets of the one-element array: ["Up"] becomes "Up" with its quotes and
    // escapes kept, and [7] becomes 7.
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QString startFailureReason(const QString &failure)
{
    // The tests ignore case and the first match wins, so a text with both "network" and "storage"
    // in it is reported as a network error.
    const QString lower = failure.toLower();
    if (lower.contains(QLatin1String("authenticate")))
        return QStringLiteral("Authentication failed. Please check your credentials.");
    if (lower.contains(QLatin1String("network")))
        return QStringLiteral("Network error. Please check your connection.");
    if (lower.contains(QLatin1String("storage")))
        return QStringLiteral("Storage error. Check available space.");
    return QStringLiteral("Download failed");
}

} // namespace

// The first call decides which downloader the process uses; one passed to a later call is ignored.
// The application object must exist by then, as it becomes the parent of what is created here.
void DownloadController::init(BackgroundDownloader *downloader)
{
    if (g_retryTimer)
        return;
    if (downloader) {
        g_downloader = downloader;
    } else if (!g_downloader) {
        // The process's own downloader, on a network stack of its own so that
        // its long transfers never share a connection with the API calls.
        auto *network = new QNetworkAccessManager(QCoreApplication::instance());
        g_downloader = new BackgroundDownloader(network, {}, QCoreApplication::instance());
    }
    g_downloader->setRequestTimeout(kRequestTimeout);
    // A task database that does not open is logged and the set-up goes on.
    if (!g_downloader->trackTasks())
        downloadlog::write(QStringLiteral("Could not open the task database: ") + g_downloader->lastError());
    g_downloader->deliverKeptReports();

    // Lives for the process, never cancelled.
    g_retryTimer = new QTimer(QCoreApplication::instance());
    g_retryTimer->setInterval(kRetryIntervalMs);
    QObject::connect(g_retryTimer, &QTimer::timeout, [] {
        // Looked up at each tick instead of being captured, so the timer may outlive a controller;
        // with none registered the tick does nothing.
        if (DownloadController *controller = Registry::global().tryFind<DownloadController>())
            downloadlog::detached(controller->runResumptionPass(), QStringLiteral("Resumption pass"));
    });
    g_retryTimer->start();
}

BackgroundDownloader *DownloadController::processDownloader()
{
    return g_downloader;
}

const QTimer *DownloadController::retryTimer()
{
    return g_retryTimer;
}

DownloadController::DownloadController()
    : DownloadController(Dependencies {})
{
}

// Each dependency left empty gets the process's default. A downloader passed in keeps init() from
// being called here, so this constructor then starts no retry timer.
DownloadController::DownloadController(Dependencies dependencies)
    : m_downloader(dependencies.downloader)
    , m_credentials(dependencies.credentials ? dependencies.credentials : &constantsCredentials())
    , m_folder(dependencies.downloadFolder.isEmpty() ? Constants::getSavedDir() : dependencies.downloadFolder)
    , m_clock(dependencies.clock ? dependencies.clock : &DownloadClock::system())
{
    if (!m_downloader) {
        init();
        m_downloader = g_downloader;
    }
    // The desktop downloader shows no notifications, so there are no texts
    // to register for them.
    QDir().mkpath(m_folder);
    // Only prepared here; the timer starts in onInit().
    m_cleanupTimer.setInterval(kCleanupIntervalMs);
    connect(&m_cleanupTimer, &QTimer::timeout, this, [this] {
        downloadlog::detached(cleanupOldCompletedTasks(), QStringLiteral("Clean-up"));
        calculateTotalDownloadedSize();
    });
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

// Measures what is on disk, not what the task list says: every file in the folder and its
// subfolders counts, hidden ones included. A missing folder gives 0, and the signal is sent only
// when the total differs from the last one.
void DownloadController::calculateTotalDownloadedSize()
{
    qint64 total = 0;
    QDirIterator it(m_folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    if (total != m_totalBytes) {
        m_totalBytes = total;
        Q_EMIT totalDownloadedBytesChanged();
    }
}

QCoro::Task<DownloadHeaders> DownloadController::getAuthHeaders()
{
    DownloadHeaders headers;
    try {
        const QString authorization = co_await m_credentials->authorizationHeader();
        // "identity" asks the server not to compress the body, so the bytes that arrive are those
        // of the file itself.
        headers = { { "Authorization", authorization.toLatin1() },
                    { "Connection", "keep-alive" },
                    { "Accept", "*/*" },
                    { "User-Agent", "RudavizEZArizi/2.8.9 (Fast Download)" },
                    { "Accept-Encoding", "identity" },
                    { "Cache-Control", "no-cache" } };
    } catch (...) {
        // Without credentials the download is still tried: this set has no Authorization header,
        // and the failure does not reach the caller.
        headers = { { "Connection", "keep-alive" },
                    { "Accept", "*/*" },
                    { "Accept-Encoding", "identity" },
                    { "Cache-Control", "no-cache" } };
    }
    co_return headers;
}

// Builds one JSON object as text. The thumbnail is always written, values that are not set are
// left out, and so are an empty overview and an empty list of genres. The thumbnail a.jpg with
// season 2 alone gives {"thumbnail":"a.jpg","seasonNumber":2}.
QString DownloadController::metadataText(const QString &thumbnail, const DownloadStartValues &values)
{
    // Written by hand: the keys keep this order, which QJsonObject would sort.
    QStringList members;
    auto add = [&members](const char *key, const QJsonValue &value) {
        members.append(jsonText(QString::fromLatin1(key)) + QLatin1Char(':') + jsonText(value));
    };
    add("thumbnail", thumbnail);
    if (values.seriesTitle)
        add("seriesTitle", *values.seriesTitle);
    if (values.episodeTitle)
        add("episodeTitle", *values.episodeTitle);
    if (values.seasonNumber)
        add("seasonNumber", *values.seasonNumber);
    if (values.episodeNumber)
        add("episodeNumber", *values.episodeNumber);
    if (values.overview && !values.overview->isEmpty())
        add("overview", *values.overview);
    if (values.contentTitle)
        add("contentTitle", *values.contentTitle);
    if (values.releaseYear)
        add("releaseYear", *values.releaseYear);
    if (values.rating)
        add("rating", *values.rating);
    if (values.genres && !values.genres->isEmpty())
        add("genres", QJsonArray::fromStringList(*values.genres));
    if (values.duration)
        add("duration", *values.duration);
    return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Compares the names with sameFile(), the same rule the task list is checked by, instead of asking
// the file system for the exact name. Subfolders are not searched.
bool DownloadController::folderHoldsFile(const QString &fileName) const
{
    const QDir folder(m_folder);
    if (!folder.exists())
        return false;
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(names.begin(), names.end(),
                       [&fileName](const QString &name) { return downloadfilenames::sameFile(name, fileName); });
}

QCoro::Task<std::optional<QString>> DownloadController::startDownload(QString url, QString fileName,
                                                                        QString thumbnail, DownloadStartValues values)
{
    // Settled before the checks, so that duplicates are looked for under the name the job will
    // really carry.
    const QString name = downloadfilenames::finalName(fileName, url);

    // The same address under the same name, in whatever state.
    for (const DownloadJob &job : std::as_const(m_tasks)) {
        if (job.url == url && downloadfilenames::sameFile(job.filename, name)) {
            kDefaultDialog(QStringLiteral("Download Exists"), QStringLiteral("The file is already in your downloads."));
            co_return std::nullopt;
        }
    }
    if (folderHoldsFile(name)) {
        kDefaultDialog(QStringLiteral("File Exists"), QStringLiteral("This file has already been downloaded."));
        co_return std::nullopt;
    }

    // The controller may be destroyed during either wait below, so this is tested after each
    // before a member is used.
    QPointer<DownloadController> self(this);
    try {
        const DownloadHeaders headers = co_await getAuthHeaders();
        if (!self || !m_downloader)
            co_return std::nullopt;

        DownloadJob job;
        job.url = url;
        job.filename = name;
        job.displayName = name;
        job.headers = headers;
        job.requestMethod = QStringLiteral("GET");
        // The job wants the folder in two parts: /data/media/films becomes the base /data/media
        // and the directory films. cleanPath() drops a trailing slash, which would otherwise leave
        // the directory name empty.
        const QFileInfo folder(QDir::cleanPath(m_folder));
        job.baseDirectory = folder.absolutePath();
        job.directory = folder.fileName();
        job.group = QStringLiteral("default");
        job.retries = kDownloaderRetries;
        job.allowPause = true;
        job.requiresWiFi = false;
        job.priority = values.priority + 2;
        job.metaData = metadataText(thumbnail, values);
        job.creationTime = m_clock->now();

        const QString taskId = m_downloader->enqueue(job);
        // An empty id means that the downloader did not take the job.
        if (taskId.isEmpty()) {
            kDefaultDialog(QStringLiteral("Download Failed"), QStringLiteral("Could not start download. Please try again."));
            co_return std::nullopt;
        }
        co_await refreshTasks();
        if (!self)
            co_return std::nullopt;
        // Runs detached, so the caller gets its task id without waiting for the clean-up.
        downloadlog::detached(cleanupOldCompletedTasks(), QStringLiteral("Clean-up"));
        downloadlog::write(QStringLiteral("Download enqueued successfully: ") + name);
        Q_EMIT tasksChanged();
        co_return taskId;
    } catch (...) {
        // Whatever was thrown ends as a dialog and an empty result. No member is used here, since
        // the controller may be gone by now.
        const QString failure = downloadlog::failureText(std::current_exception());
        kDefaultDialog(QStringLiteral("Download Failed"), startFailureReason(failure) + QStringLiteral(": ") + failure,
                       [] { DialogService::instance().dismissTop(); });
        co_return std::nullopt;
    }
}

// Units are steps of 1024: 1572864 gives "1.5 MB/s", 1536 gives "1.5 KB/s" and 512 gives "512
// B/s", without a decimal.
QString DownloadController::formatSpeed(double bytesPerSecond)
{
    if (bytesPerSecond >= 1048576)
        return QString::number(bytesPerSecond / 1048576, 'f', 1) + QStringLiteral(" MB/s");
    if (bytesPerSecond >= 1024)
        return QString::number(bytesPerSecond / 1024, 'f', 1) + QStringLiteral(" KB/s");
    return QString::number(bytesPerSecond, 'f', 0) + QStringLiteral(" B/s");
}

QString DownloadController::formatETA(qint64 seconds)
{
    const qint64 h = seconds / 3600;
    // All the minutes, not just those beyond the full hours, which is why 60 * h is taken off
    // below: 3725 seconds give h = 1 and m = 62, shown as "1h 2m". Under an hour, 125 gives "2m
    // 5s" and 45 gives "45s".
    const qint64 m = seconds / 60;
    if (h > 0)
        return QStringLiteral("%1h %2m").arg(h).arg(m - 60 * h);
    if (m < 1)
        return QStringLiteral("%1s").arg(seconds);
    return QStringLiteral("%1m %2s").arg(m).arg(seconds - 60 * m);
}

// The unit is chosen before rounding, so 1048575 bytes, one short of a megabyte, read "1024.0 KB".
// GB is the largest unit, and bytes are shown whole.
QString DownloadController::formatFileSize(qint64 bytes)
{
    if (bytes >= 1073741824)
        return QString::number(bytes / 1073741824.0, 'f', 1) + QStringLiteral(" GB");
    if (bytes >= 1048576)
        return QString::number(bytes / 1048576.0, 'f', 1) + QStringLiteral(" MB");
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    return QString::number(bytes / 1024.0, 'f', 1) + QStringLiteral(" KB");
}

// Grows evenly with the attempts, by 3.9 seconds each: 1 gives 3900 ms, 2 gives 7800 ms and 0
// gives no delay. There is no upper limit here.
std::chrono::milliseconds DownloadController::resumeDelay(int attempts)
{
    return std::chrono::milliseconds(std::llround(3000.0 * attempts * 1.3));
}
