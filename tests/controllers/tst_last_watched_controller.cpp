// The recently watched list and the resume points: their limits, the 1 to
// 99 % rule, the 60-day purge at start, and the store agreeing with memory.
#include "manual_clock.h"
#include "test_folders.h"

#include "controllers/last_watched_controller.h"
#include "platform/key_value_store.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using PlaybackPoint = LastWatchedController::PlaybackPoint;

namespace {

// The id is a QVariant so that a test can choose between a number and a text. Several keys differ
// from those of a saved entry, such as thumbnail_medium for poster_url, which lets the tests see
// the translation.
QVariantMap film(const QVariant &id, const QString &title = QStringLiteral("Film"))
{
    return { { "id", id },
             { "title", title },
             { "type", "Movie" },
             { "thumbnail_medium", "http://127.0.0.1/p.jpg" },
             { "vj", QVariantMap { { "name", "VJ Junior" } } },
             { "synopsis", "A story." },
             { "release_year", 2020 },
             { "imdb_rating", 7.5 } };
}

// The ids run from 1 to count, so adding the films in this order makes the highest id the newest.
QVariantList filmsWithIds(int count)
{
    QVariantList list;
    for (int i = 1; i <= count; ++i)
        list.append(film(i, QStringLiteral("Film %1").arg(i)));
    return list;
}

// Turns the ids into text, so the number 5 and the text "5" look alike here. Tests that care about
// the type check it on the entry itself.
QStringList idsOf(const QVariantList &entries)
{
    QStringList ids;
    for (const QVariant &entry : entries)
        ids.append(entry.toMap().value("id").toString());
    return ids;
}

// A point without an episode, as for a film. The named fields keep the two durations from being
// swapped unnoticed.
PlaybackPoint at(std::chrono::milliseconds position, std::chrono::milliseconds duration)
{
    return PlaybackPoint { .duration = duration, .position = position };
}

} // namespace

class TestLastWatchedController : public QObject
{
    Q_OBJECT

    std::unique_ptr<KeyValueStore> store;
    // Set to a fixed moment in init() and not advanced by these tests, so saved times can be
    // compared exactly.
    ManualClock clock;

    // Each call makes a new controller that knows only what the store holds. Comparing it with the
    // one already running shows whether memory and store agree.
    std::unique_ptr<LastWatchedController> started()
    {
        auto controller = std::make_unique<LastWatchedController>(*store, clock);
        controller->onInit();
        return controller;
    }

    // The next start of the application, on the same store.
    std::unique_ptr<LastWatchedController> restarted() { return started(); }

private Q_SLOTS:
    void init()
    {
        const QString file = testsupport::testDataDir() + QStringLiteral("/kv.sqlite");
        // The store is closed before its file is deleted. An open database may keep the file from
        // being removed, and old entries would then reach the next test.
        store.reset();
        QFile::remove(file);
        store = std::make_unique<KeyValueStore>(file);
        QVERIFY(store->open());
        clock.set(QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC));
    }

    void keepsOnlyProgressWithinOneToNinetyNinePercent_data()
    {
        QTest::addColumn<int>("positionSeconds");
        QTest::addColumn<int>("durationSeconds");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<double>("progress");
        // The progress is position by duration in percent, 5 / 1000 = 0.5 here. Both limits belong
        // to the kept range: 1.0 and 99.0 stay, 0.5 and 99.5 do not.
        QTest::newRow("0.5 %") << 5 << 1000 << false << 0.5;
        QTest::newRow("exactly 1 %") << 10 << 1000 << true << 1.0;
        QTest::newRow("exactly 99 %") << 990 << 1000 << true << 99.0;
        QTest::newRow("99.5 %") << 995 << 1000 << false << 99.5;
        QTest::newRow("shorter than a second") << 0 << 0 << false << 0.0;
        // A position beyond the duration would give 200 %, but it is capped at 100 and so dropped
        // like any finished title.
        QTest::newRow("past the end is 100 %") << 2000 << 1000 << false << 100.0;
    }

    void keepsOnlyProgressWithinOneToNinetyNinePercent()
    {
        QFETCH(int, positionSeconds);
        QFETCH(int, durationSeconds);
        QFETCH(bool, kept);
        auto controller = started();
        // The added fractions show that whole seconds are used: 10.4 s of 1000.9 s would be about
        // 1.04 %, but 10 / 1000 gives exactly 1. With 0.4 s of 0.9 s the fractions would give 44
        // %, while whole seconds give a duration of 0, and nothing is kept.
        controller->saveContinueWatching(film(7), at(std::chrono::seconds(positionSeconds) + 400ms,
                                                     std::chrono::seconds(durationSeconds) + 900ms));
        QCOMPARE(controller->continueWatching().size(), kept ? 1 : 0);
        // The same count after a restart, so a refused point was not written to the store either.
        QCOMPARE(restarted()->continueWatching().size(), kept ? 1 : 0);
        if (kept) {
            QFETCH(double, progress);
            const QVariantMap entry = controller->continueWatching().first().toMap();
            QCOMPARE(entry.value("progress_percentage").toDouble(), progress);
            QCOMPARE(entry.value("position_seconds").toLongLong(), positionSeconds); // fractions dropped
        }
    }

    void savedEntryCarriesTheRecordsFallbacks()
    {
        auto controller = started();
        // 30 of 90 minutes is about 33 %, well inside the kept range, so only the contents of the
        // entry are at stake.
        controller->saveContinueWatching(film(7, "Kampala"), at(30min, 90min));
        const QVariantMap entry = controller->continueWatching().value(0).toMap();
        // The film has the number 7 as its id, while the entry holds the text "7".
        QCOMPARE(entry.value("id"), QVariant("7"));
        QCOMPARE(entry.value("title"), QVariant("Kampala"));
        QCOMPARE(entry.value("poster_url"), QVariant("http://127.0.0.1/p.jpg"));
        // Taken from the record's type "Movie", in lower case.
        QCOMPARE(entry.value("content_type"), QVariant("movie"));
        QCOMPARE(entry.value("vj_name"), QVariant("VJ Junior"));
        QCOMPARE(entry.value("description"), QVariant("A story."));
        QCOMPARE(entry.value("year").toInt(), 2020);
        QCOMPARE(entry.value("rating").toDouble(), 7.5);
        QCOMPARE(entry.value("duration_seconds").toLongLong(), 5400);
        QVERIFY(!entry.contains("current_episode_id"));
        // Local time without a zone.
        const QString saved = entry.value("last_watched").toString();
        // A text without a zone is read as local time, so it has to equal the clock's moment
        // converted to local time.
        QCOMPARE(QDateTime::fromString(saved, Qt::ISODateWithMs), clock.now().toLocalTime());
        QVERIFY2(!saved.endsWith('Z') && !saved.contains('+'), qPrintable(saved));
        // The record without a title, poster or VJ.
        controller->saveContinueWatching({ { "id", 8 } }, at(30min, 90min));
        // A new save goes to the front, so the entry at 0 is now the one with the id 8.
        const QVariantMap bare = controller->continueWatching().value(0).toMap();
        QCOMPARE(bare.value("title"), QVariant("Unknown"));
        // isNull() holds for a key that is absent as well as for one with a null value, so either
        // form passes.
        QVERIFY(bare.value("poster_url").isNull());
        QVERIFY(bare.value("vj_name").isNull());
        // No id: nothing.
        controller->saveContinueWatching({ { "title", "No id" } }, at(30min, 90min));
        // Still the entries 7 and 8: a record without an id adds nothing and removes nothing.
        QCOMPARE(controller->continueWatching().size(), 2);
    }

    void keepsTheTenNewestResumePoints()
    {
        auto controller = started();
        // Eleven saves for ten places, so the first one, id 1, falls out. The clock stands still
        // meanwhile, so the order follows from the saves and not from their times.
        for (int id = 1; id <= 11; ++id)
            controller->saveContinueWatching(film(id), at(10min, 90min));
        const QStringList expected { "11", "10", "9", "8", "7", "6", "5", "4", "3", "2" };
        QCOMPARE(idsOf(controller->continueWatching()), expected);
        QCOMPARE(idsOf(restarted()->continueWatching()), expected);
    }

    void anotherEpisodeReplacesTheSeriesEntry()
    {
        auto controller = started();
        const QVariantMap series { { "id", "4" }, { "title", "Kampala Nights" }, { "content_type", "series" },
                                   { "thumbnail_medium", "still-1.jpg" } };
        controller->saveContinueWatching(series, { .duration = 40min, .position = 10min, .episodeId = "41",
                                                   .episodeNumber = 1, .seasonNumber = 1 });
        // Puts a film in front of the series, so that the next save has to move the series entry
        // as well as replace it.
        controller->saveContinueWatching(film(9), at(10min, 90min));
        QVariantMap later = series;
        // The picture of the later record has to end up as the current episode's thumbnail.
        later.insert("thumbnail_medium", "still-2.jpg");
        controller->saveContinueWatching(later, { .duration = 40min, .position = 5min, .episodeId = "42",
                                                  .episodeNumber = 2, .seasonNumber = 1 });

        // Entries are matched by the title's id and not by the episode: the two saves of series 4
        // leave one entry, at the front.
        QCOMPARE(idsOf(controller->continueWatching()), QStringList({ "4", "9" }));
        const QVariantMap entry = controller->continueWatching().first().toMap();
        QCOMPARE(entry.value("current_episode_id"), QVariant("42"));
        QCOMPARE(entry.value("current_episode_number").toInt(), 2);
        QCOMPARE(entry.value("current_season_number").toInt(), 1);
        QCOMPARE(entry.value("current_episode_thumbnail"), QVariant("still-2.jpg"));

        // When an episode is given it has to be the saved one, so 41 no longer finds anything.
        // Without an episode the title's id is enough.
        QVERIFY(!controller->continueWatchingEntry("4", QString("41")));
        // A miss becomes an empty map here, which then fails the comparison with the entry.
        QCOMPARE(controller->continueWatchingEntry("4", QString("42")).value_or(QVariantMap()), entry);
        QCOMPARE(controller->continueWatchingEntry("4").value_or(QVariantMap()), entry);
        QVERIFY(controller->getContinueWatchingEntry("4", "41").isNull());
    }

    // A save outside 1 to 99 % drops the title's point from memory and from
    // the store alike, so it does not come back at the next start.
    void droppedResumePointStaysDroppedAfterARestart()
    {
        auto controller = started();
        controller->saveContinueWatching(film(3), at(45min, 90min));
        controller->saveContinueWatching(film(5), at(45min, 90min));
        // 5399 of 5400 seconds is about 99.98 %, above the limit, so this save removes the point
        // made at 45 minutes.
        controller->saveContinueWatching(film(3), at(89min + 59s, 90min)); // watched to the end
        QCOMPARE(idsOf(controller->continueWatching()), QStringList({ "5" }));
        // Read from the store directly, because a restart also runs the purge and could hide what
        // the save itself has written.
        QCOMPARE(idsOf(store->read("continue_watching").toList()), QStringList({ "5" }));
        QCOMPARE(idsOf(restarted()->continueWatching()), QStringList({ "5" }));
    }

    void removingResumePoints()
    {
        auto controller = started();
        const QVariantMap series { { "id", "4" }, { "content_type", "series" } };
        controller->saveContinueWatching(series, { .duration = 40min, .position = 10min, .episodeId = "42" });
        controller->saveContinueWatching(film(9), at(10min, 90min));
        // With an episode given, the entry goes only if it is at that episode. The series is at
        // 42, so 41 removes nothing.
        controller->removeContinueWatching("4", "41"); // another episode: stays
        QCOMPARE(idsOf(controller->continueWatching()), QStringList({ "9", "4" }));
        // Without an episode the entry goes whichever episode it is at.
        controller->removeContinueWatching("4");
        QCOMPARE(idsOf(controller->continueWatching()), QStringList({ "9" }));
        QCOMPARE(idsOf(restarted()->continueWatching()), QStringList({ "9" }));

        controller->clearAllContinueWatching();
        QVERIFY(controller->continueWatching().isEmpty());
        // Clearing removes the key itself and does not leave an empty list behind.
        QVERIFY(!store->contains("continue_watching"));
        controller->saveContinueWatching(film(2), at(10min, 90min));
        QCOMPARE(store->read("continue_watching").toList().size(), 1);
    }

    void purgeAtStartDropsPointsOlderThanSixtyDays_data()
    {
        QTest::addColumn<QVariant>("lastWatched");
        QTest::addColumn<bool>("kept");
        // Spelled out again because Qt Test calls the data function before init(), so the clock
        // cannot be relied on here. It has to be the same moment as in init().
        const QDateTime now = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC).toLocalTime();
        QTest::newRow("61 days ago") << QVariant(now.addDays(-61).toString(Qt::ISODateWithMs)) << false;
        // 60 days are 60 * 86400 = 5184000 seconds. One second more is too old, while exactly that
        // age is still kept.
        QTest::newRow("60 days and a second ago") << QVariant(now.addSecs(-5184001).toString(Qt::ISODate)) << false;
        QTest::newRow("exactly 60 days ago") << QVariant(now.addSecs(-5184000).toString(Qt::ISODate)) << true;
        QTest::newRow("59 days ago") << QVariant(now.addDays(-59).toString(Qt::ISODateWithMs)) << true;
        // A point whose time is missing or cannot be read has no known age, and the purge keeps
        // it.
        QTest::newRow("missing") << QVariant() << true;
        QTest::newRow("not a date") << QVariant("yesterday") << true;
    }

    void purgeAtStartDropsPointsOlderThanSixtyDays()
    {
        QFETCH(QVariant, lastWatched);
        QFETCH(bool, kept);
        QVariantMap old { { "id", "1" }, { "progress_percentage", 50 } };
        // An invalid variant stands for the "missing" row, so the key is left out and not stored
        // as null.
        if (lastWatched.isValid())
            old.insert("last_watched", lastWatched);
        const QVariantMap fresh { { "id", "2" }, { "last_watched", clock.now().toLocalTime().toString(Qt::ISODate) } };
        // Written before the controller is started, because the purge runs in onInit().
        QVERIFY(store->write("continue_watching", QVariantList { old, fresh }));

        auto controller = started();
        const QStringList expected = kept ? QStringList({ "1", "2" }) : QStringList({ "2" });
        QCOMPARE(idsOf(controller->continueWatching()), expected);
        // The purge has to reach the store as well, not only the list in memory.
        QCOMPARE(idsOf(store->read("continue_watching").toList()), expected);
    }

    void readingTheStoredLists()
    {
        QVariantList twelve;
        // These entries have no last_watched and so survive the purge. That only ten are left is
        // the work of the size limit.
        for (int i = 1; i <= 12; ++i)
            twelve.append(QVariantMap { { "id", QString::number(i) } });
        QVERIFY(store->write("continue_watching", twelve));
        QVERIFY(store->write("last_watched", filmsWithIds(25)));
        auto controller = started();
        QCOMPARE(controller->continueWatching().size(), 10);
        QCOMPARE(controller->lastWatched().size(), 25); // not trimmed on reading
        // 25 entries plus the new one, minus one dropped, is 25 again: a list that is too long is
        // not cut to 20 at once.
        controller->addBookmark(film(99));
        QCOMPARE(controller->lastWatched().size(), 25); // one entry goes per addition
        QCOMPARE(controller->lastWatched().first().toMap().value("id").toInt(), 99);
    }

    void unreadableStoredListsStartEmpty()
    {
        QVERIFY(store->write("last_watched", "not a list"));
        // A map is a valid stored value but not a list, and it must not be taken for a single
        // entry.
        QVERIFY(store->write("continue_watching", QVariantMap { { "id", 1 } }));
        auto controller = started();
        QVERIFY(controller->lastWatched().isEmpty());
        QVERIFY(controller->continueWatching().isEmpty());
        QCOMPARE(store->read("continue_watching"), QVariant(QVariantList())); // the purge wrote it
    }

    void recentlyWatchedKeepsTwentyNewestFirst()
    {
        auto controller = started();
        QSignalSpy changes(controller.get(), &LastWatchedController::lastWatchedChanged);
        for (const QVariant &item : filmsWithIds(21))
            controller->addBookmark(item.toMap());
        // One signal for each addition, including the last one, which also pushes out the oldest
        // film.
        QCOMPARE(changes.count(), 21);
        QCOMPARE(controller->lastWatched().size(), 20);
        QCOMPARE(controller->lastWatched().first().toMap().value("id").toInt(), 21);
        // Film 1 was the oldest of the 21 and has gone, so film 2 is now the last.
        QCOMPARE(controller->lastWatched().last().toMap().value("id").toInt(), 2);

        // Watching one again moves it to the front, as the new record.
        controller->addBookmark(film(5, "Renamed"));
        // Film 5 was still among the films 2 to 21, so it is replaced and the size stays at 20.
        QCOMPARE(controller->lastWatched().size(), 20);
        QCOMPARE(controller->lastWatched().first().toMap().value("title"), QVariant("Renamed"));
        // Compares whole records and their order, so the values have to come back from the store
        // unchanged.
        QCOMPARE(restarted()->lastWatched(), controller->lastWatched());
    }

    void recentlyWatchedTellsNumberAndTextIdsApart()
    {
        auto controller = started();
        controller->addBookmark(film(5));
        // The id's type is part of the match: the text "5" does not replace the number 5 but
        // becomes an entry of its own.
        controller->addBookmark(film("5"));
        QCOMPARE(controller->lastWatched().size(), 2);
        controller->removeBookmark(film(5));
        QCOMPARE(controller->lastWatched().size(), 1);
        // The type is checked because idsOf() would show "5" for either entry. The text one has to
        // be what is left.
        QCOMPARE(controller->lastWatched().first().toMap().value("id").typeId(), QMetaType::QString);
        // A stored number comes back as a whole number and still matches.
        auto again = restarted();
        again->addBookmark(film(6));
        // 6.0 is a double and the id was added as an int. Numbers match by value, unlike a number
        // and a text.
        again->removeBookmark(QVariantMap { { "id", 6.0 } });
        QCOMPARE(idsOf(again->lastWatched()), QStringList({ "5" }));

        again->clearAllRecentlyWatched();
        QVERIFY(again->lastWatched().isEmpty());
        // As with the resume points, clearing removes the key from the store.
        QVERIFY(!store->contains("last_watched"));
    }
};

QTEST_GUILESS_MAIN(TestLastWatchedController)
#include "tst_last_watched_controller.moc"
