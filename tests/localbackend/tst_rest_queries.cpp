// Reads through the REST interface: the query shapes the client sends, the
// quoting rules of the filter grammar, single rows, counts and errors.
#include "http_helper.h"
#include "rest_fixture_rows.h"
#include "local_backend.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using Params = QList<QPair<QString, QString>>;
using Ids = QList<qint64>;


// Checks the answers of a local backend's REST endpoint to read requests against a small catalogue
// whose row ids and column values are fixed in advance. The first slot starts the backend and
// loads the rows with the service key; the later slots only read, so they share the data without
// depending on each other's order. Requests mostly go through one helper that adds the anonymous
// key and encodes the parameters, and another helper reduces the answer to a list of ids. Filters,
// quoting, single rows and errors are driven by data tables, while embeds, ranges and key checks
// are written out step by step.
class RestQueries : public QObject {
    Q_OBJECT

private:
    testsupport::LocalBackend backend;

    // Params is a list of pairs and not a map, because the order of parameters is kept and a key
    // may occur twice, as in the year window that sends date with both gte and lt. Names and
    // values are passed in plain form; encodeQuery does the escaping, so a caller must not escape
    // them first.
    HttpResult get(const QString &table, const Params &params, Headers headers = {})
    {
        headers.push_back({"apikey", backend.anonKey().toUtf8()});
        return httpRequest("GET", QUrl(backend.baseUrl().toString() + QStringLiteral("/rest/v1/") + table
                                       + u'?' + encodeQuery(params)),
                           headers);
    }

    // Keeps the order of the response, which the ordering tests rely on. An error body is an
    // object, so array() is empty and the result is an empty list, the same as a query without
    // matches; check the status first where that matters. A row without an id column would show up
    // as 0.
    static Ids idsOf(const HttpResult &result)
    {
        Ids ids;
        for (const QJsonValue &row : result.json().array())
            ids << row.toObject().value(QStringLiteral("id")).toInteger();
        return ids;
    }

    // One request per row: a bulk insert needs the same keys in every row.
    void insert(const QString &table, const char *rows)
    {
        const QJsonArray array = QJsonDocument::fromJson(rows).array();
        // Text that does not parse also ends up as an empty array, so a broken fixture stops here.
        // The check leaves only this helper and initTestCase carries on with its next line, but
        // the recorded failure still keeps the test slots from running.
        QVERIFY(!array.isEmpty());
        for (const QJsonValue &row : array) {
            // Starts at 0 so that a request that never sets a status cannot pass for a 201.
            int status = 0;
            backend.serviceRequest("POST", QStringLiteral("/rest/v1/") + table, QJsonDocument(row.toObject()), &status);
            QCOMPARE(status, 201);
        }
    }

private slots:
    // Rows that are referred to go in before the rows that refer to them: vjs before movies,
    // series before seasons before episodes, collections before their content. A movie naming a vj
    // that does not exist yet would be refused by the foreign key.
    void initTestCase()
    {
        QVERIFY(backend.start({QStringLiteral("none"), {}}));
        insert(QStringLiteral("vjs"), R"([{"id":1,"name":"Anna"},{"id":2,"name":"Ben"}])");
        insert(QStringLiteral("movies"), kMovies);
        insert(QStringLiteral("series"), kSeries);
        insert(QStringLiteral("seasons"), kSeasons);
        insert(QStringLiteral("episodes"), kEpisodes);
        // The order values run against the ids: 2, 1 and 0 for ids 1, 2 and 3. A query sorted by
        // order must therefore give 2 before 1, which a sort by id could not produce. Only the
        // second row has a context key, so these rows could not go in as one bulk insert.
        insert(QStringLiteral("collections"),
               R"([{"id":1,"name":"Picks","content_type":"featured","active":true,"order":2},
                   {"id":2,"name":"Popular","context":"series","content_type":"popular","active":true,"order":1},
                   {"id":3,"name":"Old","content_type":"latest","active":false,"order":0}])");
        // Collection 1 gets three entries and collection 2 none, so embeds() can check both a
        // filled and an empty list.
        insert(QStringLiteral("collections_content"),
               R"([{"collection_id":1,"content_id":3},{"collection_id":1,"content_id":6},{"collection_id":1,"content_id":1}])");
    }

    // Each row holds the query parameters and the ids expected back. Without an order parameter
    // the expected ids must be written in ascending order, because filtersAndOrders() sorts the
    // actual ones before comparing.
    void filtersAndOrders_data()
    {
        QTest::addColumn<Params>("params");
        QTest::addColumn<Ids>("expected");
        // Movie 6 is the unpublished one, so it is the only id of the nine that is absent here.
        QTest::newRow("published, newest first")
            << Params{{"select", "id"}, {"published", "eq.true"}, {"order", "created_at.desc.nullslast"}}
            << Ids{5, 1, 2, 3, 4, 7, 8, 9};
        QTest::newRow("views descending, nulls last")
            << Params{{"select", "id"}, {"order", "views.desc.nullslast"}} << Ids{6, 2, 3, 1, 5, 9, 8, 7, 4};
        // PostgreSQL treats null as larger than any value, so a descending sort starts with it.
        // Movie 4 has no views and comes before movie 6, which has the most; the row above moves
        // it to the end with nullslast.
        QTest::newRow("descending puts nulls first by default")
            << Params{{"select", "id"}, {"order", "views.desc"}, {"limit", "2"}} << Ids{4, 6};
        // Movies 6, 3, 1 and 9 have vj 1 and come first, sorted by views among themselves, then 2,
        // 5, 8 and 7 with vj 2. Movie 4 has a null vj, which an ascending sort puts last.
        QTest::newRow("two orderings, the first one leads")
            << Params{{"select", "id"}, {"order", "vj.asc,views.desc"}} << Ids{6, 3, 1, 9, 2, 5, 8, 7, 4};
        // The list is given as 3, 6, 1 but the answer is 1, 3: the sequence inside in.() has no
        // influence, only created_at decides.
        QTest::newRow("in a list, unpublished left out")
            << Params{{"select", "id"}, {"id", "in.(3,6,1)"}, {"published", "eq.true"}, {"order", "created_at.desc"}}
            << Ids{1, 3};
        QTest::newRow("empty in list matches nothing") << Params{{"id", "in.()"}} << Ids{};
        // Two filters on the same column are joined with and. The upper bound is exclusive, so the
        // first day of 2020 is outside the window.
        QTest::newRow("year window") << Params{{"date", "gte.2019-01-01"}, {"date", "lt.2020-01-01"}} << Ids{1, 2};
        // Comparing null with 2 gives null and not true, so movie 4 is missing from both the neq
        // and the not.eq result.
        QTest::newRow("not equal skips nulls")
            << Params{{"vj", "neq.2"}, {"order", "id.asc"}} << Ids{1, 3, 6, 9};
        QTest::newRow("negated equal skips nulls too") << Params{{"vj", "not.eq.2"}} << Ids{1, 3, 6, 9};
        QTest::newRow("is null") << Params{{"views", "is.null"}} << Ids{4};
        // Movies 7, 8 and 9 drop out for their null genre; movie 6 has a genre but drops out
        // because it is not published.
        QTest::newRow("not is null") << Params{{"genre", "not.is.null"}, {"published", "is.true"}} << Ids{1, 2, 3, 4, 5};
        // A star stands for the percent sign of SQL, which would otherwise need escaping in a URL.
        // The next row sends the percent sign itself and must find the same movies.
        QTest::newRow("ilike with stars") << Params{{"title", "ilike.*LOVE*"}} << Ids{1, 2, 3};
        QTest::newRow("ilike with percent wildcards") << Params{{"title", "ilike.%love%"}} << Ids{1, 2, 3};
        QTest::newRow("like is case-sensitive") << Params{{"title", "like.love*"}} << Ids{};
        // The pattern has to cover the whole title: movies 2 and 3 contain the word too, but are
        // longer than four characters.
        QTest::newRow("underscore matches one character") << Params{{"title", "ilike.lov_"}} << Ids{1};
        QTest::newRow("imatch ignores case") << Params{{"title", "imatch.^LOVE$"}} << Ids{1};
        QTest::newRow("match keeps case") << Params{{"title", "match.^love$"}} << Ids{};
        // The doubled backslash is C++ notation; the pattern sent is lov\* and asks for a real
        // star. Unescaped, lov* would mean "lo" and any number of v, and would match "Love".
        QTest::newRow("an escaped star matches a star only") << Params{{"title", "imatch.lov\\*"}} << Ids{};
        // The genre filter accepts plain names in an array literal as well as JSON objects with a
        // name. Drama is in 1, 3 and 4 and Comedy in 2 and 4, so asking for both leaves only 4,
        // since contains needs every listed element.
        QTest::newRow("genre contains, array literal") << Params{{"genre", "cs.{Drama}"}} << Ids{1, 3, 4};
        QTest::newRow("genre contains, JSON objects") << Params{{"genre", R"(cs.[{"name":"Comedy"}])"}} << Ids{2, 4};
        QTest::newRow("genre contains both names") << Params{{"genre", "cs.{Drama,Comedy}"}} << Ids{4};
        QTest::newRow("or of JSON genre tests")
            << Params{{"or", R"((genre.cs.[{"name":"Drama"}],genre.cs.[{"name":"Action"}]))"}} << Ids{1, 3, 4, 6};
        // The cast may be stored as a plain list of objects or as an object with a main_cast list.
        // One containment test cannot cover both shapes, so the two are joined with or.
        QTest::newRow("actor in either cast shape")
            << Params{{"or", R"((cast_members.cs.[{"name":"Amani"}],cast_members.cs.{"main_cast":[{"name":"Amani"}]}))"}}
            << Ids{1, 5};
        // Of the movies with vj 1, only 3 and 6 have more than 20 views; 7 comes in through its id
        // alone.
        QTest::newRow("nested and inside or")
            << Params{{"or", "(id.eq.7,and(vj.eq.1,views.gt.20))"}} << Ids{3, 6, 7};
        // The or is true for 1, 3, 6 and 9 through vj and for 4 through its null views. Negating
        // it leaves the other four.
        QTest::newRow("negated or") << Params{{"not.or", "(vj.eq.1,views.is.null)"}} << Ids{2, 5, 7, 8};
        // Full text compares word stems and not substrings, so movie 3 is not found by "love"
        // although ilike finds it. It has its own stem, "lover", and only the prefix form lov:*
        // reaches all three.
        QTest::newRow("full text") << Params{{"title", "fts.love"}} << Ids{1, 2};
        QTest::newRow("full text, stems plurals") << Params{{"title", "fts.lover"}} << Ids{3};
        QTest::newRow("full text, prefix") << Params{{"title", "fts.lov:*"}} << Ids{1, 2, 3};
        QTest::newRow("full text, and") << Params{{"title", "fts.love & later"}} << Ids{2};
        // The plain form joins the words with and and ignores their sequence. The phrase form in
        // the next row wants them next to each other in the given order, so swapped words find
        // nothing.
        QTest::newRow("plain text search") << Params{{"title", "plfts.actually love"}} << Ids{2};
        QTest::newRow("phrase search keeps the order") << Params{{"title", "phfts.later actually"}} << Ids{};
        QTest::newRow("web search with exclusion") << Params{{"title", "wfts.love -actually"}} << Ids{1};
        QTest::newRow("simple configuration") << Params{{"title", "fts(simple).love"}} << Ids{1, 2};
        QTest::newRow("limit and offset")
            << Params{{"select", "id"}, {"order", "id.asc"}, {"offset", "1"}, {"limit", "2"}} << Ids{2, 3};
    }

    void filtersAndOrders()
    {
        QFETCH(Params, params);
        QFETCH(Ids, expected);
        const HttpResult result = get(QStringLiteral("movies"), params);
        QCOMPARE(result.status, 200);
        Ids actual = idsOf(result);
        // SQL promises no row order without an order clause, so such results are sorted before
        // comparing. Where the test asks for an order, sorting would hide a wrong one. Only the
        // top-level key counts; an order on an embed has a different key.
        const bool ordered = std::any_of(params.begin(), params.end(), [](const auto &p) { return p.first == QStringLiteral("order"); });
        if (!ordered)
            std::sort(actual.begin(), actual.end());
        QCOMPARE(actual, expected);
    }

    // Values with the grammar's reserved characters reach the filter intact.
    void quoting_data()
    {
        QTest::addColumn<Params>("params");
        QTest::addColumn<Ids>("expected");
        // A plain filter value runs to the end of the parameter, so commas and parentheses need no
        // quoting there. They become separators only inside in.() and or=(), which the rows
        // further down cover.
        QTest::newRow("top level takes commas and parentheses literally")
            << Params{{"title", "eq.Sugar, Salt (Part 2)"}} << Ids{4};
        QTest::newRow("top level keeps double quotes") << Params{{"title", "eq.Say \"Hi\""}} << Ids{5};
        // Movie 1 is titled Love without quotes. An empty result shows that the quotes were
        // compared as part of the value.
        QTest::newRow("top level does not strip quotes") << Params{{"title", "eq.\"Love\""}} << Ids{};
        // Without the quotes, the comma in the first title would split it into two list elements.
        QTest::newRow("quoted list elements")
            << Params{{"title", "in.(\"Sugar, Salt (Part 2)\",Love)"}} << Ids{1, 4};
        QTest::newRow("escaped quote inside a list")
            << Params{{"title", kEscapedQuoteInList}} << Ids{5};
        QTest::newRow("quoted tree leaves")
            << Params{{"or", kQuotedLeaves}} << Ids{4, 5};
        QTest::newRow("escaped backslash in a tree")
            << Params{{"or", kEscapedBackslashLeaf}} << Ids{7};
        QTest::newRow("grammar injection stays inside the quotes")
            << Params{{"or", kInjectionAttempt}} << Ids{};
        QTest::newRow("escaped percent is literal") << Params{{"title", kEscapedPercent}} << Ids{6};
        QTest::newRow("star always becomes a wildcard") << Params{{"title", "like.*Star*"}} << Ids{6};
        // Both characters have a meaning in a query string, a space and a separator, so
        // encodeQuery has to escape them. rawPlusIsASpace() shows the same title sent with a bare
        // plus.
        QTest::newRow("plus and ampersand survive encoding") << Params{{"title", "eq.a+b & c"}} << Ids{8};
        // Only the first two dots separate column, operator and value; the rest belongs to the
        // value, here "a.b". Movie 9 is found by the second condition.
        QTest::newRow("dots inside a tree value") << Params{{"or", "(title.eq.a.b,title.ilike.*é*)"}} << Ids{9};
        QTest::newRow("non-ASCII") << Params{{"title", "ilike.café ñandú"}} << Ids{9};
    }

    void quoting()
    {
        QFETCH(Params, params);
        QFETCH(Ids, expected);
        const HttpResult result = get(QStringLiteral("movies"), params);
        QCOMPARE(result.status, 200);
        Ids actual = idsOf(result);
        // None of the quoting rows asks for an order, so sorting is done without a check.
        std::sort(actual.begin(), actual.end());
        QCOMPARE(actual, expected);
    }

    // Goes around get() because encodeQuery would escape the plus. The URL is built from encoded
    // bytes so that + and %26 reach the server as written. A status of 200 with no rows shows that
    // the filter was understood and merely compared with another text.
    void rawPlusIsASpace()
    {
        const HttpResult result = httpRequest(
            "GET", QUrl::fromEncoded(backend.baseUrl().toEncoded() + "/rest/v1/movies?select=id&title=eq.a+b+%26+c"),
            {{"apikey", backend.anonKey().toUtf8()}});
        QCOMPARE(result.status, 200);
        QCOMPARE(idsOf(result), Ids{}); // "a b & c" is not "a+b & c"
    }

    // Each block sends its own request and reuses the same result variable, so a check belongs to
    // the request just above it. Parents are sorted explicitly wherever the checks address them by
    // position.
    void embeds()
    {
        // A to-one embed under an alias; a title without VJ gets null.
        HttpResult r = get(QStringLiteral("movies"), {{"select", "*, vj: vjs (name)"}, {"id", "in.(1,4)"}, {"order", "id"}});
        QCOMPARE(r.status, 200);
        QJsonArray rows = r.json().array();
        // Compares the whole object, so a column beyond the selected name would fail the test.
        QCOMPARE(rows.at(0)[QStringLiteral("vj")].toObject(), (QJsonObject{{QStringLiteral("name"), QStringLiteral("Anna")}}));
        QVERIFY(rows.at(1)[QStringLiteral("vj")].isNull());
        QCOMPARE(rows.at(0)[QStringLiteral("title")].toString(), QStringLiteral("Love"));

        // A filter on the embed empties it but keeps the parents.
        r = get(QStringLiteral("movies"), {{"select", "id,vj:vjs(name)"}, {"vj.name", "eq.Ben"}, {"id", "lte.3"}, {"order", "id"}});
        rows = r.json().array();
        QCOMPARE(idsOf(r), (Ids{1, 2, 3}));
        QVERIFY(rows.at(0)[QStringLiteral("vj")].isNull());
        QCOMPARE(rows.at(1)[QStringLiteral("vj")][QStringLiteral("name")].toString(), QStringLiteral("Ben"));

        // !inner drops them.
        r = get(QStringLiteral("movies"), {{"select", "id,vj:vjs!inner(name)"}, {"vj.name", "eq.Ben"}, {"order", "id"}});
        // The same four movies that have vj 2; movie 4 with its null vj is dropped as well.
        QCOMPARE(idsOf(r), (Ids{2, 5, 7, 8}));

        // Null test on an embed inside or=().
        r = get(QStringLiteral("movies"), {{"select", "id,director:vjs(name)"}, {"director.name", "eq.Ben"},
                                           {"or", "(id.eq.1,director.not.is.null)"}, {"order", "id"}});
        // Movie 1 has another vj, so the name filter empties its embed and only id.eq.1 keeps it.
        // The other four pass through the embed that is not null.
        QCOMPARE(idsOf(r), (Ids{1, 2, 5, 7, 8}));

        // Seasons newest order first, only published, episodes by order.
        r = get(QStringLiteral("series"), {{"select", "*, vj: vjs (name), seasons(*, episodes(*))"},
                                           {"id", "eq.1"},
                                           {"seasons.published", "eq.true"},
                                           {"seasons.episodes.published", "eq.true"},
                                           {"seasons.order", "order.desc.nullslast"},
                                           {"seasons.episodes.order", "order.asc.nullslast"}});
        QCOMPARE(r.status, 200);
        // Keys with a dotted prefix act on the embed at that path. In seasons.order the last part
        // is the sort parameter, while the word order in its value is a column of the table.
        const QJsonArray seasons = r.json().array().at(0)[QStringLiteral("seasons")].toArray();
        QCOMPARE(seasons.size(), 2);
        QCOMPARE(seasons.at(0)[QStringLiteral("id")].toInteger(), 2);
        QCOMPARE(seasons.at(1)[QStringLiteral("id")].toInteger(), 1);
        // This is season 1, which the descending sort puts second. Its episodes come as 2, 1, so
        // the sort follows the order column and not the id.
        const QJsonArray episodes = seasons.at(1)[QStringLiteral("episodes")].toArray();
        QCOMPARE(episodes.size(), 2);
        QCOMPARE(episodes.at(0)[QStringLiteral("id")].toInteger(), 2);
        QCOMPARE(episodes.at(1)[QStringLiteral("id")].toInteger(), 1);
        QCOMPARE(r.json().array().at(0)[QStringLiteral("vj")][QStringLiteral("name")].toString(), QStringLiteral("Anna"));

        // Embedded limit applies per parent.
        r = get(QStringLiteral("series"), {{"select", "id,seasons(id)"}, {"seasons.order", "id.asc"}, {"seasons.limit", "1"}, {"order", "id"}});
        QCOMPARE(r.json().array().at(0)[QStringLiteral("seasons")].toArray().size(), 1);
        // If the limit of 1 were shared by all series, the first would use it up and the second
        // would have no season here.
        QCOMPARE(r.json().array().at(1)[QStringLiteral("seasons")].toArray().at(0)[QStringLiteral("id")].toInteger(), 4);

        // The reverse direction is a single object.
        r = get(QStringLiteral("episodes"), {{"select", "views, season_id, seasons(serie_id)"}, {"id", "eq.1"}});
        QCOMPARE(r.json().array().at(0)[QStringLiteral("seasons")].toObject(),
                 (QJsonObject{{QStringLiteral("serie_id"), 1}}));

        // Hand-picked content of the active collections.
        r = get(QStringLiteral("collections"), {{"select", "*, collections_content(*)"}, {"active", "eq.true"}, {"order", "order.asc.nullslast"}});
        // Collection 3 has the lowest order value, 0, but is inactive. Collection 2 stays in the
        // result although its embed is empty, because the embed is not an inner one.
        QCOMPARE(idsOf(r), (Ids{2, 1}));
        QCOMPARE(r.json().array().at(1)[QStringLiteral("collections_content")].toArray().size(), 3);
        QCOMPARE(r.json().array().at(0)[QStringLiteral("collections_content")].toArray().size(), 0);
    }

    void singleRows_data()
    {
        QTest::addColumn<Params>("params");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("details");
        QTest::newRow("one row") << Params{{"id", "eq.1"}} << 200 << QString();
        QTest::newRow("no row") << Params{{"id", "eq.999"}} << 406 << QStringLiteral("The result contains 0 rows");
        // The four rows are movies 1, 3, 6 and 9. The details text contains the count, so adding a
        // movie with vj 1 to the fixture changes it.
        QTest::newRow("several rows") << Params{{"vj", "eq.1"}} << 406 << QStringLiteral("The result contains 4 rows");
    }

    void singleRows()
    {
        QFETCH(Params, params);
        QFETCH(int, status);
        QFETCH(QString, details);
        // This media type asks for one bare object in place of an array, so any row count other
        // than one becomes an error with status 406.
        const HttpResult r = get(QStringLiteral("movies"), params, {{"Accept", "application/vnd.pgrst.object+json"}});
        QCOMPARE(r.status, status);
        if (status == 200) {
            QVERIFY(r.json().isObject());
            // The title is fixed here and does not come from the data table, so a further row with
            // status 200 would have to select movie 1.
            QCOMPARE(r.json().object().value(QStringLiteral("title")).toString(), QStringLiteral("Love"));
        } else {
            QCOMPARE(r.json().object().value(QStringLiteral("code")).toString(), QStringLiteral("PGRST116"));
            QCOMPARE(r.json().object().value(QStringLiteral("details")).toString(), details);
        }
    }

    void countsAndRanges()
    {
        HttpResult r = get(QStringLiteral("movies"), {{"select", "id"}, {"order", "id"}, {"limit", "2"}}, {{"Prefer", "count=exact"}});
        // The status is 206 because the exact count, 9, is larger than the two rows sent.
        // Content-Range is zero-based and includes both ends, so 0-1 means two rows.
        QCOMPARE(r.status, 206);
        QCOMPARE(r.header("Content-Range"), QByteArray("0-1/9"));

        r = get(QStringLiteral("movies"), {{"select", "id"}, {"order", "id"}}, {{"Range-Unit", "items"}, {"Range", "2-3"}});
        // Positions 2 to 3 counted from zero are the third and fourth row, ids 3 and 4. No count
        // was requested, so the total is a star and the status stays 200 although more rows exist.
        QCOMPARE(r.status, 200);
        QCOMPARE(idsOf(r), (Ids{3, 4}));
        QCOMPARE(r.header("Content-Range"), QByteArray("2-3/*"));

        r = get(QStringLiteral("movies"), {{"id", "eq.999"}}, {{"Prefer", "count=exact"}});
        QCOMPARE(r.status, 200);
        // An empty result from offset 0 is a normal answer. It differs from the next case, where
        // offset 20 lies beyond the 9 counted rows and gives 416.
        QCOMPARE(r.header("Content-Range"), QByteArray("*/0"));

        r = get(QStringLiteral("movies"), {{"offset", "20"}}, {{"Prefer", "count=exact"}});
        QCOMPARE(r.status, 416);
        QCOMPARE(r.json().object().value(QStringLiteral("code")).toString(), QStringLiteral("PGRST103"));

        // Built by hand because get() sends GET only. HEAD must give the same range as the full
        // answer, 8 published movies out of 9, but no body.
        r = httpRequest("HEAD", QUrl(backend.baseUrl().toString() + QStringLiteral("/rest/v1/movies?select=*&published=eq.true")),
                        {{"apikey", backend.anonKey().toUtf8()}, {"Prefer", "count=exact"}});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.header("Content-Range"), QByteArray("0-7/8"));
        QVERIFY(r.body.isEmpty());
    }

    // Codes starting with PGRST come from the REST layer, which rejects the request itself. The
    // five-character ones are PostgreSQL error codes, for requests that were well formed but
    // failed on a column, type or function.
    void errors_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<Params>("params");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("unknown table") << "nope" << Params{} << 404 << "PGRST205";
        QTest::newRow("unknown column in a filter") << "movies" << Params{{"nope", "eq.1"}} << 400 << "42703";
        QTest::newRow("unknown column in select") << "movies" << Params{{"select", "id,nope"}} << 400 << "42703";
        QTest::newRow("unknown operator") << "movies" << Params{{"id", "equals.1"}} << 400 << "PGRST100";
        QTest::newRow("value without operator") << "movies" << Params{{"id", "1"}} << 400 << "PGRST100";
        QTest::newRow("bad number") << "movies" << Params{{"id", "eq.one"}} << 400 << "22P02";
        QTest::newRow("unclosed list") << "movies" << Params{{"id", "in.(1,2"}} << 400 << "PGRST100";
        QTest::newRow("unknown relationship") << "movies" << Params{{"select", "*,actors(*)"}} << 400 << "PGRST200";
        // Once an embed has an alias, filters must use the alias; the table name no longer
        // addresses it.
        QTest::newRow("filter on the table name of an aliased embed")
            << "movies" << Params{{"select", "*,vj:vjs(name)"}, {"vjs.name", "eq.Ben"}} << 400 << "PGRST108";
        QTest::newRow("embedded column inside or") << "movies"
            << Params{{"select", "*,vj:vjs(name)"}, {"or", "(title.ilike.*a*,vj.name.ilike.*a*)"}} << 400 << "PGRST100";
        // The fts operator expects tsquery syntax, where two words need an operator such as &
        // between them. The plain form plfts takes bare words.
        QTest::newRow("to_tsquery syntax") << "movies" << Params{{"title", "fts.love story"}} << 400 << "42601";
        QTest::newRow("bad array literal") << "movies" << Params{{"genre", "cs.{a"}} << 400 << "22P02";
        // PostgreSQL has no LIKE or regular expression operator for a number. That missing
        // operator is reported as 42883, which maps to 404 and not 400.
        QTest::newRow("like on a number") << "movies" << Params{{"id", "like.1*"}} << 404 << "42883";
        QTest::newRow("match on a number") << "movies" << Params{{"id", "imatch.1"}} << 404 << "42883";
        QTest::newRow("invalid regular expression") << "movies" << Params{{"title", "imatch.(a"}} << 400 << "2201B";
    }

    void errors()
    {
        QFETCH(QString, table);
        QFETCH(Params, params);
        QFETCH(int, status);
        QFETCH(QString, code);
        const HttpResult r = get(table, params);
        QCOMPARE(r.status, status);
        const QJsonObject body = r.json().object();
        QCOMPARE(body.value(QStringLiteral("code")).toString(), code);
        // These keys must be present even when their value is null, so the test asks for the key
        // and not for a text.
        QVERIFY(body.contains(QStringLiteral("message")));
        QVERIFY(body.contains(QStringLiteral("details")));
        QVERIFY(body.contains(QStringLiteral("hint")));
    }

    void gatewayRejectsMissingAndWrongKeys()
    {
        const QUrl url(backend.baseUrl().toString() + QStringLiteral("/rest/v1/movies"));
        HttpResult r = httpRequest("GET", url);
        QCOMPARE(r.status, 401);
        QCOMPARE(r.json().object().value(QStringLiteral("message")).toString(), QStringLiteral("No API key found in request"));
        r = httpRequest("GET", url, {{"apikey", "not-a-key"}});
        QCOMPARE(r.status, 401);
        QCOMPARE(r.json().object().value(QStringLiteral("message")).toString(), QStringLiteral("Invalid API key"));
        // The third case has a valid key but a bearer token that is not a JWT. The good key does
        // not make up for it, and the error now carries a PGRST code.
        r = httpRequest("GET", url, {{"apikey", backend.anonKey().toUtf8()}, {"Authorization", "Bearer abc"}});
        QCOMPARE(r.status, 401);
        QCOMPARE(r.json().object().value(QStringLiteral("code")).toString(), QStringLiteral("PGRST301"));
    }
};

// Supplies a main() with a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(RestQueries)
#include "tst_rest_queries.moc"
