// The engine module: loaded with the first player and not before; a player
// keeps its handle and render context from one title to the next, and the
// next player takes them over from a released one.
#include "installed.h"
#include "media_test_support.h"

#include "media/media_engine.h"
#include "media/media_player.h"
#include "media/mpv_controller.h"
#include "media/mpv_core.h"
#include "media/video_view.h"
#include "platform/keep_awake.h"

#include <QFile>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using mediatest::PlayerWindow;

namespace {
constexpr int kFrameTimeoutMs = 10000;

bool processMaps(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}
} // namespace

class MediaEngineModuleTest : public QObject
{
    Q_OBJECT

    testsupport::Installed<KeepAwake> m_keepAwake;
    QString m_first;
    QString m_second;

private slots:
    void initTestCase()
    {
        MediaEngine::setAudioOutput(QStringLiteral("null"));
        m_first = mediatest::makeClip(QStringLiteral("first.mp4"), 4);
        m_second = mediatest::makeClip(QStringLiteral("second.mp4"), 4);
        QVERIFY(!m_first.isEmpty() && !m_second.isEmpty());
    }

    // Runs first: no other case may have made a player yet.
    void nothingOfTheEngineIsLoadedBeforeTheFirstPlayer()
    {
        QVERIFY(!processMaps("libmpv"));
        QVERIFY(!MediaEngine::isModuleLoaded());
        {
            // A view in a shown window, with no player, loads nothing either.
            QQuickWindow window;
            window.resize(320, 180);
            VideoView view(window.contentItem());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_VERIFY(!view.renderPath().isEmpty());
            QVERIFY(!processMaps("libmpv"));
        }
        PlayerWindow w;
        QVERIFY(w.player->errorString().isEmpty());
        QVERIFY(MediaEngine::isModuleLoaded());
        QVERIFY(processMaps("libmpv"));
        QSignalSpy drawn(w.view, &VideoView::firstFrameRendered);
        w.player->open(m_first);
        QVERIFY(drawn.wait(kFrameTimeoutMs));
    }

    void aSecondTitleKeepsTheHandleAndRenderContext()
    {
        PlayerWindow w;
        QSignalSpy drawn(w.view, &VideoView::firstFrameRendered);
        QSignalSpy failed(w.player, &MediaPlayer::errorOccurred);
        w.player->open(m_first);
        QVERIFY(drawn.wait(kFrameTimeoutMs));
        const int outputs = MediaEngine::renderOutputsCreated();
        const MpvCore *core = w.player->controller()->core().get();
        QTRY_VERIFY_WITH_TIMEOUT(w.player->position() > 0.5, kFrameTimeoutMs);

        w.player->open(m_second);
        QVERIFY(drawn.wait(kFrameTimeoutMs));
        QTRY_VERIFY_WITH_TIMEOUT(w.player->isPlaying(), kFrameTimeoutMs);
        QCOMPARE(w.player->controller()->core().get(), core);
        QCOMPARE(MediaEngine::renderOutputsCreated(), outputs);
        QCOMPARE(failed.count(), 0);
    }

    // A released player's handle, once stopped, serves the next player with
    // its render context, and nothing the first player set carries over.
    void theNextPlayerTakesTheReleasedHandleAndItsContext()
    {
        PlayerWindow w;
        QSignalSpy drawn(w.view, &VideoView::firstFrameRendered);
        w.player->open(m_first);
        QVERIFY(drawn.wait(kFrameTimeoutMs));
        w.player->setSpeed(2);
        w.player->setVolume(30);
        QTRY_COMPARE_WITH_TIMEOUT(w.player->speed(), 2.0, kFrameTimeoutMs);
        w.player->pause();
        QTRY_VERIFY_WITH_TIMEOUT(w.player->isPaused(), kFrameTimeoutMs);
        const MpvCore *core = w.player->controller()->core().get();
        const int outputs = MediaEngine::renderOutputsCreated();

        w.player->release();
        QTRY_COMPARE_WITH_TIMEOUT(MpvCore::waitingHandle(), core, kFrameTimeoutMs);
        MediaPlayer next;
        QCOMPARE(next.controller()->core().get(), core);
        QVERIFY(!MpvCore::waitingHandle());
        QSignalSpy failed(&next, &MediaPlayer::errorOccurred);
        w.view->setPlayer(&next);
        next.open(m_second);
        QVERIFY(drawn.wait(kFrameTimeoutMs));
        QCOMPARE(MediaEngine::renderOutputsCreated(), outputs);
        QTRY_VERIFY_WITH_TIMEOUT(next.position() > 0.3, kFrameTimeoutMs);
        QVERIFY(next.isPlaying());
        QCOMPARE(next.speed(), 1.0);
        QCOMPARE(next.volume(), 100.0);
        QCOMPARE(failed.count(), 0);
        w.view->setPlayer(nullptr);
    }
};

QTEST_MAIN(MediaEngineModuleTest)
#include "tst_media_engine_module.moc"
