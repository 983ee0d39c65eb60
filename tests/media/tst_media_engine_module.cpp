// The engine module: loaded with the first player and not before; a player
// keeps its handle and render context from one title to the next; a view
// that outlives its player takes the next one.
#include "installed.h"
#include "task_wait.h"
#include "waits.h"
#include "media_test_support.h"

#include "media/media_engine.h"
#include "media/media_player.h"
#include "media/mpv_controller.h"
#include "media/video_view.h"
#include "platform/keep_awake.h"

#include <QFile>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTimer>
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
        // The engine is mapped on a worker thread while the event loop runs on.
        bool loopRan = false;
        QTimer::singleShot(0, [&loopRan] { loopRan = true; });
        testsupport::awaitTask(MediaEngine::loadModuleInBackground(), 30000);
        QVERIFY(loopRan);
        QVERIFY(processMaps("libmpv"));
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
        TRY_VERIFY_WITHIN(w.player->position() > 0.5, kFrameTimeoutMs);

        w.player->open(m_second);
        QVERIFY(drawn.wait(kFrameTimeoutMs));
        TRY_VERIFY_WITHIN(w.player->isPlaying(), kFrameTimeoutMs);
        QCOMPARE(w.player->controller()->core().get(), core);
        QCOMPARE(MediaEngine::renderOutputsCreated(), outputs);
        QCOMPARE(failed.count(), 0);
    }

    // The first player's render context goes while the second one opens: the
    // second still gets a context of its own and draws.
    void aViewTakesTheNextPlayerAfterOneIsReleased()
    {
        PlayerWindow w;
        QSignalSpy drawn(w.view, &VideoView::firstFrameRendered);
        w.player->open(m_first);
        QVERIFY(drawn.wait(kFrameTimeoutMs));
        TRY_VERIFY_WITHIN(w.player->position() > 0.3, kFrameTimeoutMs);
        const int outputs = MediaEngine::renderOutputsCreated();

        w.player->release();
        MediaPlayer next;
        QSignalSpy failed(&next, &MediaPlayer::errorOccurred);
        w.view->setPlayer(&next);
        next.open(m_second);
        QVERIFY(drawn.wait(kFrameTimeoutMs));
        QCOMPARE(MediaEngine::renderOutputsCreated(), outputs + 1);
        TRY_VERIFY_WITHIN(next.position() > 0.3, kFrameTimeoutMs);
        QCOMPARE(failed.count(), 0);
        w.view->setPlayer(nullptr);
    }
};

QTEST_MAIN(MediaEngineModuleTest)
#include "tst_media_engine_module.moc"
