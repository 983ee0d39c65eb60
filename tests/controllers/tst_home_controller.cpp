// The home rows against the demo catalogue: the stored copy's 5-minute
// lifetime through the clock, the shape of the rows, a restart that needs
// no request, an outage, the recently watched refresh and a late answer.
#include "held_gateway.h"
#include "waits.h"
#include "manual_clock.h"

#include "../backend/task_runner.h"
#include "../providers/catalogue_fixture.h"

#include "controllers/home_controller.h"
#include "controllers/last_watched_controller.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using backendtest::run;
using cataloguetest::idsOf;
using cataloguetest::titlesOf;
using hometest::freshStore;

namespace {

// A minimal stored row. The id is kept as text and the data list holds a single item without a
// title, which is enough for tests that compare rows by id.
QVariantMap row(const QString &id)
{
    return { { "id", id }, { "title", "Row " + id }, { "data", QVariantList { QVariantMap { { "id", 1 } } } } };
}

// Keeps the order of the ids, so { "a", "b" } gives the rows a, b. An empty list gives an empty
// list, which the "no rows" case relies on.
QVariantList rowsWithIds(const QStringList &ids)
{
    QVariantList rows;
    for (const QString &id : ids)
        rows.append(row(id));
    return rows;
}

// The row ids as the screen receives them; "" for the placeholder.
QStringList shownIds(const HomeController &home)
{
    return idsOf(home.rows());
}

// Every title of the rows.
QStringList titlesOfRows(const QVariantList &rows)
{
    QStringList titles;
    for (const QVariant &row : rows)
        titles += titlesOf(row.toMap().value("data").toList());
    return titles;
}

QStringList shownTitles(const HomeController &home)
{
    return titlesOfRows(home.rows());
}

} // namespace

class TestHomeController : public QObject
{
    Q_OBJECT

    cataloguetest::CatalogueBackend backend;
    // Built once in initTestCase() and shared by the tests, while the store and the clock are
    // renewed before each of them.
    std::unique_ptr<hometest::HeldGateway> gateway;
    // Handed to the controllers as *store. They are locals of the test functions, so they are gone
    // before init() replaces the store.
    std::unique_ptr<KeyValueStore> store;
    ManualClock clock;
    // Read from the server itself, so the expected ids follow the demo data and are not repeated
    // here.
    QStringList activeIds; // the demo's active collections, in order

    std::unique_ptr<HomeController> homeController(LastWatchedController *lastWatched = nullptr)
    {
        // Leaves onInit() to the test, because some tests start the controller and others only
        // call externalFetchHomeRows().
        return std::make_unique<HomeController>(&gateway->provider(), *store, clock, lastWatched);
    }

    // The saved time is the clock's present minus the age: 299 s is stored as now - 299000 ms. A
    // negative age puts the saved time in the future.
    void storeRows(const QVariantList &rows, std::chrono::milliseconds age)
    {
        QVERIFY(store->write(HomeController::kRowsKey, rows));
        QVERIFY(store->write(HomeController::kSavedKey, clock.nowMSecs() - age.count()));
    }

    // The rows as built from the catalogue: the banner, the placeholder, the others.
    QStringList fetchedShape() const
    {
        // With the active ids 1, 2, 3, 4 the result is 1, "", 2, 3, 4. Index 1 is valid because
        // initTestCase() insists on more than three ids.
        QStringList shape = activeIds;
        shape.insert(1, QString());
        return shape;
    }

    // Counts the requests to collections_cache. The tests expect one of them per fetch of the
    // rows, so the number stands for the fetches made.
    int homeBuilds() { return backend.server().requestCount("/rest/v1/collections_cache"); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(backend.start());
        gateway = std::make_unique<hometest::HeldGateway>(backend.server().baseUrl(), backend.server().anonKey());
        activeIds = idsOf(backend.rows("collections?select=id&active=eq.true&order=order.asc"));
        QVERIFY(activeIds.size() > 3);
    }

    void init()
    {
        // The old store is destroyed before its successor is made. With the assignment alone,
        // freshStore() would run first and both would exist at once.
        store.reset();
        store = freshStore();
        clock.set(QDateTime::currentDateTimeUtc());
        // Drops the requests of initTestCase() and of earlier tests, so that each count starts at
        // zero.
        backend.server().resetRequestCounts();
    }

    void storedRowsLiveFiveMinutes_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("fromStore");
        // The lifetime ends at exactly 300 s: an age of 299 s is still fresh, 300 s no longer is.
        // A negative age is below the limit too, so it counts as fresh.
        QTest::newRow("299 s: the stored rows") << 299 << true;
        QTest::newRow("300 s: fetched") << 300 << false;
        QTest::newRow("saved in the future: the stored rows") << -60 << true;
    }

    void storedRowsLiveFiveMinutes()
    {
        QFETCH(int, ageSeconds);
        QFETCH(bool, fromStore);
        storeRows(rowsWithIds({ "a", "b" }), std::chrono::seconds(ageSeconds));
        auto home = homeController();
        run(home->externalFetchHomeRows());

        if (fromStore) {
            QCOMPARE(shownIds(*home), QStringList({ "a", "", "b" }));
            // The ids alone would not rule out a fetch whose answer was ignored, so the absence of
            // any request is checked as well.
            QCOMPARE(backend.restRequests(), 0);
        } else {
            QCOMPARE(shownIds(*home), fetchedShape());
            QVERIFY(backend.restRequests() > 0);
            // The stored copy has the ids as delivered. The placeholder belongs to the shown rows
            // only.
            QCOMPARE(idsOf(store->read(HomeController::kRowsKey).toList()), activeIds);
            // An exact match is possible because the test does not move the clock during the
            // fetch.
            QCOMPARE(store->read(HomeController::kSavedKey).toLongLong(), clock.nowMSecs());
        }
    }

    void freshTimeWithoutUsableRowsFetches_data()
    {
        // An invalid variant means that the key is not written at all, as opposed to being written
        // with a useless value.
        QTest::addColumn<QVariant>("rows");
        QTest::newRow("no rows stored") << QVariant();
        QTest::newRow("rows that are not a list") << QVariant("garbage");
    }

    void freshTimeWithoutUsableRowsFetches()
    {
        QFETCH(QVariant, rows);
        if (rows.isValid())
            QVERIFY(store->write(HomeController::kRowsKey, rows));
        // The saved time is as fresh as it can be, so only the missing or unusable rows can be the
        // reason for a fetch.
        QVERIFY(store->write(HomeController::kSavedKey, clock.nowMSecs()));
        auto home = homeController();
        run(home->externalFetchHomeRows());
        QCOMPARE(shownIds(*home), fetchedShape());
        QCOMPARE(homeBuilds(), 1);

        // At a start as well.
        store->remove(HomeController::kRowsKey);
        // The fetch above has stored good rows, so the unusable state has to be set up again. For
        // the invalid variant the removal alone is enough.
        if (rows.isValid())
            QVERIFY(store->write(HomeController::kRowsKey, rows));
        QVERIFY(store->write(HomeController::kSavedKey, clock.nowMSecs()));
        auto started = homeController();
        // Connected before onInit(), so that a signal sent during the call is counted too.
        QSignalSpy fetched(started.get(), &HomeController::rowsChanged);
        started->onInit();
        TRY_VERIFY_WITHIN(!fetched.isEmpty(), testsupport::kAnswerLimitMs);
        QCOMPARE(shownIds(*started), fetchedShape());
    }

    void rowsPutThePlaceholderSecond_data()
    {
        QTest::addColumn<QStringList>("delivered");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("three rows") << QStringList({ "1", "2", "3" }) << QStringList({ "1", "", "2", "3" });
        QTest::newRow("one row") << QStringList({ "1" }) << QStringList({ "1", "" });
        // With nothing delivered there are still two entries, both without an id, so the
        // placeholder keeps index 1.
        QTest::newRow("no rows") << QStringList() << QStringList({ "", "" });
    }

    void rowsPutThePlaceholderSecond()
    {
        QFETCH(QStringList, delivered);
        QFETCH(QStringList, shown);
        // One minute is within the lifetime, so the delivered rows come from the store.
        storeRows(rowsWithIds(delivered), 1min);
        auto home = homeController();
        home->onInit();
        // Compared without returning to the event loop, so onInit() must have set the stored rows
        // before it returns.
        QCOMPARE(shownIds(*home), shown);
        // The placeholder is an empty map, not a row with an empty id. shownIds() could not tell
        // the two apart.
        QCOMPARE(home->rows().at(1), QVariant(QVariantMap()));
        QCOMPARE(idsOf(store->read(HomeController::kRowsKey).toList()), delivered);
    }

    void startShowsOldRowsAtOnceThenFetchedOnes()
    {
        // An hour is far beyond the five minutes. Stale rows are still shown at a start, but a
        // fetch has to follow.
        storeRows(rowsWithIds({ "old1", "old2" }), 1h);
        auto home = homeController();
        QSignalSpy changes(home.get(), &HomeController::rowsChanged);
        home->onInit();
        QCOMPARE(shownIds(*home), QStringList({ "old1", "", "old2" }));
        TRY_VERIFY_WITHIN(changes.count() >= 2, testsupport::kAnswerLimitMs);
        QCOMPARE(shownIds(*home), fetchedShape());
        // One change for the stored rows and one for the fetched ones. A further signal would mean
        // that the screen is rebuilt without need.
        QCOMPARE(changes.count(), 2);
    }

    // A second start within the rows' lifetime shows them from the store and
    // asks the back end nothing; later, it fetches.
    void restartBuildsTheRowsFromTheStore_data()
    {
        QTest::addColumn<int>("minutesLater");
        QTest::addColumn<bool>("asks");
        QTest::newRow("4 minutes later") << 4 << false;
        QTest::newRow("6 minutes later") << 6 << true;
    }

    void restartBuildsTheRowsFromTheStore()
    {
        QFETCH(int, minutesLater);
        QFETCH(bool, asks);
        {
            auto first = homeController();
            QSignalSpy fetched(first.get(), &HomeController::rowsChanged);
            first->onInit();
            TRY_VERIFY_WITHIN(!fetched.isEmpty(), testsupport::kAnswerLimitMs);
            QCOMPARE(shownIds(*first), fetchedShape());
        }
        // The first controller is gone by now, so the second can take its rows only from the store
        // or from a request.
        clock.advance(std::chrono::minutes(minutesLater));
        backend.server().resetRequestCounts();

        auto second = homeController();
        second->onInit();
        // Stored and fetched rows have the same ids here, so this check holds in both cases. Only
        // the request counts below tell them apart.
        QCOMPARE(shownIds(*second), fetchedShape());
        if (asks) {
            TRY_COMPARE_WITHIN(homeBuilds(), 1, 10000);
        } else {
            // That nothing is asked can only be seen by waiting: the event loop runs for half a
            // second, in which an unwanted request would be sent.
            QTest::qWait(500);
            QCOMPARE(backend.restRequests(), 0);
        }
    }

    void outageKeepsTheRowsAndTheStoredCopy()
    {
        testsupport::LocalBackend down;
        QVERIFY(down.start());
        // The server is started to get a real address and stopped once the gateway has it, so the
        // requests go to an address where it no longer answers.
        hometest::HeldGateway unreachable(down.baseUrl(), down.anonKey());
        down.stop();
        const QVariantList stored = rowsWithIds({ "kept1", "kept2" });
        // Ten minutes is stale, so the controller really tries to fetch and does not just settle
        // for the stored rows.
        storeRows(stored, 10min);
        // A failed fetch must not renew this time, or the stale rows would pass as fresh for
        // another five minutes.
        const qint64 savedAt = store->read(HomeController::kSavedKey).toLongLong();
        HomeController home(&unreachable.provider(), *store, clock, nullptr);
        home.onInit();
        run(home.externalFetchHomeRows());
        QTest::qWait(200); // the first fetch of the start, too

        QCOMPARE(shownIds(home), QStringList({ "kept1", "", "kept2" }));
        QCOMPARE(store->read(HomeController::kRowsKey), QVariant(stored));
        QCOMPARE(store->read(HomeController::kSavedKey).toLongLong(), savedAt);
    }

    void recentlyWatchedChangesRefreshOnce()
    {
        LastWatchedController lastWatched(*store, clock);
        // Rows of age zero keep onInit() from fetching, so the builds counted later come from the
        // timer.
        storeRows(rowsWithIds({ "a" }), 0ms);
        auto home = homeController(&lastWatched);
        home->onInit();
        QCOMPARE(home->recentlyWatchedTimer().interval(), 5000);
        QVERIFY(home->recentlyWatchedTimer().isSingleShot());
        QVERIFY(!home->recentlyWatchedTimer().isActive());
        clock.advance(6min); // the stored rows are stale by the time the timer runs out
        // Shortens the wait from 5000 ms to 400 ms, after the real interval has been checked
        // above.
        home->recentlyWatchedTimer().setInterval(400);

        // Ten additions 50 ms apart take about 500 ms, longer than the 400 ms interval. A timer
        // that was not restarted by each addition would run out inside the loop, and the count
        // below would not be 0.
        for (int i = 0; i < 10; ++i) {
            lastWatched.addBookmark({ { "id", i } });
            QVERIFY(home->recentlyWatchedTimer().isActive());
            QTest::qWait(50);
        }
        QCOMPARE(homeBuilds(), 0);
        QSignalSpy fetched(home.get(), &HomeController::rowsChanged);
        TRY_VERIFY_WITHIN(!fetched.isEmpty(), testsupport::kAnswerLimitMs);
        QCOMPARE(shownIds(*home), fetchedShape());
        // Longer than the interval, so a second run of the timer would show up in the count.
        QTest::qWait(600);
        QCOMPARE(homeBuilds(), 1);
    }

    // A fetch that answers after a later one has shown its rows is dropped.
    void lateAnswerOfAnOlderFetchIsDropped()
    {
        // The test holds a request for movies, so the fetch has to make one. Emptying
        // collections_cache first keeps the results of earlier builds out of the way.
        QVERIFY(backend.remove("collections_cache?id=gt.0"));
        const QVariantMap newest =
                backend.rows("movies?select=id,title&published=eq.true&order=created_at.desc.nullslast&limit=1")
                        .value(0)
                        .toMap();
        const QString id = newest.value("id").toString();
        auto home = homeController();
        QSignalSpy answered(&gateway->network(), &backendtest::HoldingNetworkAccessManager::heldAnswered);
        // Has to be set before the fetch starts, or the request could pass before it is held.
        gateway->network().holdNext("/rest/v1/movies");
        // Shared with the collector, so the outcome stays alive even if a failed check ends this
        // function before the older fetch is done.
        auto older = std::make_shared<backendtest::Outcome<void>>();
        backendtest::collect(home->externalFetchHomeRows(), older);
        QVERIFY(answered.wait(10000)); // answered with the old title, not yet seen

        // The order matters: the held answer already carries the old title, and only the fetch
        // started after this update can see the new one.
        QVERIFY(backend.update("movies?id=eq." + id, { { "title", "Renamed While Loading" } }));
        run(home->externalFetchHomeRows());
        QVERIFY(shownTitles(*home).contains("Renamed While Loading"));

        gateway->network().releaseHeld();
        TRY_VERIFY_WITHIN(older->done, 10000);
        const QString oldTitle = newest.value("title").toString();
        // Kept in a variable and checked at the end, because a failing QVERIFY returns at once and
        // would leave the movie renamed for the tests that follow.
        const bool stillNew = shownTitles(*home).contains("Renamed While Loading")
                && !shownTitles(*home).contains(oldTitle);
        const QVariantList storedRows = store->read(HomeController::kRowsKey).toList();
        QVERIFY(backend.update("movies?id=eq." + id, { { "title", oldTitle } }));
        // Clears the cache again, so rows built with the temporary title do not reach a later
        // test.
        QVERIFY(backend.remove("collections_cache?id=gt.0"));

        QVERIFY(stillNew);
        // The late answer must not reach the store either, or the old title would be back at the
        // next start.
        QVERIFY(!titlesOfRows(storedRows).contains(oldTitle));
    }
};

QTEST_GUILESS_MAIN(TestHomeController)
#include "tst_home_controller.moc"
