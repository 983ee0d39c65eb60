// The player pages as the application opens them: by their named routes, in
// the application's window with its navigation stack and key handling,
// streaming from the local media server. One Escape closes one page, and the
// first leaves full screen.
#include "local_backend.h"
#include "waits.h"
#include "media_test_support.h"
#include "shell_fixture.h"

#include "controllers/last_watched_controller.h"
#include "episode_player_state.h"
#include "media/media_engine.h"
#include "media/video_view.h"
#include "movie_player_state.h"
#include "offline_player_state.h"
#include "platform/snack_bar_queue.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "routes.h"
#include "test_folders.h"

#include <QSignalSpy>
#include <QTest>

// All tests use one window, and each ends with leave(), so the next one starts from the shell
// page. The request counts and the stored progress also carry over, which is why the offline test
// resets or records them first.
class TestPlayerScreens : public QObject
{
    Q_OBJECT

    testsupport::LocalBackend backend;
    std::unique_ptr<ShellWindow> shell;

    // The caller pushes the route itself; this only waits for the page, its state and running
    // playback. A timeout gives null, so the result has to be verified before use.
    template<typename State>
    State *openedPage(const QString &page)
    {
        if (!QTest::qWaitFor([&] { return ShellWindow::currentPage() == page && shell->object<State>(); }, 10000))
            return nullptr;
        State *state = shell->object<State>();
        if (!QTest::qWaitFor([&] { return state->isInitialized() && state->isPlaying(); }, 20000))
            return nullptr;
        return state;
    }

    // One Escape closes the page; waits until it has gone, its leaving save done.
    void leave(QObject *state)
    {
        // Guarded before the key press, because the state may be deleted while the press is
        // handled. The raw pointer must not be used after this helper.
        QPointer<QObject> watched = state;
        shell->press(Qt::Key_Escape);
        QTRY_COMPARE(ShellWindow::currentPage(), "Wrapper.qml");
        // A depth of 1 leaves just the shell on the stack, so the single Escape has closed exactly
        // one page.
        QCOMPARE(Navigator::instance().depth(), 1);
        QTRY_VERIFY(!watched);
    }

    void saveScreenshot(const QString &name)
    {
        // After the page's entrance and the controls' fade.
        QTest::qWait(700);
        QVERIFY(shell->waitForFrame());
        const QImage image = shell->grab();
        QVERIFY(!image.isNull());
        image.save(testsupport::testDataDir() + QLatin1Char('/') + name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Chosen before any player is created, so that no sound device is needed.
        MediaEngine::setAudioOutput(QStringLiteral("null"));
        QVERIFY(backend.start());
        shell = std::make_unique<ShellWindow>();
        shell->preparePlayers(backend);
        QVERIFY(shell->open(900, 600));
        QVERIFY(shell->pushShell());
    }

    void cleanupTestCase() { shell.reset(); }

    void filmPlayerByItsRoute()
    {
        const QVariantMap film { { "id", 9100 }, { "title", "Route Film" }, { "video_link", backend.clipAddress(1) } };
        QVERIFY(Navigator::instance().pushNamed(Routes::MoviePlayer, film));
        MoviePlayerState *state = openedPage<MoviePlayerState>(QStringLiteral("MoviePlayer.qml"));
        QVERIFY(state);
        QCOMPARE(state->title(), "Route Film");
        state->showControlsIfHidden();
        saveScreenshot(QStringLiteral("movie_player.png"));

        // Escape in full screen only leaves full screen; the next one closes the page.
        state->toggleFullScreen();
        shell->press(Qt::Key_Escape);
        // Checked without waiting: the key press itself has to end full screen, and the page must
        // still be on top right after it.
        QVERIFY(!state->isFullScreen());
        QCOMPARE(ShellWindow::currentPage(), "MoviePlayer.qml");
        // The position has to have moved on before leaving, or there would be no progress for the
        // leaving save to keep.
        TRY_VERIFY_WITHIN(state->positionSeconds() >= 2, 10000);
        leave(state);
        // Left a few seconds into the clip: saved once more on leaving.
        QVERIFY(Registry::global().find<LastWatchedController>()->continueWatchingEntry("9100").has_value());
    }

    void episodePlayerByItsRoute()
    {
        const QVariantList episodes {
            QVariantMap { { "id", 8001 }, { "title", "Pilot" }, { "episode_number", 1 }, { "video_link", backend.clipAddress(2) } },
            QVariantMap { { "id", 8002 }, { "title", "Second" }, { "episode_number", 2 }, { "video_link", backend.clipAddress(3) } },
        };
        // The index counts from 0, so 1 opens the second of the two episodes. That is why there is
        // a previous episode but no next one, and why the title joins "Second" with its episode
        // number 2.
        const QVariantMap arguments { { "series", QVariantMap { { "id", 8000 } } }, { "episodes", episodes },
                                      { "seriesTitle", "Route Series" }, { "initialIndex", 1 } };
        QVERIFY(Navigator::instance().pushNamed(Routes::EpisodePlayer, arguments));
        EpisodePlayerState *state = openedPage<EpisodePlayerState>(QStringLiteral("SerieEpisodePlayer.qml"));
        QVERIFY(state);
        QCOMPARE(state->title(), "Second - Episode 2");
        QVERIFY(state->hasPrevious());
        QVERIFY(!state->hasNext());
        state->showControlsIfHidden();
        state->toggleEpisodeSelector();
        saveScreenshot(QStringLiteral("episode_player.png"));
        leave(state);
    }

    void offlinePlayerPlaysALocalFile()
    {
        const QString file = mediatest::makeClip(QStringLiteral("offline.mp4"), 6);
        QVERIFY(!file.isEmpty());
        LastWatchedController *lastWatched = Registry::global().find<LastWatchedController>();
        // The earlier tests have stored progress and made requests. The list is copied and the
        // counts are reset before the page opens, so that the checks at the end concern this
        // player alone.
        const QVariantList before = lastWatched->continueWatching();
        backend.resetRequestCounts();
        QVERIFY(Navigator::instance().pushNamed(Routes::OfflinePlayer,
                                                QVariantMap { { "title", "Downloaded Film" }, { "url", file } }));
        OfflinePlayerState *state = openedPage<OfflinePlayerState>(QStringLiteral("OfflineVideoPlayer.qml"));
        QVERIFY(state);
        TRY_VERIFY_WITHIN(state->positionSeconds() >= 2, 10000);
        state->showControlsIfHidden();
        saveScreenshot(QStringLiteral("offline_player.png"));
        leave(state);
        QCOMPARE(backend.requestCount(QStringLiteral("/")), 0);
        // The film test stores an entry after a similar stretch of playback; the offline player
        // has to leave the whole list unchanged.
        QCOMPARE(lastWatched->continueWatching(), before);
    }

    void offlineFileThatCannotOpenKeepsTheSpinner()
    {
        // The spy has to listen before the page opens, or a message shown early would be missed.
        QSignalSpy snackBars(&SnackBarQueue::messenger(), &SnackBarQueue::shown);
        QVERIFY(Navigator::instance().pushNamed(
                Routes::OfflinePlayer, QVariantMap { { "title", "Gone" }, { "url", QStringLiteral("/nonexistent/file.mp4") } }));
        QTRY_COMPARE(ShellWindow::currentPage(), "OfflineVideoPlayer.qml");
        // openedPage() does not fit here: it also waits for playback, which never starts for this
        // file, and would return null after its timeout.
        QTRY_VERIFY(shell->object<OfflinePlayerState>());
        OfflinePlayerState *state = shell->object<OfflinePlayerState>();
        // That something does not appear can only be checked after some time has passed, so this
        // is a fixed wait that gives the failed opening time to show itself.
        QTest::qWait(1500);
        QVERIFY(state->showLoadingScreen());
        QCOMPARE(state->loadingText(), QString());
        QVERIFY(snackBars.isEmpty());
        leave(state);
    }
};

QTEST_MAIN(TestPlayerScreens)
#include "tst_player_screens.moc"
