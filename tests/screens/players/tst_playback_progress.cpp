// The resume points the players keep: the save thresholds at their edges,
// what a saved entry reads back as, the leaving rules of both players, the
// resume thresholds, the time texts and the "Resume Watching?" question.
#include "installed.h"
#include "manual_clock.h"
#include "test_folders.h"

#include "controllers/last_watched_controller.h"
#include "platform/dialog_service.h"
#include "platform/key_value_store.h"
#include "platform/registry.h"
#include "playback_rules.h"
#include "utils/video_player_helper.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::seconds;
using PlaybackRules::ExitAction;

// Lets the enum travel through addColumn() and QFETCH. It specialises a Qt template, so it has to
// stand outside every namespace.
Q_DECLARE_METATYPE(PlaybackRules::ExitAction)

namespace {

// The id is a number here, while the tests ask for "42" as text. Saving and looking up therefore
// have to agree on the text form of the id.
const QVariantMap kFilm { { "id", 42 }, { "title", "The Long Road" }, { "type", "Movie" } };

} // namespace

// Every test and every data row gets a new store, registry and controller from init(). Members are
// destroyed in reverse order, so the registry with its controller goes before the clock and the
// store that the controller was built with.
class TestPlaybackProgress : public QObject
{
    Q_OBJECT

    testsupport::Installed<DialogService> dialogs;
    std::unique_ptr<KeyValueStore> store;
    ManualClock clock;
    std::unique_ptr<Registry> registry;
    // Only borrowed: the registry makes and keeps the object. The pointer is stale after cleanup()
    // until init() sets it again.
    LastWatchedController *controller = nullptr;

private Q_SLOTS:
    void init()
    {
        // The registry goes first, because its controller was built on the store. The store goes
        // next, so that the file is no longer open when it is removed, and removing it keeps
        // resume points from carrying over.
        registry.reset();
        store.reset();
        const QString file = testsupport::testDataDir() + QStringLiteral("/kv.sqlite");
        QFile::remove(file);
        store = std::make_unique<KeyValueStore>(file);
        QVERIFY(store->open());
        registry = std::make_unique<Registry>();
        // The helper functions take no controller argument. They reach it through the installed
        // registry, so this has to happen before a test calls them.
        Registry::install(registry.get());
        controller = registry->put<LastWatchedController>(
                [this] { return std::make_unique<LastWatchedController>(*store, clock); });
        DialogService::instance().clear();
    }

    void cleanup()
    {
        // Uninstalled before it is destroyed, so that the global access does not point to a
        // deleted registry in between.
        Registry::install(nullptr);
        registry.reset();
    }

    // Both bounds belong to the saved range, and times are cut to whole seconds before the share
    // is taken. So 60.9 s counts as 60 of 6000, exactly 1 %, while 59.9 s counts as 59 and falls
    // below.
    void periodicSaveKeepsOneToNinetyNinePercent_data()
    {
        QTest::addColumn<milliseconds>("duration");
        QTest::addColumn<milliseconds>("position");
        QTest::addColumn<bool>("saved");
        QTest::newRow("59 s of 6000 s (0.98 %)") << milliseconds(6000s) << milliseconds(59s) << false;
        QTest::newRow("60 s of 6000 s (1 %)") << milliseconds(6000s) << milliseconds(60s) << true;
        QTest::newRow("60.9 s counts as 60 s") << milliseconds(6000s) << 60900ms << true;
        QTest::newRow("59.9 s counts as 59 s") << milliseconds(6000s) << 59900ms << false;
        QTest::newRow("5940 s (99 %)") << milliseconds(6000s) << milliseconds(5940s) << true;
        QTest::newRow("5950 s (99.2 %)") << milliseconds(6000s) << milliseconds(5950s) << false;
        QTest::newRow("no duration") << 0ms << milliseconds(60s) << false;
        // The duration is cut to 0 s and treated like a missing one, although 500 of 900 ms would
        // be well inside the range.
        QTest::newRow("a duration below 1 s") << 900ms << 500ms << false;
    }

    void periodicSaveKeepsOneToNinetyNinePercent()
    {
        QFETCH(milliseconds, duration);
        QFETCH(milliseconds, position);
        QFETCH(bool, saved);
        VideoPlayerHelper::periodicSave(kFilm, duration, position);
        QCOMPARE(VideoPlayerHelper::hasSavedProgress("42"), saved);
        // Only a saved row has a position to read; otherwise the optional is empty. The cast cuts
        // in the same way as the save, so 60900 ms is expected back as 60 s.
        if (saved)
            QCOMPARE(*VideoPlayerHelper::getSavedPosition("42"), std::chrono::duration_cast<seconds>(position));
    }

    void savePlaybackPositionHandsEverythingOn()
    {
        // No bound of its own: at 0.5 % the controller keeps nothing, and
        // the title's earlier point goes with that save.
        VideoPlayerHelper::savePlaybackPosition(kFilm, 6000s, 600s);
        QVERIFY(VideoPlayerHelper::hasSavedProgress("42"));
        VideoPlayerHelper::savePlaybackPosition(kFilm, 6000s, 30s);
        QVERIFY(!VideoPlayerHelper::hasSavedProgress("42"));

        const QVariantMap series { { "id", "7" }, { "title", "Village" }, { "content_type", "series" } };
        // The braces name the episode: its id, then the episode number, then the season number, as
        // the checks below show. Swapping the last two would compile without a word.
        VideoPlayerHelper::savePlaybackPosition(series, 1200s, 300s, { QStringLiteral("11"), 1, 2 });
        const auto entry = controller->continueWatchingEntry("7", QStringLiteral("11"));
        QVERIFY(entry);
        QCOMPARE(entry->value("current_episode_number").toInt(), 1);
        QCOMPARE(entry->value("current_season_number").toInt(), 2);
        // The point belongs to episode 11 alone; another episode of the same series has none.
        QVERIFY(!VideoPlayerHelper::hasSavedProgress("7", QStringLiteral("12")));
    }

    void savingWithoutAControllerIsSwallowed()
    {
        Registry empty;
        // An empty registry makes the lookup of the controller fail. Both calls have to return
        // normally, and the real registry is put back before the local one goes out of scope.
        Registry::install(&empty);
        VideoPlayerHelper::periodicSave(kFilm, 6000s, 600s);
        VideoPlayerHelper::savePlaybackPosition(kFilm, 6000s, 600s);
        Registry::install(registry.get());
        QVERIFY(!VideoPlayerHelper::hasSavedProgress("42"));
    }

    void anEntryWithoutAPositionReadsAsZero()
    {
        // Written straight to the store, past the controller, to get an entry that lacks a
        // position. The controller has to load the list again before it knows about it.
        store->write("continue_watching", QVariantList { QVariantMap { { "id", "42" }, { "title", "Old" } } });
        controller->loadContinueWatching();
        // An entry at zero and no entry are different answers: title 42 gives 0 s and counts as
        // progress, while title 43 gives an empty optional.
        QCOMPARE(VideoPlayerHelper::getSavedPosition("42"), std::optional<seconds>(0s));
        QVERIFY(VideoPlayerHelper::hasSavedProgress("42"));
        QVERIFY(!VideoPlayerHelper::getSavedPosition("43"));
    }

    void removingWithoutAnEpisodeTakesEveryEntryOfTheTitle()
    {
        VideoPlayerHelper::savePlaybackPosition(kFilm, 6000s, 600s);
        VideoPlayerHelper::markAsCompleted("42");
        QVERIFY(!VideoPlayerHelper::hasSavedProgress("42"));
    }

    // The positions are shares of the 6000 s that the test passes as the duration: 5700 s is 95 %,
    // 5394 s is 89.9 % and 294 s is 4.9 %. Both bounds are inclusive, and the removing bound is
    // decided first, since a position above it also lies above the saving bound.
    void leavingRules_data()
    {
        QTest::addColumn<double>("removeFrom");
        QTest::addColumn<double>("saveFrom");
        QTest::addColumn<milliseconds>("position");
        QTest::addColumn<ExitAction>("expected");
        const milliseconds film = 6000s;
        Q_UNUSED(film);
        QTest::newRow("film at 95 %") << 95.0 << 1.0 << milliseconds(5700s) << ExitAction::RemoveResumePoint;
        QTest::newRow("film at 94 %") << 95.0 << 1.0 << milliseconds(5640s) << ExitAction::SaveResumePoint;
        QTest::newRow("film at 99.5 % (past the periodic bound)") << 95.0 << 1.0 << milliseconds(5970s)
                                                                 << ExitAction::RemoveResumePoint;
        QTest::newRow("film at 1 %") << 95.0 << 1.0 << milliseconds(60s) << ExitAction::SaveResumePoint;
        QTest::newRow("film at 0.9 %") << 95.0 << 1.0 << milliseconds(54s) << ExitAction::Nothing;
        QTest::newRow("episode at 90 %") << 90.0 << 5.0 << milliseconds(5400s) << ExitAction::RemoveResumePoint;
        QTest::newRow("episode at 89.9 %") << 90.0 << 5.0 << milliseconds(5394s) << ExitAction::SaveResumePoint;
        QTest::newRow("episode at 5 %") << 90.0 << 5.0 << milliseconds(300s) << ExitAction::SaveResumePoint;
        QTest::newRow("episode at 4.9 %") << 90.0 << 5.0 << milliseconds(294s) << ExitAction::Nothing;
        QTest::newRow("no position yet") << 90.0 << 5.0 << 0ms << ExitAction::Nothing;
    }

    void leavingRules()
    {
        QFETCH(double, removeFrom);
        QFETCH(double, saveFrom);
        QFETCH(milliseconds, position);
        QFETCH(ExitAction, expected);
        QCOMPARE(PlaybackRules::exitAction(6000s, position, removeFrom, saveFrom), expected);
        // Each row is repeated without a duration. No share can be worked out then, so a stored
        // point is neither saved nor removed.
        QCOMPARE(PlaybackRules::exitAction(0ms, position, removeFrom, saveFrom), ExitAction::Nothing);
    }

    // The threshold itself is not enough: the saved position has to be greater, so 5 s is not
    // offered at a threshold of 5 s, but 6 s is.
    void resumeThresholds_data()
    {
        QTest::addColumn<seconds>("threshold");
        QTest::addColumn<std::optional<seconds>>("saved");
        QTest::addColumn<bool>("offered");
        QTest::newRow("film, 5 s") << seconds(5s) << std::optional<seconds>(5s) << false;
        QTest::newRow("film, 6 s") << seconds(5s) << std::optional<seconds>(6s) << true;
        QTest::newRow("episode, 30 s") << seconds(30s) << std::optional<seconds>(30s) << false;
        QTest::newRow("episode, 31 s") << seconds(30s) << std::optional<seconds>(31s) << true;
        QTest::newRow("no entry") << seconds(5s) << std::optional<seconds>() << false;
    }

    void resumeThresholds()
    {
        QFETCH(seconds, threshold);
        QFETCH(std::optional<seconds>, saved);
        QFETCH(bool, offered);
        QCOMPARE(PlaybackRules::offersResume(saved, threshold), offered);
    }

    // The question text leaves out leading units that are zero but keeps later ones, as in "1h 0m
    // 0s". The label always has minutes and seconds with two digits and gains hours from 3600 s:
    // 3725 = 3600 + 2 × 60 + 5 gives "1:02:05".
    void timeTexts_data()
    {
        QTest::addColumn<int>("secs");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("label");
        QTest::newRow("0 s") << 0 << "0s" << "00:00";
        QTest::newRow("59 s") << 59 << "59s" << "00:59";
        QTest::newRow("61 s") << 61 << "1m 1s" << "01:01";
        QTest::newRow("65 s") << 65 << "1m 5s" << "01:05";
        QTest::newRow("307 s") << 307 << "5m 7s" << "05:07";
        QTest::newRow("3600 s") << 3600 << "1h 0m 0s" << "1:00:00";
        QTest::newRow("3725 s") << 3725 << "1h 2m 5s" << "1:02:05";
    }

    void timeTexts()
    {
        QFETCH(int, secs);
        QFETCH(QString, question);
        QFETCH(QString, label);
        QCOMPARE(VideoPlayerHelper::formatDuration(seconds(secs)), question);
        QCOMPARE(PlaybackRules::clockText(seconds(secs)), label);
    }

    void seeksStayInsideTheStream()
    {
        QCOMPARE(PlaybackRules::clampedSeekTarget(-4, 100), 0.0);
        QCOMPARE(PlaybackRules::clampedSeekTarget(130, 100), 100.0);
        QCOMPARE(PlaybackRules::clampedSeekTarget(40, 100), 40.0);
        // With a duration of 0 the lower bound still holds, so the target does not become
        // negative.
        QCOMPARE(PlaybackRules::clampedSeekTarget(-4, 0), 0.0);
    }

    void resumeQuestion_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("resume");
        QTest::newRow("Resume") << "Resume" << true;
        QTest::newRow("Start Over") << "Start Over" << false;
        QTest::newRow("a tap outside") << "" << false;
    }

    void resumeQuestion()
    {
        QFETCH(QString, answer);
        QFETCH(bool, resume);
        // Empty means that the question is still open, which a plain bool could not tell apart
        // from "Start Over".
        std::optional<bool> result;
        // The task runs at once up to its first suspension, so the dialog is already open on the
        // next line. The result comes in as a parameter and not as a capture, because the lambda
        // object is gone after this statement while the coroutine still runs.
        [](std::optional<bool> &out) -> QCoro::Task<> {
            out = co_await VideoPlayerHelper::showResumeDialog(725s, QStringLiteral("Village"),
                                                               QStringLiteral("Episode 3"));
        }(result);
        DialogRequest *dialog = DialogService::instance().top();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), "Resume Watching?");
        QCOMPARE(dialog->lead(), "Village");
        QCOMPARE(dialog->details(), "Episode 3");
        QCOMPARE(dialog->message(), "Resume from 12m 5s?");
        QCOMPARE(dialog->buttons().size(), size_t(2));
        QCOMPARE(dialog->buttons()[0].label, "Start Over");
        QCOMPARE(dialog->buttons()[1].label, "Resume");
        QVERIFY(!result);
        if (answer.isEmpty()) {
            dialog->tapOutside();
        } else {
            // The label is turned into an index, since press() takes the button's position. 725 s
            // reads as 12 × 60 + 5 in the message above.
            for (size_t i = 0; i < dialog->buttons().size(); ++i)
                if (dialog->buttons()[i].label == answer)
                    dialog->press(int(i));
        }
        // The answer may reach the waiting coroutine only through the event loop, so the check
        // retries.
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, resume);
    }

    void resumeQuestionWithoutALabel()
    {
        DialogRequest *dialog = VideoPlayerHelper::openResumeDialog(6s, QStringLiteral("Film"));
        QCOMPARE(dialog->details(), QString());
        QCOMPARE(dialog->message(), "Resume from 6s?");
        // No coroutine waits for this request, so the test closes it itself.
        dialog->close();
    }
};

QTEST_MAIN(TestPlaybackProgress)
#include "tst_playback_progress.moc"
