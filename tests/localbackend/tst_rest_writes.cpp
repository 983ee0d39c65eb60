// Writes through the REST interface: what anonymous callers may change in
// the catalogue, the home cache upsert, the view counter procedure, single
// writes, constraints and the shape of returned rows.
#include "http_helper.h"
#include "local_backend.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// Checks which writes a local backend's REST endpoint accepts and what it answers, first with the
// anonymous key and then with the service key. All slots share one database, and Qt Test runs them
// in the order of declaration, so later slots build on what earlier ones wrote. The view count of
// movie 1 goes from 4 to 5 through a direct update and to 6 through the procedure, and the last
// slot still expects 6. Moving a slot, or running one alone, can therefore break its expected
// numbers. State is read back with the service key, apart from the request under test.
class RestWrites : public QObject {
    Q_OBJECT

private:
    testsupport::LocalBackend backend;

    // Sends the path and query as given, without escaping values as a parameter list would, so
    // callers must pass text that is already fit for a URL. The content type is added to every
    // request, including those without a body.
    HttpResult call(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body = {},
                    Headers headers = {})
    {
        headers.push_back({"apikey", backend.anonKey().toUtf8()});
        headers.push_back({"Content-Type", "application/json"});
        return httpRequest(method, QUrl(backend.baseUrl().toString() + QStringLiteral("/rest/v1/") + pathAndQuery),
                           headers, body);
    }

    // Differs from call() only in the key. It is used in place of backend.serviceRequest() where a
    // test needs to set request headers or look at the response headers.
    HttpResult serviceCall(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body,
                           Headers headers = {})
    {
        headers.push_back({"apikey", backend.serviceKey().toUtf8()});
        headers.push_back({"Content-Type", "application/json"});
        return httpRequest(method, QUrl(backend.baseUrl().toString() + QStringLiteral("/rest/v1/") + pathAndQuery),
                           headers, body);
    }

    // Reads with the service key, so the result does not depend on what anonymous callers may see.
    // A null count and a missing row both come back as 0, so a check against 0 could not tell them
    // apart.
    qint64 views(const QString &table, int id)
    {
        return backend.serviceRequest("GET", QStringLiteral("/rest/v1/%1?select=views&id=eq.%2").arg(table).arg(id))
            .array().at(0)[QStringLiteral("views")].toInteger();
    }

private slots:
    // The vj goes in first because both movies refer to it. The two movies can share one request
    // since they have the same keys; the second spells out a null view count, which
    // incrementViewsProcedure() needs later.
    void initTestCase()
    {
        QVERIFY(backend.start({QStringLiteral("none"), {}}));
        int status = 0;
        backend.serviceRequest("POST", QStringLiteral("/rest/v1/vjs"),
                               QJsonDocument::fromJson(R"([{"id":1,"name":"Anna"}])"), &status);
        QCOMPARE(status, 201);
        backend.serviceRequest("POST", QStringLiteral("/rest/v1/movies"),
                               QJsonDocument::fromJson(R"([{"id":1,"title":"One","vj":1,"views":4,"published":true},
                                                           {"id":2,"title":"Two","vj":1,"views":null,"published":true}])"),
                               &status);
        QCOMPARE(status, 201);
        backend.serviceRequest("POST", QStringLiteral("/rest/v1/series"),
                               QJsonDocument::fromJson(R"([{"id":1,"title":"S","views":9,"published":true}])"), &status);
        QCOMPARE(status, 201);
    }

    // The two accepted rows set the counts to 5 and 10, values that later slots rely on. The
    // refused rows must leave everything as it was, which catalogueKeepsRowsAfterRejectedWrites()
    // checks.
    void anonymousMayOnlyCountViews_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // The new count is sent as an absolute value, one more than the 4 that was inserted. No
        // representation is requested, so success is 204 without a body.
        QTest::newRow("views of a film") << QByteArray("PATCH") << "movies?id=eq.1" << QByteArray(R"({"views":5})") << 204;
        QTest::newRow("views of a series") << QByteArray("PATCH") << "series?id=eq.1" << QByteArray(R"({"views":10})") << 204;
        QTest::newRow("another column") << QByteArray("PATCH") << "movies?id=eq.1" << QByteArray(R"({"title":"X"})") << 401;
        // One forbidden column is enough to refuse the whole update. If the allowed part went
        // through, the count of movie 1 would be 1 and not 5 in the next slot.
        QTest::newRow("views and another column") << QByteArray("PATCH") << "movies?id=eq.1"
                                                  << QByteArray(R"({"views":1,"published":false})") << 401;
        QTest::newRow("a new film") << QByteArray("POST") << "movies" << QByteArray(R"({"title":"X"})") << 401;
        QTest::newRow("deleting a film") << QByteArray("DELETE") << "movies?id=eq.2" << QByteArray() << 401;
        QTest::newRow("a VJ") << QByteArray("PATCH") << "vjs?id=eq.1" << QByteArray(R"({"name":"X"})") << 401;
    }

    void anonymousMayOnlyCountViews()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const HttpResult r = call(method, path, body);
        QCOMPARE(r.status, status);
        // A bad API key gives 401 as well. The code 42501, PostgreSQL's insufficient privilege,
        // shows that the request reached the database and was refused there.
        if (status == 401)
            QCOMPARE(r.json().object().value(QStringLiteral("code")).toString(), QStringLiteral("42501"));
    }

    // Has to run straight after the anonymous writes and before the procedure test, which raises
    // the count again. Two rows prove that neither the insert nor the delete took effect.
    void catalogueKeepsRowsAfterRejectedWrites()
    {
        const QJsonArray rows = backend.serviceRequest("GET", QStringLiteral("/rest/v1/movies?select=id,title,published&order=id")).array();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0)[QStringLiteral("title")].toString(), QStringLiteral("One"));
        QCOMPARE(rows.at(0)[QStringLiteral("published")].toBool(), true);
        QCOMPARE(views(QStringLiteral("movies"), 1), 5);
        QCOMPARE(views(QStringLiteral("series"), 1), 10);
    }

    void incrementViewsProcedure()
    {
        HttpResult r = call("POST", QStringLiteral("rpc/increment_views"), R"({"movie_id":1})");
        QCOMPARE(r.status, 204);
        // Builds on the 5 left by the anonymous update.
        QCOMPARE(views(QStringLiteral("movies"), 1), 6);
        r = call("POST", QStringLiteral("rpc/increment_views"), R"({"movie_id":2})");
        QCOMPARE(r.status, 204);
        QCOMPARE(views(QStringLiteral("movies"), 2), 1); // null counts as 0
        // An id without a row is no error: the update inside simply touches nothing, and the
        // answer is the same 204.
        r = call("POST", QStringLiteral("rpc/increment_views"), R"({"movie_id":999})");
        QCOMPARE(r.status, 204);
        // Functions are looked up by name together with the argument names. With id in place of
        // movie_id no function fits, so the answer is 404 and not a complaint about a bad
        // argument.
        r = call("POST", QStringLiteral("rpc/increment_views"), R"({"id":1})");
        QCOMPARE(r.status, 404);
        QCOMPARE(r.json().object().value(QStringLiteral("code")).toString(), QStringLiteral("PGRST202"));
        r = call("POST", QStringLiteral("rpc/no_such_function"), R"({})");
        QCOMPARE(r.status, 404);
        // The argument is right this time, only the method is wrong: this procedure has to be
        // called with POST.
        r = call("GET", QStringLiteral("rpc/increment_views?movie_id=1"));
        QCOMPARE(r.status, 405);
    }

    void homeCacheUpsert()
    {
        // With merge-duplicates a row whose key already exists is updated and not refused. The
        // representation is requested so that the stored row can be compared.
        const Headers merge{{"Prefer", "resolution=merge-duplicates,return=representation"}};
        HttpResult r = call("POST", QStringLiteral("collections_cache"),
                            R"({"id":1,"key":"home","data":[{"id":1,"title":"Row","data":[]}],"created_at":"2026-01-01T00:00:00.000Z"})",
                            merge);
        QCOMPARE(r.status, 201);
        // The same instant in a different spelling: PostgreSQL drops the zero milliseconds and
        // writes the offset as +00:00, so a client must not compare it with the text it sent.
        QCOMPARE(r.json().array().at(0)[QStringLiteral("created_at")].toString(), QStringLiteral("2026-01-01T00:00:00+00:00"));

        r = call("POST", QStringLiteral("collections_cache"),
                 R"({"id":1,"key":"home","data":[],"created_at":"2026-02-01T00:00:00Z"})", merge);
        // The status is 201 again although the row already existed and was only updated.
        QCOMPARE(r.status, 201);
        QCOMPARE(r.json().array().size(), 1);

        // Fresh enough, by key: one row, with the data of the second write.
        r = call("GET", QStringLiteral("collections_cache?select=*&created_at=gte.2026-01-15T00:00:00Z&key=eq.home"), {},
                 {{"Accept", "application/vnd.pgrst.object+json"}});
        // The limit of 15 January lies between the two writes, so only the timestamp of the second
        // one passes. Had the upsert kept the old created_at, no row would match and the
        // single-object request would give 406.
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json().object().value(QStringLiteral("data")).toArray(), QJsonArray());

        // No other row may be written, and no plain duplicate.
        r = call("POST", QStringLiteral("collections_cache"), R"({"id":2,"key":"other","data":[]})", merge);
        QCOMPARE(r.status, 401);
        QCOMPARE(r.json().object().value(QStringLiteral("code")).toString(), QStringLiteral("42501"));
        // The same row as before but without the Prefer header, so it is a plain insert and runs
        // into the existing key.
        r = call("POST", QStringLiteral("collections_cache"), R"({"id":1,"key":"home","data":[]})");
        QCOMPARE(r.status, 409);
        QCOMPARE(r.json().object().value(QStringLiteral("code")).toString(), QStringLiteral("23505"));
    }

    // Every row is expected to fail, so the data stays unchanged for the slot that follows. The
    // service key is used so that the refusal comes from the request or a constraint and not from
    // missing rights.
    void serviceWritesAndConstraints_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("unknown column") << QByteArray("POST") << "movies" << QByteArray(R"({"title":"X","nope":1})") << 400 << "PGRST204";
        QTest::newRow("missing required title") << QByteArray("POST") << "movies" << QByteArray(R"({"views":1})") << 400 << "23502";
        QTest::newRow("unknown VJ") << QByteArray("POST") << "movies" << QByteArray(R"({"title":"X","vj":77})") << 409 << "23503";
        QTest::newRow("duplicate key") << QByteArray("POST") << "movies" << QByteArray(R"({"id":1,"title":"X"})") << 409 << "23505";
        // A bulk insert needs the same set of keys in every object. One row has only title and the
        // other only views, which is rejected before any row is stored.
        QTest::newRow("mismatched keys") << QByteArray("POST") << "movies" << QByteArray(R"([{"title":"X"},{"views":1}])") << 400 << "PGRST102";
        QTest::newRow("not JSON") << QByteArray("POST") << "movies" << QByteArray("{oops") << 400 << "PGRST102";
        QTest::newRow("bad value") << QByteArray("POST") << "movies" << QByteArray(R"({"title":"X","views":"many"})") << 400 << "22P02";
        // The movies inserted at the start still point to this vj, so the foreign key blocks the
        // delete.
        QTest::newRow("VJ still referenced") << QByteArray("DELETE") << "vjs?id=eq.1" << QByteArray() << 409 << "23503";
    }

    void serviceWritesAndConstraints()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        const HttpResult r = serviceCall(method, path, body);
        QCOMPARE(r.status, status);
        QCOMPARE(r.json().object().value(QStringLiteral("code")).toString(), code);
    }

    void representationAndSingleWrites()
    {
        // The two headers work together: the first asks for the written rows to be returned, the
        // second for exactly one of them as a bare object.
        const Headers single{{"Prefer", "return=representation"}, {"Accept", "application/vnd.pgrst.object+json"}};
        // The inserted row comes back as one object, embeds included, defaults filled.
        HttpResult r = serviceCall("POST", QStringLiteral("movies?select=id,title,views,published,vj:vjs(name)"),
                                   R"({"title":"Three","vj":1})", single);
        QCOMPARE(r.status, 201);
        const QJsonObject row = r.json().object();
        QCOMPARE(row.value(QStringLiteral("title")).toString(), QStringLiteral("Three"));
        QCOMPARE(row.value(QStringLiteral("views")).toInteger(), 0);
        QCOMPARE(row.value(QStringLiteral("published")).toBool(), false);
        QCOMPARE(row.value(QStringLiteral("vj")).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Anna"));
        const qint64 id = row.value(QStringLiteral("id")).toInteger();
        // Ids 1 and 2 were inserted explicitly, so a generated id has to lie beyond them.
        QVERIFY(id > 2);

        // An update that would touch several rows as a single object changes nothing.
        r = serviceCall("PATCH", QStringLiteral("movies?vj=eq.1"), R"({"views":100})", single);
        QCOMPARE(r.status, 406);
        QCOMPARE(views(QStringLiteral("movies"), 1), 6);

        // Update and delete of one row, returned as arrays.
        r = serviceCall("PATCH", QStringLiteral("movies?id=eq.%1").arg(id), R"({"views":3})", {{"Prefer", "return=representation"}});
        // With a representation the status is 200; the plain updates above gave 204.
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json().array().at(0)[QStringLiteral("views")].toInteger(), 3);
        r = serviceCall("DELETE", QStringLiteral("movies?id=eq.%1").arg(id), {}, {{"Prefer", "return=representation,count=exact"}});
        QCOMPARE(r.status, 200);
        // A delete has no range of rows to report, hence the star, but the exact count of 1
        // follows the slash.
        QCOMPARE(r.header("Content-Range"), QByteArray("*/1"));
        QCOMPARE(r.json().array().at(0)[QStringLiteral("id")].toInteger(), id);
        // The row is already gone. Deleting nothing still succeeds, and without a requested
        // representation the status is 204.
        r = serviceCall("DELETE", QStringLiteral("movies?id=eq.%1").arg(id), {}, {});
        QCOMPARE(r.status, 204);
    }
};

QTEST_GUILESS_MAIN(RestWrites)
#include "tst_rest_writes.moc"
