// Prints, over 10 runs, the time from MediaPlayer::open to the video view's
// first drawn frame, against `mpv --no-config --vo=null --ao=null --frames=1`
// on the same stream of the local media server, as a ratio.
//
//   xvfb-run -a env QSG_RHI_BACKEND=opengl bench_playback_start   (OpenGL path)
//   QT_QPA_PLATFORM=offscreen bench_playback_start                (software path)
#include "local_backend.h"
#include "media/media_engine.h"
#include "media/media_player.h"
#include "media/video_view.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

namespace {

constexpr int kRuns = 10;
constexpr int kTimeoutMs = 30000;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Milliseconds from open() to the first frame drawn, or -1.
double timeToFirstFrame(VideoView &view, const QString &address, const QVariantMap &headers)
{
    MediaPlayer player;
    view.setPlayer(&player);
    QEventLoop loop;
    bool drawn = false;
    QObject::connect(&view, &VideoView::firstFrameRendered, &loop, [&] {
        drawn = true;
        loop.quit();
    });
    QObject::connect(&player, &MediaPlayer::errorOccurred, &loop, [&](const QString &message) {
        std::fprintf(stderr, "playback failed: %s\n", qPrintable(message));
        loop.quit();
    });
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    player.open(address, headers);
    loop.exec();
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    view.setPlayer(nullptr);
    return drawn ? elapsed : -1;
}

// Milliseconds for bare mpv to open the stream and decode one frame, or -1.
double referenceRun(const QString &mpv, const QString &address, const QString &authorization)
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

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    MediaEngine::ensureInitialized();
    MediaEngine::setAudioOutput(QStringLiteral("null"));

    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty()) {
        std::fprintf(stderr, "the reference needs the mpv program (Debian package mpv)\n");
        return 1;
    }
    // The fixture finds the local back end in the build tree, beside this program.
    if (qEnvironmentVariableIsEmpty("RUDAVIZ_BUILD_DIR"))
        qputenv("RUDAVIZ_BUILD_DIR", QFileInfo(app.applicationDirPath()).path().toUtf8());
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

    QQuickWindow window;
    window.resize(640, 360);
    VideoView view;
    view.setSize(QSizeF(640, 360));
    view.setParentItem(window.contentItem());
    window.show();

    QList<double> client;
    QList<double> reference;
    for (int run = 0; run < kRuns; ++run) {
        const double ours = timeToFirstFrame(view, address, {{QStringLiteral("Authorization"), authorization}});
        const double theirs = referenceRun(mpv, address, authorization);
        if (ours < 0 || theirs < 0) {
            std::fprintf(stderr, "run %d failed\n", run + 1);
            return 1;
        }
        client.append(ours);
        reference.append(theirs);
        std::printf("run %2d: client %7.1f ms   mpv %7.1f ms\n", run + 1, ours, theirs);
    }
    const double ratio = median(client) / median(reference);
    std::printf("playback start (%s path), median of %d runs: client %.1f ms, mpv %.1f ms\n",
                qPrintable(view.renderPath()), kRuns, median(client), median(reference));
    std::printf("ratio client/mpv: %.2f\n", ratio);
    return 0;
}
