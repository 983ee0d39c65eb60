// A row screen's list against the demo catalogue: the source chosen from
// the id, pages appended in order, paging that stops on an empty page, a
// refresh that drops the answer of the load it replaced, an outage, and the
// row routes that own the lists.
#include "platform/dialog_service.h"
#include "waits.h"
#include "installed.h"
#include "held_gateway.h"

#include "../backend/task_runner.h"
#include "../providers/catalogue_fixture.h"

#include "app.h"
#include "controllers/list_controller.h"
#include "platform/navigator.h"
#include "platform/registry.h"

#include <QSignalSpy>
#include <QTest>

using backendtest::run;
using cataloguetest::dataOf;
using cataloguetest::idsOf;
using Source = ListController::Source;

// Test data columns keep their values behind the meta-type system, so the enum has to be declared
// to it before QTest::addColumn and QFETCH can carry it. The macro belongs at global scope, which
// is why it stands outside the unnamed namespace below.
Q_DECLARE_METATYPE(ListController::Source)

namespace {

// A list reports itself as loading from construction on, before onReady() has run, so a wait on
// this cannot succeed early on a list that has not started yet.
bool settled(const ListController &list)
{
    return !list.isLoading();
}

} // namespace

// The tests drive real ListController objects over HTTP against one local back end that the whole
// class shares. Expected titles are either asked from the provider directly or come from rows a
// test inserts itself. Such rows have to be removed again by the test, because the back end is not
// restarted between slots.
class TestListController : public QObject
{
    Q_OBJECT

private:
    // What the code under test reaches without a composition root.
    testsupport::Installed<DialogService> m_dialogs;
    // Built from m_dialogs, so it has to be declared after it: members are constructed in
    // declaration order and destroyed in reverse.
    testsupport::Installed<Navigator> m_navigator { m_dialogs };

    cataloguetest::CatalogueBackend backend;
    // Created in initTestCase(), because the server's address is needed for it. Declared after the
    // back end, so it is destroyed first.
    std::unique_ptr<hometest::HeldGateway> gateway;

    // Starts a list as a screen would and waits up to ten seconds for its first load. The wait
    // macro sits in a lambda, so that a bare return on failure leaves the lambda and not this
    // function, which has to return a value. After a timeout the caller still receives the list.
    std::unique_ptr<ListController> loaded(const QString &id)
    {
        auto list = std::make_unique<ListController>(id, &gateway->provider());
        list->onReady();
        [&] { TRY_VERIFY_WITHIN(settled(*list), 10000); }();
        return list;
    }

    // A category collection of `count` published films of its own, for rows longer than a page.
    QString longRow(int count)
    {
        // The films are created one minute apart, which makes their order unambiguous: of 120
        // films, "Long 0" is dated 00:00 and "Long 119" 01:59, so the newest has the highest
        // number.
        QVariantList films;
        for (int i = 0; i < count; ++i) {
            films.append(QVariantMap { { "title", QStringLiteral("Long %1").arg(i) },
                                       { "published", true },
                                       { "category", "long-row" },
                                       { "created_at", QDateTime(QDate(2002, 1, 1), QTime(0, 0), Qt::UTC)
                                                               .addSecs(60 * i)
                                                               .toString(Qt::ISODate) } });
        }
        // An insert that came back short yields an empty id. Callers check for that before they
        // build a list from it.
        if (backend.insert("movies", films).size() != count)
            return {};
        // The category in content_type_id is the one the films above carry, and that is what ties
        // them to this collection. If the insert returns no row, value(0) gives an empty id as
        // well.
        return idsOf(backend.insert("collections", { QVariantMap { { "name", "Long row" },
                                                                   { "context", "movies" },
                                                                   { "content_type", "category" },
                                                                   { "content_type_id", "long-row" },
                                                                   { "active", true },
                                                                   { "order", 70 } } }))
                .value(0);
    }

    // Undoes longRow(): the films are found by their category, so their number need not be known.
    // Tests call this before their closing comparisons, because a failed QCOMPARE returns from the
    // slot at once and would skip a removal placed after it.
    void removeLongRow(const QString &collection)
    {
        backend.remove("collections?id=eq." + collection);
        backend.remove("movies?category=eq.long-row");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(backend.start());
        // The order matters: the base address is read from the server, so the server has to be
        // started first.
        gateway = std::make_unique<hometest::HeldGateway>(backend.server().baseUrl(), backend.server().anonKey());
    }

    // Runs before each data row, so a test may compare request counts with absolute numbers.
    void init() { backend.server().resetRequestCounts(); }

    void sourceFollowsTheId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<Source>("source");
        QTest::addColumn<QString>("argument");
        QTest::newRow("digits: a collection") << "12" << Source::Collection << "12";
        QTest::newRow("films of a genre") << "movies/genre/Drama" << Source::MoviesOfGenre << "Drama";
        // An empty genre still belongs to the genre source and is not taken for a named list;
        // firstPageOfEachSource() loads the same id as films of every genre.
        QTest::newRow("films of no genre") << "movies/genre/" << Source::MoviesOfGenre << "";
        // The argument repeats the prefix text. Removing each occurrence would leave "x", while
        // removing the leading one leaves "movies/genre/x".
        QTest::newRow("prefix removed once")
                << "movies/genre/movies/genre/x" << Source::MoviesOfGenre << "movies/genre/x";
        QTest::newRow("series of a genre") << "series/genre/Sci-Fi & Fantasy" << Source::SeriesOfGenre
                                           << "Sci-Fi & Fantasy";
        QTest::newRow("a named list") << "trending" << Source::NamedList << "trending";
        QTest::newRow("digits and more") << "12a" << Source::NamedList << "12a";
        // A conversion to a number would accept this id, but a sign is not a digit, so it counts
        // as a name.
        QTest::newRow("a signed number") << "-12" << Source::NamedList << "-12";
        // The empty id contains no character that is not a digit, so a check that looks for such
        // characters alone would call it a collection.
        QTest::newRow("empty") << "" << Source::NamedList << "";
    }

    void sourceFollowsTheId()
    {
        QFETCH(QString, id);
        QFETCH(Source, source);
        QFETCH(QString, argument);
        QCOMPARE(ListController::sourceOf(id), source);
        QCOMPARE(ListController::argumentOf(id), argument);
    }

    void firstPageOfEachSource_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("expected");
        // The expected ids are asked from the provider while the rows are built, so the test does
        // not repeat the demo data. Note the argument order: 20 titles of page 1 are 20, 1 for
        // films but 1, 20 for series.
        EdgeProvider &provider = backend.provider();
        QTest::newRow("collection") << "1" << idsOf(dataOf(run(provider.getCollection("1", 1))));
        QTest::newRow("films of a genre") << "movies/genre/Drama"
                                          << idsOf(run(provider.getMoviesByGenre("Drama", 20, 1)));
        QTest::newRow("films of every genre") << "movies/genre/" << idsOf(run(provider.getMoviesByGenre("", 20, 1)));
        QTest::newRow("series of a genre") << "series/genre/Drama"
                                           << idsOf(run(provider.getSeriesByGenre("Drama", 1, 20)));
        QTest::newRow("named list") << "trending" << idsOf(dataOf(run(provider.getPagedRoute("trending", 1, ""))));
    }

    void firstPageOfEachSource()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, expected);
        // Without this, a source that returns nothing on both sides would compare equal and pass.
        QVERIFY(!expected.isEmpty());
        auto list = loaded(id);
        QCOMPARE(idsOf(list->titles().items()), expected);
        QCOMPARE(list->page(), 1);
        QCOMPARE(list->titles().error(), QString());
    }

    void collectionLoadWritesItsLines()
    {
        const QString name = backend.rows("collections?select=name&id=eq.1").value(0).toMap().value("name").toString();
        // The capture has to begin before the list is made, since the first of the expected lines
        // is written as the load starts.
        cataloguetest::StdoutCapture output;
        auto list = loaded("1");
        const QString log = output.text();
        QVERIFY2(log.contains("ListController: Fetching collection data for ID: 1, page: 1\n"), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("ListController: Collection \"%1\" loaded with %2 items\n")
                                      .arg(name)
                                      .arg(list->titles().count())),
                 qPrintable(log));
    }

    void missingCollectionAsksForPageOneAgain()
    {
        cataloguetest::StdoutCapture output;
        auto list = loaded("4040");
        // A failed load does not advance the page. It stays at 0, so the next request is for 0 +
        // 1, page 1 again.
        QCOMPARE(list->page(), 0);
        QCOMPARE(list->titles().count(), 0);
        QCOMPARE(list->titles().error(), QStringLiteral("Not Found"));
        run(list->onScrollReached());
        const QString log = output.text();
        QVERIFY2(log.contains("ListController: Collection fetch failed: Not Found, Body: "
                              "{\"error\":\"Collection not found\"}\n"),
                 qPrintable(log));
        // One line comes from the first load in loaded(), the other from the scroll.
        QCOMPARE(log.count("Fetching collection data for ID: 4040, page: 1\n"), 2);
        QCOMPARE(list->page(), 0);
    }

    // The films of a genre fit on one page: the next one is empty, appends
    // nothing, and is asked for again at the next scroll.
    void pagingStopsOnAnEmptyPage()
    {
        auto list = loaded("movies/genre/Drama");
        const QStringList firstPage = idsOf(list->titles().items());
        // The first page has to be shorter than a full page for the test to mean anything: only
        // then is it certain that page 2 is empty.
        QVERIFY(firstPage.size() > 0 && firstPage.size() < ListController::kGenrePageSize);
        // Created after the first page has arrived, so it records later insertions alone and is
        // expected to stay at zero.
        QSignalSpy inserted(list->items(), &QAbstractItemModel::rowsInserted);
        for (int scroll = 1; scroll <= 2; ++scroll) {
            // The counter is reset on each pass, so the second scroll has to cause a request of
            // its own and cannot pass on the one made by the first.
            backend.server().resetRequestCounts();
            list->scrolled(90, 100);
            TRY_VERIFY_WITHIN(settled(*list), 10000);
            QVERIFY(backend.server().requestCount("/rest/v1/movies") > 0);
        }
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(idsOf(list->titles().items()), firstPage);
        QCOMPARE(list->page(), 1);
    }

    void scrollingLoadsPagesInOrder_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<bool>("loads");
        // The load point is 75 % of the extent, inclusive: 75 of 100 loads and 74 does not. An
        // offset of 101 lies beyond the extent, as when a view is pulled past its end, and is
        // ignored.
        QTest::newRow("at 75 %") << qreal(75) << true;
        QTest::newRow("below 75 %") << qreal(74) << false;
        QTest::newRow("pulled past the end") << qreal(101) << false;
    }

    void scrollingLoadsPagesInOrder()
    {
        QFETCH(qreal, offset);
        QFETCH(bool, loads);
        // 120 films make pages of 50, 50 and 20. The first load and two scrolls therefore end at
        // page 3 with every film shown.
        const QString collection = longRow(120);
        QVERIFY(!collection.isEmpty());
        auto list = loaded(collection);
        QCOMPARE(list->titles().count(), 50);
        QSignalSpy inserted(list->items(), &QAbstractItemModel::rowsInserted);
        list->scrolled(offset, 100);
        TRY_VERIFY_WITHIN(settled(*list), 10000);
        if (loads) {
            // The second scroll has to wait until the first one's page is in, since a scroll
            // during a load does nothing.
            list->scrolled(offset, 100);
            TRY_VERIFY_WITHIN(settled(*list), 10000);
        }
        // Titles and count are copied before the rows are removed from the back end, so the
        // comparisons below can run after the removal.
        const QVariantList titles = list->titles().items();
        const int count = list->titles().count();
        removeLongRow(collection);

        QCOMPARE(count, loads ? 120 : 50);
        QCOMPARE(list->page(), loads ? 3 : 1);
        QCOMPARE(inserted.count(), loads ? 2 : 0); // each page its own insertion at the end
        if (loads) {
            // Argument 1 of rowsInserted is the first new row. The first page fills rows 0 to 49,
            // so page 2 has to start at 50.
            QCOMPARE(inserted.at(0).at(1).toInt(), 50);
            // Newest first, row 0 is "Long 119", so row 50 is 119 - 50 = 69.
            QCOMPARE(titles.at(50).toMap().value("title").toString(), QStringLiteral("Long 69")); // newest first
        }
    }

    // A view the titles do not fill (nothing to scroll), or one standing at
    // the load point, asks for the next page without a scroll.
    void aViewNotFilledLoadsTheNextPage_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<qreal>("maxExtent");
        QTest::addColumn<bool>("loads");
        // With an extent of 0 no scroll can ever happen, so this case has to load although its
        // offset is 0. The other two rows follow the 75 % rule: 80 of 100 loads, 10 of 100 does
        // not.
        QTest::newRow("nothing to scroll") << qreal(0) << qreal(0) << true;
        QTest::newRow("at the load point") << qreal(80) << qreal(100) << true;
        QTest::newRow("short of the load point") << qreal(10) << qreal(100) << false;
    }

    void aViewNotFilledLoadsTheNextPage()
    {
        QFETCH(qreal, offset);
        QFETCH(qreal, maxExtent);
        QFETCH(bool, loads);
        const QString collection = longRow(70);
        QVERIFY(!collection.isEmpty());
        auto list = loaded(collection);
        QCOMPARE(list->titles().count(), 50);
        // One call may bring one page: 70 films are 50 and then 20, so the count ends at 70 or
        // stays at 50.
        list->fillView(offset, maxExtent);
        TRY_VERIFY_WITHIN(settled(*list), 10000);
        const int count = list->titles().count();
        removeLongRow(collection);
        QCOMPARE(count, loads ? 70 : 50);
    }

    // After a page that brought nothing (the end, or a failure) a view that
    // cannot scroll stops asking; a scroll still asks again.
    void aViewNotFilledStopsAtTheEndAndAtAFailure_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("nextPageLine");
        QTest::addColumn<int>("asksBeforeStopping");
        // The genre's first page is good, so the first fillView() asks for page 2, finds it empty
        // and the next two calls stay silent: one ask. For the missing collection the first load
        // has already failed inside loaded(), so no ask follows at all.
        QTest::newRow("the end") << "movies/genre/Drama" << "Fetching movies for genre: Drama, page: 2\n" << 1;
        QTest::newRow("a failure") << "4040" << "Fetching collection data for ID: 4040, page: 1\n" << 0;
    }

    void aViewNotFilledStopsAtTheEndAndAtAFailure()
    {
        QFETCH(QString, id);
        QFETCH(QString, nextPageLine);
        QFETCH(int, asksBeforeStopping);
        auto list = loaded(id);
        const QStringList firstPage = idsOf(list->titles().items());
        // Begun after loaded() returned, so the line of the first load is not counted. That
        // matters for the missing collection, whose next request writes the very same line.
        cataloguetest::StdoutCapture output;
        for (int i = 0; i < 3; ++i) {
            list->fillView(0, 0);
            TRY_VERIFY_WITHIN(settled(*list), 10000);
        }
        const QString log = output.text();
        QVERIFY2(log.count(nextPageLine) == asksBeforeStopping, qPrintable(log));
        QCOMPARE(idsOf(list->titles().items()), firstPage);
        // A scroll asks again.
        cataloguetest::StdoutCapture scrolled;
        // 90 of 100 is past the load point, and a real scroll lifts the stop that fillView() keeps
        // to. The line is expected exactly once, in a second capture that starts at zero.
        list->scrolled(90, 100);
        TRY_VERIFY_WITHIN(settled(*list), 10000);
        const QString again = scrolled.text();
        QVERIFY2(again.count(nextPageLine) == 1, qPrintable(again));
    }

    void scrollWhileLoadingDoesNothing()
    {
        ListController list("1", &gateway->provider());
        QVERIFY(list.isLoading()); // before the first load starts, too
        list.onReady();
        // Both ways in are tried while the first load is under way, the scroll position and the
        // direct call. A single collections request at the end shows that neither of them started
        // a load.
        list.scrolled(90, 100);
        run(list.onScrollReached());
        TRY_VERIFY_WITHIN(settled(list), 10000);
        QCOMPARE(backend.server().requestCount("/rest/v1/collections"), 1);
    }

    void refreshStartsOverFromPageOne()
    {
        const QString collection = longRow(120);
        QVERIFY(!collection.isEmpty());
        auto list = loaded(collection);
        // Two direct calls take the list to page 3 and 120 titles, so a refresh that forgot to
        // clear the list or to reset the page would show in the count or the page.
        run(list->onScrollReached());
        run(list->onScrollReached());
        QCOMPARE(list->page(), 3);
        run(list->refreshData());
        const int count = list->titles().count();
        removeLongRow(collection);
        QCOMPARE(list->page(), 1);
        QCOMPARE(count, 50);
    }

    // A refresh while the first page is on its way: the late page is dropped
    // instead of being appended to the new list.
    void pageOfAReplacedListIsDropped()
    {
        ListController list("1", &gateway->provider());
        QSignalSpy answered(&gateway->network(), &backendtest::HoldingNetworkAccessManager::heldAnswered);
        // The hold has to be set before onReady() sends the request. It applies to the next
        // matching request, so the refresh further down passes freely.
        gateway->network().holdNext("/rest/v1/collections");
        list.onReady();
        // Waits until the server has answered the held request. From here on the first load hangs
        // on an answer that has been produced but not delivered.
        QVERIFY(answered.wait(10000));
        run(list.refreshData());
        const QStringList refreshed = idsOf(list.titles().items());
        QVERIFY(!refreshed.isEmpty());

        gateway->network().releaseHeld();
        QTest::qWait(300);
        // One films request belongs to the refresh. The other is sent by the replaced load, which
        // goes on from its released collection to its films, so the answer to be dropped really is
        // on its way.
        TRY_COMPARE_WITHIN(backend.server().requestCount("/rest/v1/movies"), 2, 10000);
        // A dropped page leaves no sign to wait for, so the test gives the last answer time to
        // arrive before it checks that nothing changed.
        QTest::qWait(200);
        QCOMPARE(idsOf(list.titles().items()), refreshed);
        QCOMPARE(list.page(), 1);
        QVERIFY(!list.isLoading());
    }

    void outageKeepsWhatIsShown()
    {
        // A server of its own, because it is stopped halfway and the shared one is still needed by
        // the tests after this.
        testsupport::LocalBackend server;
        QVERIFY(server.start());
        hometest::HeldGateway unreachable(server.baseUrl(), server.anonKey());
        ListController list("trending", &unreachable.provider());
        list.onReady();
        TRY_VERIFY_WITHIN(settled(list), 10000);
        const QStringList shown = idsOf(list.titles().items());
        QVERIFY(!shown.isEmpty());
        server.stop();

        // The failed page leaves the titles and page 1 in place. The error is set beside them, and
        // loading ends so that a later scroll can try again.
        run(list.onScrollReached());
        QCOMPARE(idsOf(list.titles().items()), shown);
        QCOMPARE(list.page(), 1);
        QVERIFY(!list.titles().error().isEmpty());
        QVERIFY(!list.isLoading());
    }

    // Each row route owns the list of its tag while a route that uses it is open.
    void rowRoutesOwnTheirLists_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("source");
        QTest::newRow("home row") << "/home-row/7" << "home_row_7" << "7";
        QTest::newRow("named home row") << "/home-row/trending" << "home_row_trending" << "trending";
        // The route is percent-encoded, %20 for a space and %26 for an ampersand. Both the tag and
        // the list's id carry the decoded genre.
        QTest::newRow("films of a genre") << "/movie-row/Sci-Fi%20%26%20Fantasy" << "movie_row_Sci-Fi & Fantasy"
                                          << "movies/genre/Sci-Fi & Fantasy";
        QTest::newRow("series of a genre") << "/series-row/Drama" << "series_row_Drama" << "series/genre/Drama";
    }

    void rowRoutesOwnTheirLists()
    {
        QFETCH(QString, route);
        QFETCH(QString, tag);
        QFETCH(QString, source);
        // The routes are opened by name and are handed no gateway, so it is registered before they
        // are defined and pushed.
        backend.gateway().registerGlobally();
        Registry &registry = Registry::global();
        Navigator &navigator = Navigator::instance();
        navigator.reset();
        RudavizEZAriziAppState::defineRoutes();
        QVERIFY(navigator.pushNamed("/"));

        QVERIFY(navigator.pushNamed(route));
        ListController *list = registry.tryFind<ListController>(tag);
        QVERIFY(list);
        QCOMPARE(list->id(), source);
        TRY_VERIFY_WITHIN(settled(*list), 10000); // its first page was asked for
        // The same row opened again above a details page shares the list.
        QVERIFY(navigator.pushNamed("/movie-details/1"));
        QVERIFY(navigator.pushNamed(route));
        // The same pointer shows that the second route took over the existing list and did not
        // replace it under the same tag.
        QCOMPARE(registry.tryFind<ListController>(tag), list);
        // The stack is home, row, details, row. The first pop closes the upper row route and the
        // list has to survive, since the lower one still uses it. The second closes the details
        // page, the third the lower row, and with that last user the list leaves the registry.
        QVERIFY(navigator.maybePop());
        QCOMPARE(registry.tryFind<ListController>(tag), list);
        QVERIFY(navigator.maybePop());
        QVERIFY(navigator.maybePop());
        QVERIFY(!registry.isRegistered<ListController>(tag));
        // Navigator and registry are global, so both are emptied for the next data row; the routes
        // go first, while the registry they use is still filled.
        navigator.reset();
        registry.clear();
    }
};

// Provides an event loop without a GUI, which is enough for network answers and signals. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestListController)
#include "tst_list_controller.moc"
