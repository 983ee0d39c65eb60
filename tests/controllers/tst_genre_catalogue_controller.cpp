/*
 * Tests how the film and series catalogues are loaded, cached, paged and kept through an outage,
 * mostly by running the same steps for both kinds. Controllers talk to a local test server, write
 * to a real store and read the time from a clock the tests move by hand. The request count tells
 * whether an answer came from the store or from the server. Where two loads must overlap, the
 * network layer holds one answer back until the other load is through. The server and the titles
 * added to it outlive a single test, so the order of the tests matters.
 */
#include "installed.h"
#include "services/update_service.h"
#include "catalogue_controller_fixture.h"

#include "app_lifecycle_observer.h"
#include "controllers/catalogue_refresh.h"
#include "controllers/movies_controller.h"
#include "controllers/series_controller.h"
#include "controllers/vjs_controller.h"
#include "platform/registry.h"
#include "screens/wrapper_state.h"
#include "services/shared_data_service.h"

#include <QSignalSpy>
#include <QTest>

using namespace controllertest;

namespace {

// Names that differ between the two kinds. The first four are keys of the store, mapKey is a key
// inside the record stored under dataKey, and table is where the server keeps the titles.
struct KindNames
{
    QString dataKey;
    QString dataTimeKey;
    QString genresKey;
    QString genresTimeKey;
    QString mapKey;
    QString table;
};

KindNames namesOf(bool films)
{
    if (films)
        return { "movies_data", "movies_data_time", "movies_genres", "movies_genres_time", "moviesByGenre", "movies" };
    return { "series_data", "series_data_time", "series_genres", "series_genres_time", "seriesByGenre", "series" };
}

QStringList idsOf(const QVariantList &titles)
{
    QStringList ids;
    for (const QVariant &title : titles)
        ids.append(title.toMap().value(QStringLiteral("id")).toString());
    return ids;
}

} // namespace

// Qt Test runs the slots in the order they are declared. Later tests build on titles added by
// earlier ones, and the outage test stops the server for good, so a new test belongs before it.
class TestGenreCatalogueController : public QObject
{
    Q_OBJECT

    // The shell state asks it for the process's update checker.
    testsupport::Installed<UpdateService> updates;
    CatalogueFixture fixture;

    // Returns the common base, so one test body serves both kinds. A controller made here is not
    // put in the Registry; the tests start its first load themselves with fetchAndCache.
    std::unique_ptr<GenreCatalogueController> make(bool films)
    {
        if (films)
            return std::make_unique<MoviesController>(fixture.edge(), fixture.store(), fixture.clock());
        return std::make_unique<SeriesController>(fixture.edge(), fixture.store(), fixture.clock());
    }

    // Adds the first column, so each row must give the film flag before its other values.
    void addKinds()
    {
        QTest::addColumn<bool>("films");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fixture.start());
    }

    void init()
    {
        fixture.resetStore();
        fixture.resetRequests();
    }

    // The Registry and the WrapperState hooks are shared by the whole process. Without this,
    // controllers and hooks set up by the shell test would still be there in the tests after it.
    void cleanup()
    {
        Registry::global().clear();
        WrapperState::setPreload({});
        for (int i = 0; i < WrapperState::kTabCount; ++i)
            WrapperState::setTabRefresh(i, {});
    }

    // A restart serves the stored catalogue without a request while it is
    // younger than 15 minutes.
    void restartUsesTheRecordWithinItsLifetime_data()
    {
        addKinds();
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("used");
        for (const bool films : { true, false }) {
            const char *kind = films ? "films" : "series";
            // The limit itself is already too old: 899999 ms is served from the store, 900000 ms
            // is loaded again.
            QTest::addRow("%s, 14:59.999", kind) << films << qint64(15 * 60 * 1000 - 1) << true;
            QTest::addRow("%s, 15:00", kind) << films << qint64(15 * 60 * 1000) << false;
        }
    }

    void restartUsesTheRecordWithinItsLifetime()
    {
        QFETCH(bool, films);
        QFETCH(qint64, ageMs);
        QFETCH(bool, used);
        const KindNames names = namesOf(films);
        QStringList genres;
        QVariantList dramas;
        {
            // Lives in its own block so that it is gone before the store is reopened; the lists
            // needed for the comparison are copied out first.
            auto first = make(films);
            run(first->fetchAndCache());
            genres = first->genres();
            dramas = first->titlesForGenre(QStringLiteral("Drama"));
            QVERIFY(first->holdsCatalogue());
            // The featured titles are the first ten, or fewer, of the first genre.
            QCOMPARE(first->featured(), first->titlesForGenre(genres.first()).mid(0, 10));
        }
        QVERIFY(genres.contains(QStringLiteral("Drama")));
        QVERIFY(!dramas.isEmpty());
        QCOMPARE(fixture.store().read(names.dataTimeKey).toLongLong(), fixture.clock().nowMSecs());
        // A QVariantMap gives its keys sorted, so the expected names must stand in alphabetical
        // order.
        QCOMPARE(fixture.store().read(names.dataKey).toMap().keys(),
                 QStringList({ "featured", "genres", names.mapKey, "timestamp" }));

        fixture.reopenStore();
        // Moves the time on only after the record was stamped, so the record is exactly ageMs old
        // when the second controller looks at it.
        fixture.clock().advance(std::chrono::milliseconds(ageMs));
        fixture.resetRequests();
        auto second = make(films);
        QSignalSpy loading(second.get(), &GenreCatalogueController::isLoadingChanged);
        run(second->fetchAndCache());
        // Used means no request at all and, on the next line, no flicker of the loading flag. The
        // lists below must match in both cases, since the server's titles have not changed.
        QCOMPARE(fixture.restRequests() == 0, used);
        QCOMPARE(loading.isEmpty(), used);
        QCOMPARE(second->genres(), genres);
        QCOMPARE(second->titlesForGenre(QStringLiteral("Drama")), dramas);
        QCOMPARE(second->pageForGenre(QStringLiteral("Drama")), 1);
        QVERIFY(!second->isLoadingMore(QStringLiteral("Drama")));
    }

    // The genre list is kept for an hour.
    void genreListLivesAnHour_data()
    {
        addKinds();
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("used");
        for (const bool films : { true, false }) {
            const char *kind = films ? "films" : "series";
            // As with the catalogue, the limit is excluded: 3599999 ms is still used, 3600000 ms
            // is not.
            QTest::addRow("%s, 59:59.999", kind) << films << qint64(3600 * 1000 - 1) << true;
            QTest::addRow("%s, 60:00", kind) << films << qint64(3600 * 1000) << false;
        }
    }

    void genreListLivesAnHour()
    {
        QFETCH(bool, films);
        QFETCH(qint64, ageMs);
        QFETCH(bool, used);
        const KindNames names = namesOf(films);
        // A list of one genre, shorter than what the server gives, so the controller's genres show
        // which of the two was used.
        fixture.store().write(names.genresKey, QStringList { QStringLiteral("Drama") });
        // The stamp is set back instead of moving the clock on. An age of 3600000 ms puts it
        // exactly one hour before now.
        fixture.store().write(names.genresTimeKey, fixture.clock().nowMSecs() - ageMs);
        auto controller = make(films);
        run(controller->fetchAndCache());
        QCOMPARE(controller->genres() == QStringList { QStringLiteral("Drama") }, used);
        // The store holds no catalogue record here, so the titles are loaded in both rows, even
        // when the genre list is taken from the store.
        QVERIFY(!controller->titlesForGenre(QStringLiteral("Drama")).isEmpty());
        if (!used) {
            QCOMPARE(fixture.store().read(names.genresKey).toStringList(), controller->genres());
            QCOMPARE(fixture.store().read(names.genresTimeKey).toLongLong(), fixture.clock().nowMSecs());
        }
    }

    // A controller that holds its catalogue asks nothing, whatever its age.
    void heldCatalogueAsksNothing()
    {
        auto controller = make(true);
        run(controller->fetchAndCache());
        // Two hours is past both the 15 minutes of the record and the hour of the genre list, so
        // only the catalogue in memory can explain the missing requests.
        fixture.clock().advance(2h);
        fixture.resetRequests();
        QSignalSpy anyRefresh(controller.get(), &GenreCatalogueController::anyRefreshChanged);
        run(controller->fetchAndCache());
        QCOMPARE(fixture.restRequests(), 0);
        QVERIFY(anyRefresh.isEmpty());
    }

    // A stored record that is not a catalogue is passed over: the catalogue
    // is loaded instead of staying empty for 15 minutes.
    void unreadableRecordLoadsFresh()
    {
        fixture.store().write(QStringLiteral("movies_data"), QStringLiteral("garbage"));
        // Stamped as brand new, so that age cannot be the reason for the load; the content has to
        // be.
        fixture.store().write(QStringLiteral("movies_data_time"), fixture.clock().nowMSecs());
        auto controller = make(true);
        run(controller->fetchAndCache());
        QVERIFY(controller->holdsCatalogue());
        // The text has been replaced by a proper record, so the next start can use it.
        QCOMPARE(fixture.store().read(QStringLiteral("movies_data")).typeId(), QMetaType::QVariantMap);
    }

    void loadsAreReportedToSharedData()
    {
        // Must be in the Registry before the load starts, because the controller is not handed the
        // service and reports to the one registered.
        SharedDataService *shared = Registry::global().put<SharedDataService>();
        QSignalSpy seriesLoading(shared, &SharedDataService::seriesLoadingChanged);
        auto controller = make(false);
        run(controller->fetchAndCache());
        // One change when the load starts and one when it ends.
        QCOMPARE(seriesLoading.count(), 2);
        QVERIFY(!shared->seriesLoading());
        QVERIFY(shared->seriesDataAvailable());
        QVERIFY(!shared->moviesDataAvailable());
        QCOMPARE(shared->seriesData().value(QStringLiteral("genres")).toStringList(), controller->genres());
    }

    // Choosing tab 1 or 2 asks its controller only while it holds nothing; a
    // resume without the films controller still asks the VJs.
    void shellHooksAndResumeAskByTheCacheRules()
    {
        Registry &registry = Registry::global();
        // Unlike make(), put also runs the controller's init hook, which starts a load without
        // being asked.
        auto *movies = registry.put<MoviesController>([this] {
            return std::make_unique<MoviesController>(fixture.edge(), fixture.store(), fixture.clock());
        });
        auto *series = registry.put<SeriesController>([this] {
            return std::make_unique<SeriesController>(fixture.edge(), fixture.store(), fixture.clock());
        });
        QVERIFY(movies->isLoading());   // the init hook started the first load
        CatalogueRefresh::installShellHooks();
        // Both first loads have to be over before the count is reset, or their requests would be
        // taken for ones made by the tabs.
        QVERIFY(waitFor([&] { return !movies->isLoading() && !series->isLoading(); }));
        QVERIFY(movies->holdsCatalogue() && series->holdsCatalogue());
        fixture.resetRequests();
        WrapperState shell;
        shell.onTabTapped(1);
        shell.onTabTapped(2);
        // Requests go out through the event loop, so it runs for a moment to let an unwanted one
        // reach the server and be counted.
        QTest::qWait(200);
        QCOMPARE(fixture.restRequests(), 0);

        // Takes the films controller away so that the resume below has to manage without it.
        registry.remove<MoviesController>();
        auto *vjs = registry.put<VJsController>([this] {
            return std::make_unique<VJsController>(fixture.edge(), fixture.store(), fixture.clock());
        });
        QVERIFY(waitFor([&] { return !vjs->isLoading(); }));
        // Without its time the stored VJs record no longer counts as fresh, so the resume has a
        // reason to load them although the first load has just finished.
        fixture.store().remove(QStringLiteral("vjs_data_time"));
        fixture.resetRequests();
        QSignalSpy seriesBusy(series, &GenreCatalogueController::anyRefreshChanged);
        AppWithLifecycleObserverState::refreshCachesOnAppResume();
        // Checked with no wait in between: the load has to begin within the resume call itself.
        QVERIFY(vjs->isLoading());
        QVERIFY(waitFor([&] { return !vjs->isLoading(); }));
        QVERIFY(fixture.restRequests(QStringLiteral("vjs")) > 0);
        QVERIFY(seriesBusy.isEmpty());   // it holds its catalogue
    }

    // Further pages follow the first; an empty page changes nothing and the
    // same page is asked for next time.
    void pagingStopsOnAnEmptyPage_data()
    {
        addKinds();
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("firstPage");
        // For films 13 + 45 = 58 dramas exist. The first page brings 1 to 40 and the second asks
        // for 31 to 60, which gives 31 to 58; the ten already held are skipped and 18 are added.
        // For series 5 + 30 = 35, so 20 are followed by 15.
        QTest::addColumn<int>("afterMore");
        // Films: 13 demo dramas; pages of 40, then 30 (titles 31 to 60).
        QTest::newRow("films") << true << 45 << 40 << 58;
        // Series: 5 demo dramas; pages of 20.
        QTest::newRow("series") << false << 30 << 20 << 35;
    }

    void pagingStopsOnAnEmptyPage()
    {
        QFETCH(bool, films);
        QFETCH(int, added);
        QFETCH(int, firstPage);
        QFETCH(int, afterMore);
        const QString drama = QStringLiteral("Drama");
        // Has to come before the first load, which reads the genre's first page.
        QVERIFY(fixture.addTitles(namesOf(films).table, drama, added));
        auto controller = make(films);
        run(controller->fetchAndCache());
        TitleListModel *model = controller->modelForGenre(drama);
        QCOMPARE(model->count(), firstPage);
        QCOMPARE(controller->pageForGenre(drama), 1);

        // More titles must arrive as one insertion at most, never as a reset, since a reset makes
        // an attached view drop its state and start over.
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        run(controller->loadMoreForGenre(drama));
        QCOMPARE(model->count(), afterMore);
        QCOMPARE(inserted.count(), 1);
        QVERIFY(reset.isEmpty());
        const QStringList ids = idsOf(model->items());
        // A set drops repeats, so equal sizes prove that the overlap of the film pages left no
        // title in twice.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        QCOMPARE(controller->pageForGenre(drama), 2);
        // The stored record grows with the list, so a restart gets the further pages too.
        const QVariantMap stored = fixture.store().read(namesOf(films).dataKey).toMap();
        QCOMPARE(stored.value(namesOf(films).mapKey).toMap().value(drama).toList().size(), afterMore);

        // The second round matters: it shows that the empty page was neither counted nor
        // remembered as the end, as a request goes out again. An empty page is not an error
        // either.
        for (int attempt = 0; attempt < 2; ++attempt) {
            fixture.resetRequests();
            run(controller->loadMoreForGenre(drama));
            QVERIFY(fixture.restRequests() > 0);
            QCOMPARE(model->count(), afterMore);
            QCOMPARE(controller->pageForGenre(drama), 2);
            QVERIFY(model->error().isEmpty());
        }

        // Read back from the store, the list knows its page.
        fixture.reopenStore();
        auto restarted = make(films);
        run(restarted->fetchAndCache());
        QCOMPARE(restarted->pageForGenre(drama), 2);
    }

    void secondLoadMoreOfAGenreWaitsForTheFirst()
    {
        auto controller = make(true);
        run(controller->fetchAndCache());
        const QString drama = QStringLiteral("Drama");
        fixture.resetRequests();
        auto first = std::make_shared<backendtest::Outcome<void>>();
        // Starts the load and returns without waiting for it, unlike run(), so the test can act
        // while the request is on its way. The shared outcome is filled in when the load ends.
        backendtest::collect(controller->loadMoreForGenre(drama), first);
        QVERIFY(controller->isLoadingMore(drama));
        run(controller->loadMoreForGenre(drama));   // ignored at once
        QVERIFY(controller->isLoadingMore(drama));
        QVERIFY(waitFor([&] { return first->done; }));
        QVERIFY(!controller->isLoadingMore(drama));
        // Only the first load asked (counted once it has answered, so that
        // its own request cannot arrive after the count was read).
        QCOMPARE(fixture.restRequests(), 1);
    }

    // A page that arrives after a refresh replaced the lists is dropped.
    void loadMoreAnsweredAfterARefreshIsDropped()
    {
        auto controller = make(true);
        run(controller->fetchAndCache());
        const QString drama = QStringLiteral("Drama");
        TitleListModel *model = controller->modelForGenre(drama);
        // The full first page of 40 needs the dramas added by the paging test; the 13 demo dramas
        // alone would not fill it.
        QCOMPARE(model->count(), 40);
        QSignalSpy held(&fixture.network(), &backendtest::HoldingNetworkAccessManager::heldAnswered);
        fixture.network().holdNext(QStringLiteral("/rest/v1/movies"));
        auto more = std::make_shared<backendtest::Outcome<void>>();
        backendtest::collect(controller->loadMoreForGenre(drama), more);
        // The server has answered with the page, but the controller has not seen it yet. The
        // refresh therefore runs from start to end between the request and its answer.
        QVERIFY(held.wait(10000));
        run(controller->refresh());
        fixture.network().releaseHeld();
        QVERIFY(waitFor([&] { return more->done; }));
        // Had the late page been added to the new list, there would be more than 40 titles, and
        // the page number and stored record would have moved as well.
        QCOMPARE(model->count(), 40);
        QCOMPARE(controller->pageForGenre(drama), 1);
        QCOMPARE(fixture.store().read(QStringLiteral("movies_data")).toMap()
                         .value(QStringLiteral("moviesByGenre")).toMap().value(drama).toList().size(), 40);
    }

    // A first load that ends after a newer refresh does not replace it.
    void firstLoadAnsweredAfterARefreshIsDropped()
    {
        auto controller = make(true);
        QSignalSpy held(&fixture.network(), &backendtest::HoldingNetworkAccessManager::heldAnswered);
        // Holds just the next matching request, so the requests of the refresh below pass freely.
        fixture.network().holdNext(QStringLiteral("/rest/v1/movies"));
        auto first = std::make_shared<backendtest::Outcome<void>>();
        backendtest::collect(controller->fetchAndCache(), first);
        QVERIFY(held.wait(10000));   // the genre list, as the catalogue was
        // A genre that the held answer cannot contain, as it was given before the titles were
        // added. Its presence tells the newer list from the older one.
        QVERIFY(fixture.addTitles(QStringLiteral("movies"), QStringLiteral("Zydeco"), 2));
        run(controller->refresh());
        QVERIFY(controller->genres().contains(QStringLiteral("Zydeco")));
        fixture.network().releaseHeld();
        QVERIFY(waitFor([&] { return first->done; }));
        // The same check as before the release: the late answer must not bring back the list
        // without the new genre.
        QVERIFY(controller->genres().contains(QStringLiteral("Zydeco")));
        // The overtaken load still has to clear its loading flag when it ends.
        QVERIFY(!controller->isLoading());
    }

    // Last: the back end goes away. What is held and stored stays; a first
    // start stores nothing that would hide the catalogue later.
    void outageKeepsWhatIsHeldAndStored()
    {
        // What one kind showed and had stored while the server was up, along with the controller
        // itself, which must live on into the outage.
        struct Held
        {
            std::unique_ptr<GenreCatalogueController> controller;
            QStringList genres;
            QVariantList featured, dramas;
            QVariant record, recordTime, genresTime;
        };
        std::vector<Held> kinds;
        for (const bool films : { true, false }) {
            const KindNames names = namesOf(films);
            Held held;
            held.controller = make(films);
            run(held.controller->fetchAndCache());
            held.genres = held.controller->genres();
            held.featured = held.controller->featured();
            held.dramas = held.controller->titlesForGenre(QStringLiteral("Drama"));
            held.record = fixture.store().read(names.dataKey);
            held.recordTime = fixture.store().read(names.dataTimeKey);
            held.genresTime = fixture.store().read(names.genresTimeKey);
            QVERIFY(!held.featured.isEmpty());
            // Moved because the controller is held by a unique_ptr. Films go in first, which is
            // why they are found at index 0 below and series at 1.
            kinds.push_back(std::move(held));
        }

        fixture.server().stop();
        fixture.clock().advance(2h);   // the stored genres are too old to use
        for (const bool films : { true, false }) {
            const KindNames names = namesOf(films);
            Held &held = kinds[films ? 0 : 1];
            GenreCatalogueController &controller = *held.controller;
            run(controller.refresh());
            QCOMPARE(controller.genres(), held.genres);
            QCOMPARE(controller.featured(), held.featured);
            QCOMPARE(controller.titlesForGenre(QStringLiteral("Drama")), held.dramas);
            QVERIFY(!controller.error().isEmpty());
            QVERIFY(!controller.isAnyRefreshInProgress());
            QCOMPARE(fixture.store().read(names.dataKey), held.record);
            // An unchanged time matters as much as the unchanged record: a new stamp would pass
            // off old titles as fresh for another 15 minutes.
            QCOMPARE(fixture.store().read(names.dataTimeKey), held.recordTime);
            QCOMPARE(fixture.store().read(names.genresTimeKey), held.genresTime);
            run(controller.loadMoreForGenre(QStringLiteral("Drama")));
            // A failed further page is reported on the genre's own model, while the failed refresh
            // above shows on the controller.
            QVERIFY(!controller.modelForGenre(QStringLiteral("Drama"))->error().isEmpty());
            QCOMPARE(controller.titlesForGenre(QStringLiteral("Drama")), held.dramas);
        }

        // Empties the store so that the new controllers below have neither a record nor a server
        // to draw on.
        fixture.resetStore();
        for (const bool films : { true, false }) {
            const KindNames names = namesOf(films);
            auto offline = make(films);
            run(offline->fetchAndCache());
            QVERIFY(offline->genres().isEmpty());
            QVERIFY(!offline->error().isEmpty());
            // An empty genre list stored with the current time would be taken as valid for an
            // hour, even once the server is back.
            QVERIFY(!fixture.store().contains(names.genresKey));
            QVERIFY(!fixture.store().contains(names.dataKey));
        }
    }
};

QTEST_GUILESS_MAIN(TestGenreCatalogueController)
#include "tst_genre_catalogue_controller.moc"
