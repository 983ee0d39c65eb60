// Prints, over 7 runs each, the client's warm start: from the start of its
// process (a stored session, the home rows stored by an earlier run, the
// image cache that run filled) to the first frame that shows the first home
// row's posters, less the splash's fixed 2 s wait, against the start of a bare
// Qt Quick window of the same size to its first frame, as a ratio; and the
// resident memory on the home tab against the bare window's. Then the
// resident memory of a row screen before and after scrolling through 1,000
// titles, against the same floor. Runs against the local back end's demo
// catalogue, to which it adds a genre of 1,000 films; every start is a new
// process in data folders of the bench's own.
//
//   xvfb-run -a -s "-screen 0 1280x800x24" bench_warm_start
#include "child_modes.h"
#include "process_probe.h"

#include "local_backend.h"

#include "backend/session.h"
#include "backend/session_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>


#include <algorithm>
#include <cstdio>
#include <optional>

Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

namespace {

constexpr int kRuns = 7;
constexpr int kChildTimeoutMs = 180000;
constexpr double kSplashWaitMs = 2000;
constexpr int kBenchTitles = 1000;
const char *const kBenchGenre = "Bench Row";
constexpr int kDemoPosters = 44;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The figures one child run printed, and when it was started.
struct ChildRun
{
    qint64 startedNs = 0;
    QHash<QByteArray, qint64> values;
};

std::optional<ChildRun> runChild(const QString &mode, const QProcessEnvironment &environment,
                                 const QString &logFile)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(logFile, QIODevice::Append);
    ChildRun run;
    run.startedNs = probe::monotonicNs();
    process.start(QCoreApplication::applicationFilePath(), { mode });
    // The event loop runs meanwhile, so that the back end's output is read
    // and it never stalls on a full pipe.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kChildTimeoutMs, &loop, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    if (process.state() != QProcess::NotRunning || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        std::fprintf(stderr, "the %s run failed (exit %d); its last words:\n", qPrintable(mode), process.exitCode());
        QFile log(logFile);
        if (log.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = log.readAll().split('\n');
            for (qsizetype i = std::max<qsizetype>(0, lines.size() - 6); i < lines.size(); ++i)
                std::fprintf(stderr, "  %s\n", lines.at(i).left(300).constData());
        }
        return std::nullopt;
    }
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            run.values.insert(parts.at(0), parts.at(1).toLongLong());
    }
    return run;
}

// 1,000 published films of one genre, on the demo posters in turn.
bool seedBenchGenre(const testsupport::LocalBackend &backend)
{
    const QString posters = backend.baseUrl().toString(QUrl::StripTrailingSlash)
            + QStringLiteral("/storage/v1/object/public/posters/movie-%1.jpg");
    QJsonArray rows;
    for (int i = 0; i < kBenchTitles; ++i) {
        const QDateTime created = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).addSecs(-60 * i);
        rows.append(QJsonObject { { "id", 50000 + i },
                                  { "title", QStringLiteral("Bench Film %1").arg(i) },
                                  { "genre", QJsonArray { QString::fromLatin1(kBenchGenre) } },
                                  { "vj", 1 + i % 6 },
                                  { "published", true },
                                  { "duration", 5400 },
                                  { "created_at", created.toString(Qt::ISODate) },
                                  { "thumbnail_medium", posters.arg(1 + i % kDemoPosters) } });
    }
    int status = 0;
    backend.serviceRequest("POST", QStringLiteral("/rest/v1/movies"), QJsonDocument(rows), &status);
    return status == 201;
}

// The client reads its assets beside its executable: this program's folder
// gets the build's assets (as links) and an .env of the local back end.
bool prepareAssets(const QString &buildDir, const testsupport::LocalBackend &backend)
{
    const QDir built(buildDir + QStringLiteral("/bin/assets"));
    QDir assets(QCoreApplication::applicationDirPath() + QStringLiteral("/assets"));
    if (!built.exists())
        return false;
    assets.removeRecursively();
    if (!QDir().mkpath(assets.path()))
        return false;
    const QFileInfoList entries = built.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == QLatin1String(".env"))
            continue;
        if (!QFile::link(entry.absoluteFilePath(), assets.filePath(entry.fileName())))
            return false;
    }
    QFile env(assets.filePath(QStringLiteral(".env")));
    if (!env.open(QIODevice::WriteOnly))
        return false;
    env.write("SUPABASE_URL=" + backend.baseUrl().toString(QUrl::StripTrailingSlash).toUtf8() + "\n");
    env.write("SUPABASE_ANNON_KEY=" + backend.anonKey().toUtf8() + "\n");
    env.write("MANIFEST_URL=" + backend.manifestUrl().toString().toUtf8() + "\n");
    env.write("PROBE_URL=" + backend.probeUrl().toString().toUtf8() + "\n");
    return env.error() == QFile::NoError;
}

int runBench(QCoreApplication &app)
{
    const QString buildDir = QDir(app.applicationDirPath() + QStringLiteral("/../..")).absolutePath();
    // The fixture finds the local back end in the build tree.
    if (qEnvironmentVariableIsEmpty("RUDAVIZ_BUILD_DIR"))
        qputenv("RUDAVIZ_BUILD_DIR", buildDir.toUtf8());
    // The demo account's password and clips are read from the sources, which
    // hold the build folder.
    if (qEnvironmentVariableIsEmpty("RUDAVIZ_SOURCE_DIR"))
        qputenv("RUDAVIZ_SOURCE_DIR", QDir(buildDir + QStringLiteral("/..")).absolutePath().toUtf8());
    QTemporaryDir home;
    // The back end's data goes there too.
    qputenv("RUDAVIZ_TEST_DATA_DIR", home.path().toUtf8());
    testsupport::LocalBackend backend;
    if (!backend.start() || !seedBenchGenre(backend)) {
        std::fprintf(stderr, "the local back end did not start or could not be seeded\n");
        return 1;
    }
    if (!prepareAssets(buildDir, backend)) {
        std::fprintf(stderr, "cannot prepare the assets folder beside the program\n");
        return 1;
    }
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("BENCH_GENRE"), QString::fromLatin1(kBenchGenre));
    environment.insert(QStringLiteral("BENCH_TITLES"), QString::number(kBenchTitles));
    const QString log = home.filePath(QStringLiteral("children.log"));

    // The session the client restores, where it looks for it: the auth
    // service's answer to the demo account's password, stored as the client
    // stores it.
    const QString sessionPath = home.filePath(QStringLiteral("data/rudavizezarizi/auth-session.json"));
    QDir().mkpath(QFileInfo(sessionPath).path());
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(backend.baseUrl().toString(QUrl::StripTrailingSlash)
                                     + QStringLiteral("/auth/v1/token?grant_type=password")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setRawHeader("apikey", backend.anonKey().toUtf8());
        const QJsonObject credentials { { "email", backend.demoEmail() }, { "password", backend.demoPassword() } };
        QNetworkReply *reply = network.post(request, QJsonDocument(credentials).toJson());
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(kChildTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray answer = reply->isFinished() ? reply->readAll() : QByteArray();
        const std::optional<backend::Session> session = backend::Session::fromJson(answer);
        if (!session)
            std::fprintf(stderr, "sign-in: %s %s\n", qPrintable(reply->errorString()), answer.left(300).constData());
        reply->deleteLater();
        if (!session || !backend::SessionStore(sessionPath).save(*session)) {
            std::fprintf(stderr, "the demo account could not sign in\n");
            return 1;
        }
    }
    QList<double> clientMs, bareMs, clientRss, bareRss;
    for (int run = 0; run <= kRuns; ++run) { // run 0 stores the home rows and fills the caches
        const auto client = runChild(QStringLiteral("--client"), environment, log);
        const auto bare = runChild(QStringLiteral("--bare"), environment, log);
        if (!client || !bare)
            return 1;
        const double ours = double(client->values.value("frame") - client->startedNs) / 1e6 - kSplashWaitMs;
        const double theirs = double(bare->values.value("frame") - bare->startedNs) / 1e6;
        std::printf("run %d%s: client %7.1f ms (less the 2 s wait), %6lld KiB; bare window %6.1f ms, %6lld KiB\n",
                    run, run == 0 ? " (cold, not counted)" : "", ours, qlonglong(client->values.value("rss")),
                    theirs, qlonglong(bare->values.value("rss")));
        if (run == 0)
            continue;
        clientMs.append(ours);
        bareMs.append(theirs);
        clientRss.append(client->values.value("rss"));
        bareRss.append(bare->values.value("rss"));
    }
    std::printf("warm start to home-row posters, median of %d runs: client %.1f ms (less the 2 s splash "
                "wait), bare Qt Quick window %.1f ms to its first frame\n",
                kRuns, median(clientMs), median(bareMs));
    std::printf("ratio warm start/bare window: %.2f\n", median(clientMs) / median(bareMs));
    std::printf("resident memory on the home tab: client %.0f KiB, bare window %.0f KiB, ratio %.2f\n",
                median(clientRss), median(bareRss), median(clientRss) / median(bareRss));

    const auto scroll = runChild(QStringLiteral("--scroll"), environment, log);
    if (!scroll)
        return 1;
    const double before = scroll->values.value("rss_before");
    const double after = scroll->values.value("rss_after");
    std::printf("row screen scrolled through %lld titles in %lld ms: resident memory %.0f KiB before, "
                "%.0f KiB after\n",
                qlonglong(scroll->values.value("titles")), qlonglong(scroll->values.value("scroll_ms")), before,
                after);
    std::printf("ratio after/before: %.2f; before/bare window: %.2f; after/bare window: %.2f\n", after / before,
                before / median(bareRss), after / median(bareRss));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "--client")
        return runClient(argc, argv);
    if (mode == "--bare")
        return runBare(argc, argv);
    if (mode == "--scroll")
        return runScroll(argc, argv);
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return runBench(app);
}
