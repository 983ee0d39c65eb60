// The film player's state against the local media server: it streams with
// the Authorization header, saves and clears its resume point by the rules,
// offers "Resume Watching?" beyond 5 s, gives up on an opening that stalls,
// leaves nothing behind when closed during the opening, and reports
// refused credentials and their renewal.
#include "player_fixture.h"
#include "waits.h"

#include "media/media_player.h"
#include "movie_player_state.h"
#include "platform/dialog_service.h"
#include "platform/keep_awake.h"
#include "platform/system_browser.h"

#include <QTest>

#include <cmath>

using namespace std::chrono_literals;
using playertest::kOpenWaitMs;

// Plays one made-up film record against the local servers and follows it from opening to leaving.
// Most tests store an earlier point if they need one, build a running state with opened(), act on
// it, and then read the continue-watching list, the dialogs, the snack bars or the server's
// request counts. Tests of paths that never create a player use a plain MoviePlayerState without
// the window. The dialog, browser and keep-awake services are reached through global instances, so
// a test has to consider what its state leaves in them.
class TestMoviePlayer : public QObject
{
    Q_OBJECT

    playertest::PlayerRig rig;

    // The id is what matters for resume points: whichever clip is chosen, the entry is found under
    // "9001". The clip only selects the file that is streamed.
    QVariantMap film(int clip = 1)
    {
        return { { "id", 9001 }, { "title", "Test Film" }, { "type", "Movie" },
                 { "video_link", rig.clipAddress(clip) } };
    }

    // The state is fully configured and shown before start(). It is returned as an owning pointer
    // because many tests end it with reset() and then check what leaving has written or released.
    std::unique_ptr<MoviePlayerState> opened(const QVariantMap &record, std::chrono::milliseconds saveInterval = 5s)
    {
        auto state = std::make_unique<MoviePlayerState>();
        state->setTimings(playertest::fastTimings(saveInterval));
        state->setRecord(record);
        rig.show(*state);
        state->start();
        return state;
    }

    static bool waitPlaying(MoviePlayerState &state)
    {
        // Playing can start before the length is known; seeks need it.
        return QTest::qWaitFor([&] { return state.isInitialized() && state.isPlaying() && state.player()->duration() > 0; },
                               kOpenWaitMs);
    }

    // Seeks to a share of the duration and waits until the position is there.
    static bool seekToShare(MoviePlayerState &state, double share)
    {
        // With a clip of 10.4 s and a share of 0.96, the length counts as 10 s, 9.6 is rounded up
        // to 10, and the target is 10.3 s. The upper limit keeps the target inside the clip when
        // rounding up would pass its end.
        MediaPlayer *player = state.player();
        // In whole seconds, as the rules count: just past the share.
        const double target = std::min(std::ceil(std::floor(player->duration()) * share) + 0.3, player->duration());
        // Connected before the seek so that its end can't be missed.
        QSignalSpy done(player, &MediaPlayer::seekFinished);
        state.seekTo(target);
        // Fails if no seek finishes in time. The position then only has to reach one second below
        // the target, as a seek need not land exactly.
        return done.wait(kOpenWaitMs) && QTest::qWaitFor([&] { return player->position() >= target - 1; }, 5000);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(rig.start()); }
    void init() { rig.reset(); }

    void streamsWithTheHeaderAndSavesWhilePlaying()
    {
        // Clears the counts so that the request for clip01 checked below belongs to this opening.
        rig.server().resetRequestCounts();
        auto state = opened(film(), 300ms);
        // "Initializing player..." while the engine loads, then the credentials' wait.
        TRY_COMPARE_WITHIN(state->loadingText(), QStringLiteral("Loading credentials..."), 3000);
        QVERIFY(waitPlaying(*state));
        QVERIFY(!state->showLoadingScreen());
        // At least one and not exactly one, because a player may fetch a file in several requests.
        QVERIFY(rig.server().requestCount("/clip01.mp4") >= 1);
        QVERIFY(rig.snackBars().isEmpty());

        // The display stays awake while the film plays, not while it is paused.
        QVERIFY(state->holdsKeepAwake());
        // The hold follows the playing state and not the mere existence of the player, so it has
        // to go on pause and come back on resume.
        state->playOrPause();
        QTRY_VERIFY(!state->isPlaying());
        QVERIFY(!state->holdsKeepAwake());
        state->playOrPause();
        QTRY_VERIFY(state->holdsKeepAwake());

        // Once past a second, the 1 % bound of a short clip, the timer saves.
        TRY_VERIFY_WITHIN(rig.lastWatched().continueWatchingEntry("9001").has_value(), 10000);
        // Dereferencing is fine here because the wait above has already established that the entry
        // exists.
        const QVariantMap entry = *rig.lastWatched().continueWatchingEntry("9001");
        QCOMPARE(entry.value("title").toString(), "Test Film");
        QVERIFY(entry.value("position_seconds").toInt() >= 1);

        // Leaving while the film plays must give up the hold too. The check goes to the global
        // instance, as the state no longer exists.
        state.reset();
        QVERIFY(!KeepAwake::instance().isActive());
    }

    void controlsHideAfterTheDelay()
    {
        auto state = opened(film());
        QVERIFY(waitPlaying(*state));
        // The controls start hidden, so a film that begins to play is not covered by them.
        QVERIFY(!state->showControls());
        state->showControlsIfHidden();
        QVERIFY(state->showControls());
        QVERIFY(state->isHideTimerActive());
        TRY_VERIFY_WITHIN(!state->showControls(), 2000);
        // An action of the overlay starts the delay again.
        state->toggleControls();
        // The jump falls 200 ms into the delay and starts it anew, so the controls are still shown
        // after another 200 ms.
        QTest::qWait(200);
        state->jumpBy(10);
        QTest::qWait(200);
        QVERIFY(state->showControls());
        TRY_VERIFY_WITHIN(!state->showControls(), 2000);
        // The first call shows the controls and starts the timer, the second hides them. Hiding by
        // hand must also stop the timer.
        state->toggleControls();
        state->toggleControls();
        QVERIFY(!state->isHideTimerActive());
    }

    void seeksStayInsideTheFilm()
    {
        auto state = opened(film());
        QVERIFY(waitPlaying(*state));
        MediaPlayer *player = state->player();
        // Paused so that the position stays where each seek puts it; playing on could carry it
        // past the 1 s bound checked below.
        state->playOrPause();
        QSignalSpy seeks(player, &MediaPlayer::seekFinished);
        // Close to the start, ten seconds back would be a negative position; the jump lands at the
        // beginning instead.
        state->jumpBy(-10);
        QVERIFY(seeks.wait(kOpenWaitMs));
        QVERIFY(player->position() < 1);
        // A target 100 s past the end is brought back to the end. The 1.5 s of tolerance allows
        // for the last position the player reports there.
        state->seekTo(player->duration() + 100);
        TRY_VERIFY_WITHIN(player->position() >= player->duration() - 1.5, kOpenWaitMs);
        QVERIFY(player->position() <= player->duration());
    }

    void leavingAppliesTheRules_data()
    {
        // One share lies beyond the bound at which a film counts as watched, the other well inside
        // the range where its point is worth keeping.
        QTest::addColumn<double>("share");
        QTest::addColumn<bool>("kept");
        QTest::newRow("at 96 % the point goes") << 0.96 << false;
        QTest::newRow("at 50 % it is saved") << 0.5 << true;
    }

    void leavingAppliesTheRules()
    {
        QFETCH(double, share);
        QFETCH(bool, kept);
        // An earlier point, whatever it was, is replaced or removed.
        rig.lastWatched().saveContinueWatching(film(), { 100s, 3s });
        auto state = opened(film());
        QVERIFY(waitPlaying(*state));
        // With playback stopped, the position read below is still the same when the state is
        // dropped.
        state->playOrPause();
        QVERIFY(seekToShare(*state, share));
        // The reported position settles a moment after the seek.
        QTest::qWait(300);
        // For 10.4 s and a share of 0.5 this is floor(5.2) - 1 = 4, a second of slack below the
        // point sought.
        const double settled = std::floor(state->player()->duration() * share) - 1;
        TRY_VERIFY_WITHIN(state->player()->position() >= settled, 10000);
        // Read before reset(), since the player goes with the state. The fraction is cut off
        // because the list keeps whole seconds.
        const int position = int(state->player()->position());
        state.reset();
        const auto entry = rig.lastWatched().continueWatchingEntry("9001");
        QCOMPARE(entry.has_value(), kept);
        if (kept)
            QCOMPARE(entry->value("position_seconds").toInt(), position);
    }

    void resumeQuestionBeyondFiveSeconds_data()
    {
        // The rows meet at the bound: 5 s asks nothing, 6 s does. An empty answer marks the row in
        // which no question may appear.
        QTest::addColumn<int>("saved");
        QTest::addColumn<QString>("answer");
        QTest::newRow("5 s: no question") << 5 << "";
        QTest::newRow("6 s, Resume") << 6 << "Resume";
        QTest::newRow("6 s, Start Over") << 6 << "Start Over";
    }

    void resumeQuestionBeyondFiveSeconds()
    {
        QFETCH(int, saved);
        QFETCH(QString, answer);
        // The second duration is the position; the last check reads it back as position_seconds.
        rig.lastWatched().saveContinueWatching(film(), { 20s, std::chrono::seconds(saved) });
        auto state = opened(film());
        if (answer.isEmpty()) {
            QVERIFY(waitPlaying(*state));
            // Gives a late question time to appear before the count is checked.
            QTest::qWait(400);
            QCOMPARE(DialogService::instance().count(), 0);
            QVERIFY(state->isSaveTimerActive());
            return;
        }
        // Asked over the loading screen while the film already plays.
        TRY_VERIFY_WITHIN(DialogService::instance().count() == 1, kOpenWaitMs);
        DialogRequest *question = DialogService::instance().top();
        QCOMPARE(question->title(), "Resume Watching?");
        QCOMPARE(question->lead(), "Test Film");
        QCOMPARE(question->message(), QStringLiteral("Resume from %1s?").arg(saved));
        // Until the question is answered the loading screen stays and nothing is saved, so the
        // stored point can't be replaced by the film's opening seconds.
        QVERIFY(state->showLoadingScreen());
        QVERIFY(!state->isSaveTimerActive());
        // The button's index decides: 1 resumes, 0 starts over.
        question->press(answer == "Resume" ? 1 : 0);
        // Waits again because the state becomes initialized only after the answer. From 6 s,
        // Resume must then stand at 5.5 s or later, and Start Over below 5 s.
        QVERIFY(waitPlaying(*state));
        QVERIFY(state->isSaveTimerActive());
        if (answer == "Resume")
            QVERIFY2(state->player()->position() >= saved - 0.5, qPrintable(QString::number(state->player()->position())));
        else
            QVERIFY(state->player()->position() < saved - 1);
        // The point stays until the next save.
        QCOMPARE(rig.lastWatched().continueWatchingEntry("9001")->value("position_seconds").toInt(), saved);
    }

    void missingAddressClosesTheScreen()
    {
        QVariantMap record = film();
        // The key is present but empty, and that alone rules out the valid video_url beside it.
        record.insert("video_link", "");
        record.insert("video_url", rig.clipAddress(2));
        MoviePlayerState state;
        state.setRecord(record);
        // The request to close is emitted inside start(), so the spy must be connected first; the
        // count is compared right after the call.
        QSignalSpy closing(&state, &PlayerScreenState::closeRequested);
        state.start();
        QCOMPARE(closing.size(), 1);
        QVERIFY(rig.waitForSnackBar("Video URL not found"));
        QVERIFY(!state.player());

        // "video_url" only when "video_link" is absent.
        record.remove("video_link");
        // The address can be asked for as soon as the record is set, so this half needs no
        // start().
        MoviePlayerState other;
        other.setRecord(record);
        QCOMPARE(other.videoAddress(), rig.clipAddress(2));
    }

    void videoSiteAddressIsOfferedToTheBrowser_data()
    {
        QTest::addColumn<int>("answer"); // a button, or -1 for a tap outside
        QTest::addColumn<bool>("opened");
        QTest::newRow("Open") << 1 << true;
        QTest::newRow("Cancel") << 0 << false;
        QTest::newRow("a tap outside") << -1 << false;
    }

    void videoSiteAddressIsOfferedToTheBrowser()
    {
        QFETCH(int, answer);
        QFETCH(bool, opened);
        // With recording on, the addresses handed to the browser can be read back from opened().
        // Clearing the list drops those of earlier rows.
        SystemBrowser::instance().setRecording(true);
        SystemBrowser::instance().clear();
        QVariantMap record = film();
        record.insert("video_link", "https://youtu.be/abc123");
        // Built by hand: the fetched variable named opened hides the helper of the same name in
        // this function.
        MoviePlayerState state;
        state.setRecord(record);
        QSignalSpy closing(&state, &PlayerScreenState::closeRequested);
        state.start();
        // The question is up when start() returns, as no credentials or media have to be loaded
        // first.
        QCOMPARE(DialogService::instance().count(), 1);
        DialogRequest *question = DialogService::instance().top();
        QCOMPARE(question->title(), "Open YouTube");
        QCOMPARE(question->message(), "YouTube videos will open in your YouTube app or browser.");
        if (answer < 0)
            question->tapOutside();
        else
            question->press(answer);
        // The screen closes after every answer, even a refusal, because it has no video of its own
        // to show.
        QTRY_COMPARE(closing.size(), 1);
        QCOMPARE(SystemBrowser::instance().opened().size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(SystemBrowser::instance().opened().first(), QUrl("https://youtu.be/abc123"));
        // No media player on this path.
        QVERIFY(!state.player());
        // The instance is shared by all tests in the process, so recording must not stay on after
        // this one.
        SystemBrowser::instance().setRecording(false);
    }

    void stalledOpeningGivesUpAtTheDeadline()
    {
        // Slows the media server so far that the clip can't open within the deadline.
        QVERIFY(rig.server().setMediaThrottle(1));
        auto state = std::make_unique<MoviePlayerState>();
        auto timings = playertest::fastTimings(5s);
        // Only the deadline differs from the usual test timings. The message checked below takes
        // its "2 seconds" from this value.
        timings.openDeadline = 2s;
        state->setTimings(timings);
        state->setRecord(film(3));
        rig.show(*state);
        QSignalSpy closing(state.get(), &PlayerScreenState::closeRequested);
        state->start();
        QVERIFY(closing.wait(kOpenWaitMs));
        QVERIFY(rig.snackBars().contains("Failed to load video: Player initialization timed out after 2 seconds"));
        // Giving up releases the player and ends every wait, so nothing goes on loading behind a
        // closing screen.
        QVERIFY(!state->player());
        QVERIFY(!state->isSaveTimerActive());
        QVERIFY(!state->isLoadingCredentials());
    }

    void leavingDuringTheOpeningLeavesNothingBehind()
    {
        // A point at 8 s is beyond the 5 s bound, so an opening that carried on after the state
        // was gone would ask its question and be noticed.
        rig.lastWatched().saveContinueWatching(film(), { 20s, 8s });
        QVERIFY(rig.server().setMediaThrottle(1));
        auto state = opened(film(4));
        // Makes sure the opening has really reached the server before it is cut off. No other test
        // here plays clip 4.
        TRY_VERIFY_WITHIN(rig.server().requestCount("/clip04.mp4") >= 1, kOpenWaitMs);
        state.reset();
        // Back at full speed, a leftover opening could finish within the following second and show
        // a dialog, a snack bar or a changed point.
        QVERIFY(rig.server().setMediaThrottle(0));
        QTest::qWait(1000);
        QCOMPARE(DialogService::instance().count(), 0);
        QVERIFY(rig.snackBars().isEmpty());
        QCOMPARE(rig.lastWatched().continueWatchingEntry("9001")->value("position_seconds").toInt(), 8);
        QVERIFY(!KeepAwake::instance().isActive());
    }

    void leavingWhileTheQuestionIsShownClosesIt()
    {
        rig.lastWatched().saveContinueWatching(film(), { 20s, 8s });
        auto state = opened(film());
        TRY_VERIFY_WITHIN(DialogService::instance().count() == 1, kOpenWaitMs);
        // The request may be deleted together with the state. The guarded pointer turns null in
        // that case, and the check accepts either a deleted or a closed question.
        QPointer<DialogRequest> question = DialogService::instance().top();
        state.reset();
        QVERIFY(!question || question->isClosed());
        QTest::qWait(300);
        // Leaving without an answer is no decision about the point, so it stays at 8 s.
        QCOMPARE(rig.lastWatched().continueWatchingEntry("9001")->value("position_seconds").toInt(), 8);
    }

    void refusedCredentialsThenRenewed()
    {
        QVERIFY(rig.server().setFunctionStatus("fetch-caddy-creds", 500));
        auto state = opened(film());
        QVERIFY(rig.waitForSnackBar("Failed to load authentication credentials: "));
        // A refusal doesn't close the screen: it stays on its loading screen, with the first
        // loading text back in place.
        QVERIFY(state->showLoadingScreen());
        QCOMPARE(state->loadingText(), "Initializing player...");

        QVERIFY(rig.server().setFunctionStatus("fetch-caddy-creds", 200));
        // Asks for credentials again on the same state, after the function has been set to answer
        // normally.
        state->refreshCredentials();
        QVERIFY(rig.waitForSnackBar("Credentials refreshed successfully"));
        QVERIFY(rig.snackBars().contains("Refreshing credentials..."));

        // The next opening streams with the renewed credentials.
        auto next = opened(film());
        QVERIFY(waitPlaying(*next));
    }

    void escapeLeavesFullScreenFirst()
    {
        // Keys and full screen work on a state that has neither a record nor a player. The return
        // value tells whether the key was used: Escape was, A was not.
        MoviePlayerState state;
        state.toggleFullScreen();
        QVERIFY(state.isFullScreen());
        QVERIFY(state.handleKey(Qt::Key_Escape));
        QVERIFY(!state.isFullScreen());
        QVERIFY(!state.handleKey(Qt::Key_A));
    }
};

// A GUI application is required for the rig's window.
QTEST_MAIN(TestMoviePlayer)
#include "tst_movie_player.moc"
