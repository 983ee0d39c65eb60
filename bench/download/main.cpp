// Prints, over 3 runs each, the time and CPU time the background downloader
// takes to fetch a 1 GiB file from the local media server over loopback,
// against curl fetching the same file with the same request headers, as
// ratios; and the downloader's peak resident memory during its runs against
// the process's resident memory just before.
//
//   bench_download [MiB]
#include "local_backend.h"
#include "process_memory.h"
#include "test_folders.h"

#include "platform/background_downloader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

// The loop in main() makes one run more than this and drops the figures of run 0, so each side
// fetches the file four times. With three values kept, median() returns the middle one.
constexpr int kRuns = 3;

// Sorts its own copy, so the caller's list keeps the order of the runs. The list must not be
// empty. {2.0, 1.0, 4.0} gives 2.0; an even count gives the mean of the two middle values.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// User plus system time, cumulative since the process began, so callers subtract two readings.
// RUSAGE_SELF covers all threads of this process; RUSAGE_CHILDREN covers only children that have
// ended and been waited for.
double cpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// On Linux, writing 5 to clear_refs sets the peak (VmHWM) back to the current resident size. QFile
// buffers the write, which reaches the kernel when `clear` is destroyed on return. If the file
// cannot be opened, the older peak simply stays.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The fixed seed gives the same contents in every run of the program. Data goes out in chunks of 4
// MiB, the last one cut to what is left: 6 MiB is written as 4 and then 2, after which `left` is
// -2 MiB and the loop ends.
void writeRandomFile(const QString &path, qint64 bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QRandomGenerator random(7);
    QByteArray chunk(4 << 20, Qt::Uninitialized);
    for (qint64 left = bytes; left > 0; left -= chunk.size()) {
        // fillRange() counts 32-bit values, not bytes, hence the division by 4.
        random.fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
        file.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 mebibytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    const qint64 bytes = mebibytes * 1024 * 1024;
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty()) {
        std::fprintf(stderr, "the reference needs the curl program (Debian package curl)\n");
        return 1;
    }
    testsupport::useBuildTreeOfThisProgram();
    // Declared before the back end and the downloader, so it is destroyed after them and the
    // folder outlives both.
    QTemporaryDir work;
    // A directory the caller has already set is kept.
    if (qEnvironmentVariableIsEmpty("RUDAVIZ_TEST_DATA_DIR"))
        qputenv("RUDAVIZ_TEST_DATA_DIR", work.path().toUtf8());
    const QString media = work.filePath(QStringLiteral("media"));
    QDir().mkpath(media);
    writeRandomFile(media + QStringLiteral("/big.mp4"), bytes);

    testsupport::LocalBackend backend;
    testsupport::LocalBackend::Options options;
    options.seed = QStringLiteral("none");
    options.extraArgs = { QStringLiteral("--media-dir"), media };
    if (!backend.start(options)) {
        std::fprintf(stderr, "the local back end did not start\n");
        return 1;
    }
    const QString url = backend.mediaUrl().toString() + QStringLiteral("/big.mp4");
    // The member calls bind before the +, so only "user:password" is encoded and the "Basic "
    // prefix stays plain.
    const QByteArray authorization =
            "Basic " + (backend.mediaUsername() + QLatin1Char(':') + backend.mediaPassword()).toUtf8().toBase64();
    // Both sides send this one list. "identity" asks for the file without compression, so neither
    // side spends time unpacking.
    const DownloadHeaders headers { { "Authorization", authorization },
                                    { "Connection", "keep-alive" },
                                    { "Accept", "*/*" },
                                    { "User-Agent", "RudavizEZArizi/2.8.9 (Fast Download)" },
                                    { "Accept-Encoding", "identity" },
                                    { "Cache-Control", "no-cache" } };
    const QString target = work.filePath(QStringLiteral("out/rudavizezarizi"));
    QDir().mkpath(target);

    QList<double> oursSeconds, oursCpu, curlSeconds, curlCpu;
    qint64 peakKiB = 0;
    // Read before the network manager and the downloader exist, so their own memory counts towards
    // the growth reported at the end.
    const qint64 baseKiB = testsupport::processStatusKiB("VmRSS");
    QNetworkAccessManager network;
    BackgroundDownloader::Options downloaderOptions;
    downloaderOptions.databasePath = work.filePath(QStringLiteral("tasks.sqlite"));
    BackgroundDownloader downloader(&network, downloaderOptions);
    downloader.trackTasks();

    for (int run = 0; run <= kRuns; ++run) { // run 0 warms the page cache up
        // curl, with the same headers, writing to disk as we do.
        QStringList arguments { QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("-o"),
                                target + QStringLiteral("/curl.mp4") };
        for (const DownloadHeader &header : headers)
            arguments << QStringLiteral("-H") << QString::fromLatin1(header.first + ": " + header.second);
        arguments << url;
        QProcess process;
        // The counter sums up all children that have ended, so the difference taken after
        // waitForFinished() is the time of this curl alone. A child that is still running adds
        // nothing to it.
        const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
        QElapsedTimer clock;
        clock.start();
        process.start(curl, arguments);
        process.waitForFinished(600000);
        const double curlElapsed = double(clock.nsecsElapsed()) / 1e9;
        const double curlUsed = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
        // With -f, curl exits with an error code on an HTTP error instead of saving the error
        // page. The size check also rejects a file of the wrong length.
        if (process.exitCode() != 0 || QFileInfo(target + QStringLiteral("/curl.mp4")).size() != bytes) {
            std::fprintf(stderr, "curl run %d failed\n", run);
            return 1;
        }
        QFile::remove(target + QStringLiteral("/curl.mp4"));

        // The downloader.
        DownloadJob job;
        job.url = url;
        job.filename = QStringLiteral("ours.mp4");
        job.displayName = job.filename;
        job.headers = headers;
        // The target path is split so that the job names the same folder curl wrote to: for
        // "out/rudavizezarizi" the base is the "out" folder and the directory is "rudavizezarizi".
        job.baseDirectory = QFileInfo(target).absolutePath();
        job.directory = QFileInfo(target).fileName();
        // Without this, the peak would still include whatever the process used earlier, such as
        // while writing the media file.
        resetPeakMemory();
        const double selfBefore = cpuSeconds(RUSAGE_SELF);
        clock.restart();
        const QString taskId = downloader.enqueue(job);
        QDeadlineTimer deadline(600000);
        // Network replies arrive through the event loop, so it has to be run here for the download
        // to advance. The record is dereferenced unchecked and must therefore exist until
        // deleteRecord() below. When the deadline passes, the loop just ends and the size check
        // decides.
        while (downloader.record(taskId)->status != DownloadJobStatus::complete && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
            if (downloader.record(taskId)->status == DownloadJobStatus::failed) {
                std::fprintf(stderr, "downloader run %d failed\n", run);
                return 1;
            }
        }
        const double oursElapsed = double(clock.nsecsElapsed()) / 1e9;
        const double oursUsed = cpuSeconds(RUSAGE_SELF) - selfBefore;
        // Taken before run 0 is skipped, so the peak covers the warm-up run too, unlike the times.
        peakKiB = std::max(peakKiB, testsupport::processStatusKiB("VmHWM"));
        if (QFileInfo(target + QStringLiteral("/ours.mp4")).size() != bytes) {
            std::fprintf(stderr, "downloader run %d is incomplete\n", run);
            return 1;
        }
        QFile::remove(target + QStringLiteral("/ours.mp4"));
        // Waits until the deletion has finished, outside the measured span, before the next run
        // enqueues its job.
        QCoro::waitFor(downloader.deleteRecord(taskId));
        if (run == 0)
            continue;
        std::printf("run %d: downloader %.2f s (%.0f MiB/s), CPU %.2f s; curl %.2f s (%.0f MiB/s), CPU %.2f s\n", run,
                    oursElapsed, mebibytes / oursElapsed, oursUsed, curlElapsed, mebibytes / curlElapsed, curlUsed);
        oursSeconds.append(oursElapsed);
        oursCpu.append(oursUsed);
        curlSeconds.append(curlElapsed);
        curlCpu.append(curlUsed);
    }
    // Both sides move the same number of bytes, so the throughput ratio is the inverse of the time
    // ratio: curl at 2.0 s and the downloader at 2.5 s give 0.80, short of the aim. The CPU ratio
    // has the downloader on top, so there lower is better.
    const double throughputRatio = median(curlSeconds) / median(oursSeconds);
    const double cpuRatio = median(oursCpu) / median(curlCpu);
    std::printf("%lld MiB over loopback, median of %d runs: downloader %.2f s, CPU %.2f s; curl %.2f s, CPU %.2f s\n",
                mebibytes, kRuns, median(oursSeconds), median(oursCpu), median(curlSeconds), median(curlCpu));
    std::printf("throughput downloader/curl: %.2f (aim at least 0.9)\n", throughputRatio);
    std::printf("CPU time downloader/curl: %.2f (aim at most 1.5)\n", cpuRatio);
    std::printf("peak resident memory during the downloads: %lld KiB (%lld KiB before them, %.2f times)\n", peakKiB,
                baseKiB, double(peakKiB) / double(baseKiB));
    return 0;
}
