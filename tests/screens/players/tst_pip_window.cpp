// The picture-in-picture window over the players as the application opens
// them: the one video view moves into the floating window and back without
// the stream being opened again, playback goes on, the geometry is stored
// (and a stored position outside the window is brought inside), "Exit"
// closes only its own player, and the offline player's window outlives its
// screen until it is closed.
#include "local_backend.h"
#include "waits.h"
#include "media_test_support.h"
#include "shell_fixture.h"

#include "episode_player_state.h"
#include "media/media_engine.h"
#include "media/media_player.h"
#include "media/video_view.h"
#include "movie_player_state.h"
#include "offline_player_state.h"
#include "pip_overlay_state.h"
#include "platform/dialog_service.h"
#include "platform/keep_awake.h"
#include "platform/navigator.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/snack_bar_queue.h"
#include "routes.h"
#include "test_folders.h"
#include "utils/feedback.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The walk starts at the item itself, so an item counts as inside itself. A null item gives false,
// and so does a null ancestor, because the loop ends before it could compare one.
bool isInside(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (const QQuickItem *at = item; at; at = at->parentItem())
        if (at == ancestor)
            return true;
    return false;
}

} // namespace

// The tests share one backend, one window and the application's singletons, and Qt Test runs them
// in the order of declaration. Each test therefore has to end with the shell page on top. The
// first test expects the film window's default geometry, so it has to run before the one that
// stores other values.
class TestPipWindow : public QObject
{
    Q_OBJECT

    testsupport::LocalBackend backend;
    std::unique_ptr<ShellWindow> shell;

    // Pushes the route, then waits for the page with its state object, then for playback. A
    // refused push or a timeout gives null, which the caller has to check with QVERIFY. The Qt
    // Test macros cannot be used here, since they leave the function with a plain return and this
    // one returns a pointer.
    template<typename State>
    State *openPlayer(const QString &route, const QVariantMap &arguments, const QString &page)
    {
        if (!Navigator::instance().pushNamed(route, arguments))
            return nullptr;
        if (!QTest::qWaitFor([&] { return ShellWindow::currentPage() == page && shell->object<State>(); }, 10000))
            return nullptr;
        State *state = shell->object<State>();
        // Playback has to be running before a test goes on. The spies created later expect no load
        // at all, which holds only if the first load is already over here.
        if (!QTest::qWaitFor([&] { return state->isInitialized() && state->isPlaying(); }, 20000))
            return nullptr;
        return state;
    }

    MoviePlayerState *openFilm()
    {
        const QVariantMap film { { "id", 9300 }, { "title", "Floating Film" }, { "video_link", backend.clipAddress(7) } };
        return openPlayer<MoviePlayerState>(Routes::MoviePlayer, film, QStringLiteral("MoviePlayer.qml"));
    }

    // Null comes back both when no item is found under that name and when the item is not a
    // VideoView, so the test verifies the result before using it.
    VideoView *playerVideo() const
    {
        return qobject_cast<VideoView *>(shell->find(QStringLiteral("playerVideo")));
    }

    // The state must still be alive on entry, because the QPointer is made from it here, and it
    // must not be used afterwards. A failed check leaves only this helper; the calling test
    // records the failure but runs on.
    void backToTheShell(QObject *state)
    {
        QPointer<QObject> watched = state;
        QTRY_COMPARE(ShellWindow::currentPage(), "Wrapper.qml");
        // The page name can change before the state object is deleted. Waiting for the deletion
        // keeps the next openPlayer() from finding the old state by its type.
        QTRY_VERIFY(!watched);
    }

    // The picture is only written to the test data folder and compared with nothing. The fixed
    // wait gives running transitions time to end before the frame is taken.
    void saveScreenshot(const QString &name)
    {
        QTest::qWait(600);
        QVERIFY(shell->waitForFrame());
        shell->grab().save(testsupport::testDataDir() + QLatin1Char('/') + name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the first player exists, so that the tests need no sound device.
        MediaEngine::setAudioOutput(QStringLiteral("null"));
        QVERIFY(backend.start());
        shell = std::make_unique<ShellWindow>();
        shell->preparePlayers(backend);
        // The size matters to the geometry tests: they pass 1000 and 640 as bounds and compute the
        // expected corner positions from them.
        QVERIFY(shell->open(1000, 640));
        QVERIFY(shell->pushShell());
    }

    void cleanupTestCase() { shell.reset(); }

    void togglingMovesTheViewAndNeverReopensTheStream()
    {
        MoviePlayerState *state = openFilm();
        QVERIFY(state);
        MediaPlayer *player = state->player();
        VideoView *video = playerVideo();
        QVERIFY(video);
        QCOMPARE(video->player(), player);
        // Remembered before the first toggle, so that the test can later check for the very same
        // parent and not just for any place on the page.
        QQuickItem *home = video->parentItem();
        // Both spies start after the film was loaded and stay for both round trips. Any reopening
        // of the stream would raise the load count above zero.
        QSignalSpy loads(player, &MediaPlayer::fileLoaded);
        QSignalSpy errors(player, &MediaPlayer::errorOccurred);

        state->togglePiP();
        QVERIFY(state->isPipMode());
        QVERIFY(state->pipItem());
        QVERIFY(isInside(video, state->pipItem()));
        // The film player's first window: (16, 16), 300 × 200.
        QCOMPARE(state->pipWindow()->placement(), (PipPlacement { { 16, 16 }, { 300, 200 } }));
        QCOMPARE(state->pipItem()->position(), QPointF(16, 16));
        // The view is 4 smaller each way than the 300 × 200 window. The check retries because the
        // new size may need some turns of the event loop to settle after the move.
        QTRY_COMPARE(video->size(), QSizeF(296, 196));
        // Whole seconds are compared, so a step of 2 proves more than one second of playback: from
        // 5.9 s, read as 5, the wait ends at 7.0 s. A step of 1 could pass after a tenth of a
        // second.
        const int before = state->positionSeconds();
        TRY_VERIFY_WITHIN(state->positionSeconds() >= before + 2, 10000);
        QVERIFY(state->isPlaying());
        QVERIFY(KeepAwake::instance().isActive());
        state->showControlsIfHidden();
        saveScreenshot(QStringLiteral("pip_film.png"));

        // "Close PiP": the view goes back to the page and plays on.
        state->pipWindow()->closeWindow();
        QVERIFY(!state->isPipMode());
        QCOMPARE(video->parentItem(), home);
        QCOMPARE(video->player(), player);
        QCOMPARE(state->player(), player);
        // Back and forth once more, by "Fullscreen".
        state->togglePiP();
        state->pipWindow()->expand();
        QVERIFY(!state->isPipMode());
        const int back = state->positionSeconds();
        TRY_VERIFY_WITHIN(state->positionSeconds() >= back + 1, 10000);
        QCOMPARE(loads.count(), 0);
        QCOMPARE(errors.count(), 0);
        shell->press(Qt::Key_Escape);
        backToTheShell(state);
    }

    void geometryIsStoredAndBroughtInsideTheWindow()
    {
        // The values have to be in the store before the film opens, because the opening geometry
        // is taken from them.
        PreferenceStore &store = PreferenceStore::instance();
        // Stored in a larger window, earlier.
        store.setDouble("movie_player_pip_position_x", 1700);
        store.setDouble("movie_player_pip_position_y", 900);
        store.setDouble("movie_player_pip_size_width", 320);
        store.setDouble("movie_player_pip_size_height", 180);
        MoviePlayerState *state = openFilm();
        QVERIFY(state);
        state->togglePiP();
        QVERIFY(state->isPipMode());
        // The stored size fits and is kept; only the position is moved. The largest x is 1000 -
        // 320 = 680, below the stored 1700, and the largest y is 640 - 180 = 460, below the stored
        // 900.
        QCOMPARE(state->pipWindow()->placement(), (PipPlacement { { 1000 - 320, 640 - 180 }, { 320, 180 } }));
        QCOMPARE(state->pipItem()->position(), QPointF(680, 460));

        // The first two numbers are a relative movement: 680 - 300 = 380 and 460 - 200 = 260. Both
        // lie inside the bounds, so nothing is cut off, and the store is read straight after the
        // drag.
        state->pipWindow()->dragBy(-300, -200, 1000, 640);
        QCOMPARE(store.getDouble("movie_player_pip_position_x"), 380.0);
        QCOMPARE(store.getDouble("movie_player_pip_position_y"), 260.0);
        // The pointer goes from 500 to 420, which is 80 to the left, so the width falls from 320
        // to 240. The height follows in proportion: 240 × 180 / 320 = 135. The sizes are read from
        // the store after endResize().
        state->pipWindow()->beginResize(500);
        state->pipWindow()->resizeTo(420, 1000, 640);
        state->pipWindow()->endResize();
        QCOMPARE(store.getDouble("movie_player_pip_size_width"), 240.0);
        QCOMPARE(store.getDouble("movie_player_pip_size_height"), 135.0);
        QCOMPARE(state->pipItem()->size(), QSizeF(240, 135));
        // During the same visit the window opens again where the film opened it.
        state->togglePiP();
        // The first toggle leaves the window mode and the second enters it again. The result is
        // the corrected opening geometry, neither the dragged position 380, 260 nor the smaller
        // size, although both were stored.
        state->togglePiP();
        QCOMPARE(state->pipWindow()->placement(), (PipPlacement { { 680, 460 }, { 320, 180 } }));
        shell->press(Qt::Key_Escape);
        backToTheShell(state);
    }

    void exitClosesOnlyItsOwnPlayer()
    {
        MoviePlayerState *state = openFilm();
        QVERIFY(state);
        state->togglePiP();
        // A guarded pointer, because exit() destroys the window and the test then has to see that
        // it has gone.
        QPointer<QQuickItem> window = state->pipItem();
        QVERIFY(window);
        // Something else stands on top: a dialog and a titled snack bar.
        DialogRequest::Spec spec;
        spec.title = QStringLiteral("Unrelated");
        spec.buttons.push_back({ QStringLiteral("OK"), DialogButton::FilledAccent, {}, true, true });
        QPointer<DialogRequest> dialog = DialogService::instance().show(std::move(spec));
        // The long display time keeps the bar up during the waits below. If it ran out by itself,
        // the check after exit() would fail for a reason that has nothing to do with the player.
        ShowSnackBar::showTitledSnackBar(QStringLiteral("Error"), QStringLiteral("Something unrelated"), 20000);
        QVERIFY(SnackBarQueue::titled().showing());

        state->pipWindow()->exit();
        backToTheShell(state);
        QTRY_VERIFY(!window);
        QVERIFY(dialog && !dialog->isClosed());
        // Exactly one dialog is left: the exit has neither closed the unrelated one nor opened
        // another.
        QCOMPARE(DialogService::instance().count(), 1);
        QVERIFY(SnackBarQueue::titled().showing());
        // The dialog service and both queues are singletons, so what is left in them would still
        // be there in the following tests.
        DialogService::instance().clear();
        SnackBarQueue::messenger().clear();
        SnackBarQueue::titled().clear();
    }

    void exitWithAPageAboveLeavesThatPage()
    {
        MoviePlayerState *state = openFilm();
        QVERIFY(state);
        state->togglePiP();
        QPointer<QQuickItem> window = state->pipItem();
        QVERIFY(Navigator::instance().pushNamed(Routes::About));
        QTRY_COMPARE(ShellWindow::currentPage(), "AboutScreen.qml");
        QVERIFY(window && window->isVisible());

        // Not the top page: the page above stays; the window closes and the film waits, paused.
        state->pipWindow()->exit();
        QTRY_VERIFY(!window);
        QCOMPARE(ShellWindow::currentPage(), "AboutScreen.qml");
        // The film page is still on the stack below, so its state is alive and may be asked here,
        // unlike in the test above, where exit() removed the page.
        QVERIFY(!state->isPipMode());
        QTRY_VERIFY(!state->isPlaying());
        QVERIFY(!KeepAwake::instance().isActive());
        // Two pages are left to close, one Escape for each: first the page above, then the film.
        shell->press(Qt::Key_Escape);
        QTRY_COMPARE(ShellWindow::currentPage(), "MoviePlayer.qml");
        shell->press(Qt::Key_Escape);
        backToTheShell(state);
    }

    void episodeWindowUsesTheSharedGeometry()
    {
        PreferenceStore &store = PreferenceStore::instance();
        store.setDouble("pip_width", 320);
        const QVariantList episodes {
            QVariantMap { { "id", 8101 }, { "title", "Pilot" }, { "episode_number", 1 }, { "video_link", backend.clipAddress(4) } },
        };
        EpisodePlayerState *state = openPlayer<EpisodePlayerState>(
                Routes::EpisodePlayer,
                { { "series", QVariantMap { { "id", 8100 } } }, { "episodes", episodes },
                  { "seriesTitle", "Floating Series" }, { "initialIndex", 0 } },
                QStringLiteral("SerieEpisodePlayer.qml"));
        QVERIFY(state);
        MediaPlayer *player = state->player();
        QSignalSpy loads(player, &MediaPlayer::fileLoaded);
        state->togglePiP();
        // Only the width was stored: the other values are the shared defaults.
        QCOMPARE(state->pipWindow()->placement(), (PipPlacement { { 20, 20 }, { 320, 135 } }));
        const int at = state->positionSeconds();
        TRY_VERIFY_WITHIN(state->positionSeconds() >= at + 1, 10000);
        // A double tap (or "Fullscreen") goes back to the page.
        state->pipWindow()->expand();
        QVERIFY(!state->isPipMode());
        QCOMPARE(state->player(), player);
        QCOMPARE(loads.count(), 0);
        shell->press(Qt::Key_Escape);
        backToTheShell(state);
        // The offline window reads the same shared keys, and the next test expects the default
        // width of 240.
        store.remove("pip_width");
    }

    void offlineWindowOutlivesItsScreenUntilClosed()
    {
        const QString file = mediatest::makeClip(QStringLiteral("floating.mp4"), 20);
        QVERIFY(!file.isEmpty());
        OfflinePlayerState *state = openPlayer<OfflinePlayerState>(
                Routes::OfflinePlayer, { { "title", "Downloaded" }, { "url", file } },
                QStringLiteral("OfflineVideoPlayer.qml"));
        QVERIFY(state);
        state->togglePiP();
        QVERIFY(state->isPipMode());
        // The shared set's first window: (20, 20), 240 × 135.
        QCOMPARE(state->pipWindow()->placement(), (PipPlacement { { 20, 20 }, { 240, 135 } }));
        // Taken while the page is still open, since the state that hands them out is deleted with
        // the page. From then on these three pointers are the only way to the window and its
        // player.
        QPointer<PipOverlayState> pip = state->pipWindow();
        QPointer<QQuickItem> window = state->pipItem();
        QPointer<MediaPlayer> player = state->player();
        shell->press(Qt::Key_Escape);
        backToTheShell(state);

        // The window floats over the shell and keeps playing.
        QVERIFY(window && window->isVisible());
        QVERIFY(pip && player);
        // The overlay now holds the very player the page used, so playback continues without a
        // second player being made.
        QCOMPARE(pip->adoptedPlayer(), player.get());
        const double at = player->position();
        TRY_VERIFY_WITHIN(player->position() >= at + 1.5, 10000);
        QVERIFY(KeepAwake::instance().isActive());
        // From the default position, 20 + 400 = 420. The right edge allows up to 1000 - 240 = 760,
        // so the bounds do not come into play.
        pip->dragBy(400, 300, 1000, 640);
        QCOMPARE(PreferenceStore::instance().getDouble("pip_position_x"), 420.0);
        pip->showControlsIfHidden();
        saveScreenshot(QStringLiteral("pip_over_shell.png"));

        // "Close PiP" ends the player and the window.
        pip->closeWindow();
        QTRY_VERIFY(!player);
        QTRY_VERIFY(!window);
        QVERIFY(!KeepAwake::instance().isActive());
        QCOMPARE(ShellWindow::currentPage(), "Wrapper.qml");
    }

    void offlineExitEndsItsOwnWindowToo()
    {
        const QString file = mediatest::makeClip(QStringLiteral("exit.mp4"), 20);
        OfflinePlayerState *state = openPlayer<OfflinePlayerState>(
                Routes::OfflinePlayer, { { "title", "Exit" }, { "url", file } }, QStringLiteral("OfflineVideoPlayer.qml"));
        QVERIFY(state);
        state->togglePiP();
        QPointer<QQuickItem> window = state->pipItem();
        QPointer<MediaPlayer> player = state->player();
        // Leaving the page with Escape would let the window live on, as the test above shows. Here
        // exit() has to end the page, the window and the player together.
        state->pipWindow()->exit();
        backToTheShell(state);
        QTRY_VERIFY(!window);
        QTRY_VERIFY(!player);
        QCOMPARE(Navigator::instance().depth(), 1);
    }
};

// The class is declared in this source file, so its generated moc code has to be included below;
// without it the meta object would be missing at link time.
QTEST_MAIN(TestPipWindow)
#include "tst_pip_window.moc"
