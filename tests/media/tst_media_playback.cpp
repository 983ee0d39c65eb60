// Local files through the software render path, as every headless run uses.
#include "installed.h"
#include "waits.h"
#include "media_test_support.h"

#include "media/media_engine.h"
#include "media/media_player.h"
#include "media/video_view.h"
#include "platform/keep_awake.h"
#include "test_folders.h"

#include <QDir>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using mediatest::PlayerWindow;

namespace {
constexpr int kLoadTimeoutMs = 10000;
// Both the length asked of ffmpeg and the duration the tests expect; makeClip() takes whole
// seconds, so a fraction would be cut off.
constexpr double kClipSeconds = 3.0;

// Images of unequal size count as not different, so a resized window cannot pass for a moving
// picture. One common format keeps a mere difference in pixel layout from counting.
bool imagesDiffer(const QImage &a, const QImage &b)
{
    return a.size() == b.size() && a.convertToFormat(QImage::Format_RGB32)
                                       != b.convertToFormat(QImage::Format_RGB32);
}

// Samples every eighth pixel each way: a 320 by 240 grab gives 40 times 30, or 1200 samples. A
// blank window yields a single colour.
int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); y += 8)
        for (int x = 0; x < rgb.width(); x += 8)
            colours.insert(rgb.pixel(x, y));
    return int(colours.size());
}
} // namespace

class MediaPlaybackTest : public QObject
{
    Q_OBJECT

private:
    // What the code under test reaches without a composition root.
    testsupport::Installed<KeepAwake> m_keepAwake;

private slots:
    void initTestCase();
    void headlessViewDrawsInSoftware();
    void localFilePlays();
    void framesReachTheView();
    void endKeepsPositionAndDuration();
    void pauseAndSeek();
    void openWaitsForTheVideoOutput();
    void unplayableMediaIsAnError_data();
    void unplayableMediaIsAnError();
    void releaseWhileLoadingStopsCallbacks_data();
    void releaseWhileLoadingStopsCallbacks();

private:
    QString m_clip;
};

void MediaPlaybackTest::initTestCase()
{
    // Playback needs no sound device this way; it is set before any case creates a player.
    MediaEngine::setAudioOutput(QStringLiteral("null"));
    m_clip = mediatest::makeClip(QStringLiteral("clip.mp4"), int(kClipSeconds));
    QVERIFY(!m_clip.isEmpty());
}

void MediaPlaybackTest::headlessViewDrawsInSoftware()
{
    PlayerWindow w;
    // The path may not be known yet when the constructor returns, so it is polled.
    TRY_COMPARE_WITHIN(w.view->renderPath(), QStringLiteral("software"), 5000);
}

void MediaPlaybackTest::localFilePlays()
{
    PlayerWindow w;
    QSignalSpy loaded(w.player, &MediaPlayer::fileLoaded);
    QSignalSpy errors(w.player, &MediaPlayer::errorOccurred);
    w.player->open(m_clip);
    // No event loop has run since open(), so the buffering state must be set within that call.
    QVERIFY(w.player->isBuffering());
    QVERIFY(loaded.wait(kLoadTimeoutMs));
    QVERIFY2(errors.isEmpty(), qPrintable(w.player->errorString()));

    TRY_VERIFY_WITHIN(w.player->duration() > 0, 5000);
    QVERIFY2(qAbs(w.player->duration() - kClipSeconds) < 0.1,
             qPrintable(QString::number(w.player->duration())));
    TRY_VERIFY_WITHIN(w.player->position() > 0.3, 5000);
    const double earlier = w.player->position();
    // A second, relative check shows that the clock keeps running: from 0.35 it has to pass 0.65,
    // far from the end at 3 seconds.
    TRY_VERIFY_WITHIN(w.player->position() > earlier + 0.3, 5000);
    QVERIFY(w.player->isPlaying());
    QVERIFY(!w.player->isBuffering());
    // The view keeps the display awake while the video plays.
    QVERIFY(KeepAwake::instance().isActive());
}

void MediaPlaybackTest::framesReachTheView()
{
    PlayerWindow w;
    QSignalSpy firstFrame(w.view, &VideoView::firstFrameRendered);
    w.player->open(m_clip);
    QVERIFY(firstFrame.wait(kLoadTimeoutMs));

    const QImage first = w.grab();
    // One flat colour, or a few, would mean that the signal came without a picture on screen.
    QVERIFY2(distinctColours(first) > 4, "the view shows no picture");
    // At 25 frames a second, 400 ms is about ten frames of the moving test picture.
    QTest::qWait(400);
    const QImage second = w.grab();
    QVERIFY2(imagesDiffer(first, second), "the picture does not move");
    QCOMPARE(firstFrame.size(), 1);
}

void MediaPlaybackTest::endKeepsPositionAndDuration()
{
    PlayerWindow w;
    QSignalSpy ended(w.player, &MediaPlayer::endReached);
    w.player->open(m_clip);
    // The wait covers loading plus the three seconds of playback, with two to spare.
    QVERIFY(ended.wait(kLoadTimeoutMs + 5000));

    QVERIFY(w.player->isCompleted());
    QVERIFY(!w.player->isPlaying());
    QVERIFY(qAbs(w.player->duration() - kClipSeconds) < 0.1);
    QVERIFY2(w.player->position() > kClipSeconds - 0.5, qPrintable(QString::number(w.player->position())));
    QVERIFY(!KeepAwake::instance().isActive());

    // At the end, play starts over.
    w.player->play();
    TRY_VERIFY_WITHIN(w.player->isPlaying(), 5000);
    // The end left the position above 2.5, so a value below 1.5 proves a restart rather than a
    // resume.
    QVERIFY(w.player->position() < 1.5);
    QVERIFY(!w.player->isCompleted());
}

void MediaPlaybackTest::pauseAndSeek()
{
    PlayerWindow w;
    QSignalSpy loaded(w.player, &MediaPlayer::fileLoaded);
    w.player->open(m_clip);
    QVERIFY(loaded.wait(kLoadTimeoutMs));
    TRY_VERIFY_WITHIN(w.player->isPlaying(), 5000);

    w.player->pause();
    TRY_VERIFY_WITHIN(w.player->isPaused(), 5000);
    QVERIFY(!w.player->isPlaying());
    QVERIFY(!KeepAwake::instance().isActive());

    QSignalSpy seeked(w.player, &MediaPlayer::seekFinished);
    w.player->seek(2.0);
    QVERIFY(seeked.wait(5000));
    TRY_VERIFY_WITHIN(qAbs(w.player->position() - 2.0) < 0.1, 2000);
    const double pausedAt = w.player->position();
    QTest::qWait(300);
    // The 300 ms would move a running clock by about 0.3, so an equal position shows that the seek
    // did not resume playback.
    QCOMPARE(w.player->position(), pausedAt);

    w.player->playOrPause();
    // From about 2.0 there is still a second of clip left, enough to gain 0.2 before the end.
    TRY_VERIFY_WITHIN(w.player->position() > pausedAt + 0.2, 5000);
}

void MediaPlaybackTest::openWaitsForTheVideoOutput()
{
    // Opened before the view is in a window: the engine fails a load without
    // a render output, so the player must hold the load until the view has one.
    PlayerWindow w(false);
    QSignalSpy loaded(w.player, &MediaPlayer::fileLoaded);
    QSignalSpy errors(w.player, &MediaPlayer::errorOccurred);
    w.player->open(m_clip);
    // Time for a load that was wrongly started to show itself as fileLoaded or as an error.
    QTest::qWait(300);
    QVERIFY(loaded.isEmpty());
    QVERIFY(w.player->isBuffering());

    w.putInWindow();
    QVERIFY(loaded.wait(kLoadTimeoutMs));
    TRY_VERIFY_WITHIN(w.player->position() > 0.3, 5000);
    QVERIFY2(errors.isEmpty(), qPrintable(w.player->errorString()));
}

void MediaPlaybackTest::unplayableMediaIsAnError_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    const QDir data(testsupport::testDataDir());
    QFile notVideo(data.filePath(QStringLiteral("notes.mp4")));
    QVERIFY(notVideo.open(QIODevice::WriteOnly));
    notVideo.write(QByteArray(4096, 'x'));
    notVideo.close();

    QTest::newRow("missing file") << data.filePath(QStringLiteral("absent.mp4")) << QStringLiteral("loading failed");
    QTest::newRow("not a video") << notVideo.fileName() << QStringLiteral("");
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/clip.mp4") << QStringLiteral("Unsupported media address");
    QTest::newRow("engine protocol") << QStringLiteral("av://lavfi:testsrc") << QStringLiteral("Unsupported media address");
    QTest::newRow("relative path") << QStringLiteral("clip.mp4") << QStringLiteral("Unsupported media address");
    QTest::newRow("empty") << QString() << QStringLiteral("No media address");
}

void MediaPlaybackTest::unplayableMediaIsAnError()
{
    QFETCH(QString, address);
    QFETCH(QString, expected);
    PlayerWindow w;
    QSignalSpy loaded(w.player, &MediaPlayer::fileLoaded);
    QSignalSpy errors(w.player, &MediaPlayer::errorOccurred);
    w.player->open(address);
    // QSignalSpy::wait() counts only signals that arrive after it is called, so the error must
    // come through the event loop, also for an address refused outright; one emitted inside open()
    // would time out here.
    QVERIFY(errors.wait(kLoadTimeoutMs));
    const QString message = errors.first().first().toString();
    QVERIFY2(message.contains(expected), qPrintable(message));
    QCOMPARE(w.player->errorString(), message);
    QVERIFY(!w.player->isBuffering());
    QVERIFY(!w.player->isPlaying());
    QVERIFY(loaded.isEmpty());
}

void MediaPlaybackTest::releaseWhileLoadingStopsCallbacks_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("deletePlayer");
    // Each delay gets two rows, eight in all, so that the player goes away at different stages of
    // loading; with 0 no event loop runs between open() and the release.
    for (int delay : {0, 2, 10, 40}) {
        QTest::addRow("release after %d ms", delay) << delay << false;
        QTest::addRow("delete after %d ms", delay) << delay << true;
    }
}

void MediaPlaybackTest::releaseWhileLoadingStopsCallbacks()
{
    QFETCH(int, delayMs);
    QFETCH(bool, deletePlayer);
    PlayerWindow w;
    // With no render output yet, the load would merely be held and the release would not meet one
    // in progress.
    TRY_VERIFY_WITHIN(!w.view->renderPath().isEmpty(), 5000);
    QPointer<MediaPlayer> player = w.player;
    w.player->open(m_clip);
    if (delayMs > 0)
        QTest::qWait(delayMs);

    // Created after the delay so that signals from the normal start of loading are not counted,
    // only those after the release.
    QSignalSpy position(player.data(), &MediaPlayer::positionChanged);
    QSignalSpy loaded(player.data(), &MediaPlayer::fileLoaded);
    QSignalSpy errors(player.data(), &MediaPlayer::errorOccurred);
    if (deletePlayer) {
        delete player;
    } else {
        player->release();
    }
    QTest::qWait(500);
    // After a delete the QPointer is null, so nothing more can be asked of the player; that row
    // passes if the 500 ms go by and the window can still be grabbed.
    if (!deletePlayer) {
        QCOMPARE(position.size(), 0);
        QCOMPARE(loaded.size(), 0);
        QCOMPARE(errors.size(), 0);
        QVERIFY(!player->isPlaying());
        // A released player refuses to open again, with an error.
        player->open(m_clip);
        QVERIFY(errors.wait(2000));
    }
    // The window keeps drawing without the engine.
    QVERIFY(!w.grab().isNull());
}

QTEST_MAIN(MediaPlaybackTest)
#include "tst_media_playback.moc"
