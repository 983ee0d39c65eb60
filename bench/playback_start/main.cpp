// What a viewer waits for: from the Play action on a title (the film player's
// route pushed, in the application's window) to the first frame its video
// view draws, against the floor of the same engine with no UI
// (bench_playback_floor: libmpv alone, same address, header and options, from
// loadfile to the first rendered frame). 10 runs of each, interleaved; the
// figure is the ratio of the medians. A second floor opens the address on a
// handle that has played it once already, as a player's second title does
// (the same handle, loadfile replace); it is printed for comparison. The second line compares with the mpv
// command line, whose process start and exit it counts. Then the start-up
// cost that loading libmpv on the first playback saves: time to a first
// window and resident memory of a probe built with and without libmpv.
//
// In folders of its own, as the suites run (from the build folder):
//   xvfb-run -a env QSG_RHI_BACKEND=opengl ../tests/support/run_isolated.sh /tmp/bench bin/bench_playback_start
//   QT_QPA_PLATFORM=offscreen ../tests/support/run_isolated.sh /tmp/bench bin/bench_playback_start
// (the first for the OpenGL path, the second for the software one).
#include "local_backend.h"
#include "shell_fixture.h"

#include "controllers/last_watched_controller.h"
#include "media/engine_api.h"
#include "media/media_engine.h"
#include "media/mpv_core.h"
#include "media/media_player.h"
#include "media/mpv_names.h"
#include "media/video_view.h"
#include "platform/key_value_store.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "routes.h"
#include "test_folders.h"
#include "utils/clock.h"
#include "utils/constants.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRuns = 10;
constexpr int kTimeoutMs = 30000;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString besideMe(const char *program)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(program));
}

// Milliseconds from pushing the film player's route to its first drawn frame,
// or -1. Leaves the page again and waits until it has gone.
double timeToFirstFrame(ShellWindow &shell, const QString &address, QString *renderPath)
{
    static int id = 9500;
    const QVariantMap film {{QStringLiteral("id"), ++id}, {QStringLiteral("title"), QStringLiteral("Bench Film")},
                            {QStringLiteral("video_link"), address}};
    QEventLoop loop;
    bool drawn = false;
    QPointer<VideoView> view;
    QElapsedTimer clock;
    clock.start();
    // Looks for the page's view at every turn of the loop until it exists.
    QTimer finder;
    finder.setInterval(0);
    QObject::connect(&finder, &QTimer::timeout, &loop, [&] {
        if (view)
            return;
        view = shell.object<VideoView>();
        if (!view)
            return;
        finder.stop();
        QObject::connect(view, &VideoView::firstFrameRendered, &loop, [&] {
            drawn = true;
            loop.quit();
        });
    });
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    finder.start();
    Navigator::instance().pushNamed(Routes::MoviePlayer, film);
    loop.exec();
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    if (view)
        *renderPath = view->renderPath();
    Navigator::instance().maybePop();
    if (!QTest::qWaitFor([&] { return !view && Navigator::instance().depth() == 1; }, 10000))
        return -1;
    // Whatever the page's going leaves behind settles before the next run.
    QTest::qWait(300);
    return drawn ? elapsed : -1;
}

// Milliseconds the floor program reports, or -1.
double floorRun(const QString &renderPath, const QString &address, const QString &authorization, bool warm)
{
    QStringList arguments {QStringLiteral("--path"), renderPath,
                           QStringLiteral("--header"), QStringLiteral("Authorization: ") + authorization};
    for (const engineapi::Option &option : MpvCore::defaultOptions())
        arguments << QStringLiteral("--option") << QString::fromUtf8(option.name + '=' + option.value);
    // As the video view sets it on the software path.
    if (renderPath == QLatin1String("software"))
        arguments << QStringLiteral("--option") << QString::fromLatin1(mpvnames::kVideoTimingOffset) + QStringLiteral("=0");
    if (warm)
        arguments << QStringLiteral("--warm");
    arguments << address;
    QProcess process;
    process.start(besideMe("bench_playback_floor"), arguments);
    if (!process.waitForFinished(kTimeoutMs) || process.exitCode() != 0) {
        std::fprintf(stderr, "floor: %s\n", process.readAllStandardError().constData());
        return -1;
    }
    bool ok = false;
    const double ms = process.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

// Milliseconds for the mpv command line to open the stream and decode one frame, or -1.
double commandLineRun(const QString &mpv, const QString &address, const QString &authorization)
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(mpv, {QStringLiteral("--no-config"), QStringLiteral("--vo=null"),
                        QStringLiteral("--ao=null"), QStringLiteral("--frames=1"),
                        QStringLiteral("--really-quiet"),
                        QStringLiteral("--http-header-fields=Authorization: ") + authorization,
                        address});
    if (!process.waitForFinished(kTimeoutMs) || process.exitCode() != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

struct ProbeRun
{
    double ms = -1;
    double residentKiB = -1;
};

ProbeRun probeRun(const char *program)
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(besideMe(program), {});
    if (!process.waitForFinished(kTimeoutMs) || process.exitCode() != 0)
        return {};
    const QByteArray line = process.readAllStandardOutput().trimmed();
    if (!line.startsWith("ready "))
        return {};
    return {double(clock.nsecsElapsed()) / 1e6, line.mid(6).toDouble()};
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    MediaEngine::ensureInitialized();
    MediaEngine::setAudioOutput(QStringLiteral("null"));
    // The fixture finds the local back end in the build tree, beside this program.
    testsupport::useBuildTreeOfThisProgram();
    testsupport::LocalBackend backend;
    if (!backend.start()) {
        std::fprintf(stderr, "the local back end did not start\n");
        return 1;
    }
    QUrl url = backend.mediaUrl();
    url.setPath(QStringLiteral("/clip01.mp4"));
    const QString address = url.toString();
    const QString authorization = QStringLiteral("Basic ")
        + QString::fromLatin1((backend.mediaUsername() + QLatin1Char(':') + backend.mediaPassword())
                                  .toUtf8()
                                  .toBase64());
    // The credentials as the function would give them (this window has no back-end client).
    Constants::cachedCredentials = BasicCredentials {backend.mediaUsername(), backend.mediaPassword()};

    ShellWindow shell;
    shell.services().registry().put<LastWatchedController>(
            [] { return std::make_unique<LastWatchedController>(KeyValueStore::instance(), Clock::system()); });
    if (!shell.open(1280, 800) || !shell.pushShell()) {
        std::fprintf(stderr, "the application's window did not open\n");
        return 1;
    }

    QString renderPath;
    QList<double> client;
    QList<double> floor;
    QList<double> warmFloor;
    for (int run = 0; run < kRuns; ++run) {
        const double ours = timeToFirstFrame(shell, address, &renderPath);
        const double bare = ours < 0 ? -1 : floorRun(renderPath, address, authorization, false);
        const double warm = bare < 0 ? -1 : floorRun(renderPath, address, authorization, true);
        if (ours < 0 || bare < 0 || warm < 0) {
            std::fprintf(stderr, "run %d failed\n", run + 1);
            return 1;
        }
        client.append(ours);
        floor.append(bare);
        warmFloor.append(warm);
        std::printf("run %2d: Play to first frame %7.1f ms   floor %7.1f ms   warm floor %7.1f ms\n",
                    run + 1, ours, bare, warm);
    }
    std::printf("playback start (%s path), median of %d runs: Play to first frame %.1f ms, floor %.1f ms\n",
                qPrintable(renderPath), kRuns, median(client), median(floor));
    std::printf("ratio client/floor: %.2f\n", median(client) / median(floor));
    std::printf("for comparison, a floor whose handle played once before (%.1f ms): ratio %.2f\n",
                median(warmFloor), median(client) / median(warmFloor));

    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty()) {
        std::printf("mpv command line: not installed (Debian package mpv), not compared\n");
    } else {
        QList<double> commandLine;
        for (int run = 0; run < kRuns; ++run) {
            const double theirs = commandLineRun(mpv, address, authorization);
            if (theirs >= 0)
                commandLine.append(theirs);
        }
        if (!commandLine.isEmpty())
            std::printf("second line, against the mpv command line (with its process start and exit): "
                        "%.1f ms, ratio client/mpv %.2f\n",
                        median(commandLine), median(client) / median(commandLine));
    }

    QList<double> lazyMs, linkedMs, lazyKiB, linkedKiB;
    for (int run = 0; run < kRuns; ++run) {
        const ProbeRun lazy = probeRun("bench_startup_probe");
        const ProbeRun linked = probeRun("bench_startup_probe_mpv");
        if (lazy.ms < 0 || linked.ms < 0) {
            std::fprintf(stderr, "start-up probe run %d failed\n", run + 1);
            return 1;
        }
        lazyMs.append(lazy.ms);
        linkedMs.append(linked.ms);
        lazyKiB.append(lazy.residentKiB);
        linkedKiB.append(linked.residentKiB);
    }
    std::printf("start-up to first window, median of %d: without libmpv %.1f ms, with it linked %.1f ms, "
                "ratio linked/lazy %.2f\n",
                kRuns, median(lazyMs), median(linkedMs), median(linkedMs) / median(lazyMs));
    std::printf("resident memory at first window: without libmpv %.1f MiB, with it linked %.1f MiB, "
                "ratio linked/lazy %.2f\n",
                median(lazyKiB) / 1024, median(linkedKiB) / 1024, median(linkedKiB) / median(lazyKiB));
    return 0;
}
