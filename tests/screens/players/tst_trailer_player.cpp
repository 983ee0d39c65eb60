// The trailer player as the application opens it, with the real web view,
// against the local back end's stand-in of the video site's embedded player:
// the trailer plays, the display stays awake while it does, and the screen
// closes by itself at the trailer's end.
#include "local_backend.h"
#include "waits.h"
#include "shell_fixture.h"

#include "platform/keep_awake.h"
#include "platform/navigator.h"
#include "platform/web_engine.h"
#include "routes.h"
#include "services/app_settings.h"
#include "test_folders.h"
#include "trailer_player_state.h"

#include <QGuiApplication>
#include <QTest>

// One local back end and one window serve all three tests, so the tests depend on each other's
// clean-up: each ends in backToTheShell, which leaves the shell as the single route for the next
// push.
class TestTrailerPlayer : public QObject
{
    Q_OBJECT

    testsupport::LocalBackend backend;
    // A pointer, because the window's constructor opens the stores and so has to wait for
    // initTestCase, after the back end has started.
    std::unique_ptr<ShellWindow> shell;

    // Returns null when the navigator refuses the route or the player does not appear within 10 s.
    // It reports failure by its result because QVERIFY leaves with a plain return, which a
    // function with a return value cannot use; callers check the pointer.
    TrailerPlayerState *openTrailer(const QVariantMap &arguments)
    {
        if (!Navigator::instance().pushNamed(Routes::TrailerPlayer, arguments))
            return nullptr;
        // The route entry and the state object are looked up in different places, the navigator
        // and the window's item tree, so both have to be there before the pointer is handed out.
        if (!QTest::qWaitFor([&] { return ShellWindow::currentPage() == "TrailerPlayer.qml"
                                          && shell->object<TrailerPlayerState>(); }, 10000))
            return nullptr;
        return shell->object<TrailerPlayerState>();
    }

    void backToTheShell()
    {
        TRY_COMPARE_WITHIN(ShellWindow::currentPage(), "Wrapper.qml", 5000);
        // A depth of 1 shows that the player was taken off the stack, not covered by a second
        // shell.
        QCOMPARE(Navigator::instance().depth(), 1);
        QTRY_VERIFY(!shell->object<TrailerPlayerState>());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(backend.start());
        QVERIFY(!backend.trailerEmbedUrl().isEmpty());
        shell = std::make_unique<ShellWindow>();
        // Set before the first player opens, since the host page takes the address of its player
        // script from this setting.
        shell->services().settings().trailerEmbedUrl = backend.trailerEmbedUrl();
        QVERIFY(shell->open(900, 600));
        QVERIFY(shell->pushShell());
    }

    void cleanupTestCase() { shell.reset(); }

    void playsFromTheEmbedPageAndClosesAtTheEnd()
    {
        KeepAwake &keepAwake = KeepAwake::instance();
        TrailerPlayerState *state = openTrailer({ { "url", "https://youtu.be/dQw4w9WgXcQ" },
                                                  { "title", "The Long Road - Trailer" } });
        QVERIFY(state);
        // Turns null when the state object is destroyed, so the wait for the end never reads
        // through the raw pointer after the screen has gone.
        QPointer<TrailerPlayerState> watched = state;
        TRY_VERIFY_WITHIN(state->isReady(), 20000);
        TRY_VERIFY_WITHIN(state->isPlaying(), 10000);
        QVERIFY(keepAwake.isActive());
        // The state alone could be reported by a stalled clip; a position of 1 s shows that time
        // reports arrive and advance.
        TRY_VERIFY_WITHIN(state->currentTime() >= 1.0, 10000);
        QVERIFY(qAbs(state->duration() - 6.0) < 0.5);

        // A touch brings the controls up, and the awaited frame draws them, so the saved picture
        // includes them.
        state->touch();
        QVERIFY(shell->waitForFrame());
        shell->grab().save(testsupport::testDataDir() + QStringLiteral("/trailer_player.png"));

        // The stand-in clip lasts 6 s: the end takes the viewer back with no action.
        TRY_VERIFY_WITHIN(!watched, 15000);
        backToTheShell();
        QVERIFY(!keepAwake.isActive());
    }

    void pauseLetsTheDisplaySleepAndEscapeCloses()
    {
        KeepAwake &keepAwake = KeepAwake::instance();
        TrailerPlayerState *state = openTrailer({ { "videoId", "aBc_-123XyZ" }, { "title", "Paused" } });
        QVERIFY(state);
        TRY_VERIFY_WITHIN(state->isPlaying(), 20000);
        QVERIFY(keepAwake.isActive());
        // The page's pause goes to the embedded player, whose report follows.
        state->deactivate();
        TRY_COMPARE_WITHIN(state->playerState(), int(TrailerPlayerState::Paused), 5000);
        QVERIFY(!keepAwake.isActive());
        const double pausedAt = state->currentTime();
        // Had the clip kept running, 800 ms would move the position by about 0.8 s. The limit of
        // 0.3 s leaves room for one late time report.
        QTest::qWait(800);
        QVERIFY(state->currentTime() - pausedAt < 0.3);
        shell->press(Qt::Key_Escape);
        backToTheShell();
        QVERIFY(!keepAwake.isActive());
    }

    void anAddressWithoutAnIdShowsTheMessage()
    {
        TrailerPlayerState *state = openTrailer({ { "url", "https://vimeo.com/12345" }, { "title", "Elsewhere" } });
        QVERIFY(state);
        QVERIFY(!state->hasVideoId());
        // Without an id there is no web view in the item tree at all, not merely a hidden one.
        QVERIFY(!shell->find(QStringLiteral("trailerWebView")));
        QQuickItem *back = shell->find(QStringLiteral("trailerBack"));
        QVERIFY(back && back->isVisible());
        // Calling the signal by name runs the button's own handler without its C++ type, its
        // position or the focus. The call returns false if the item has no such member.
        QVERIFY(QMetaObject::invokeMethod(back, "clicked"));
        backToTheShell();
    }
};

int main(int argc, char *argv[])
{
    // Qt WebEngine has to be set up before the application object exists, so this call must stay
    // above the next line.
    initializeWebEngine();
    QGuiApplication app(argc, argv);
    TestTrailerPlayer suite;
    return QTest::qExec(&suite, argc, argv);
}

#include "tst_trailer_player.moc"
