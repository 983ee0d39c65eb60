/*
 * Launches the back end program, learns its addresses from the NAME=value lines it prints before
 * READY, and then steers it over HTTP. The keys and passwords are not printed; start() reads them
 * from JSON files once the child is ready. Requests all pass through send(), which blocks in a
 * nested event loop; admin() reduces its result to success or failure, while serviceRequest()
 * hands back the parsed body. Requests need a successful start() first, since that is what fills
 * in the base address and the service key they use.
 */
#include "local_backend.h"

#include "child_process.h"
#include "test_folders.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTimer>

namespace testsupport {

namespace {

constexpr int kReadyTimeoutMs = 15000;
constexpr int kRequestTimeoutMs = 10000;

// A file that cannot be opened or parsed gives an empty object, so lookups in it end as empty
// strings rather than errors.
QJsonObject readJsonFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString freshDataDir()
{
    // Counts the starts within this process, so a second start() gets localbackend-2 and leaves
    // the first folder for inspection. A folder of the same name from an earlier run is removed
    // first.
    static int started = 0;
    const QString dir = QDir(testDataDir()).filePath(QStringLiteral("localbackend-%1").arg(++started));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

} // namespace

LocalBackend::LocalBackend() = default;

LocalBackend::~LocalBackend()
{
    stop();
}

bool LocalBackend::start()
{
    return start(Options());
}

bool LocalBackend::start(const Options &options)
{
    stop();
    const QString program = buildDir() + QStringLiteral("/bin/localbackend");
    if (buildDir().isEmpty() || !QFile::exists(program)) {
        qWarning("LocalBackend: %s not found (is RUDAVIZ_BUILD_DIR set?)", qPrintable(program));
        return false;
    }
    m_dataDir = freshDataDir();
    m_mediaDir = sourceDir() + QStringLiteral("/.cache/demo-media");
    // m_mediaDir only mirrors what the child is told. With extraArgs {"--media-dir", "/tmp/m"} the
    // index is 0 and 0 + 1 < 2, so it becomes /tmp/m; a trailing flag without a value keeps the
    // default.
    const int mediaDirArg = options.extraArgs.indexOf(QStringLiteral("--media-dir"));
    if (mediaDirArg >= 0 && mediaDirArg + 1 < options.extraArgs.size())
        m_mediaDir = options.extraArgs.at(mediaDirArg + 1);

    // Port 0 lets the system choose, so the real ports are known only from the addresses the child
    // prints.
    QStringList arguments{QStringLiteral("--data"), m_dataDir, QStringLiteral("--port"), QStringLiteral("0"),
                          QStringLiteral("--media-port"), QStringLiteral("0"), QStringLiteral("--seed"),
                          options.seed};
    arguments += options.extraArgs;
    m_process = std::make_unique<QProcess>();
    // Errors go straight to the suite's own stderr; stdout stays piped because the loop below
    // reads it.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Has to come before start(): the modifier it sets runs in the child between fork and exec.
    endWithThisProcess(*m_process);
    m_process->start(program, arguments);
    if (!m_process->waitForStarted(kReadyTimeoutMs)) {
        qWarning("LocalBackend: cannot start %s", qPrintable(program));
        return false;
    }

    QDeadlineTimer deadline(kReadyTimeoutMs);
    QHash<QString, QString> printed;
    bool ready = false;
    while (!ready && !deadline.hasExpired()) {
        // Complete lines are used up before the state is looked at, so output printed just before
        // an exit still counts. A child that ends without READY breaks the loop instead of using
        // up the deadline.
        if (!m_process->canReadLine()) {
            if (m_process->state() != QProcess::Running)
                break;
            m_process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            continue;
        }
        const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
        // Splits at the first '=' only, so a value may hold more of them: A=x?b=c gives the key A
        // and the value x?b=c. Lines without '=' or starting with it are skipped.
        if (line == QStringLiteral("READY"))
            ready = true;
        else if (const int eq = line.indexOf(u'='); eq > 0)
            printed.insert(line.left(eq), line.mid(eq + 1));
    }
    if (!ready) {
        qWarning("LocalBackend: no READY within %d ms", kReadyTimeoutMs);
        stop();
        return false;
    }
    m_baseUrl = QUrl(printed.value(QStringLiteral("SUPABASE_URL")));
    m_anonKey = printed.value(QStringLiteral("SUPABASE_ANNON_KEY"));
    m_mediaUrl = QUrl(printed.value(QStringLiteral("MEDIA_URL")));
    m_manifestUrl = QUrl(printed.value(QStringLiteral("MANIFEST_URL")));
    m_probeUrl = QUrl(printed.value(QStringLiteral("PROBE_URL")));
    m_trailerEmbedUrl = printed.value(QStringLiteral("TRAILER_EMBED_URL"));
    m_demoEmail = printed.value(QStringLiteral("DEMO_EMAIL"));

    // Read only after READY: the data folder was new at launch, so the child has to write this
    // file first.
    const QJsonObject keys = readJsonFile(m_dataDir + QStringLiteral("/keys.json"));
    m_serviceKey = keys.value(QStringLiteral("service_key")).toString();
    m_mediaUsername = keys.value(QStringLiteral("media_username")).toString();
    m_mediaPassword = keys.value(QStringLiteral("media_password")).toString();
    m_demoPassword = readJsonFile(sourceDir() + QStringLiteral("/localbackend/seed/settings.json"))
                         .value(QStringLiteral("demo_account")).toObject()
                         .value(QStringLiteral("password")).toString();
    return true;
}

// Asks the child to end, and kills it if it is still there after 3 s. Does nothing without a
// process, so start(), its failure path and the destructor can all call it. The addresses and keys
// keep their last values.
void LocalBackend::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
    m_process.reset();
}

QUrl LocalBackend::baseUrl() const { return m_baseUrl; }
QString LocalBackend::anonKey() const { return m_anonKey; }
QString LocalBackend::serviceKey() const { return m_serviceKey; }
QUrl LocalBackend::mediaUrl() const { return m_mediaUrl; }
QString LocalBackend::mediaUsername() const { return m_mediaUsername; }
QString LocalBackend::mediaPassword() const { return m_mediaPassword; }
QUrl LocalBackend::manifestUrl() const { return m_manifestUrl; }
QUrl LocalBackend::probeUrl() const { return m_probeUrl; }
QString LocalBackend::demoEmail() const { return m_demoEmail; }
QString LocalBackend::demoPassword() const { return m_demoPassword; }
QString LocalBackend::dataDir() const { return m_dataDir; }
QString LocalBackend::mediaDir() const { return m_mediaDir; }

QString LocalBackend::clipAddress(int number) const
{
    QUrl url = mediaUrl();
    // Pads to at least two digits: 7 gives /clip07.mp4 and 123 gives /clip123.mp4. Only the path
    // is replaced; host and port stay those of the media server.
    url.setPath(QStringLiteral("/clip%1.mp4").arg(number, 2, 10, QLatin1Char('0')));
    return url.toString();
}

// Returns the HTTP status, error statuses such as 404 included, or 0 when no HTTP answer came.
// After a timeout `response` is left untouched.
int LocalBackend::send(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body,
                       QByteArray *response) const
{
    // Made on the first request and reused; this is why the member is mutable.
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(QUrl(m_baseUrl.toString() + pathAndQuery));
    request.setRawHeader("apikey", m_serviceKey.toUtf8());
    request.setRawHeader("Authorization", "Bearer " + m_serviceKey.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    if (method != "GET" && method != "HEAD")
        request.setRawHeader("Prefer", "return=representation");
    QNetworkReply *reply = m_network->sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so a timer still pending when send() returns goes
    // with the loop.
    QTimer::singleShot(kRequestTimeoutMs, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit the signal again, and the loop would then
    // run until the timer.
    if (!reply->isFinished())
        loop.exec();
    if (!reply->isFinished()) {
        reply->abort();
        reply->deleteLater();
        return 0;
    }
    if (response)
        *response = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

bool LocalBackend::admin(const QByteArray &method, const QString &path, const QByteArray &body)
{
    const int status = send(method, QStringLiteral("/admin/v1/") + path, body, nullptr);
    // A timeout arrives here as 0 and so counts as a failure too.
    return status >= 200 && status < 300;
}

bool LocalBackend::setFunctionStatus(const QString &function, int status)
{
    return admin("PUT", QStringLiteral("functions/%1/status").arg(function),
                 QJsonDocument(QJsonObject{{QStringLiteral("status"), status}}).toJson());
}

bool LocalBackend::setManifest(const QByteArray &json)
{
    return admin("PUT", QStringLiteral("manifest"), json);
}

bool LocalBackend::setManifestStalled(bool stalled)
{
    return admin("PUT", QStringLiteral("manifest/stalled"),
                 QJsonDocument(QJsonObject{{QStringLiteral("stalled"), stalled}}).toJson());
}

bool LocalBackend::setMediaThrottle(qint64 bytesPerSecond)
{
    return admin("PUT", QStringLiteral("media/throttle"),
                 QJsonDocument(QJsonObject{{QStringLiteral("bytes_per_second"), bytesPerSecond}}).toJson());
}

bool LocalBackend::setMediaDropAfter(qint64 bytes)
{
    return admin("PUT", QStringLiteral("media/drop-after"),
                 QJsonDocument(QJsonObject{{QStringLiteral("bytes"), bytes}}).toJson());
}

int LocalBackend::requestCount(const QString &pathPrefix) const
{
    QByteArray response;
    // Encoding keeps the prefix one query value even if it holds '&' or '#'; /rest/v1 is sent as
    // %2Frest%2Fv1.
    const QString query = QString::fromUtf8(QUrl::toPercentEncoding(pathPrefix));
    // -1 sets a failed request apart from a true count of 0.
    if (send("GET", QStringLiteral("/admin/v1/requests?prefix=") + query, {}, &response) != 200)
        return -1;
    return QJsonDocument::fromJson(response).object().value(QStringLiteral("count")).toInt();
}

void LocalBackend::resetRequestCounts()
{
    admin("DELETE", QStringLiteral("requests"), {});
}

QJsonDocument LocalBackend::serviceRequest(const QByteArray &method, const QString &pathAndQuery,
                                           const QJsonDocument &body, int *status) const
{
    QByteArray response;
    // A null document sends an empty body. An answer that is not JSON comes back as a null
    // document, so `status` is what tells an empty success from a failure.
    const int code = send(method, pathAndQuery, body.isNull() ? QByteArray() : body.toJson(QJsonDocument::Compact),
                          &response);
    if (status)
        *status = code;
    return QJsonDocument::fromJson(response);
}

} // namespace testsupport
