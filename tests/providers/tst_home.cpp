// Home rows with the back end's shared cache, collection pages and the named
// lists of whole rows, against the demo catalogue.
#include "catalogue_fixture.h"

#include <QDateTime>
#include <QJsonArray>
#include <QtTest>

using namespace cataloguetest;

namespace {

// Starts with "select", so it goes directly after the "?" of a query, and further filters are
// appended with "&". The published filter is part of it, which keeps unpublished titles out of the
// expected ids.
const QString titleIds = QStringLiteral("select=id&published=eq.true");

// Counts back from the current UTC time, so minutesAgo(16) lies 960 seconds in the past. Working
// in UTC keeps the result independent of the machine's time zone.
QString minutesAgo(int minutes)
{
    return QDateTime::currentDateTimeUtc().addSecs(-60 * minutes).toString(Qt::ISODateWithMs);
}

// Compares ids as text, so a numeric id in a row matches the string that a test passes. An empty
// map means no such row, which the callers read as "not shown".
QVariantMap rowWithId(const QVariantList &rows, const QString &id)
{
    for (const QVariant &row : rows) {
        if (row.toMap().value(QStringLiteral("id")).toString() == id)
            return row.toMap();
    }
    return {};
}

} // namespace

// One back end serves the whole class, so tests must not leave traces: cleanup() empties the home
// cache, and tests that add collections or films remove them again themselves.
class CatalogueHome : public QObject
{
    Q_OBJECT

    CatalogueBackend backend;

    QVariantList homeRows()
    {
        const EdgeResponse response = run(backend.provider().getHome());
        // QVERIFY2 leaves the enclosing function with a bare return, which would not compile in a
        // function that returns a list. The lambda takes that return instead: the failure is
        // recorded, and homeRows() goes on to hand back what the body holds.
        [&] { QVERIFY2(response.isSuccess(), qPrintable(response.body.value("error").toString())); }();
        return dataOf(response);
    }

    // The ids keep the order in which the back end gives them, so comparing with this list checks
    // sorting as well as selection. An empty query means no titles expected and sends no request.
    QStringList expectedIds(const QString &query) const
    {
        return query.isEmpty() ? QStringList() : idsOf(backend.rows(query));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(backend.start()); }

    // Runs after each test and each data row. Without it, home rows stored by one test could be
    // served to the next and hide what that one changed. The filter matches positive ids, so it
    // also removes the row with id 2 that failedCacheWriteStillAnswersTheRows() inserts.
    void cleanup() { backend.remove(QStringLiteral("collections_cache?id=gt.0")); }

    void rowsOfEveryKind_data()
    {
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QString>("expected"); // a service read, or "" for a row without titles
        // A home row shows at most 30 titles, newest first, with undated ones at the end.
        // Collection pages use a window of 50 instead.
        const QString newest = QStringLiteral("&order=created_at.desc.nullslast&limit=30");
        QTest::newRow("popular films") << "1" << "movies?" + titleIds + newest;
        QTest::newRow("latest series") << "2" << "series?" + titleIds + newest;
        // Creation time decides first here too. Views matter only between films with the same
        // time.
        QTest::newRow("trending, ties by views")
                << "3" << "movies?" + titleIds + "&order=created_at.desc.nullslast,views.desc.nullslast&limit=30";
        QTest::newRow("category") << "4" << "movies?" + titleIds + "&category=eq.local" + newest;
        QTest::newRow("vj") << "5" << "movies?" + titleIds + "&vj=eq.2" + newest;
        // The expected order comes from the creation time, not from the sequence of ids in the
        // filter.
        QTest::newRow("featured, unpublished left out")
                << "6" << "movies?" + titleIds + "&id=in.(3,42,14,27,1)" + newest;
        QTest::newRow("featured series") << "7" << "series?" + titleIds + "&id=in.(4,1,9,8)" + newest;
        QTest::newRow("empty kind is featured") << "8" << "movies?" + titleIds + "&id=in.(20,5,33)" + newest;
        QTest::newRow("unknown kind") << "9" << "";
        QTest::newRow("featured without content") << "11" << "";
        QTest::newRow("series of a category") << "12" << "series?" + titleIds + "&category=eq.kids" + newest;
    }

    void rowsOfEveryKind()
    {
        QFETCH(QString, collection);
        QFETCH(QString, expected);
        const QVariantMap row = rowWithId(homeRows(), collection);
        // Without this check, the kinds expected to have no titles would also pass if their row
        // were missing from the home answer altogether.
        QVERIFY(!row.isEmpty());
        QCOMPARE(row.value("title").toString(),
                 backend.rows("collections?select=name&id=eq." + collection).value(0).toMap().value("name").toString());
        QCOMPARE(idsOf(row.value("data").toList()), expectedIds(expected));
    }

    void rowsFollowTheActiveCollectionsInOrder()
    {
        const QStringList active = idsOf(backend.rows("collections?select=id&active=eq.true&order=order.asc"));
        QCOMPARE(idsOf(homeRows()), active);
        // Guards the comparison above against a change in the demo data: collections 10 and 13
        // must be inactive, or the test would no longer show that inactive ones are left out.
        QVERIFY(!active.contains("10") && !active.contains("13"));
    }

    // Collection 2 holds the latest series. The loops check each season and episode that is
    // present, but they would pass on empty lists too, so the named series at the end proves that
    // there was something to check.
    void seriesCarryOnlyPublishedSeasonsAndEpisodes()
    {
        const QVariantList series = rowWithId(homeRows(), "2").value("data").toList();
        QVariantMap kampalaNights;
        for (const QVariant &item : series) {
            QList<int> seasonOrders;
            for (const QVariant &season : item.toMap().value("seasons").toList()) {
                QCOMPARE(season.toMap().value("published").toBool(), true);
                seasonOrders.append(season.toMap().value("order").toInt());
                QList<int> episodeOrders;
                for (const QVariant &episode : season.toMap().value("episodes").toList()) {
                    QCOMPARE(episode.toMap().value("published").toBool(), true);
                    episodeOrders.append(episode.toMap().value("order").toInt());
                }
                // Episodes run in ascending order within their season.
                QVERIFY(std::is_sorted(episodeOrders.begin(), episodeOrders.end()));
            }
            // Read from the back, the orders must ascend, so seasons run from the highest to the
            // lowest, for example 3, 2, 1. This is the opposite of the episodes.
            QVERIFY(std::is_sorted(seasonOrders.rbegin(), seasonOrders.rend()));
            if (item.toMap().value("title") == "Kampala Nights")
                kampalaNights = item.toMap();
        }
        const QVariantList seasons = kampalaNights.value("seasons").toList();
        QCOMPARE(seasons.size(), 3);
        QCOMPARE(seasons.at(0).toMap().value("order").toInt(), 3);
        QCOMPARE(idsOf(seasons.at(1).toMap().value("episodes").toList()), QStringList({ "4", "5", "7" }));
    }

    void sharedCacheLivesFifteenMinutes_data()
    {
        QTest::addColumn<int>("ageMinutes");
        QTest::addColumn<bool>("served");
        // One minute on either side of the limit, which leaves the test time to run without an
        // entry crossing the fifteen minutes by itself.
        QTest::newRow("14 minutes old: served unchanged") << 14 << true;
        QTest::newRow("16 minutes old: rebuilt") << 16 << false;
    }

    // The probe collection tells cached rows from fresh ones. It is active while the cache is
    // filled and inactive afterwards, so it can show up in the second answer only if that answer
    // came from the cache.
    void sharedCacheLivesFifteenMinutes()
    {
        QFETCH(int, ageMinutes);
        QFETCH(bool, served);
        const QString probe = idsOf(backend.insert("collections", { QVariantMap { { "name", "Cache probe" },
                                                                                   { "content_type", "popular" },
                                                                                   { "active", true },
                                                                                   { "order", 50 } } }))
                                      .value(0);
        // Does more than check: this call stores the home rows, probe included, in the shared
        // cache that the next steps work on.
        QVERIFY(!rowWithId(homeRows(), probe).isEmpty());
        QVERIFY(backend.update("collections?id=eq." + probe, { { "active", false } }));
        // Ages the stored entry by moving its creation time back, so the test doesn't have to
        // wait.
        QVERIFY(backend.update("collections_cache?id=eq.1", { { "created_at", minutesAgo(ageMinutes) } }));
        // Drops the requests of the preparation from the count, leaving those of the home call
        // below.
        backend.server().resetRequestCounts();

        const bool deactivatedRowShown = !rowWithId(homeRows(), probe).isEmpty();
        const int requests = backend.restRequests();
        // Removal comes before the comparisons, because a failing QCOMPARE returns at once and
        // would leave the probe behind for later tests.
        backend.remove("collections?id=eq." + probe);

        QCOMPARE(deactivatedRowShown, served);
        // A served answer costs one request, the read of the cache. A rebuilt one needs more than
        // a cache read and a cache write, since the rows have to be fetched as well.
        if (served)
            QCOMPARE(requests, 1);
        else
            QVERIFY(requests > 2);
        const QVariantList cache = backend.rows("collections_cache?select=created_at&id=eq.1");
        QCOMPARE(cache.size(), 1);
        // The stored time tells whether the entry was written again: after a rebuild it is less
        // than a minute old, while a served entry keeps its 14 minutes. The size check above shows
        // that a rebuild replaces the entry instead of adding a second.
        QCOMPARE(QDateTime::fromString(cache.first().toMap().value("created_at").toString(), Qt::ISODateWithMs)
                         > QDateTime::currentDateTimeUtc().addSecs(-60),
                 !served);
    }

    // Uses a back end of its own without seed data, since the shared one has active collections.
    // Having nothing to show is a success: the answer is 200 with an empty list, and that empty
    // list is stored under "home" like other rows.
    void noActiveCollectionStoresNoRows()
    {
        testsupport::LocalBackend::Options options;
        options.seed = QStringLiteral("none");
        testsupport::LocalBackend empty;
        QVERIFY(empty.start(options));
        Gateway gateway(empty.baseUrl(), empty.anonKey());

        const EdgeResponse response = run(gateway.provider().getHome());
        const QJsonArray cache =
                empty.serviceRequest("GET", "/rest/v1/collections_cache?select=data&key=eq.home").array();

        QCOMPARE(response.statusCode, 200);
        QCOMPARE(response.body, QVariantMap({ { "data", QVariantList() } }));
        QCOMPARE(cache.size(), 1);
        QCOMPARE(cache.first()[QStringLiteral("data")].toArray(), QJsonArray());
    }

    void failedCacheWriteStillAnswersTheRows()
    {
        // Another row holds the key, so writing row 1 breaks its uniqueness.
        QVERIFY(!backend.insert("collections_cache", { QVariantMap { { "id", 2 },
                                                                     { "key", "home" },
                                                                     { "data", QVariantList() },
                                                                     { "created_at", minutesAgo(60) } } })
                         .isEmpty());
        // Has to exist before the home call, whose log line it is meant to catch. The conflicting
        // entry inserted above is 60 minutes old, past the cache's life, so the rows are built
        // anew and a write is tried.
        StdoutCapture output;
        const EdgeResponse response = run(backend.provider().getHome());
        const QString log = output.text();

        QCOMPARE(response.statusCode, 200);
        QCOMPARE(idsOf(dataOf(response)), idsOf(backend.rows("collections?select=id&active=eq.true&order=order.asc")));
        QVERIFY2(log.contains("EdgeProvider: Failed to store the home rows in the cache: "), qPrintable(log));
        // Shows that the write really failed, so that the complete answer above was not merely the
        // normal case.
        QCOMPARE(backend.rows("collections_cache?select=id&id=eq.1").size(), 0);
    }

    void collectionPages_data()
    {
        QTest::addColumn<QString>("collection");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        // Pages count from 1 and hold 50 titles, so page 1 starts at offset 0 and page 2 at offset
        // 50.
        const QString window = QStringLiteral("&order=created_at.desc.nullslast&offset=%1&limit=50");
        QTest::newRow("popular, page 1") << "1" << 1 << 200 << "movies?" + titleIds + window.arg(0);
        QTest::newRow("popular, page 2") << "1" << 2 << 200 << "movies?" + titleIds + window.arg(50);
        QTest::newRow("latest series") << "2" << 1 << 200 << "series?" + titleIds + window.arg(0);
        QTest::newRow("vj") << "5" << 1 << 200 << "movies?" + titleIds + "&vj=eq.2" + window.arg(0);
        // Needs no offset or limit: the five ids fit on the first page. Page 2 of the same
        // collection is a 200 without titles, not a 404.
        QTest::newRow("featured, page 1")
                << "6" << 1 << 200 << "movies?" + titleIds + "&id=in.(3,42,14,27,1)&order=created_at.desc.nullslast";
        QTest::newRow("featured, past its ids") << "6" << 2 << 200 << "";
        QTest::newRow("unknown kind") << "9" << 1 << 200 << "";
        // An inactive collection gets the same 404 as one that doesn't exist, so a caller can't
        // tell the two apart.
        QTest::newRow("inactive") << "10" << 1 << 404 << "";
        QTest::newRow("no such collection") << "4040" << 1 << 404 << "";
        // An id that is not a number ends as a 500 with some error text, not as a 404.
        QTest::newRow("not an id") << "abc" << 1 << 500 << "";
    }

    void collectionPages()
    {
        QFETCH(QString, collection);
        QFETCH(int, page);
        QFETCH(int, status);
        QFETCH(QString, expected);
        const EdgeResponse response = run(backend.provider().getCollection(collection, page));
        QCOMPARE(response.statusCode, status);
        if (status == 404) {
            QCOMPARE(response.statusText, QStringLiteral("Not Found"));
            QCOMPARE(response.body, QVariantMap({ { "error", "Collection not found" } }));
            return;
        }
        if (status == 500) {
            QCOMPARE(response.statusText, QStringLiteral("Internal Server Error"));
            QVERIFY(!response.body.value("error").toString().isEmpty());
            return;
        }
        const QStringList ids = expectedIds(expected);
        QCOMPARE(idsOf(dataOf(response)), ids);
        // The answer's "collection" must equal these three fields exactly. Passing on a further
        // column, such as "active", would fail the comparison.
        const QVariantMap stored =
                backend.rows("collections?select=id,name,context&id=eq." + collection).value(0).toMap();
        QCOMPARE(response.body.value("collection").toMap(), stored);
        // "hasMore" follows from a full page, not from a count of the titles: 50 ids give true
        // even if the next page turns out empty, 49 give false.
        QCOMPARE(response.body.value("pagination").toMap(),
                 QVariantMap({ { "page", page }, { "limit", 50 }, { "hasMore", ids.size() >= 50 } }));
    }

    // A category collection that names no category must come out empty, rather than fall back to
    // unfiltered films. Both ways of reading it are tried, its own page and its row on the home
    // page.
    void categoryWithoutSelectionHasNoTitles()
    {
        const QString id = idsOf(backend.insert("collections", { QVariantMap { { "name", "No category" },
                                                                                { "content_type", "category" },
                                                                                { "active", true },
                                                                                { "order", 60 } } }))
                                   .value(0);
        const EdgeResponse page = run(backend.provider().getCollection(id, 1));
        const QVariantMap row = rowWithId(homeRows(), id);
        backend.remove("collections?id=eq." + id);

        QCOMPARE(page.statusCode, 200);
        QCOMPARE(dataOf(page), QVariantList());
        QCOMPARE(page.body.value("pagination").toMap().value("hasMore").toBool(), false);
        // Tells an empty "data" from a missing row or key, which the comparison after it would
        // accept as an empty list as well.
        QVERIFY(row.contains("data"));
        QCOMPARE(row.value("data").toList(), QVariantList());
    }

    // Checks two orders that are easily confused: the editor's ids decide which titles a page
    // holds, and the creation time decides how they are sorted within that page. The 120 films
    // make two full pages, one of 20 and an empty fourth.
    void featuredPagesFollowTheEditorsIds()
    {
        QVariantList films;
        // Film i is dated i minutes after the start of 2001, so no two share a time and the sorted
        // result is unambiguous.
        for (int i = 0; i < 120; ++i) {
            films.append(QVariantMap { { "title", QStringLiteral("Bulk %1").arg(i) },
                                       { "published", true },
                                       { "category", "bulk" },
                                       { "created_at", QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC)
                                                               .addSecs(60 * i)
                                                               .toString(Qt::ISODate) } });
        }
        const QStringList ids = idsOf(backend.insert("movies", films)); // the editor's order: oldest first
        QCOMPARE(ids.size(), 120);
        const QVariantList collection = backend.insert(
                "collections", { QVariantMap { { "name", "Bulk" }, { "context", "movies" },
                                               { "content_type", "featured" }, { "active", true },
                                               { "order", 99 } } });
        const QString collectionId = idsOf(collection).value(0);
        QVariantList content;
        // Links the films in the sequence of ids, which is what makes that sequence the editor's
        // order the pages are cut by.
        for (const QString &id : std::as_const(ids))
            content.append(QVariantMap { { "collection_id", collectionId }, { "content_id", id } });
        QVERIFY(!backend.insert("collections_content", content).isEmpty());

        QList<QStringList> pages;
        QList<bool> more;
        for (int page = 1; page <= 4; ++page) {
            const EdgeResponse response = run(backend.provider().getCollection(collectionId, page));
            pages.append(idsOf(dataOf(response)));
            more.append(response.body.value("pagination").toMap().value("hasMore").toBool());
        }
        // Both removals come before the comparisons, so a failing check doesn't leave 120 films in
        // the catalogue the other tests read.
        backend.remove("collections?id=eq." + collectionId);
        backend.remove("movies?category=eq.bulk");

        // Sorted on both sides, as only membership counts here: page 1 must hold the first 50 ids,
        // which are the oldest films.
        QCOMPARE(sorted(pages.at(0)), sorted(ids.mid(0, 50)));
        // ids.at(49) is the newest of the first fifty. Had the whole collection been sorted before
        // it was cut into pages, ids.at(119) would stand here.
        QCOMPARE(pages.at(0).first(), ids.at(49)); // newest first, not in the editor's order
        QCOMPARE(sorted(pages.at(2)), sorted(ids.mid(100, 20)));
        QCOMPARE(pages.at(3), QStringList());
        // Pages 1 and 2 are full and announce more. Page 3 has 20 of 50 titles and page 4 none, so
        // both say false.
        QCOMPARE(more, QList<bool>({ true, true, false, false }));
    }

    // Trending and popular are sorted by views, the remaining routes by creation time, and the
    // page window is 50 in both cases.
    void pagedRoutes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        const QString newest = QStringLiteral("&order=created_at.desc.nullslast&offset=%1&limit=50");
        const QString byViews = QStringLiteral("&order=views.desc.nullslast&offset=%1&limit=50");
        QTest::newRow("films") << "movies" << 1 << "" << "movies?" + titleIds + newest.arg(0);
        QTest::newRow("series") << "series" << 1 << "" << "series?" + titleIds + newest.arg(0);
        QTest::newRow("trending") << "trending" << 1 << "" << "movies?" + titleIds + "&trending=eq.true" + byViews.arg(0);
        QTest::newRow("trending, page 2") << "trending" << 2 << "" << "movies?" + titleIds + "&trending=eq.true" + byViews.arg(50);
        QTest::newRow("popular") << "popular" << 1 << "" << "movies?" + titleIds + "&popular=eq.true" + byViews.arg(0);
        QTest::newRow("latest") << "latest" << 1 << "" << "movies?" + titleIds + "&latest=eq.true" + newest.arg(0);
        // An unknown route name is not an error. It answers the published films, the same as
        // "movies".
        QTest::newRow("any other name") << "spotlight" << 1 << "" << "movies?" + titleIds + newest.arg(0);
        // Typed text goes as plain words: any words are a valid search.
        QTest::newRow("text search") << "movies" << 1 << "love" << "movies?" + titleIds + "&title=plfts.love" + newest.arg(0);
        QTest::newRow("two words") << "movies" << 1 << "love letter"
                                   << "movies?" + titleIds + "&title=plfts.love%20letter" + newest.arg(0);
        QTest::newRow("words no title holds together") << "movies" << 1 << "love story"
                                                       << "movies?" + titleIds + "&title=plfts.love%20story" + newest.arg(0);
        // The operators must not reach the search as operators. They drop out, leaving the two
        // words "love" and "frequencies", so the unbalanced bracket can't make the search invalid.
        QTest::newRow("query operators typed as text") << "series" << 1 << "love & (frequencies | !"
                                                       << "series?" + titleIds + "&title=plfts.love%20frequencies" + newest.arg(0);
    }

    void pagedRoutes()
    {
        QFETCH(QString, route);
        QFETCH(int, page);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        const EdgeResponse response = run(backend.provider().getPagedRoute(route, page, query));
        // Holds for the searches too: typed text that matches no title, or that contains query
        // operators, still gets a 200.
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(idsOf(dataOf(response)), expectedIds(expected));
    }
};

QTEST_GUILESS_MAIN(CatalogueHome)
#include "tst_home.moc"
