// The details screen's state and its play and download hand-off against the
// local back end's demo catalogue, signed in with the demo account: what is
// fetched and shown, the resume questions, the view counts, the players'
// routes and their arguments, and the guards: a checked route id, one
// hand-off at a time, a chosen season that has gone.
#include "../shell_fixture.h"
#include "waits.h"
#include "task_wait.h"

#include "backend/auth_client.h"
#include "backend/supabase_client.h"
#include "controllers/last_watched_controller.h"
#include "controllers/movie_bookmarks_controller.h"
#include "handlers/movie_detail_handler.h"
#include "handlers/push_actions.h"
#include "local_backend.h"
#include "movie_detail_screen_state.h"
#include "platform/app_lifecycle.h"
#include "platform/dialog_service.h"
#include "platform/key_value_store.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/route_entry.h"
#include "platform/snack_bar_queue.h"
#include "providers/edge_provider.h"
#include "routes.h"
#include "services/notification_service.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Upper limit in milliseconds for anything that depends on the back end; the waits return as soon
// as their condition holds.
constexpr int kWaitMs = 10000;
// The demo catalogue's film "Love" and its series "River Twins", whose newest
// season (delivered first) has no published episode.
const QString kFilm = QStringLiteral("1");
const QString kSeries = QStringLiteral("1001");

} // namespace

// All tests share one back end, one shell window and the application-wide navigator, dialogs,
// snack bars and registry. init() and cleanup() bring the shared screen state back to a known
// start, but rows in the database keep their changes. View counts are therefore compared with a
// value read just before the action, and a test that alters a row or the watchlist puts it back.
class TestDetailsHandoff : public QObject
{
    Q_OBJECT

    testsupport::LocalBackend backend;
    std::unique_ptr<ShellWindow> shell;
    QStringList plainSnackBars;

    LastWatchedController *lastWatched() const { return Registry::global().find<LastWatchedController>(); }

    // Reads the count straight from the table through the service request, so it does not depend
    // on what the screen believes. A missing row gives 0.
    qint64 views(const QString &table, const QString &id) const
    {
        const QJsonDocument rows = backend.serviceRequest("GET", QStringLiteral("/rest/v1/%1?select=views&id=eq.%2").arg(table, id));
        return rows.array().at(0).toObject().value("views").toVariant().toLongLong();
    }

    // Gives a screen state whose record has arrived, or null after the time-out. Callers have to
    // check the pointer before using it.
    std::unique_ptr<MovieDetailScreenState> loaded(const QString &id)
    {
        auto state = std::make_unique<MovieDetailScreenState>();
        state->setTitleId(id);
        if (!QTest::qWaitFor([&] { return state->isLoaded(); }, kWaitMs))
            return nullptr;
        return state;
    }

    RouteEntry *current() const { return Navigator::instance().current(); }

    // The busy flag spans the whole hand-off, so waiting for it to clear keeps a state from being
    // destroyed while its play or download is still under way.
    bool waitIdle(MovieDetailScreenState &state)
    {
        return QTest::qWaitFor([&] { return !state.isBusy(); }, kWaitMs);
    }

    // Stores a point in a title of ten minutes. A film leaves the episode arguments empty; a
    // series gives all three, so that the question can name the season and episode.
    void savePoint(const QVariantMap &item, std::chrono::seconds at, std::optional<QString> episodeId = {},
                   std::optional<int> episode = {}, std::optional<int> season = {})
    {
        LastWatchedController::PlaybackPoint point;
        point.duration = 600s;
        point.position = at;
        point.episodeId = episodeId;
        point.episodeNumber = episode;
        point.seasonNumber = season;
        lastWatched()->saveContinueWatching(item, point);
    }

private Q_SLOTS:
    // One composition for the suite: the catalogue controllers it registers
    // keep loading in the background.
    void initTestCase()
    {
        QVERIFY(backend.start());
        // Collects every message from the plain queue, so a test can ask whether a text appeared
        // even if another has replaced it since.
        connect(&SnackBarQueue::messenger(), &SnackBarQueue::shown, this,
                [this](const QString &message) { plainSnackBars.append(message); });
        shell = std::make_unique<ShellWindow>();
        shell->signInAsDemo(backend);
        KeyValueStore *store = &KeyValueStore::instance();
        // The factory captures the store as a pointer by value, because it may run after this
        // function has returned and its locals are gone.
        shell->services().registry().put<MovieBookmarksController>(
                [store] { return std::make_unique<MovieBookmarksController>(*store); });
        // Until the controllers' first loads are done: a second without a request.
        for (int round = 0; round < 20; ++round) {
            // Each round compares the request count across one second and stops at the first quiet
            // one. After 20 rounds the suite goes on anyway. Without this, late background
            // requests would spoil tests that count requests.
            const int before = backend.requestCount(QStringLiteral("/rest/v1/"));
            QTest::qWait(1000);
            if (backend.requestCount(QStringLiteral("/rest/v1/")) == before)
                break;
        }
    }

    // Releases the shell while the back end it is signed in to still exists, instead of leaving
    // that to the order of the members.
    void cleanupTestCase() { shell.reset(); }

    void init()
    {
        // Every test starts with the shell as the only route, so route and depth checks do not see
        // a player opened by the test before.
        Navigator::instance().replaceAllNamed(Routes::Shell, {}, RouteTransition::Instant);
        // A leftover point would make play() ask the resume question in tests that expect to go
        // straight to the player.
        lastWatched()->clearAllContinueWatching();
        lastWatched()->clearAllRecentlyWatched();
        plainSnackBars.clear();
    }

    void cleanup()
    {
        // A test that fails halfway may leave its question open, and the next test's dialog count
        // would include it.
        DialogService::instance().clear();
        SnackBarQueue::messenger().clear();
    }

    void fetchesTheRecordByTheRouteIdAlone()
    {
        auto state = loaded(kFilm);
        QVERIFY(state);
        QCOMPARE(state->movieData().value("title").toString(), "Love");
        QVERIFY(state->isMovie());
        QCOMPARE(state->genres(), QStringList({ "Romance", "Drama" }));
        QCOMPARE(state->hero().value("duration").toString(), "1h 33m");
        QCOMPARE(state->hero().value("vjName").toString().isEmpty(), false);
        // The view count and the similar titles are waited for separately, as a loaded record does
        // not promise that they have arrived too.
        TRY_COMPARE_WITHIN(state->views(), views("movies", kFilm), kWaitMs);
        TRY_VERIFY_WITHIN(!state->similarContent().isEmpty(), kWaitMs);
        QVERIFY(!state->castMembers().isEmpty());
    }

    // An id that is neither digits nor a UUID shows the failure and asks nothing.
    void refusesAnUncheckedRouteId_data()
    {
        QTest::addColumn<QString>("id");
        // These ids carry filter syntax, a path or just a blank. Put into a request as they are,
        // they would alter what it asks for, so they have to be stopped before one is made.
        QTest::newRow("filter text") << "1,published.eq.false";
        QTest::newRow("or-group") << "1)or(id.gt.0";
        QTest::newRow("path") << "../series";
        QTest::newRow("empty-ish") << " ";
    }
    void refusesAnUncheckedRouteId()
    {
        QFETCH(QString, id);
        // The spy is attached before the id is set, so a message shown at once is caught as well.
        QSignalSpy errors(&SnackBarQueue::messenger(), &SnackBarQueue::shown);
        // Counting restarts here, so the zero below speaks for this id alone and not for earlier
        // tests.
        backend.resetRequestCounts();
        MovieDetailScreenState state;
        state.setTitleId(id);
        QTRY_VERIFY(errors.count() >= 1);
        QCOMPARE(errors.first().first().toString(), "Error Occurred");
        // Gives a request that should not happen time to show up before its absence is checked.
        QTest::qWait(300);
        QVERIFY(!state.isLoaded());
        QCOMPARE(backend.requestCount(QStringLiteral("/rest/v1/")), 0);
    }

    void aTitleThatDoesNotExistSaysSoOnce()
    {
        QSignalSpy errors(&SnackBarQueue::messenger(), &SnackBarQueue::shown);
        MovieDetailScreenState state;
        // All digits, so the id passes the check and the back end really is asked; the failure
        // comes from the empty answer.
        state.setTitleId(QStringLiteral("987654"));
        QTRY_COMPARE(errors.count(), 1);
        // The first wait ends at the first message. This pause would let a second one arrive and
        // be noticed.
        QTest::qWait(500);
        QCOMPARE(errors.count(), 1); // the similar titles answer an empty list
        QVERIFY(!state.isLoaded());
    }

    // The newest season is delivered first: it is "Season 2", not "Season 1".
    void seasonsAreLabelledByTheirNumbers()
    {
        auto state = loaded(kSeries);
        QVERIFY(state);
        QVERIFY(!state->isMovie());
        const QVariantList chips = state->seasonChips();
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips.at(0).toMap().value("title").toString(), "Season 2");
        QCOMPARE(chips.at(1).toMap().value("title").toString(), "Season 1");
        // Season 2's only episode is unpublished.
        QVERIFY(state->shownEpisodes().isEmpty());
        // The argument is a position in the chips, not a season number. Position 1 is "Season 1"
        // here because "Season 2" was delivered before it.
        state->selectSeason(1);
        const QVariantList shown = state->shownEpisodes();
        // Both published episodes are shown, and their numbers use the two-digit form.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).toMap().value("number").toString(), "01");
        QCOMPARE(shown.at(1).toMap().value("title").toString(), "River Twins S1E2");
        QCOMPARE(shown.at(0).toMap().value("vjName").toString().isEmpty(), false);
    }

    // A refresh keeps the chosen season; when the series has lost it, the
    // first season is shown.
    void aChosenSeasonThatHasGoneFallsBackToTheFirst()
    {
        auto state = loaded(kSeries);
        QVERIFY(state);
        state->selectSeason(1);
        QSignalSpy reloaded(state.get(), &MovieDetailScreenState::movieDataChanged);
        state->refresh();
        // The signal counts the reload, not the selection; the spy is created after selectSeason()
        // so that it starts from zero.
        TRY_COMPARE_WITHIN(reloaded.count(), 1, kWaitMs);
        QCOMPARE(state->selectedSeasonIndex(), 1);

        // Unpublishing the row takes "Season 1" out of the delivered record. One chip is left, so
        // the chosen position 1 no longer exists and the selection returns to 0.
        QJsonObject unpublished { { "published", false } };
        int status = 0;
        backend.serviceRequest("PATCH", "/rest/v1/seasons?id=eq.17", QJsonDocument(unpublished), &status);
        QCOMPARE(status, 200);
        state->refresh();
        // The spy keeps adding up, so the second refresh is seen as a total of two.
        TRY_COMPARE_WITHIN(reloaded.count(), 2, kWaitMs);
        QCOMPARE(state->seasonChips().size(), 1);
        QCOMPARE(state->selectedSeasonIndex(), 0);
        QCOMPARE(state->seasonChips().first().toMap().value("title").toString(), "Season 2");
        // The season is published again because later tests play its episodes from the same
        // database.
        backend.serviceRequest("PATCH", "/rest/v1/seasons?id=eq.17", QJsonDocument(QJsonObject { { "published", true } }), &status);
        QCOMPARE(status, 200);
    }

    void playingAFilmWithoutAPointCountsAViewAndOpensThePlayer()
    {
        auto state = loaded(kFilm);
        QVERIFY(state);
        // Read before play(), since earlier tests may already have raised the count.
        const qint64 before = views("movies", kFilm);
        state->play();
        TRY_COMPARE_WITHIN(currentRoute(), Routes::MoviePlayer, kWaitMs);
        QCOMPARE(current()->arguments().toMap().value("title").toString(), "Love");
        QCOMPARE(current()->transition(), RouteTransition::SlideEaseOut);
        QCOMPARE(DialogService::instance().count(), 0);
        // Compared without waiting: the view has to be stored by the time the player's route is
        // current.
        QCOMPARE(views("movies", kFilm), before + 1);
        // Put first in the recently watched list, once for this record.
        QCOMPARE(lastWatched()->lastWatched().first().toMap().value("id").toString(), kFilm);
        // The route opens before the hand-off is over, so the state is kept alive until it is
        // idle.
        QVERIFY(waitIdle(*state));
    }

    // One press, one question, one player, one view count.
    void aSecondPressWhileTheQuestionIsOpenDoesNothing()
    {
        auto state = loaded(kFilm);
        QVERIFY(state);
        // The saved point is what makes play() ask first. 120 seconds appear in the question as
        // "2m 0s".
        savePoint(state->movieData(), 120s);
        const qint64 before = views("movies", kFilm);
        const int depth = Navigator::instance().depth();
        state->play();
        QTRY_COMPARE(DialogService::instance().count(), 1);
        // While the first press waits for its answer, both another play and a download have to be
        // ignored, as they share one guard.
        state->play();
        state->download();
        // Leaves time for a second question to open before the count is checked again.
        QTest::qWait(200);
        QCOMPARE(DialogService::instance().count(), 1);
        DialogRequest *question = DialogService::instance().top();
        QCOMPARE(question->title(), "Resume Watching?");
        QCOMPARE(question->message(), "Resume from 2m 0s?");
        QCOMPARE(question->lead(), "Love");
        question->press(0); // "Start Over"
        TRY_COMPARE_WITHIN(currentRoute(), Routes::MoviePlayer, kWaitMs);
        // Starting over deletes the saved point, whereas resuming keeps it, as the next test
        // shows.
        QVERIFY(!lastWatched()->continueWatchingEntry(kFilm));
        state->play(); // while the player opens
        QVERIFY(waitIdle(*state));
        // Depth grows by exactly one for three presses of play, and the view count likewise, so
        // neither ignored press was merely postponed.
        QCOMPARE(Navigator::instance().depth(), depth + 1);
        QCOMPARE(views("movies", kFilm), before + 1);
    }

    void resumeKeepsTheSavedPoint()
    {
        auto state = loaded(kFilm);
        QVERIFY(state);
        // Same start as in the test before, but the other button is pressed; the saved point must
        // survive for the player to start from.
        savePoint(state->movieData(), 90s);
        state->play();
        QTRY_COMPARE(DialogService::instance().count(), 1);
        DialogService::instance().top()->press(1); // "Resume"
        TRY_COMPARE_WITHIN(currentRoute(), Routes::MoviePlayer, kWaitMs);
        QVERIFY(lastWatched()->continueWatchingEntry(kFilm));
    }

    // The first delivered season has nothing published: play starts season 1.
    void playingASeriesStartsItsFirstPublishedEpisode()
    {
        auto state = loaded(kSeries);
        QVERIFY(state);
        const QVariantMap series = state->movieData();
        // The point belongs to the series id and names episode 34 of season 1, the very episode
        // that play will choose. That match is what brings up the question.
        savePoint({ { "id", kSeries }, { "title", "River Twins" }, { "content_type", "series" } }, 60s,
                  QStringLiteral("34"), 1, 1);
        const qint64 episodeViews = views("episodes", "34");
        const qint64 seriesViews = views("series", kSeries);
        state->play();
        TRY_COMPARE_WITHIN(DialogService::instance().count(), 1, kWaitMs);
        DialogRequest *question = DialogService::instance().top();
        QCOMPARE(question->lead(), "River Twins");
        // The lead holds the series title and the details the place in it, so the viewer sees
        // which episode would resume.
        QCOMPARE(question->details(), "S1 E1");
        question->press(1);
        TRY_COMPARE_WITHIN(currentRoute(), Routes::EpisodePlayer, kWaitMs);
        const QVariantMap arguments = current()->arguments().toMap();
        QCOMPARE(arguments.value("seriesTitle").toString(), "River Twins");
        // A position within the episodes handed over, not an episode number: episode 34 is the
        // first of the two, hence 0.
        QCOMPARE(arguments.value("initialIndex").toInt(), 0);
        const QVariantList episodes = arguments.value("episodes").toList();
        QCOMPARE(episodes.size(), 2);
        QCOMPARE(episodes.first().toMap().value("id").toString(), "34");
        // One press counts twice on purpose of the check: once for the episode and once for its
        // series.
        QCOMPARE(views("episodes", "34"), episodeViews + 1);
        QCOMPARE(views("series", kSeries), seriesViews + 1);
    }

    void aSeriesWithoutAPublishedEpisodePlaysNothing()
    {
        auto state = loaded(kSeries);
        QVERIFY(state);
        // The map is a copy, so cutting a season out leaves the state's own record whole. The
        // altered copy goes directly to the handler, since play() would use the state's record.
        QVariantMap bare = state->movieData();
        QVariantList seasons = bare.value("seasons").toList();
        seasons.removeLast(); // only the season with nothing published
        bare.insert("seasons", seasons);
        const int depth = Navigator::instance().depth();
        // Runs the task to its end, so the checks below need no further waiting. Route and dialogs
        // must be unchanged and the guard released even though nothing was played.
        testsupport::awaitTask(state->handler()->handlePlay(bare));
        QCOMPARE(Navigator::instance().depth(), depth);
        QCOMPARE(DialogService::instance().count(), 0);
        QVERIFY(!state->isBusy());
    }

    void watchingAnEpisodeOpensItsSeason()
    {
        auto state = loaded(kSeries);
        QVERIFY(state);
        state->selectSeason(1);
        const qint64 episodeViews = views("episodes", "35");
        // Position 1 among the episodes of the chosen season, which is episode 35. The same
        // position reaches the player as initialIndex, together with both episodes of the season.
        state->watchEpisode(1);
        TRY_COMPARE_WITHIN(currentRoute(), Routes::EpisodePlayer, kWaitMs);
        QCOMPARE(current()->transition(), RouteTransition::Fade);
        const QVariantMap arguments = current()->arguments().toMap();
        QCOMPARE(arguments.value("initialIndex").toInt(), 1);
        QCOMPARE(arguments.value("episodes").toList().size(), 2);
        QCOMPARE(DialogService::instance().count(), 0); // no saved point
        QCOMPARE(views("episodes", "35"), episodeViews + 1);
    }

    void downloadingAnEpisodeOutsideItsSeasonIsRefused()
    {
        auto state = loaded(kSeries);
        QVERIFY(state);
        // Published and complete, but its id is not among the season's episodes. That alone has to
        // cause the refusal.
        const QVariantMap stranger { { "id", 999 }, { "title", "Stranger" }, { "published", true } };
        testsupport::awaitTask(state->handler()->handleDownloadEpisode(stranger, state->movieData(), 1));
        QTRY_VERIFY(plainSnackBars.contains("Episode not found"));
        // A refusal must release the guard too, or the next play or download would be ignored.
        QVERIFY(!state->isBusy());
    }

    void theWatchlistToggleFollowsTheId()
    {
        auto state = loaded(kFilm);
        QVERIFY(state);
        QVERIFY(!state->isBookmarked());
        state->toggleWatchlist();
        // The toggle takes effect at once, while its message may come later and is waited for.
        QVERIFY(state->isBookmarked());
        QTRY_VERIFY(plainSnackBars.contains("Added to Watchlist"));
        // A fresh record of the same title is still on the watchlist.
        state->refresh();
        // The spy is attached after refresh() and still sees the change, because the new record
        // arrives later through the event loop.
        QSignalSpy reloaded(state.get(), &MovieDetailScreenState::movieDataChanged);
        TRY_COMPARE_WITHIN(reloaded.count(), 1, kWaitMs);
        QVERIFY(state->isBookmarked());
        // Also clears the shared watchlist, since the next run of this check expects the film not
        // to be on it at the start.
        state->toggleWatchlist();
        QVERIFY(!state->isBookmarked());
        QTRY_VERIFY(plainSnackBars.contains("Removed from Watchlist"));
    }

    // The watchlist is stored: a controller made afresh over the same store
    // (as at the next start) holds the title.
    void theWatchlistIsStored()
    {
        auto state = loaded(kSeries);
        QVERIFY(state);
        state->toggleWatchlist();
        QVERIFY(state->isBookmarked());
        // This controller shares nothing with the registered one except the store, so finding the
        // title proves that the toggle was written there and not just held in memory.
        MovieBookmarksController restarted(KeyValueStore::instance());
        restarted.loadBookmarks();
        QVERIFY(restarted.hasBookmark(state->movieData()));
        // Takes the series off again, as both the store and the registered controller outlive this
        // test.
        state->toggleWatchlist();
    }

    void reportConfirmsOnYesOnly()
    {
        auto state = loaded(kFilm);
        QVERIFY(state);
        QSignalSpy success(&SnackBarQueue::messenger(), &SnackBarQueue::shown);
        state->report();
        QCOMPARE(DialogService::instance().count(), 1);
        QCOMPARE(DialogService::instance().top()->message(), "Report an issue with \"Love\"?");
        // "Later" closes the question. The short pause after it would reveal a success message
        // that came by mistake.
        DialogService::instance().top()->press(0); // "Later"
        QCOMPARE(DialogService::instance().count(), 0);
        QTest::qWait(100);
        QCOMPARE(success.count(), 0);
        state->report();
        DialogService::instance().top()->press(1); // "Yes"
        QTRY_COMPARE(DialogService::instance().count(), 0);
        // The spy has run since before the first report, so a total of one covers both answers:
        // nothing for "Later", one message for "Yes".
        QTRY_COMPARE(success.count(), 1);
        QCOMPARE(success.first().first().toString(), "Report submitted successfully!");
    }

    // A notification's "watch" button goes through the same hand-off: a
    // series plays from its first published episode, never in the film player.
    void aPushedWatchPlaysThroughTheHandOff_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("route");
        QTest::newRow("film") << kFilm << Routes::MoviePlayer;
        QTest::newRow("series") << kSeries << Routes::EpisodePlayer;
    }

    void aPushedWatchPlaysThroughTheHandOff()
    {
        QFETCH(QString, id);
        QFETCH(QString, route);
        // Has to exist before the signal is emitted, as it is what turns the notification's
        // request into the hand-off.
        PushActions actions(NotificationService::instance(), Registry::global().tryFind<EdgeProvider>());
        // Emptied first, so that the title checked below can only come from this request.
        SnackBarQueue::titled().clear();
        Q_EMIT NotificationService::instance().actionRequested(PushClick::Kind::Watch, id, QString());
        TRY_COMPARE_WITHIN(currentRoute(), route, kWaitMs);
        TRY_VERIFY_WITHIN(SnackBarQueue::titled().showing(), kWaitMs);
        QCOMPARE(SnackBarQueue::titled().current().title, "Playing");
        // Outlasts the handler's opening period by 100 ms, so the hand-off has ended before the
        // next row starts.
        QTest::qWait(int(MovieDetailHandler::kPlayerOpening.count()) + 100);
    }

    void aPushedWatchOfAMissingTitleSaysSo()
    {
        PushActions actions(NotificationService::instance(), Registry::global().tryFind<EdgeProvider>());
        SnackBarQueue::titled().clear();
        // The id has a valid form but no row, so the failure shows only once the lookup has been
        // answered.
        Q_EMIT NotificationService::instance().actionRequested(PushClick::Kind::Watch, QStringLiteral("999999"), QString());
        TRY_VERIFY_WITHIN(SnackBarQueue::titled().showing(), kWaitMs);
        QCOMPARE(SnackBarQueue::titled().current().message, "Failed to load content details");
        // The viewer stays where they were: no player opens for a title that could not be loaded.
        QCOMPARE(currentRoute(), Routes::Shell);
    }

    // The "watchlist" button stores the title's record, not the answer around it.
    void aPushedWatchlistStoresTheRecord()
    {
        MovieBookmarksController *watchlist = Registry::global().find<MovieBookmarksController>();
        // Records hold their id as a number.
        const QVariantMap film { { "id", kFilm.toLongLong() } };
        // Removed first, so that finding it afterwards proves the click added it.
        watchlist->removeBookmark(film);
        NotificationService::initialize();
        // The click carries the id as text, whereas the check looks for a record with a numeric
        // id. The title is found only if what was stored has its id at the top level.
        NotificationService::instance().handleClick({ { "type", "movie" }, { "movie_id", kFilm } },
                                                    QStringLiteral("watchlist"));
        TRY_VERIFY_WITHIN(watchlist->hasBookmark(film), kWaitMs);
        NotificationService::dispose();
    }

    void aResumeOfTheApplicationFetchesTheDetailsAgain()
    {
        auto state = loaded(kFilm);
        QVERIFY(state);
        QSignalSpy reloaded(state.get(), &MovieDetailScreenState::movieDataChanged);
        QSignalSpy similar(state.get(), &MovieDetailScreenState::similarContentChanged);
        // Lets the similar titles of the first load arrive. They are then cleared from the spy, so
        // that its count covers only what follows the resume.
        QTest::qWait(300);
        similar.clear();
        // The pause is reported first so that the second report is a real return to the
        // foreground.
        AppLifecycle::instance().report(AppLifecycle::Paused);
        AppLifecycle::instance().report(AppLifecycle::Resumed);
        TRY_COMPARE_WITHIN(reloaded.count(), 1, kWaitMs);
        QTest::qWait(300);
        // Coming back reloads the record but not the similar titles; the pause before this check
        // gives an unwanted reload time to show.
        QCOMPARE(similar.count(), 0);
    }
};

// The shell is a real window, so a full application object is needed here.
QTEST_MAIN(TestDetailsHandoff)
#include "tst_details_handoff.moc"
