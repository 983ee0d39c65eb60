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
    return '"' + text.replace('\\', "\\\\").replace('"', "\\\"") + '"';
}

} // namespace

bool CurlReplay::prepare(const QList<RecordedRequest> &requests, const QString &folder)
{
    QByteArray config = "silent\nshow-error\nfail-with-body\n";
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const RecordedRequest &request = requests.at(i);
        if (i > 0)
            config += "next\n";
        config += "url = " + quoted(request.url.toEncoded()) + "\n";
        config += "request = " + quoted(request.method) + "\n";
        config += "output = \"/dev/null\"\n";
        for (const auto &[name, value] : request.headers)
            config += "header = " + quoted(name + ": " + value) + "\n";
        if (!request.body.isEmpty()) {
            const QString bodyFile = QDir(folder).filePath(QStringLiteral("body-%1.json").arg(i));
            QFile body(bodyFile);
            if (!body.open(QIODevice::WriteOnly) || body.write(request.body) != request.body.size())
                return false;
            config += "data-binary = " + quoted('@' + bodyFile.toUtf8()) + "\n";
        }
    }
    m_config = QDir(folder).filePath(QStringLiteral("requests.curl"));
    QFile file(m_config);
    return file.open(QIODevice::WriteOnly) && file.write(config) == config.size();
}

double CurlReplay::run(const QString &curl) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(curl, { QStringLiteral("--config"), m_config });
    if (!process.waitForFinished(kCurlTimeoutMs) || process.exitCode() != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}
