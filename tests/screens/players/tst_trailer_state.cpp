// The trailer player without a web view: which addresses give a video id,
// and what the embedded player's reports do to the screen (keep-awake while
// it plays, the screen closing at the end, Escape, the controls' timer).
#include "installed.h"

#include "platform/dialog_service.h"
#include "platform/keep_awake.h"
#include "platform/navigator.h"
#include "services/app_settings.h"
#include "trailer_player_state.h"
#include "trailer_video_id.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// The tests play the part of the web page: they call the report methods themselves and read what
// the state makes of them. Keep-awake is shared by the whole suite, so the states are locals of
// their tests, and their destruction gives the display back before the next test begins.
class TestTrailerState : public QObject
{
    Q_OBJECT

    testsupport::Installed<DialogService> dialogs;
    // Built from dialogs, which therefore has to be declared first; members are destroyed in
    // reverse order, so the navigator also goes before it.
    testsupport::Installed<Navigator> navigator { dialogs };
    testsupport::Installed<KeepAwake> keepAwake;
    testsupport::Installed<AppSettings> settings;

private Q_SLOTS:
    // An empty id in the second column means that the address must be refused.
    void videoId_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("id");

        QTest::newRow("bare id") << "dQw4w9WgXcQ" << "dQw4w9WgXcQ";
        QTest::newRow("watch") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ" << "dQw4w9WgXcQ";
        QTest::newRow("watch without www") << "https://youtube.com/watch?v=dQw4w9WgXcQ&t=10s" << "dQw4w9WgXcQ";
        // The id has to be found by its parameter name, since another parameter comes before it.
        QTest::newRow("watch, v not first") << "https://www.youtube.com/watch?feature=share&v=dQw4w9WgXcQ" << "dQw4w9WgXcQ";
        QTest::newRow("mobile") << "https://m.youtube.com/watch?v=dQw4w9WgXcQ" << "dQw4w9WgXcQ";
        QTest::newRow("music") << "https://music.youtube.com/watch?v=dQw4w9WgXcQ" << "dQw4w9WgXcQ";
        // This id holds an underscore and a hyphen, which belong to the permitted characters along
        // with letters and digits.
        QTest::newRow("shorts") << "https://www.youtube.com/shorts/aBc_-123XyZ" << "aBc_-123XyZ";
        QTest::newRow("embed") << "https://www.youtube.com/embed/dQw4w9WgXcQ?rel=0" << "dQw4w9WgXcQ";
        QTest::newRow("privacy-enhanced embed") << "https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ" << "dQw4w9WgXcQ";
        QTest::newRow("short link") << "https://youtu.be/dQw4w9WgXcQ" << "dQw4w9WgXcQ";
        // Blanks and the line break around the address are dropped, and the query after the id is
        // not taken as part of it.
        QTest::newRow("short link with spaces") << "  https://youtu.be/dQw4w9WgXcQ?si=x \n" << "dQw4w9WgXcQ";
        QTest::newRow("unencrypted watch") << "http://www.youtube.com/watch?v=dQw4w9WgXcQ" << "";
        QTest::newRow("unencrypted short link") << "http://youtu.be/dQw4w9WgXcQ" << "";
        QTest::newRow("other site") << "https://vimeo.com/123456789" << "";
        // The real host here ends in evil.example. A check that the host merely starts with
        // youtube.com would let it through.
        QTest::newRow("look-alike host") << "https://youtube.com.evil.example/watch?v=dQw4w9WgXcQ" << "";
        QTest::newRow("id too short") << "https://youtu.be/dQw4w9WgXc" << "";
        QTest::newRow("id with a bad character") << "https://youtu.be/dQw4w9Wg%cQ" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("ten characters") << "dQw4w9WgXc" << "";
        // Exactly eleven characters, the length of a bare id, but the colon and slashes are not id
        // characters. Length alone must not decide.
        QTest::newRow("eleven characters with a scheme") << "a://bcdefgh" << "";
    }

    void videoId()
    {
        QFETCH(QString, address);
        QFETCH(QString, id);
        QCOMPARE(trailerVideoId(address).value_or(QString()), id);
        // The line above turns a missing id into an empty string, so it cannot tell the two apart.
        // This one requires a refused address to give no value, not an empty one.
        QCOMPARE(trailerVideoId(address).has_value(), !id.isEmpty());
    }

    void argumentsNameAnIdOrAnAddress()
    {
        TrailerPlayerState byUrl;
        byUrl.setArguments({ { "url", "https://youtu.be/dQw4w9WgXcQ" }, { "title", "Road" } });
        QCOMPARE(byUrl.videoId(), "dQw4w9WgXcQ");
        QCOMPARE(byUrl.title(), "Road");
        TrailerPlayerState byId;
        byId.setArguments({ { "videoId", "aBc_-123XyZ" } });
        QCOMPARE(byId.videoId(), "aBc_-123XyZ");
        TrailerPlayerState invalid;
        invalid.setArguments({ { "url", "https://vimeo.com/1" } });
        QVERIFY(!invalid.hasVideoId());
        // With no id there is no page to load, and the empty text says so to the caller.
        QVERIFY(invalid.hostPage().isEmpty());
    }

    void hostPageLoadsThePlayerScriptOfTheSetting()
    {
        // Nothing is fetched from this address: the test only reads the text that hostPage builds.
        settings.trailerEmbedUrl = QStringLiteral("http://127.0.0.1:9/embed-player");
        TrailerPlayerState state;
        state.setArguments({ { "videoId", "aBc_-123XyZ" } });
        // The base gains a closing slash, so that relative addresses resolve below embed-player
        // and not beside it. The host value further down keeps the setting as it was, without the
        // slash.
        QCOMPARE(state.hostPageBase(), QUrl("http://127.0.0.1:9/embed-player/"));
        const QString page = state.hostPage();
        QVERIFY(page.contains("<script src=\"http://127.0.0.1:9/embed-player/iframe_api\"></script>"));
        QVERIFY(page.contains("videoId: \"aBc_-123XyZ\""));
        QVERIFY(page.contains("host: \"http://127.0.0.1:9/embed-player\""));
        // The page's channel script is inlined: a page on the site cannot load it itself.
        QVERIFY(page.contains("QWebChannel"));
        // The marker has to be gone: if it stayed, the page would hold the placeholder in place of
        // the script.
        QVERIFY(!page.contains("%WEB_CHANNEL%"));
    }

    // A web channel publishes an object's signals, slots, invokable methods and properties to the
    // page. The state therefore hands out a separate bridge object, and this test pins down what
    // that object may carry.
    void thePageReachesOnlyTheReports()
    {
        TrailerPlayerState state;
        state.setArguments({ { "videoId", "aBc_-123XyZ" } });
        const QMetaObject *bridge = state.pageBridge()->metaObject();
        // The lookup wants the normalized signature, with no spaces after commas, and gives -1
        // when there is no such method.
        QVERIFY(bridge->indexOfMethod("reportState(int)") >= 0);
        QVERIFY(bridge->indexOfMethod("reportTime(double,double)") >= 0);
        for (const char *method : { "closeScreen()", "toggleFullScreen()", "deactivate()" })
            QCOMPARE(bridge->indexOfMethod(method), -1);
        // The count includes what QObject itself brings, so equal counts mean that the bridge adds
        // no property of its own.
        QCOMPARE(bridge->propertyCount(), QObject::staticMetaObject.propertyCount());
        // Called by name, as the channel does it. The 1 arrives at the state as playing, which
        // shows that the bridge passes its reports on.
        QVERIFY(QMetaObject::invokeMethod(state.pageBridge(), "reportState", Q_ARG(int, 1)));
        QVERIFY(state.isPlaying());
    }

    void keepAwakeOnlyWhilePlaying()
    {
        TrailerPlayerState state;
        state.setArguments({ { "videoId", "aBc_-123XyZ" } });
        state.reportReady();
        // Buffering does not count as playing, so the display is not yet held awake.
        state.reportState(TrailerPlayerState::Buffering);
        QVERIFY(!keepAwake.isActive());
        state.reportState(TrailerPlayerState::Playing);
        QVERIFY(keepAwake.isActive());
        state.reportState(TrailerPlayerState::Paused);
        QVERIFY(!keepAwake.isActive());
        state.reportState(TrailerPlayerState::Playing);
        QVERIFY(keepAwake.isActive());
        // Leaving the view pauses the trailer and lets the display sleep.
        QSignalSpy pause(&state, &TrailerPlayerState::pauseRequested);
        state.deactivate();
        // No paused report is sent after deactivate, so the next check shows that the display is
        // released at once and does not wait for the player's answer.
        QCOMPARE(pause.count(), 1);
        QVERIFY(!keepAwake.isActive());
        state.reportState(TrailerPlayerState::Playing);
        QVERIFY(keepAwake.isActive());
        {
            // This second state never played, so its destruction must not release the hold that
            // the first one still has.
            TrailerPlayerState other;
        }
        QVERIFY(keepAwake.isActive());
    }

    // The state is destroyed while still playing, with no pause or end report, so the release can
    // come only from its destructor.
    void keepAwakeGoesWithTheScreen()
    {
        {
            TrailerPlayerState state;
            state.setArguments({ { "videoId", "aBc_-123XyZ" } });
            state.reportState(TrailerPlayerState::Playing);
            QVERIFY(keepAwake.isActive());
        }
        QVERIFY(!keepAwake.isActive());
    }

    void theEndClosesTheScreen()
    {
        TrailerPlayerState state;
        state.setArguments({ { "videoId", "aBc_-123XyZ" } });
        QSignalSpy closed(&state, &TrailerPlayerState::closeRequested);
        state.reportState(TrailerPlayerState::Playing);
        // At 5.5 s of 6 s the position is cut to 00:05, while the half second left shows as
        // -00:01. The two texts thus add up to the full 6 s.
        state.reportTime(5.5, 6.0);
        QCOMPARE(state.positionText(), "00:05");
        QCOMPARE(state.remainingText(), "-00:01");
        state.reportState(TrailerPlayerState::Ended);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!keepAwake.isActive());
        // A second end report closes nothing more.
        state.reportState(TrailerPlayerState::Playing);
        state.reportState(TrailerPlayerState::Ended);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!keepAwake.isActive());
    }

    // Escape undoes one level at a time: the first press leaves full screen and is used up by
    // that, the second asks for the screen to close.
    void escapeLeavesFullScreenFirst()
    {
        TrailerPlayerState state;
        state.setArguments({ { "videoId", "aBc_-123XyZ" } });
        QSignalSpy closed(&state, &TrailerPlayerState::closeRequested);
        state.toggleFullScreen();
        QVERIFY(state.handleKey(Qt::Key_Escape));
        QVERIFY(!state.isFullScreen());
        QCOMPARE(closed.count(), 0);
        // A false result leaves the key to whoever else handles keys; Space must neither close the
        // screen nor be swallowed.
        QVERIFY(!state.handleKey(Qt::Key_Space));
        QVERIFY(state.handleKey(Qt::Key_Escape));
        QCOMPARE(closed.count(), 1);
    }

    void controlsHideAfterTheLastTouch()
    {
        TrailerPlayerState state;
        // Short enough for a quick test, and set before the arguments so that the first hiding
        // already uses it.
        state.setHideControlsDelay(200ms);
        state.setArguments({ { "videoId", "aBc_-123XyZ" } });
        QVERIFY(state.showControls());
        QTRY_VERIFY(!state.showControls());
        state.touch();
        QVERIFY(state.showControls());
        // The two waits make 240 ms since the first touch, more than the 200 ms delay, but 120 ms
        // since the second. Controls still visible at that point prove that a touch restarts the
        // timer and does not let the old one run out.
        QTest::qWait(120);
        state.touch();
        QTest::qWait(120);
        QVERIFY(state.showControls());
        QTRY_VERIFY(!state.showControls());
        state.toggleControls();
        QVERIFY(state.showControls());
        state.toggleControls();
        QVERIFY(!state.showControls());
        // Hiding by hand also stops the timer, so none is left to fire later against controls that
        // have been shown again.
        QVERIFY(!state.isHideTimerActive());
    }
};

// Runs with a core application only, as nothing here opens a window.
QTEST_GUILESS_MAIN(TestTrailerState)
#include "tst_trailer_state.moc"
