// Search against the demo catalogue: relevance order, filters, typed text
// that matches literally, the simple search's rules, suggestions and
// trending searches.
#include "catalogue_fixture.h"

#include <QtTest>

using namespace cataloguetest;
using SearchRequest = EdgeProvider::SearchRequest;

// Puts the provider's search operations to a local back end and compares each answer either with a
// fixed list of titles or with the rows a plain service read finds under equivalent filters. The
// fixed lists depend on the demo rows as seeded, while the filter strings pass through
// filmsThenSeries and follow whatever rows are there. One backend, started in initTestCase before
// the other slots, serves them all. The slots insert and remove no rows, so their order does not
// matter.
class CatalogueSearch : public QObject
{
    Q_OBJECT

    CatalogueBackend backend;

    // The published films and then series that a service read with these
    // filters and ordering finds.
    QStringList filmsThenSeries(const QString &filters, const QString &tables = "movies,series") const
    {
        // A limit inside the filters applies to each table's own read, so limit=20 over
        // "movies,series" can give 40 ids. Ids are joined in the order of the table names and
        // never re-sorted across tables.
        QStringList ids;
        for (const QString &table : tables.split(','))
            ids += idsOf(backend.rows(table + "?select=id&published=eq.true" + filters));
        return ids;
    }

    QStringList titlesFound(const SearchRequest &request)
    {
        const EdgeResponse response = run(backend.provider().getSearch(request));
        // On failure QCOMPARE leaves through a bare return, which would not compile in a function
        // that returns a list. The lambda takes that return instead: the failure is recorded, and
        // the titles are still handed back.
        [&] { QCOMPARE(response.statusCode, 200); }();
        return titlesOf(dataOf(response));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(backend.start()); }

    void relevanceOrder_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // One equal title, three that begin with the text, then two that only contain it. Inside
        // each group the titles stand alphabetically.
        const QStringList love = { "Love", "Love Frequencies", "Love in Kampala", "Lovers' Lane", "Endless Love",
                                   "The Love Letter" };
        QTest::newRow("equal, then beginning with it, then the rest; kinds mixed") << "Love" << love;
        QTest::newRow("any case") << "LOVE" << love;
        // With no equal title the beginning decides: "Kampala Nights" leads, although "100%
        // Kampala" comes before it alphabetically.
        QTest::newRow("no equal title") << "kampala" << QStringList { "Kampala Nights", "100% Kampala", "Love in Kampala" };
    }

    void relevanceOrder()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        SearchRequest request;
        request.query = query;
        const EdgeResponse response = run(backend.provider().getSearch(request));
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(titlesOf(dataOf(response)), expected);
        // Every match fits on the first page, so the total equals the number of titles delivered
        // and nothing more is announced.
        QCOMPARE(response.body.value("total").toInt(), expected.size());
        QCOMPARE(response.body.value("page").toInt(), 1);
        QCOMPARE(response.body.value("hasMore").toBool(), false);
    }

    void filters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("sortBy");
        QTest::addColumn<QString>("vj");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("tables");
        QTest::addColumn<QString>("filters"); // of the service read that finds the same titles
        const QString newest = QStringLiteral("&order=created_at.desc.nullslast&limit=20");
        QTest::newRow("films by views") << "" << "movies" << "" << "views" << "" << "" << 1 << "movies"
                                        << "&order=views.desc.nullslast&limit=20";
        // Relevance without a query has no text to rank by, so the newest titles are expected
        // first. The date range is half open: 2019-01-01 is inside, 2020-01-01 is not.
        QTest::newRow("a year, both kinds") << "" << "" << "" << "relevance" << "" << "2019" << 1 << "movies,series"
                                            << "&date=gte.2019-01-01&date=lt.2020-01-01" + newest;
        QTest::newRow("a genre by rating") << "" << "" << "Romance" << "rating" << "" << "" << 1 << "movies,series"
                                           << "&genre=cs.{Romance}&order=rating.desc.nullslast&limit=20";
        QTest::newRow("a VJ, series only") << "" << "series" << "" << "date" << "2" << "" << 1 << "series"
                                           << "&vj=eq.2" + newest;
        // An explicit sort replaces the ranking by title: the films come by views, then the series
        // by views, not one merged list.
        QTest::newRow("text, sorted by views: films first")
                << "kampala" << "" << "" << "views" << "" << "" << 1 << "movies,series"
                << "&title=ilike.*kampala*&order=views.desc.nullslast&limit=20";
        // The expected read still takes at most 20 rows from each table, whatever the page. With
        // 20 films and 20 series, page 1 is the films and page 2 the series.
        QTest::newRow("second page of both kinds") << "" << "" << "" << "date" << "" << "" << 2 << "movies,series" << newest;
    }

    void filters()
    {
        QFETCH(QString, query);
        QFETCH(QString, contentType);
        QFETCH(QString, genre);
        QFETCH(QString, sortBy);
        QFETCH(QString, vj);
        QFETCH(QString, year);
        QFETCH(int, page);
        QFETCH(QString, tables);
        QFETCH(QString, filters);
        const QStringList all = filmsThenSeries(filters, tables);
        // An empty expectation would also match a search that finds nothing, so each row must find
        // something first.
        QVERIFY(!all.isEmpty());

        const EdgeResponse response = run(backend.provider().getSearch(
                { .query = query, .contentType = contentType, .genre = genre, .page = page, .sortBy = sortBy,
                  .vj = vj, .year = year }));
        QCOMPARE(response.statusCode, 200);
        // Page 2 takes mid(20, 20), that is entries 20 to 39 of the joined list. For 40 entries
        // hasMore is then 40 < 40, false; for 25 entries on page 1 it is 20 < 25, true.
        QCOMPARE(idsOf(dataOf(response)), all.mid((page - 1) * 20, 20));
        QCOMPARE(response.body.value("total").toInt(), all.size());
        QCOMPARE(response.body.value("page").toInt(), page);
        QCOMPARE(response.body.value("hasMore").toBool(), page * 20 < all.size());
    }

    // A malformed year fails the whole search rather than being dropped as a filter. Only the
    // presence of an error text is required, not its wording.
    void yearThatIsNoNumberFails()
    {
        const EdgeResponse response = run(backend.provider().getSearch({ .query = "love", .year = "20x9" }));
        QCOMPARE(response.statusCode, 500);
        QCOMPARE(response.statusText, QStringLiteral("Internal Server Error"));
        QVERIFY(!response.body.value("error").toString().isEmpty());
    }

    // These characters carry meaning in a PostgREST filter or a LIKE pattern: commas and
    // parentheses structure lists, quotes delimit values, "%" and "_" are wildcards, "*" stands
    // for "%", and the backslash escapes. Taken as a pattern, "%" alone would match all titles
    // instead of one.
    void typedTextMatchesLiterally_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("comma") << "Sugar, Salt" << QStringList { "Sugar, Salt & Smoke" };
        QTest::newRow("dot and parentheses") << "Dr. Kato (Returns)" << QStringList { "Dr. Kato (Returns)" };
        QTest::newRow("double quotes") << "\"Quiet\"" << QStringList { "The \"Quiet\" Hour" };
        QTest::newRow("single quote") << "O'Neil" << QStringList { "O'Neil's Gambit" };
        QTest::newRow("percent after text") << "100%" << QStringList { "100% Kampala" };
        QTest::newRow("percent alone") << "%" << QStringList { "100% Kampala" };
        QTest::newRow("underscore alone") << "_" << QStringList { "Night_Shift" };
        QTest::newRow("underscore after text") << "Night_" << QStringList { "Night_Shift" };
        QTest::newRow("asterisk") << "Star*Crossed" << QStringList { "Star*Crossed" };
        QTest::newRow("backslash") << "\\" << QStringList { "Backslash \\ Blues" };
        // Spliced into a filter list, the part after the comma would become a condition of its own
        // on the id. The empty result shows that the text stays one value.
        QTest::newRow("filter text") << "x*,id.gt.0" << QStringList();
    }

    void typedTextMatchesLiterally()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(titlesFound({ .query = text }), expected);
        const EdgeResponse simple = run(backend.provider().getSearchSimple(text));
        QCOMPARE(simple.statusCode, 200);
        QCOMPARE(titlesOf(dataOf(simple)), expected);
    }

    void genreNamesMatchWhole()
    {
        // Unquoted in an array literal, the comma would split this into two genres and find titles
        // that have both. The check below shows that the empty result is not due to a genre filter
        // that finds nothing at all.
        QCOMPARE(titlesFound({ .genre = "Drama, Comedy" }), QStringList());
        QVERIFY(!titlesFound({ .genre = "Drama" }).isEmpty());
    }

    void simpleSearchReadsTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("filters"); // of the service read that finds the same titles
        QTest::newRow("a year") << "2019" << "&date=gte.2019-01-01&date=lt.2020-01-01";
        QTest::newRow("vj and a name") << "vj emmy" << "&vj=eq.2";
        QTest::newRow("vj and a name with a space") << "VJ Ice P" << "&vj=eq.3";
        QTest::newRow("a VJ's name") << "emmy" << "&vj=eq.2";
        QTest::newRow("the start of a genre word") << "thrill" << "&genre=cs.{Thriller}";
        QTest::newRow("a genre word with a hyphen") << "sci" << "&genre=cs.{Sci-Fi}";
        // Once a genre word is recognised, the rest of the text is not searched for: the
        // equivalent read has no condition on "night".
        QTest::newRow("a genre word inside the text") << "drama night" << "&genre=cs.{Drama}";
        QTest::newRow("one word of a title") << "love" << "&title=ilike.*love*";
        // Repeated title filters are joined with AND, so both words must occur, in either order
        // and not necessarily side by side.
        QTest::newRow("all words of a title") << "kampala nights" << "&title=ilike.*kampala*&title=ilike.*nights*";
    }

    void simpleSearchReadsTheText()
    {
        QFETCH(QString, text);
        QFETCH(QString, filters);
        // The limit of 15 counts per table, so both kinds together can give 30 titles.
        const QStringList expected = filmsThenSeries(filters + "&order=created_at.desc.nullslast&limit=15");
        QVERIFY(!expected.isEmpty());

        const EdgeResponse response = run(backend.provider().getSearchSimple(text));
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(idsOf(dataOf(response)), expected);
        QCOMPARE(response.body.value("total").toInt(), expected.size());
        // Compared as a QVariant and not through toBool(), so an answer that lacks the key fails
        // instead of passing as false.
        QCOMPARE(response.body.value("hasMore"), QVariant(false));
    }

    void suggestions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // The title matches through the "20" in its "2019"; the years that follow run from the
        // latest down.
        QTest::newRow("titles, then years") << "20" << QStringList { "Thunder Road 2019", "2025", "2024", "2023" };
        QTest::newRow("a genre word") << "dra" << QStringList { "Drama" };
        QTest::newRow("a VJ, with and without \"VJ\"")
                << "(Live)" << QStringList { "Mr. \"Q\" (Live), Jr.", "VJ Mr. \"Q\" (Live), Jr." };
        // Unlike the search by relevance, a title that begins with the text gets no precedence:
        // "Kampala Nights" comes last because it is a series.
        QTest::newRow("films, then series") << "kampala"
                                            << QStringList { "Love in Kampala", "100% Kampala", "Kampala Nights" };
        QTest::newRow("an unpublished title") << "Unreleased" << QStringList();
    }

    void suggestions()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        const EdgeResponse response = run(backend.provider().getSearchSuggestions(text));
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(response.body.value("suggestions").toStringList(), expected);
    }

    void suggestionsAreShort_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a common pair") << "in";
        QTest::newRow("another") << "er";
    }

    void suggestionsAreShort()
    {
        QFETCH(QString, text);
        const QStringList suggestions =
                run(backend.provider().getSearchSuggestions(text)).body.value("suggestions").toStringList();
        // Both texts are common enough to fill the list, so exactly eight shows the upper bound at
        // work. removeDuplicates() returns how many entries it removed and changes its list, hence
        // the copy.
        QCOMPARE(suggestions.size(), 8);
        QCOMPARE(QStringList(suggestions).removeDuplicates(), 0);
    }

    void oneCharacterSuggestsNothingWithoutAsking()
    {
        // Requests made by earlier slots would otherwise be counted below, where zero proves that
        // the answer came without a read.
        backend.server().resetRequestCounts();
        const EdgeResponse response = run(backend.provider().getSearchSuggestions("a"));
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(response.body, QVariantMap({ { "suggestions", QStringList() } }));
        QCOMPARE(backend.restRequests(), 0);
    }

    void trendingSearches()
    {
        const QString mostViewed = "&order=views.desc.nullslast&limit=5";
        // Five films and the first three of five series make eight. The size check at the end
        // fails if the demo data holds too few rows to show both limits.
        const QStringList expected = titlesOf(backend.rows("movies?select=title&published=eq.true" + mostViewed))
                + titlesOf(backend.rows("series?select=title&published=eq.true" + mostViewed)).mid(0, 3);
        const EdgeResponse response = run(backend.provider().getTrendingSearches());
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(response.body.value("trending").toStringList(), expected);
        QCOMPARE(expected.size(), 8);
    }
};

// Runs under a QCoreApplication: there is an event loop for the network replies, but no display is
// needed.
QTEST_GUILESS_MAIN(CatalogueSearch)
#include "tst_search.moc"
