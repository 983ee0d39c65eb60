/*
 * Drives a SearchController against a local catalogue, a preference store on disk and a network
 * layer that can hold back one answer. Most tests begin with started(), which waits for the
 * start-up loads, then run a search, a kind change or a page request and look at the results, the
 * paging state and the recent searches. The store and the request counters are reset before each
 * test. The outage test stops the shared server for good and has to stay the last slot, since
 * slots run in the order of their declaration.
 */
#include "catalogue_controller_fixture.h"

#include "controllers/search_controller.h"

#include <QSignalSpy>
#include <QTest>

using namespace controllertest;

namespace {

QStringList titlesOf(const QVariantList &items)
{
    QStringList titles;
    for (const QVariant &item : items)
        titles.append(item.toMap().value(QStringLiteral("title")).toString());
    return titles;
}

// In these results films carry a duration and series do not, so the key tells the kinds apart. An
// empty list satisfies the check either way, which is why kindChangeStartsAgain() looks at the
// count first.
bool allHaveDuration(const QVariantList &items, bool wanted)
{
    return std::all_of(items.cbegin(), items.cend(), [wanted](const QVariant &item) {
        return item.toMap().contains(QStringLiteral("duration")) == wanted;
    });
}

} // namespace

class TestSearchController : public QObject
{
    Q_OBJECT

    CatalogueFixture fixture;

    // A controller after its start: recent searches, trending, choices and
    // the newest titles.
    std::unique_ptr<SearchController> started()
    {
        // The names become the choices of the search in this order, with ids counted from 1:
        // "Junior" is 1, "Emmy" is 2 and "Ice P" is 3.
        auto search = std::make_unique<SearchController>(fixture.edge(), fixture.store(),
                                                         QStringList { "Junior", "Emmy", "Ice P" });
        search->onInit();
        // Both conditions are needed, because the end of loading alone does not show that the
        // trending titles have arrived. A timeout only warns, and the test that follows then fails
        // on its own checks.
        if (!waitFor([&] { return !search->isLoading() && !search->trending().isEmpty(); }))
            qWarning("the search controller did not start");
        return search;
    }

    QVariantList results(SearchController &search) { return search.results()->items(); }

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

    void startShowsTheNewestTitlesAndTheChoices()
    {
        auto search = started();
        QCOMPARE(search->results()->count(), 20);
        // The total equals the titles shown and no further page is offered, so the newest titles
        // are a closed list of 20.
        QCOMPARE(search->total(), 20);
        QVERIFY(!search->hasMore());
        QCOMPARE(search->genres().size(), 10);
        QCOMPARE(search->vjs().at(2).toMap().value("id").toString(), QStringLiteral("3"));
        QCOMPARE(search->vjs().at(1).toMap().value("name").toString(), QStringLiteral("Emmy"));
        // The choices are also written to the store under these two keys, and have to equal what
        // the controller offers.
        QCOMPARE(fixture.store().read(QStringLiteral("search_genres")).toStringList(), search->genres());
        QCOMPARE(fixture.store().read(QStringLiteral("search_vjs")).toList(), search->vjs());
        QVERIFY(search->trending().size() <= 8);
    }

    void blankTextShowsTheNewestTitles()
    {
        auto search = started();
        run(search->search(QStringLiteral("love")));
        // Text of spaces alone counts as no query: the results go back to the 20 newest titles and
        // no entry is added to the recent searches.
        run(search->search(QStringLiteral("   ")));
        QCOMPARE(search->query(), QString());
        QCOMPARE(search->results()->count(), 20);
        QCOMPARE(search->recentSearches(), QStringList { "love" });
    }

    // Recent searches: newest first, once each, at most 10, kept on disk.
    void recentSearchesAreKept()
    {
        auto search = started();
        run(search->search(QStringLiteral("drama")));
        run(search->search(QStringLiteral("drama")));
        QCOMPARE(search->recentSearches(), QStringList { "drama" });
        // Ten more queries fill the list of ten, so "drama", the oldest, drops out and "q10"
        // stands first.
        for (int i = 1; i <= 10; ++i)
            run(search->search(QStringLiteral("q%1").arg(i)));
        QCOMPARE(search->recentSearches().size(), 10);
        QCOMPARE(search->recentSearches().first(), QStringLiteral("q10"));
        QVERIFY(!search->recentSearches().contains(QStringLiteral("drama")));
        // A query that matches nothing is still answered and kept.
        QCOMPARE(search->results()->count(), 0);
        QCOMPARE(search->total(), 0);

        // Reopening the store makes the second controller read the searches from disk and not from
        // what the first one left in memory.
        fixture.reopenStore();
        auto restarted = started();
        QCOMPARE(restarted->recentSearches(), search->recentSearches());
        restarted->clearRecentSearches();
        QVERIFY(restarted->recentSearches().isEmpty());
        // Clearing removes the key itself and does not store an empty list under it.
        QVERIFY(!fixture.store().contains(QStringLiteral("recent_searches")));
    }

    // A filtered search that fails falls back on the simple search, of the
    // chosen kind only.
    void failedSearchFallsBackOnTheSimpleOne()
    {
        auto search = started();
        search->setContentType(QStringLiteral("movies"));
        // Setting the kind starts a load of its own. It has to end before the filters are set, so
        // that the results checked below come from the search.
        QVERIFY(waitFor([&] { return !search->isLoading(); }));
        // A year that is not a number makes the filtered request fail, which forces the fallback.
        search->setFilters({}, QStringLiteral("not a year"), {}, QStringLiteral("relevance"));
        run(search->search(QStringLiteral("love")));
        QVERIFY(search->results()->count() > 0);
        QVERIFY(allHaveDuration(results(*search), true));
        // The simple search has no further pages, so the total is just what was found, and
        // loadMore() below sends no request.
        QCOMPARE(search->total(), search->results()->count());
        QVERIFY(!search->hasMore());
        fixture.resetRequests();
        run(search->loadMore());
        QCOMPARE(fixture.restRequests(), 0);
        QCOMPARE(search->page(), 1);
    }

    void kindChangeStartsAgain()
    {
        auto search = started();
        search->setContentType(QStringLiteral("series"));
        QCOMPARE(search->page(), 1);
        QVERIFY(waitFor([&] { return !search->isLoading(); }));
        QVERIFY(search->results()->count() > 0);
        QVERIFY(allHaveDuration(results(*search), false));
        QCOMPARE(search->query(), QString());
    }

    void loadMoreOnlyWithAFurtherPageAndNothingLoading()
    {
        auto search = started();
        run(search->search(QStringLiteral("e")));
        QVERIFY(search->hasMore());
        const QVariantList first = results(*search);

        // Held by a shared pointer, so the running call and the test both keep the outcome alive
        // until it is done.
        auto pending = std::make_shared<backendtest::Outcome<void>>();
        // Started without waiting, so loadMore() meets a search in progress. It has to return at
        // once and leave the page at 1.
        backendtest::collect(search->search(QStringLiteral("a")), pending);
        QVERIFY(search->isLoading());
        run(search->loadMore());
        QCOMPARE(search->page(), 1);
        QVERIFY(waitFor([&] { return pending->done; }));

        // The search for "a" has replaced the results, so "e" is searched again to get back to a
        // first page with more to follow.
        run(search->search(QStringLiteral("e")));
        QSignalSpy inserted(search->results(), &QAbstractItemModel::rowsInserted);
        run(search->loadMore());
        QCOMPARE(search->page(), 2);
        QCOMPARE(inserted.count(), 1);
        QVERIFY(!search->hasMore());
        // The first page still leads the list unchanged, so page 2 was appended and nothing was
        // reordered or loaded again.
        QCOMPARE(results(*search).mid(0, first.size()), first);
        fixture.resetRequests();
        run(search->loadMore());
        QCOMPARE(search->page(), 2);
        QCOMPARE(fixture.restRequests(), 0);
    }

    void suggestionsNeedTwoCharacters()
    {
        auto search = started();
        fixture.resetRequests();
        // One character is too short: the list stays empty and no request is sent.
        run(search->getSuggestions(QStringLiteral("d")));
        QVERIFY(search->suggestions().isEmpty());
        QCOMPARE(fixture.restRequests(), 0);
        run(search->getSuggestions(QStringLiteral("dra")));
        QVERIFY(fixture.restRequests() > 0);
        QCOMPARE(search->suggestions().last(), QStringLiteral("Drama"));
    }

    // Only the newest request's answer is applied: a search answered after
    // a newer one, a page answered after a kind change, suggestions
    // answered after newer ones.
    void olderAnswersAreDropped_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("search") << "search";
        QTest::newRow("load more, then kind") << "kind";
        QTest::newRow("suggestions") << "suggestions";
    }

    void olderAnswersAreDropped()
    {
        QFETCH(QString, what);
        auto search = started();
        if (what == QLatin1String("kind")) {
            run(search->search(QStringLiteral("e")));
            // Without a further page loadMore() would send nothing, and the wait for the held
            // answer below would time out.
            QVERIFY(search->hasMore());
        }
        QSignalSpy held(&fixture.network(), &backendtest::HoldingNetworkAccessManager::heldAnswered);
        // Set before the older call starts, so that its films request is the one held.
        fixture.network().holdNext(QStringLiteral("/rest/v1/movies"));
        auto older = std::make_shared<backendtest::Outcome<void>>();
        if (what == QLatin1String("search"))
            backendtest::collect(search->search(QStringLiteral("love")), older);
        else if (what == QLatin1String("kind"))
            backendtest::collect(search->loadMore(), older);
        else
            backendtest::collect(search->getSuggestions(QStringLiteral("lo")), older);
        // The older request must have its answer waiting before the newer one starts. Otherwise
        // the hold could catch the newer request instead.
        QVERIFY(held.wait(10000));

        if (what == QLatin1String("search")) {
            run(search->search(QStringLiteral("drama")));
        } else if (what == QLatin1String("kind")) {
            search->setContentType(QStringLiteral("series"));
            QVERIFY(waitFor([&] { return !search->isLoading(); }));
        } else {
            run(search->getSuggestions(QStringLiteral("dra")));
        }
        // What the newer request produced is recorded before the release, so a late answer that
        // overwrites it shows as a difference.
        const QVariantList newer = results(*search);
        const QStringList newerSuggestions = search->suggestions();
        fixture.network().releaseHeld();
        // The older call still runs to its end although its answer is dropped; a caller waiting
        // for it is not left hanging.
        QVERIFY(waitFor([&] { return older->done; }));

        QCOMPARE(titlesOf(results(*search)), titlesOf(newer));
        QCOMPARE(search->suggestions(), newerSuggestions);
        QVERIFY(!search->isLoading());
        if (what == QLatin1String("search")) {
            QCOMPARE(search->query(), QStringLiteral("drama"));
            // The replaced search leaves no trace in the recent searches either.
            QVERIFY(!search->recentSearches().contains(QStringLiteral("love")));
        } else if (what == QLatin1String("kind")) {
            QCOMPARE(search->page(), 1);
            QVERIFY(allHaveDuration(results(*search), false));
        } else {
            QCOMPARE(search->suggestions().last(), QStringLiteral("Drama"));
        }
    }

    // Last: the back end goes away; the results say so.
    void outageLeavesAnErrorNotAHang()
    {
        auto search = started();
        fixture.server().stop();
        run(search->search(QStringLiteral("love")));
        QCOMPARE(search->results()->count(), 0);
        QVERIFY(!search->results()->error().isEmpty());
        QVERIFY(!search->isLoading());
        // A search that failed is not kept, unlike one that was answered with no matches, which
        // recentSearchesAreKept() expects in the list.
        QVERIFY(!search->recentSearches().contains(QStringLiteral("love")));
    }
};

QTEST_GUILESS_MAIN(TestSearchController)
#include "tst_search_controller.moc"
