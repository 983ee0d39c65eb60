/*
 * Turns each phase of recorded requests into a curl config file and later has curl replay those
 * files in the order they were added, timing each process from start to exit. The object keeps
 * only the paths, so the folder must still exist when run() is called. Failures come back as false
 * from addPhase() and as -1 from the timed runs.
 */
#include "curl_replay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

namespace {

constexpr int kCurlTimeoutMs = 60000;

// A double-quoted value of curl's config syntax.
QByteArray quoted(QByteArray text)
{
    // Backslashes are doubled first; the other way round, those added before the quotes would be
    // doubled too. a"b becomes "a\"b".
    return '"' + text.replace('\\', "\\\\").replace('"', "\\\"") + '"';
}

} // namespace

bool CurlReplay::addPhase(const QList<RecordedRequest> &requests, const QString &folder, bool parallel)
{
    const int phase = phaseCount();
    QByteArray config = "silent\nshow-error\nno-progress-meter\nfail-with-body\n";
    if (parallel)
        config += "parallel\nparallel-max = " + QByteArray::number(kParallelConnections) + "\n";
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const RecordedRequest &request = requests.at(i);
        // "next" closes one request's options, so its headers and body do not carry over to the
        // following one.
        if (i > 0)
            config += "next\n";
        config += "url = " + quoted(request.url.toEncoded()) + "\n";
        config += "request = " + quoted(request.method) + "\n";
        config += "output = \"/dev/null\"\n";
        for (const auto &[name, value] : request.headers)
            config += "header = " + quoted(name + ": " + value) + "\n";
        // The leading @ makes curl read the body from the file, and data-binary sends it
        // unaltered, line breaks included.
        if (!request.body.isEmpty()) {
            const QString bodyFile = QDir(folder).filePath(QStringLiteral("body-%1-%2.json").arg(phase).arg(i));
            QFile body(bodyFile);
            if (!body.open(QIODevice::WriteOnly) || body.write(request.body) != request.body.size())
                return false;
            config += "data-binary = " + quoted('@' + bodyFile.toUtf8()) + "\n";
        }
    }
    const QString path = QDir(folder).filePath(QStringLiteral("phase-%1.curl").arg(phase));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
        return false;
    // Reached only once everything is written, so a failed phase is neither counted nor run.
    m_configs.append(path);
    return true;
}

namespace {

// Milliseconds for one curl run, or -1 when it fails.
double timedRun(const QString &curl, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(curl, arguments);
    // A curl that cannot be started also ends here, since waitForFinished() then returns false.
    if (!process.waitForFinished(kCurlTimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

double CurlReplay::run(const QString &curl) const
{
    double total = 0;
    for (const QString &config : m_configs) {
        const double elapsed = timedRun(curl, { QStringLiteral("--config"), config });
        // One failed phase voids the whole run; a partial sum would look like a fast one.
        if (elapsed < 0)
            return -1;
        total += elapsed;
    }
    return total;
}

double CurlReplay::startupCost(const QString &curl)
{
    return timedRun(curl, { QStringLiteral("--silent"), QStringLiteral("--output"), QStringLiteral("/dev/null"),
                            QStringLiteral("file:///dev/null") });
}
