// The query builder against the local back end over real HTTP: hostile
// values match literally, singular reads, writes, counts, embedded
// filters and orderings, errors.

#include "backend_fixture.h"
#include "task_runner.h"

#include "backend/supabase_client.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using backend::BackendError;
using backend::Condition;
using backendtest::failureOf;
using backendtest::run;

namespace {

// One server and one client serve the whole run and the tables are not emptied between tests, so
// each test finds its own rows by a category, an id or a key. Rows are mostly seeded through
// service inserts and then read or changed through the query builder; run() hands back a query's
// result and failureOf() the error it must end in. Titles are sorted before comparison, so the
// order of the answer matters only where a test checks views or order values.
QStringList titlesOf(const QVariantList &rows)
{
    QStringList titles;
    for (const QVariant &row : rows)
        titles.append(row.toMap().value(QStringLiteral("title")).toString());
    titles.sort();
    return titles;
}

// Takes its list by value so that a literal can be passed and sorted. Expected titles need the
// same ordering that titlesOf() gives the received ones.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class RestTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start(testsupport::LocalBackend::Options {}));
        m_client = backendtest::newClient(m_server, &m_network, backendtest::sessionFile("rest"));
    }

    // Each value goes into titles among decoys that a value read as filter
    // syntax, or as a wildcard, would also match.
    void hostileValuesMatchLiterally_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("decoys");
        // Without quoting, a list or group would split this into two items, and "a" would match
        // the first decoy.
        QTest::newRow("comma") << "a,b" << QStringList { "a", "b", "a b" };
        // If the comma split the group, "id.gt.0" would become a branch of its own and match every
        // row with a positive id, not just the decoys that look alike.
        QTest::newRow("or-branch injection") << "x*,id.gt.0" << QStringList { "x", "id", "0", "xyz" };
        QTest::newRow("closing parenthesis") << "a)" << QStringList { "a", "a(" };
        QTest::newRow("opening parenthesis") << "(a" << QStringList { "a", ")a" };
        // "nameXeqXx" matches only if the dots are taken as regular expression wildcards.
        QTest::newRow("dots like an operator") << "name.eq.x" << QStringList { "name", "x", "nameXeqXx" };
        QTest::newRow("double quotes") << "say \"hi\"" << QStringList { "say hi", "say \\hi\\" };
        QTest::newRow("backslash") << "back\\slash" << QStringList { "backslash", "back/slash" };
        // As a wildcard, the percent sign would also find "1000" and "100 percent".
        QTest::newRow("percent") << "100%" << QStringList { "100", "1000", "100 percent" };
        QTest::newRow("underscore") << "a_b" << QStringList { "aXb", "ab" };
        // "aXYZb" catches a star read as a like wildcard, "ab" one read as a regular expression
        // repeat of the letter before it.
        QTest::newRow("star") << "a*b" << QStringList { "aXYZb", "ab", "aXb", "A_B" };
        // The first decoy is what remains when the plus is decoded as a blank.
        QTest::newRow("plus and colon") << "+00:00" << QStringList { " 00:00", "00:00" };
        // "&select" is what a value cut at the equals sign would leave, and "&select=X#" matches
        // if the star acts as a wildcard.
        QTest::newRow("url delimiters") << "&select=*#" << QStringList { "select", "&select", "&select=X#" };
        QTest::newRow("star with regex characters") << "(.*)$^[x]{2}|?+"
                                                    << QStringList { "(", "a", "xx", "(abc)$^[x]{2}|?+" };
        QTest::newRow("unicode") << "Ŋanda ✓ 東京" << QStringList { "Nanda", "Ŋanda", "東京" };
    }

    void hostileValuesMatchLiterally()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, decoys);
        // The counter gives each data row a new category, because the rows of earlier ones stay in
        // the table and would otherwise be matched too.
        const QString category = QStringLiteral("hostile-%1").arg(++m_categories);
        // This title contains the value without being equal to it, so it tells a contains match
        // from an exact one.
        const QString containing = QStringLiteral("<<") + value + QStringLiteral(">>");
        QJsonArray rows;
        for (const QString &title : QStringList { value, containing } + decoys)
            rows.append(QJsonObject { { "title", title }, { "published", true }, { "category", category } });
        backendtest::serviceInsert(m_server, "movies", QJsonDocument(rows));

        auto inCategory = [&] { return m_client->from("movies").select("title").eq("category", category); };
        // Checks first that the seeded rows are all readable, for the comma 2 + 3 = 5 of them.
        // Otherwise a missing title below could be a failed insert instead of a wrong filter.
        QCOMPARE(titlesOf(run(inCategory().rows())).size(), rows.size());

        QCOMPARE(titlesOf(run(inCategory().ilikeContains("title", value).rows())),
                 sorted({ value, containing }));
        QCOMPARE(titlesOf(run(inCategory().eq("title", value).rows())), QStringList { value });
        // The second item matches no row; it makes the value share the list with a neighbour, so a
        // wrong separator would show.
        QCOMPARE(titlesOf(run(inCategory().in("title", { value, QStringLiteral("none") }).rows())),
                 QStringList { value });
        QCOMPARE(titlesOf(run(inCategory()
                                      .anyOf({ Condition::eq("title", value),
                                               Condition::eq("title", QStringLiteral("none")) })
                                      .rows())),
                 QStringList { value });
        // Both operators share one group here, so the pattern has to keep its wildcard ends while
        // the value inside them stays literal.
        QCOMPARE(titlesOf(run(inCategory()
                                      .anyOf({ Condition::ilikeContains("title", value),
                                               Condition::eq("title", QStringLiteral("none")) })
                                      .rows())),
                 sorted({ value, containing }));
        // The complement of the exact match: the decoys plus the containing title. The stream
        // operator appends to decoys itself, so this has to remain the last use of it.
        QCOMPARE(titlesOf(run(inCategory().neq("title", value).rows())), sorted(decoys << containing));
    }

    void arrayContainment()
    {
        const QString category = QStringLiteral("genres-test");
        backendtest::serviceInsert(m_server, "movies", QJsonDocument(QJsonArray {
                QJsonObject { { "title", "both" }, { "published", true }, { "category", category },
                              { "genre", QJsonArray { "Drama", "Sci, Fi" } } },
                QJsonObject { { "title", "drama" }, { "published", true }, { "category", category },
                              { "genre", QJsonArray { "Drama" } } },
                QJsonObject { { "title", "none" }, { "published", true }, { "category", category },
                              { "genre", QJsonArray {} } } }));
        auto inCategory = [&] { return m_client->from("movies").select("title").eq("category", category); };
        QCOMPARE(titlesOf(run(inCategory().contains("genre", { "Drama" }).rows())),
                 sorted({ "both", "drama" }));
        // The comma belongs to the element. Split at it, the filter would ask for two genres that
        // no row has and find nothing.
        QCOMPARE(titlesOf(run(inCategory().contains("genre", { "Sci, Fi" }).rows())), QStringList { "both" });
        // Containment compares whole elements, so part of a genre name matches nothing.
        QCOMPARE(titlesOf(run(inCategory().contains("genre", { "Sci" }).rows())), QStringList {});
        // In a group the array literal is quoted a second time, so its own quotes and comma must
        // survive both levels.
        QCOMPARE(titlesOf(run(inCategory()
                                      .anyOf({ Condition::contains("genre", { "Sci, Fi" }),
                                               Condition::eq("title", "none") })
                                      .rows())),
                 sorted({ "both", "none" }));
    }

    void singleAndMaybeSingle_data()
    {
        QTest::addColumn<int>("matching");
        QTest::newRow("no row") << 0;
        QTest::newRow("one row") << 1;
        QTest::newRow("two rows") << 2;
    }

    void singleAndMaybeSingle()
    {
        QFETCH(int, matching);
        // The category carries the row count, so the three data rows do not see each other's
        // titles.
        const QString category = QStringLiteral("single-%1").arg(matching);
        QJsonArray rows;
        for (int i = 0; i < matching; ++i)
            rows.append(QJsonObject { { "title", QStringLiteral("row %1").arg(i) }, { "published", true },
                                      { "category", category } });
        // With no matching row wanted there is nothing to insert, and the category stays empty.
        if (!rows.isEmpty())
            backendtest::serviceInsert(m_server, "movies", QJsonDocument(rows));
        auto query = [&] { return m_client->from("movies").select("title").eq("category", category); };

        if (matching == 1) {
            QCOMPARE(run(query().single()).value("title").toString(), QStringLiteral("row 0"));
            const std::optional<QVariantMap> row = run(query().maybeSingle());
            QVERIFY(row);
            QCOMPARE(row->value("title").toString(), QStringLiteral("row 0"));
            return;
        }
        // single() demands exactly one row, so zero and two end in the same error.
        const BackendError singleError = failureOf(query().single());
        QCOMPARE(singleError.code(), BackendError::NotSingleRowCode);
        QCOMPARE(singleError.status(), 406);
        // maybeSingle() differs from single() only for zero rows, where it gives an empty
        // optional. Two rows remain an error, so a duplicate does not pass for a hit.
        if (matching == 0) {
            QVERIFY(!run(query().maybeSingle()).has_value());
        } else {
            const BackendError maybeError = failureOf(query().maybeSingle());
            QCOMPARE(maybeError.code(), BackendError::NotSingleRowCode);
            QCOMPARE(maybeError.status(), 406);
        }
    }

    void countAndRange()
    {
        const QString category = QStringLiteral("paging");
        QJsonArray rows;
        // Views run from 0 to 6, so a row's position in ascending order equals its views value.
        for (int i = 0; i < 7; ++i)
            rows.append(QJsonObject { { "title", QStringLiteral("page %1").arg(i) }, { "published", true },
                                      { "category", category }, { "views", i } });
        backendtest::serviceInsert(m_server, "movies", QJsonDocument(rows));
        auto query = [&] { return m_client->from("movies").select("title, views").eq("category", category); };

        QCOMPARE(run(query().count()), 7);
        // The count respects the filter: of the seven rows only those with 5 and 6 views remain.
        QCOMPARE(run(query().gte("views", 5).count()), 2);
        // Both ends of range() are included: 2 to 4 gives three rows, with views 2, 3 and 4.
        const QVariantList window = run(query().order("views", { .ascending = true }).range(2, 4).rows());
        QCOMPARE(window.size(), 3);
        QCOMPARE(window.first().toMap().value("views").toInt(), 2);
        QCOMPARE(window.last().toMap().value("views").toInt(), 4);
        const QVariantList top = run(query().order("views").limit(2).rows());
        // titlesOf() sorts, so this line checks only which rows came back. That the highest comes
        // first is checked by the views below.
        QCOMPARE(titlesOf(top), sorted({ "page 6", "page 5" }));
        QCOMPARE(top.first().toMap().value("views").toInt(), 6);
    }

    // The published seasons of a series, highest order first, each with its
    // published episodes, lowest order first.
    void embeddedFiltersAndOrderings()
    {
        const QJsonArray series = backendtest::serviceInsert(m_server, "series", QJsonDocument(QJsonArray {
                QJsonObject { { "title", "Embedded" }, { "published", true }, { "category", "embed" } } })).array();
        QCOMPARE(series.size(), 1);
        const qint64 seriesId = series.first().toObject().value("id").toInteger();
        QJsonArray seasons;
        // Inserted as 2, 1, 3 so that neither insertion order nor its reverse passes for a sorted
        // result. Season 3 is the unpublished one.
        for (int order : { 2, 1, 3 })
            seasons.append(QJsonObject { { "serie_id", seriesId }, { "order", order },
                                         { "season_number", order }, { "published", order != 3 } });
        // The returned rows carry the generated ids that the episodes refer to.
        const QJsonArray seasonRows = backendtest::serviceInsert(m_server, "seasons", QJsonDocument(seasons)).array();
        QCOMPARE(seasonRows.size(), 3);
        QJsonArray episodes;
        for (const QJsonValue &season : seasonRows) {
            // Every season gets the same three episodes, nine in all, with number 2 unpublished;
            // each shown season must therefore list e1 and e3.
            for (int order : { 2, 1, 3 })
                episodes.append(QJsonObject { { "season_id", season.toObject().value("id") }, { "order", order },
                                              { "title", QStringLiteral("e%1").arg(order) },
                                              { "published", order != 2 } });
        }
        backendtest::serviceInsert(m_server, "episodes", QJsonDocument(episodes));

        // The filters with a dotted path thin out the embedded lists, and the id picks the one
        // series that single() needs. Seasons sort descending by default, episodes ascending.
        const QVariantMap row = run(m_client->from("series")
                                            .select("*, vj: vjs (name), seasons(*, episodes(*))")
                                            .eq("id", seriesId)
                                            .eq("seasons.published", true)
                                            .eq("seasons.episodes.published", true)
                                            .order("order", { .referencedTable = "seasons" })
                                            .order("order", { .ascending = true, .referencedTable = "seasons.episodes" })
                                            .single());
        const QVariantList shownSeasons = row.value("seasons").toList();
        // Season 3 would come first in descending order but is unpublished, so 2 and then 1
        // remain.
        QCOMPARE(shownSeasons.size(), 2);
        QCOMPARE(shownSeasons.at(0).toMap().value("order").toInt(), 2);
        QCOMPARE(shownSeasons.at(1).toMap().value("order").toInt(), 1);
        for (const QVariant &season : shownSeasons) {
            QStringList titles;
            for (const QVariant &episode : season.toMap().value("episodes").toList())
                titles.append(episode.toMap().value("title").toString());
            QCOMPARE(titles, QStringList({ "e1", "e3" }));
        }
    }

    void writes()
    {
        // Views of the catalogue are writable by anyone, by filter.
        const QJsonArray movie = backendtest::serviceInsert(m_server, "movies", QJsonDocument(QJsonArray {
                QJsonObject { { "title", "Counted" }, { "published", true }, { "views", 4 } } })).array();
        // The service insert returns the stored row; its id limits the writes below to this movie.
        const qint64 id = movie.first().toObject().value("id").toInteger();
        run(m_client->from("movies").update({ { "views", 10 } }).eq("id", id).execute());
        QCOMPARE(run(m_client->from("movies").select("views").eq("id", id).single()).value("views").toInt(), 10);
        // With rows() instead of execute() an update hands back the changed rows, so the new value
        // can be checked without a second read.
        const QVariantList updated = run(m_client->from("movies").update({ { "views", 11 } }).eq("id", id).rows());
        QCOMPARE(updated.size(), 1);
        QCOMPARE(updated.first().toMap().value("views").toInt(), 11);

        run(m_client->rpc("increment_views", { { "movie_id", id } }).execute());
        // The function adds one on the server to the 11 written just before.
        QCOMPARE(run(m_client->from("movies").select("views").eq("id", id).single()).value("views").toInt(), 12);

        // Upsert merges on the key: one row, the later data.
        const QVariantMap first { { "id", 1 }, { "key", "home" }, { "data", QVariantList { 1 } } };
        const QVariantMap second { { "id", 1 }, { "key", "home" }, { "data", QVariantList { 2 } } };
        run(m_client->from("collections_cache").upsert(first).execute());
        // Same id as the first upsert, so the row is merged, not added. The result has one entry,
        // the merged row itself.
        const QVariantList merged = run(m_client->from("collections_cache").upsert(second, { .onConflict = "id" }).rows());
        QCOMPARE(merged.size(), 1);
        // Read again by key to see the table and not just the answer: a second insert would show
        // up as two rows here.
        const QVariantList cache = run(m_client->from("collections_cache").select("*").eq("key", "home").rows());
        QCOMPARE(cache.size(), 1);
        // The new data replaces the old list; merging does not join them into 1 and 2.
        QCOMPARE(cache.first().toMap().value("data").toList(), QVariantList { 2 });
    }

    // An update or delete without a filter never leaves the client.
    void unfilteredWritesAreRefused()
    {
        // Earlier tests have sent requests to the same server, so the counter must start from zero
        // for the final check to mean that these two writes sent none.
        m_server.resetRequestCounts();
        QCOMPARE(failureOf(m_client->from("movies").update({ { "views", 0 } }).execute()).code(),
                 BackendError::UnfilteredWriteCode);
        // A delete takes the same guard as an update, on a different table.
        QCOMPARE(failureOf(m_client->from("messages").remove().execute()).code(),
                 BackendError::UnfilteredWriteCode);
        QCOMPARE(m_server.requestCount("/rest/v1/"), 0);
    }

    void insertAndDeleteAsSignedInUser()
    {
        const backendtest::Account account = backendtest::freshAccount("writer");
        // Signing up also signs the shared client in, which is why the current user can be read
        // right after it.
        run(m_client->auth().signUp(account.email, account.password));
        const QString userId = m_client->auth().currentUser()->id;
        // The comma and parentheses travel as row data here, not in a filter, and must come back
        // unchanged.
        const QVariantMap row = run(m_client->from("messages")
                                            .insert(QVariantMap { { "sender_email", account.email },
                                                                  { "sender_id", userId },
                                                                  { "message", "hello, (support)" },
                                                                  { "type", "text" } })
                                            .single());
        QCOMPARE(row.value("message").toString(), QStringLiteral("hello, (support)"));
        const qint64 id = row.value("id").toLongLong();
        QVERIFY(id > 0);

        // Writing as someone else is refused by the back end's row checks.
        const BackendError refused = failureOf(m_client->from("messages")
                                                       .insert(QVariantMap { { "sender_email", "other@example.com" },
                                                                             { "sender_id", userId },
                                                                             { "message", "forged" } })
                                                       .execute());
        // Either status is accepted, since the code on the next line identifies the refusal. The
        // forged row differs from the accepted one in its sender address, while the sender id is
        // still the user's own.
        QVERIFY2(refused.status() == 403 || refused.status() == 401, qPrintable(refused.message()));
        QCOMPARE(refused.code(), QStringLiteral("42501"));

        run(m_client->from("messages").remove().eq("id", id).execute());
        // execute() hands back no row to judge the delete by, so the row is looked up again and
        // must be gone.
        QVERIFY(!run(m_client->from("messages").select("id").eq("id", id).maybeSingle()).has_value());
        // The client is shared and tests run in the order they are declared, so the ones after
        // this start signed out again.
        run(m_client->auth().signOut());
    }

    void errorsAreTyped()
    {
        // The back end's own status and code have to reach the caller unchanged, along with a
        // message that can be shown.
        const BackendError column = failureOf(m_client->from("movies").select("no_such_column").rows());
        QCOMPARE(column.status(), 400);
        QCOMPARE(column.code(), QStringLiteral("42703"));
        QVERIFY(!column.message().isEmpty());

        // An unknown table differs from an unknown column in both status and code, so callers can
        // tell the two apart.
        const BackendError table = failureOf(m_client->from("no_such_table").select("*").rows());
        QCOMPARE(table.status(), 404);
        QCOMPARE(table.code(), QStringLiteral("PGRST205"));
    }

private:
    testsupport::LocalBackend m_server;
    QNetworkAccessManager m_network;
    // Declared after the server and network manager it works with, so it is destroyed before them.
    std::unique_ptr<backend::SupabaseClient> m_client;
    int m_categories = 0;
};

QTEST_GUILESS_MAIN(RestTest)
#include "tst_rest.moc"
