// What every catalogue operation answers when the back end is stopped or
// answers garbage, and rows with broken fields that are passed over instead
// of emptying the answer.
#include "catalogue_fixture.h"
#include "scripted_peer.h"

#include "services/movie_service.h"

#include <QtTest>

#include <functional>

using namespace cataloguetest;

namespace {

// An operation's answer, for comparison: {"status", "body"} of an
// EdgeResponse, or {"list"} of a list operation.
using Operation = std::function<QVariantMap(EdgeProvider &)>;

// Puts the three fields under the same keys that failure() uses, so one comparison of two maps
// checks status, status text and body together.
QVariantMap answerOf(const EdgeResponse &response)
{
    return { { "status", response.statusCode }, { "statusText", response.statusText }, { "body", response.body } };
}

// The keys serve twice: failureAnswers_data() turns them into row names, and failureAnswers()
// looks the call up again by the same text. The table is built on the first call and kept. Each
// entry waits for its call through run(), so the test body sees a finished answer.
const QMap<QString, Operation> &operations()
{
    static const QMap<QString, Operation> table {
        { "getHome", [](EdgeProvider &p) { return answerOf(run(p.getHome())); } },
        { "getCollection", [](EdgeProvider &p) { return answerOf(run(p.getCollection("1", 1))); } },
        { "getPagedRoute", [](EdgeProvider &p) { return answerOf(run(p.getPagedRoute("trending", 1, ""))); } },
        { "getLatestContent", [](EdgeProvider &p) { return answerOf(run(p.getLatestContent("", 1))); } },
        { "getSearch", [](EdgeProvider &p) { return answerOf(run(p.getSearch({ .query = "love" }))); } },
        { "getSearchSimple", [](EdgeProvider &p) { return answerOf(run(p.getSearchSimple("love"))); } },
        { "getSearchSuggestions", [](EdgeProvider &p) { return answerOf(run(p.getSearchSuggestions("lo"))); } },
        { "getTrendingSearches", [](EdgeProvider &p) { return answerOf(run(p.getTrendingSearches())); } },
        { "getDetail", [](EdgeProvider &p) { return answerOf(run(p.getDetail("1"))); } },
        { "getSimilar", [](EdgeProvider &p) { return answerOf(run(p.getSimilar("1"))); } },
        { "getContentByActor", [](EdgeProvider &p) { return answerOf(run(p.getContentByActor("Grace Nakato"))); } },
        { "trackEpisodeView", [](EdgeProvider &p) { return answerOf(run(p.trackEpisodeView("1"))); } },
        { "getVJsByVJ", [](EdgeProvider &p) { return QVariantMap { { "list", run(p.getVJsByVJ(1, "Emmy")) } }; } },
        { "getVJNames", [](EdgeProvider &p) { return QVariantMap { { "list", run(p.getVJNames()) } }; } },
        { "getMoviesByGenre", [](EdgeProvider &p) { return QVariantMap { { "list", run(p.getMoviesByGenre("Drama", 20, 1)) } }; } },
        { "getSeriesByGenre", [](EdgeProvider &p) { return QVariantMap { { "list", run(p.getSeriesByGenre("Drama", 1)) } }; } },
        { "getSeriesByGenre, no genre", [](EdgeProvider &p) { return QVariantMap { { "list", run(p.getSeriesByGenre("", 1)) } }; } },
        { "getMovieGenres", [](EdgeProvider &p) { return QVariantMap { { "list", run(p.getMovieGenres()) } }; } },
        { "getSeriesGenres", [](EdgeProvider &p) { return QVariantMap { { "list", run(p.getSeriesGenres()) } }; } },
        { "fetchViews", [](EdgeProvider &) {
              // MovieService takes no provider, so this entry ignores its argument. It depends on
              // the gateway that failureAnswers() registers globally just before the call.
              return QVariantMap { { "views", run(MovieService::fetchViews({ { "id", 1 }, { "type", "Movie" } })) } };
          } },
        { "incrementViews", [](EdgeProvider &) {
              // There is no result to compare here. "done" only records that the call came back
              // although the back end failed.
              run(MovieService::incrementViews({ { "id", 1 }, { "type", "Serie" } }));
              return QVariantMap { { "done", true } };
          } },
    };
    return table;
}

// The names must match keys of operations() exactly. A list operation left out of here would get
// an empty expected map, be checked as a 500 answer and fail, because its answer holds "list" and
// no "status".
const QStringList listOperations { "getVJsByVJ", "getVJNames", "getMoviesByGenre", "getSeriesByGenre",
                                   "getSeriesByGenre, no genre", "getMovieGenres", "getSeriesGenres" };

// Derives the status text from the status, so the table below gives only number and body:
// failure(200, ...) says "OK", failure(404, ...) "Not Found", and other numbers get the text of a
// 500.
QVariantMap failure(int status, const QVariantMap &body)
{
    const QString text = status == 404 ? "Not Found" : status == 200 ? "OK" : "Internal Server Error";
    return { { "status", status }, { "statusText", text }, { "body", body } };
}

QByteArray json(const QVariant &value)
{
    return QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact);
}

} // namespace

// The two shared gateways serve failureAnswers() alone. The other tests build a peer and a gateway
// for each data row, since the scripted reply differs from row to row.
class CatalogueFailures : public QObject
{
    Q_OBJECT

    testsupport::LocalBackend stopped;
    // The status is 200 on purpose: the failure has to come from reading the body, not from the
    // HTTP status.
    ScriptedPeer garbage { { { 200, "this is not JSON" } } };
    // Both pointers are empty until initTestCase() fills them, because the address and key of the
    // back end are asked for only after it has started.
    std::unique_ptr<Gateway> toStopped;
    std::unique_ptr<Gateway> toGarbage;

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::LocalBackend::Options options;
        options.seed = QStringLiteral("none");
        QVERIFY(stopped.start(options));
        toStopped = std::make_unique<Gateway>(stopped.baseUrl(), stopped.anonKey());
        // Stopping comes last: the gateway above needs the address and key of a running back end,
        // and from here on it points at one that no longer answers.
        stopped.stop();
        toGarbage = std::make_unique<Gateway>(garbage.url(), "anon");
    }

    // Crosses the two peers with the 21 entries of operations(), which makes 42 rows. An operation
    // added to the table is therefore tested against both peers without further work here.
    void failureAnswers_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QVariantMap>("expected"); // none: 500 with {"error": <some text>}
        // Operations whose failure differs from the general 500 answer. getContentByActor even
        // reports 200 with an empty "data", so its caller can't tell a failure from an actor
        // without titles.
        const QVariantMap special {
            { "getDetail", failure(404, { { "error", "Content not found" } }) },
            { "getSearchSuggestions", failure(500, { { "suggestions", QStringList() } }) },
            { "getTrendingSearches", failure(500, { { "trending", QStringList() } }) },
            { "getContentByActor", failure(200, { { "data", QVariantList() } }) },
            { "fetchViews", QVariantMap { { "views", 0 } } },
            { "incrementViews", QVariantMap { { "done", true } } },
        };
        for (const char *peer : { "stopped", "garbage" }) {
            for (const QString &operation : operations().keys()) {
                // An operation missing from the special answers yields an empty map here, and
                // failureAnswers() takes that as the sign for the general 500 check.
                QVariantMap answer = special.value(operation).toMap();
                // List operations have no status to report, so a failure shows as an empty list,
                // the same as a read that finds nothing.
                if (listOperations.contains(operation))
                    answer = { { "list", QVariantList() } };
                QTest::addRow("%s, %s", peer, qPrintable(operation)) << peer << operation << answer;
            }
        }
    }

    void failureAnswers()
    {
        QFETCH(QString, peer);
        QFETCH(QString, operation);
        QFETCH(QVariantMap, expected);
        Gateway &gateway = peer == "stopped" ? *toStopped : *toGarbage;
        // Has to come before the call: the MovieService entries are not handed the provider, and
        // the previous row may have registered the other peer.
        gateway.registerGlobally();
        QVariantMap answer = operations().value(operation)(gateway.provider());
        // Some operations hand back a QStringList, and a variant holding one need not equal a
        // variant holding an empty QVariantList. Converting to QVariantList first makes the
        // comparison depend on the contents alone.
        if (answer.contains("list"))
            answer["list"] = answer.value("list").toList();
        if (!expected.isEmpty()) {
            QCOMPARE(answer, expected);
            return;
        }
        // Reached only with an empty expected map. The error text may differ between the two
        // peers, so the checks ask for "error" as the sole key and for some text under it, not for
        // a certain wording.
        QCOMPARE(answer.value("status").toInt(), 500);
        QCOMPARE(answer.value("statusText").toString(), QStringLiteral("Internal Server Error"));
        const QVariantMap body = answer.value("body").toMap();
        QCOMPARE(body.keys(), QStringList { "error" });
        QVERIFY(!body.value("error").toString().isEmpty());
    }

    void brokenRowsArePassedOver_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QVariantList>("rows"); // every read answers these
        QTest::addColumn<QStringList>("expected");
        // Row 2 has an unreadable time and row 3 has none, so both drop out. Row 4 (February)
        // precedes row 1 (January), which also shows that "Z" and "+00:00" are both read. Ids come
        // in pairs because the peer gives the same rows to each read that the operation joins.
        QTest::newRow("VJ titles: a missing or unreadable \"created_at\"")
                << "getVJsByVJ"
                << QVariantList { QVariantMap { { "id", 1 }, { "created_at", "2025-01-01T00:00:00Z" } },
                                  QVariantMap { { "id", 2 }, { "created_at", "yesterday" } },
                                  QVariantMap { { "id", 3 } },
                                  QVariantMap { { "id", 4 }, { "created_at", "2025-02-01T00:00:00+00:00" } } }
                << QStringList { "4", "4", "1", "1" };
        // Row 1 holds the very word asked for, but as plain text instead of a list, so it doesn't
        // match. Row 3 has no genre. Only row 2 remains.
        QTest::newRow("genre page: a \"genre\" that is not a list")
                << "getMoviesByGenre"
                << QVariantList { QVariantMap { { "id", 1 }, { "genre", "Drama" } },
                                  QVariantMap { { "id", 2 }, { "genre", QVariantList { "Drama" } } },
                                  QVariantMap { { "id", 3 } } }
                << QStringList { "2" };
        // "Action" is dropped as it is not in a list. In the third row the JSON text gives its
        // "name", Comedy, and " Drama " is trimmed and merges with the Drama of the first row.
        // Comedy comes first although Drama was read first.
        QTest::newRow("genre list: a \"genre\" that is not a list")
                << "getMovieGenres"
                << QVariantList { QVariantMap { { "genre", QVariantList { "Drama" } } },
                                  QVariantMap { { "genre", "Action" } },
                                  QVariantMap { { "genre", QVariantList { "{\"name\": \"Comedy\"}", " Drama " } } } }
                << QStringList { "Comedy", "Drama" };
        // Unlike the VJ titles, a row with a bad time is kept here. Newest first gives 3 (2001), 1
        // (taken as 2000), 2 (1999), so the neighbours on both sides pin the substitute year.
        QTest::newRow("actor: an unreadable time counts as 2000")
                << "getContentByActor"
                << QVariantList { QVariantMap { { "id", 1 }, { "created_at", "bad" } },
                                  QVariantMap { { "id", 2 }, { "created_at", "1999-01-01T00:00:00Z" } },
                                  QVariantMap { { "id", 3 }, { "created_at", "2001-01-01T00:00:00Z" } } }
                << QStringList { "3", "3", "1", "1", "2", "2" };
        // The 1971 row tells the substitute apart from the 2000 used for actors: with 2000, row 1
        // would come before row 2.
        QTest::newRow("latest: a missing time counts as 1970")
                << "getLatestContent"
                << QVariantList { QVariantMap { { "id", 1 } },
                                  QVariantMap { { "id", 2 }, { "created_at", "1971-01-01T00:00:00Z" } } }
                << QStringList { "2", "2", "1", "1" };
    }

    void brokenRowsArePassedOver()
    {
        QFETCH(QString, operation);
        QFETCH(QVariantList, rows);
        QFETCH(QStringList, expected);
        ScriptedPeer peer({ { 200, json(rows) } });
        Gateway gateway(peer.url(), "anon");
        EdgeProvider &provider = gateway.provider();
        QStringList found;
        // Three kinds of answer become one list of texts: rows give their ids, genre names are
        // used as they are, and an EdgeResponse is first unpacked with dataOf(). The last branch
        // takes whatever name is left, so a new operation in the data needs its own branch or it
        // would run getLatestContent().
        if (operation == "getVJsByVJ")
            found = idsOf(run(provider.getVJsByVJ(1, "", 20)));
        else if (operation == "getMoviesByGenre")
            found = idsOf(run(provider.getMoviesByGenre("Drama", 20, 1)));
        else if (operation == "getMovieGenres")
            found = run(provider.getMovieGenres());
        else if (operation == "getContentByActor")
            found = idsOf(dataOf(run(provider.getContentByActor("Someone"))));
        else
            found = idsOf(dataOf(run(provider.getLatestContent("", 1))));
        QCOMPARE(found, expected);
    }

    // An empty expected list stands for failure, so a successful answer without texts can't be
    // written as a row of this table.
    void textListsFailOnAWrongTitle_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QVariantList>("rows");
        QTest::addColumn<QStringList>("expected"); // none: the 500 answer
        QTest::newRow("suggestions skip a missing title")
                << "getSearchSuggestions" << QVariantList { QVariantMap { { "title", "Lo" } }, QVariantMap() }
                << QStringList { "Lo" };
        // A number in place of the title fails the whole answer, whereas the missing title in the
        // row above is merely skipped.
        QTest::newRow("suggestions fail on a title that is not text")
                << "getSearchSuggestions" << QVariantList { QVariantMap { { "title", 7 } } } << QStringList();
        // Trending is stricter than suggestions: the second row has no title, and the good "Lo" of
        // the first is lost with it.
        QTest::newRow("trending fails on a missing title")
                << "getTrendingSearches" << QVariantList { QVariantMap { { "title", "Lo" } }, QVariantMap { { "views", 3 } } }
                << QStringList();
    }

    void textListsFailOnAWrongTitle()
    {
        QFETCH(QString, operation);
        QFETCH(QVariantList, rows);
        QFETCH(QStringList, expected);
        ScriptedPeer peer({ { 200, json(rows) } });
        Gateway gateway(peer.url(), "anon");
        const bool suggestions = operation == "getSearchSuggestions";
        const EdgeResponse response = suggestions ? run(gateway.provider().getSearchSuggestions("lo"))
                                                  : run(gateway.provider().getTrendingSearches());
        const QString key = suggestions ? "suggestions" : "trending";
        QCOMPARE(response.statusCode, expected.isEmpty() ? 500 : 200);
        // One comparison covers both outcomes, since a failed answer carries the same key with an
        // empty list and no "error".
        QCOMPARE(response.body, QVariantMap({ { key, expected } }));
    }
};

// Runs the tests under QCoreApplication, with an event loop but no display. The .moc include that
// follows is needed because a Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(CatalogueFailures)
#include "tst_failures.moc"
