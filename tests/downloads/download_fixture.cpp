/*
 * Prepares what a download needs: a back end told to serve mediaFolder(), files of repeatable
 * content in that folder, and jobs carrying the server's credentials. The tests then compare a
 * finished download with its source by sha256() and use waitUntil() to let transfers progress.
 * Writing and serving meet only through the shared folder path.
 */
#include "download_fixture.h"

#include "test_folders.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace downloadtest {

QString mediaFolder()
{
    return testsupport::testDataDir() + QStringLiteral("/media");
}

bool startBackend(testsupport::LocalBackend &backend)
{
    QDir().mkpath(mediaFolder());
    testsupport::LocalBackend::Options options;
    options.seed = QStringLiteral("none");
    options.extraArgs = { QStringLiteral("--media-dir"), mediaFolder() };
    return backend.start(options);
}

void writeMediaFile(const QString &name, qint64 bytes, quint32 seed)
{
    QDir().mkpath(mediaFolder());
    QFile file(mediaFolder() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(file.fileName()));
    // The same seed gives the same bytes on every run. A size of 2 MiB + 5 takes three writes:
    // 1048576, 1048576 and 5 bytes, the last cut from a fully refilled chunk.
    QRandomGenerator random(seed);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (qint64 left = bytes; left > 0;) {
        const qint64 n = std::min<qint64>(left, chunk.size());
        random.fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
        file.write(chunk.constData(), n);
        left -= n;
    }
}

QByteArray sha256(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, not the hash of empty data.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

QByteArray basicHeader(const QString &user, const QString &password)
{
    // The user and password are joined before encoding, so a and b become "Basic YTpi".
    return "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

DownloadHeaders headersFor(const testsupport::LocalBackend &backend)
{
    return { { "Authorization", basicHeader(backend.mediaUsername(), backend.mediaPassword()) },
             { "Connection", "keep-alive" },
             { "Accept", "*/*" },
             { "User-Agent", "RudavizEZArizi/2.8.9 (Fast Download)" },
             { "Accept-Encoding", "identity" },
             { "Cache-Control", "no-cache" } };
}

DownloadJob jobFor(const testsupport::LocalBackend &backend, const QString &name, const QString &folder,
                   int retries)
{
    DownloadJob job;
    job.url = backend.mediaUrl().toString() + QLatin1Char('/') + name;
    job.filename = name;
    job.displayName = name;
    job.headers = headersFor(backend);
    // The path is split for the job: /c1/Documents/x gives the base /c1/Documents and the
    // directory x. cleanPath() drops a trailing slash, which would otherwise leave fileName()
    // empty.
    const QFileInfo info(QDir::cleanPath(folder));
    job.baseDirectory = info.absolutePath();
    job.directory = info.fileName();
    job.retries = retries;
    return job;
}

bool waitUntil(const std::function<bool()> &condition, int limitMs)
{
    QDeadlineTimer deadline(limitMs);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // limit of 0.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace downloadtest
