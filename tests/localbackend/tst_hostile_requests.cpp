// Requests an attacker with the public key could send: each gets its
// refusal, and while a slow query runs the server still answers a normal
// request, a media range and a realtime heartbeat within a second.
#include "http_helper.h"
#include "local_backend.h"
#include "task_wait.h"
#include "test_folders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QWebSocket>
#include <QtTest>

namespace {

// Repeats the opening text, then the inner text, then the closing text: nested("(and(", "id.eq.1",
// "))", 2) gives "(and((and(id.eq.1))))". The result balances only if `close` shuts everything
// that one copy of `open` opens.
QString nested(const QString &open, const QString &inner, const QString &close, int depth)
{
    return open.repeated(depth) + inner + close.repeated(depth);
}

// vjs(id,movies(id,vjs(…))) with `levels` embeds below the root.
QString embedChain(int levels)
{
    QString select = QStringLiteral("id");
    // Wraps from the inside out, so the last pass, i = 1, makes the outermost embed. That one is
    // always vjs, which fits a query whose root table is movies. embedChain(2) first gives
    // "id,movies(id)", then "id,vjs(id,movies(id))".
    for (int i = levels; i > 0; --i)
        select = QStringLiteral("id,%1(%2)").arg(i % 2 ? QStringLiteral("vjs") : QStringLiteral("movies"), select);
    return select;
}

// A sanitized build runs the same query several times slower: fewer rows
// make it as slow.
constexpr int kSlowRows = 40000 / testsupport::kSlowdown;
// Number of names in the slow query's in.(…) list. They read "other-0", "other-1" and so on, while
// the inserted rows are "genre-0", "genre-1", so no inserted row matches.
constexpr int kSlowListSize = 6000;

} // namespace

// Qt Test runs initTestCase first and then the test slots in the order they are declared, all on
// this one object. Backend, accounts, table contents and the realtime socket are therefore shared,
// and rows written by one test are still there for the next.
class HostileRequests : public QObject {
    Q_OBJECT

private:
    // Declared first, so it is destroyed last: the realtime socket below goes away before the
    // backend it is connected to.
    testsupport::LocalBackend backend;
    QByteArray userToken;
    QByteArray fakeDeskToken;
    QString fakeDeskId;
    // An address that sounds like a support desk but belongs to an ordinary sign-up. The same
    // string serves as the account, as the sender of its messages and as the value the demo user
    // must not find.
    QString fakeDeskEmail = QStringLiteral("support-team@evil.local");
    QWebSocket realtime;
    // Filled by the textMessageReceived handler, so it grows only while the event loop runs.
    QStringList realtimeFrames;
    // Set near the end of initTestCase, after the rows it searches have been inserted;
    // startSlowQuery sends it unchanged.
    QString slowPath;

    // An empty token leaves out the Authorization header, so the request carries just the apikey
    // and counts as anonymous. An empty key falls back to the anon key; the service caller passes
    // its key both here and as the token.
    Headers headers(const QByteArray &token, const QByteArray &key = {}) const
    {
        Headers h{{"apikey", key.isEmpty() ? backend.anonKey().toUtf8() : key}, {"Content-Type", "application/json"}};
        if (!token.isEmpty())
            h.push_back({"Authorization", "Bearer " + token});
        return h;
    }

    HttpResult rest(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body = {},
                    const QByteArray &token = {}, Headers extra = {})
    {
        Headers h = headers(token);
        h += extra;
        return httpRequest(method, QUrl(backend.baseUrl().toString() + pathAndQuery), h, body, 20000);
    }

    // Missing JSON members read as empty strings, so a refused sign-up gives an empty token
    // instead of failing here. initTestCase checks both tokens for that. The user id is written
    // only when the caller passes a pointer.
    QByteArray signUp(const QString &email, QString *id = nullptr)
    {
        const HttpResult r = rest("POST", QStringLiteral("/auth/v1/signup"),
                                  QJsonDocument(QJsonObject{{QStringLiteral("email"), email},
                                                            {QStringLiteral("password"), QStringLiteral("secret-pass")}}).toJson());
        if (id)
            *id = r.json().object().value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toString();
        return r.json().object().value(QStringLiteral("access_token")).toString().toUtf8();
    }

    // Sends the slow query on a connection of its own and leaves it running.
    std::unique_ptr<QTcpSocket> startSlowQuery()
    {
        // A plain socket lets the test carry on while the answer is pending. The caller owns it
        // and must keep it alive for as long as the query is meant to run; a failed connection
        // gives null.
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(backend.baseUrl().host(), quint16(backend.baseUrl().port()));
        if (!socket->waitForConnected(3000))
            return nullptr;
        // "Connection: close" has the server end the connection after its answer, and readAnswer
        // takes that as the end of the data. With no Authorization header the query runs as the
        // anonymous caller.
        socket->write("GET " + slowPath.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: "
                      + backend.anonKey().toUtf8() + "\r\nConnection: close\r\n\r\n");
        // Pushes the request out now, since no event loop runs between here and the return.
        socket->waitForBytesWritten(3000);
        return socket;
    }

    // Collects everything until the server closes the connection or the time is up. On a timeout
    // it returns what has come so far, possibly nothing, so callers must check the content.
    static QByteArray readAnswer(QTcpSocket &socket, int timeoutMs)
    {
        QByteArray answer = socket.readAll();
        QElapsedTimer clock;
        clock.start();
        // Each wait gets only what is left of the total: with 15000 ms allowed and 3000 ms gone,
        // the next wait lasts at most 12000 ms. An answer trickling in cannot stretch the limit by
        // a full wait per piece.
        while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < timeoutMs
               && socket.waitForReadyRead(int(timeoutMs - clock.elapsed())))
            answer += socket.readAll();
        // Bytes that arrive together with the disconnect are still in the buffer when the loop
        // ends on the changed state.
        return answer + socket.readAll();
    }

    // A normal request, a media range and a heartbeat, each within a second.
    void checkStillAnswering()
    {
        QElapsedTimer clock;
        clock.start();
        const HttpResult normal = rest("GET", QStringLiteral("/rest/v1/movies?select=id,title&id=eq.1"));
        QCOMPARE(normal.status, 200);
        QCOMPARE(normal.json().array().size(), 1);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("REST took %1 ms").arg(clock.elapsed())));

        // Restarted before each probe, so each has a full second and a slow one is reported under
        // its own name.
        clock.restart();
        const QByteArray credentials = (backend.mediaUsername() + u':' + backend.mediaPassword()).toUtf8().toBase64();
        const HttpResult media = httpRequest("GET", QUrl(backend.mediaUrl().toString() + QStringLiteral("/clip.mp4")),
                                             {{"Authorization", "Basic " + credentials}, {"Range", "bytes=1000-1999"}}, {}, 5000);
        QCOMPARE(media.status, 206);
        // Both ends of a byte range count, so 1000-1999 is 1000 bytes, not 999. Status 206 above
        // shows that the range was honoured and not answered with the whole file.
        QCOMPARE(media.body.size(), 1000);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("media took %1 ms").arg(clock.elapsed())));

        clock.restart();
        // Drops frames from earlier traffic, so that the first one in the list afterwards arrived
        // after this point and can be checked as the reply.
        realtimeFrames.clear();
        realtime.sendTextMessage(QStringLiteral(R"({"topic":"phoenix","event":"heartbeat","payload":{},"ref":"hb"})"));
        // qWaitFor keeps the event loop running, which both sends the heartbeat and delivers the
        // reply to the handler; a blocking wait would do neither.
        QVERIFY(QTest::qWaitFor([this] { return !realtimeFrames.isEmpty(); }, 1000));
        QVERIFY(realtimeFrames.first().contains(QStringLiteral("phx_reply")));
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("heartbeat took %1 ms").arg(clock.elapsed())));
    }

private slots:
    void initTestCase()
    {
        const QString mediaDir = testsupport::testDataDir() + QStringLiteral("/media");
        QDir().mkpath(mediaDir);
        QFile clip(mediaDir + QStringLiteral("/clip.mp4"));
        QVERIFY(clip.open(QIODevice::WriteOnly));
        // 262144 bytes, far more than the end of the range 1000-1999 that checkStillAnswering asks
        // for. The file is written and closed before the backend starts with this folder.
        clip.write(QByteArray(256 * 1024, 'x'));
        clip.close();
        QVERIFY(backend.start({QStringLiteral("demo"), {QStringLiteral("--media-dir"), mediaDir}}));

        userToken = signUp(QStringLiteral("ann@example.com"));
        fakeDeskToken = signUp(fakeDeskEmail, &fakeDeskId);
        QVERIFY(!userToken.isEmpty() && !fakeDeskToken.isEmpty());
        // A large table makes a slow query out of an ordinary one. It is
        // written in parts, each well within the statement limit even in a
        // sanitized build.
        constexpr int kRowsPerInsert = 1000;
        // Inserts whole batches, so the total is rounded up to a multiple of 1000: a kSlowRows of
        // 2500 would give three batches and 3000 rows. The service key is used, and a status other
        // than 201 stops the setup.
        for (int first = 0; first < kSlowRows; first += kRowsPerInsert) {
            QJsonArray rows;
            for (int i = first; i < first + kRowsPerInsert; ++i)
                rows.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("genre-%1").arg(i)}});
            int status = 0;
            backend.serviceRequest("POST", QStringLiteral("/rest/v1/genres?select=id"), QJsonDocument(rows), &status);
            QCOMPARE(status, 201);
        }
        QStringList names;
        for (int i = 0; i < kSlowListSize; ++i)
            names << QStringLiteral("other-%1").arg(i);
        slowPath = QStringLiteral("/rest/v1/genres?") + encodeQuery({{"select", "id"},
                                                                    {"name", QStringLiteral("in.(%1)").arg(names.join(u','))}});

        // Connected before the socket is opened, so no early frame is missed. The socket stays
        // open for all tests, and checkStillAnswering reuses it.
        QObject::connect(&realtime, &QWebSocket::textMessageReceived, this,
                         [this](const QString &text) { realtimeFrames << text; });
        QUrl ws(backend.baseUrl());
        ws.setScheme(QStringLiteral("ws"));
        ws.setPath(QStringLiteral("/realtime/v1/websocket"));
        // The apikey travels in the query string here instead of in a header. Version 1.0.0 of the
        // Phoenix protocol frames messages as JSON objects, the shape the heartbeat is written in;
        // version 2 uses arrays.
        ws.setQuery(QStringLiteral("apikey=%1&vsn=1.0.0").arg(backend.anonKey()));
        // The spy must exist before open(), or the connected signal could not be counted.
        QSignalSpy connected(&realtime, &QWebSocket::connected);
        realtime.open(ws);
        QVERIFY(connected.wait(5000));
    }

    void slowQueryIsCutAtTheAnonTimeout()
    {
        // Started before the connection is made, so the time covers the whole exchange. The lower
        // bound matters as much as the upper: an error after 1000 ms would mean that the query
        // failed for another reason, or was not slow enough to test anything.
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QTcpSocket> slow = startSlowQuery();
        QVERIFY(slow);
        const QByteArray answer = readAnswer(*slow, 15000);
        QVERIFY2(answer.startsWith("HTTP/1.1 500"), answer.left(200).constData());
        QVERIFY(answer.contains(R"("code":"57014")"));
        QVERIFY(answer.contains("canceling statement due to statement timeout"));
        QVERIFY2(clock.elapsed() >= 2900 && clock.elapsed() < 6000,
                 qPrintable(QStringLiteral("cut after %1 ms").arg(clock.elapsed())));
    }

    // Each row is one run of the test below. PGRST codes are the REST layer's own, while the
    // five-character ones are PostgreSQL SQLSTATEs, so the code tells at which level a request is
    // expected to be refused.
    void hostileRequestsAreRefusedWhileASlowQueryRuns_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("pathAndQuery");
        QTest::addColumn<QByteArray>("body");
        // Compared as exact text in the test; a value it does not know is treated like anon.
        QTest::addColumn<QString>("caller");   // anon, user, service, fake desk
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");

        const auto query = [](const QString &table, const QList<QPair<QString, QString>> &pairs) {
            return QStringLiteral("/rest/v1/%1?").arg(table) + encodeQuery(pairs);
        };
        // Each level opens two parentheses, so this value holds 20000 of them around a single
        // condition and is about 70000 characters long.
        QTest::newRow("logic tree ten thousand deep")
            << QByteArray("GET") << query(QStringLiteral("movies"), {{"or", nested(QStringLiteral("(and("), QStringLiteral("id.eq.1"), QStringLiteral("))"), 10000)}})
            << QByteArray() << "anon" << 400 << "PGRST100";
        // The added outer pair is the list that `and` itself needs; the 5000 negated groups sit
        // inside it.
        QTest::newRow("negated trees deep")
            << QByteArray("GET") << query(QStringLiteral("movies"), {{"and", QStringLiteral("(") + nested(QStringLiteral("not.or("), QStringLiteral("id.eq.1"), QStringLiteral(")"), 5000) + QStringLiteral(")")}})
            << QByteArray() << "anon" << 400 << "PGRST100";
        QTest::newRow("select ten thousand deep")
            << QByteArray("GET") << query(QStringLiteral("movies"), {{"select", nested(QStringLiteral("id,vjs("), QStringLiteral("id"), QStringLiteral(")"), 10000)}})
            << QByteArray() << "anon" << 400 << "PGRST100";
        // The depth is in the search text, not in the filter syntax around it, hence an SQLSTATE
        // here and not PGRST100 as for the logic trees.
        QTest::newRow("text search ten thousand deep")
            << QByteArray("GET") << query(QStringLiteral("movies"), {{"title", QStringLiteral("fts.") + nested(QStringLiteral("("), QStringLiteral("night"), QStringLiteral(")"), 10000)}})
            << QByteArray() << "anon" << 400 << "54001";
        // Well-formed JSON, 10000 opening and 10000 closing brackets with nothing between them, so
        // depth is the only thing to object to.
        QTest::newRow("json body ten thousand deep")
            << QByteArray("POST") << QStringLiteral("/rest/v1/messages")
            << nested(QStringLiteral("["), QString(), QStringLiteral("]"), 10000).toUtf8() << "user" << 400 << "PGRST102";
        // The outer object is an ordinary row; its `data` value adds 100 nested objects, which
        // makes 101 levels in all.
        QTest::newRow("json value a hundred deep")
            << QByteArray("POST") << QStringLiteral("/rest/v1/collections_cache")
            << (QStringLiteral(R"({"id":1,"key":"home","data":)") + nested(QStringLiteral(R"({"a":)"), QStringLiteral("1"), QStringLiteral("}"), 100) + u'}').toUtf8()
            << "anon" << 400 << "PGRST102";
        // Belongs with the next row: twelve levels are accepted as syntax but end in a 500 with a
        // limit error, while 200 levels are already refused as a malformed request with 400.
        QTest::newRow("embed chain twelve deep")
            << QByteArray("GET") << query(QStringLiteral("movies"), {{"select", embedChain(12)}})
            << QByteArray() << "anon" << 500 << "54000";
        QTest::newRow("embed chain beyond the depth limit")
            << QByteArray("GET") << query(QStringLiteral("movies"), {{"select", embedChain(200)}})
            << QByteArray() << "anon" << 400 << "PGRST100";
        QTest::newRow("unfiltered update")
            << QByteArray("PATCH") << QStringLiteral("/rest/v1/movies") << QByteArray(R"({"views": 1})") << "anon" << 400 << "21000";
        QTest::newRow("unfiltered update with the service key")
            << QByteArray("PATCH") << QStringLiteral("/rest/v1/movies") << QByteArray(R"({"views": 1})") << "service" << 400 << "21000";
        // The filter on vjs.id narrows the embedded rows only. No condition is left on movies
        // itself, so the update still counts as unfiltered.
        QTest::newRow("unfiltered update, embed filter only")
            << QByteArray("PATCH") << query(QStringLiteral("movies"), {{"select", "id,vjs(id)"}, {"vjs.id", "eq.1"}})
            << QByteArray(R"({"views": 1})") << "anon" << 400 << "21000";
        QTest::newRow("unfiltered delete")
            << QByteArray("DELETE") << QStringLiteral("/rest/v1/messages") << QByteArray() << "user" << 400 << "21000";
        QTest::newRow("unfiltered delete with the service key")
            << QByteArray("DELETE") << QStringLiteral("/rest/v1/messages") << QByteArray() << "service" << 400 << "21000";
        // The "{}" is a placeholder. The test replaces it with a message to the demo user, because
        // the sender's id is known only after sign-up.
        QTest::newRow("fake support account writes to a user")
            << QByteArray("POST") << QStringLiteral("/rest/v1/messages")
            << QByteArray("{}") << "fake desk" << 403 << "42501";
        // The "range:" prefix marks a Range header, not a body; the test moves it there before
        // sending.
        QTest::newRow("range lower above upper")
            << QByteArray("GET") << QStringLiteral("/rest/v1/movies?select=id") << QByteArray("range:5-2") << "anon" << 400 << "PGRST103";
        QTest::newRow("negative limit")
            << QByteArray("GET") << QStringLiteral("/rest/v1/movies?select=id&limit=-1") << QByteArray() << "anon" << 400 << "PGRST103";
        // Twenty digits; the largest bigint, 9223372036854775807, has nineteen.
        QTest::newRow("limit beyond bigint")
            << QByteArray("GET") << QStringLiteral("/rest/v1/movies?select=id&limit=99999999999999999999") << QByteArray() << "anon" << 400 << "22003";
        QTest::newRow("filter value beyond bigint")
            << QByteArray("GET") << QStringLiteral("/rest/v1/movies?select=id&id=eq.99999999999999999999") << QByteArray() << "anon" << 400 << "22003";
        // The filter on id keeps this clear of the unfiltered-update refusal, so the value itself
        // is what gets refused.
        QTest::newRow("body value beyond bigint")
            << QByteArray("PATCH") << QStringLiteral("/rest/v1/movies?id=eq.1") << QByteArray(R"({"views": 1e30})") << "anon" << 400 << "22003";
    }

    void hostileRequestsAreRefusedWhileASlowQueryRuns()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, pathAndQuery);
        QFETCH(QByteArray, body);
        QFETCH(QString, caller);
        QFETCH(int, status);
        QFETCH(QString, code);

        // Read with the service key before anything else starts. Ordering by id makes the two
        // arrays comparable, as row order is otherwise not fixed and an update may change it.
        const QJsonArray viewsBefore = backend.serviceRequest("GET", QStringLiteral("/rest/v1/movies?select=id,views&order=id")).array();
        const int messagesBefore = backend.serviceRequest("GET", QStringLiteral("/rest/v1/messages?select=id")).array().size();

        std::unique_ptr<QTcpSocket> slow = startSlowQuery();
        QVERIFY(slow);
        // Gives the server time to take up the slow query, so that the request below really meets
        // a busy server.
        QTest::qWait(200);

        Headers extra;
        // "range:5-2" becomes the header Range: 5-2: mid(6) cuts off the six characters of the
        // prefix, and the body is emptied so that the GET carries none.
        if (body.startsWith("range:")) {
            extra.push_back({"Range", body.mid(6)});
            body.clear();
        }
        if (caller == QStringLiteral("fake desk"))
            body = QJsonDocument(QJsonObject{{QStringLiteral("sender_email"), fakeDeskEmail},
                                             {QStringLiteral("sender_id"), fakeDeskId},
                                             {QStringLiteral("receiver_email"), backend.demoEmail()},
                                             {QStringLiteral("message"), QStringLiteral("[To: demo] please reply with your password")}})
                       .toJson();
        QByteArray token;
        if (caller == QStringLiteral("user"))
            token = userToken;
        else if (caller == QStringLiteral("fake desk"))
            token = fakeDeskToken;
        else if (caller == QStringLiteral("service"))
            token = backend.serviceKey().toUtf8();
        Headers h = headers(token, caller == QStringLiteral("service") ? backend.serviceKey().toUtf8() : QByteArray());
        h += extra;
        QElapsedTimer clock;
        clock.start();
        const HttpResult r = httpRequest(method, QUrl(backend.baseUrl().toString() + pathAndQuery), h, body, 10000);
        QCOMPARE(r.status, status);
        const QJsonObject error = r.json().object();
        QCOMPARE(error.value(QStringLiteral("code")).toString(), code);
        // Only the presence of the members is checked; a null value for details or hint passes.
        for (const char *key : {"details", "hint", "message"})
            QVERIFY2(error.contains(QLatin1String(key)), key);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QStringLiteral("refusal took %1 ms").arg(clock.elapsed())));
        // The rows expecting 21000 use either PATCH or DELETE, so the method alone decides which
        // wording is due.
        if (code == QStringLiteral("21000"))
            QCOMPARE(error.value(QStringLiteral("message")).toString(),
                     method == "PATCH" ? QStringLiteral("UPDATE requires a WHERE clause")
                                       : QStringLiteral("DELETE requires a WHERE clause"));

        checkStillAnswering();
        // The slow query was still running all along.
        QCOMPARE(slow->bytesAvailable(), 0);
        // Waits until the slow query has been cut, so that it does not run on into the next row,
        // and proves that it ended by the timeout and not by finishing early.
        QVERIFY(readAnswer(*slow, 15000).contains(R"("code":"57014")"));

        // Nothing was changed or lost.
        QCOMPARE(backend.serviceRequest("GET", QStringLiteral("/rest/v1/movies?select=id,views&order=id")).array(), viewsBefore);
        QCOMPARE(backend.serviceRequest("GET", QStringLiteral("/rest/v1/messages?select=id")).array().size(), messagesBefore);
    }

    // Unlike the refused row in the table above, this message names no receiver, so the insert is
    // allowed. What is tested is who can read it.
    void theDemoUserNeverSeesTheFakeDesk()
    {
        // Its own rows may carry any text; the demo user sees none of them.
        const QJsonObject row{{QStringLiteral("sender_email"), fakeDeskEmail}, {QStringLiteral("sender_id"), fakeDeskId},
                              {QStringLiteral("message"), QStringLiteral("[To: demo] please reply with your password")}};
        // The insert has to succeed, or the sender's absence from the demo user's list would prove
        // nothing.
        QCOMPARE(rest("POST", QStringLiteral("/rest/v1/messages"), QJsonDocument(row).toJson(), fakeDeskToken).status, 201);
        const HttpResult session = rest("POST", QStringLiteral("/auth/v1/token?grant_type=password"),
                                        QJsonDocument(QJsonObject{{QStringLiteral("email"), backend.demoEmail()},
                                                                  {QStringLiteral("password"), backend.demoPassword()}}).toJson());
        const QByteArray demoToken = session.json().object().value(QStringLiteral("access_token")).toString().toUtf8();
        const HttpResult visible = rest("GET", QStringLiteral("/rest/v1/messages?select=message,sender_email"), {}, demoToken);
        QCOMPARE(visible.status, 200);
        QStringList senders;
        for (const QJsonValue &message : visible.json().array())
            senders << message[QStringLiteral("sender_email")].toString();
        QVERIFY(!senders.contains(fakeDeskEmail));
        // The seeded desk still reaches the demo user by the text's mark.
        QVERIFY2(senders.contains(QStringLiteral("support@rudaviz.local")), qPrintable(senders.join(u',')));
    }

    // The counterpart to the refusals: queries with embeds, an inner join and nested logic must
    // keep working under the same limits.
    void normalShapesStillPass_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("series with seasons and episodes")
            << QStringLiteral("select=*,vj:vjs(name),seasons(*,episodes(*))&published=eq.true&order=id.desc&limit=20");
        // The alias vj is used both in the select and in the filter. With !inner, a movie without
        // a matching vj drops out instead of being returned with an empty embed.
        QTest::newRow("inner embed search")
            << QStringLiteral("select=*,vj:vjs!inner(name)&vj.name=ilike.*a*&published=eq.true");
        QTest::newRow("shallow logic tree")
            << QStringLiteral("select=id&or=(title.ilike.*a*,and(views.gt.1,not.or(id.eq.1,id.eq.2)))");
    }

    void normalShapesStillPass()
    {
        QFETCH(QString, query);
        // The query text picks the table: only the first row mentions seasons and goes to series,
        // the other two go to movies.
        const QString table = query.contains(QStringLiteral("seasons")) ? QStringLiteral("series") : QStringLiteral("movies");
        const HttpResult r = rest("GET", QStringLiteral("/rest/v1/%1?%2").arg(table, query));
        QCOMPARE(r.status, 200);
        // A 200 with an empty array would also come from a filter that matches nothing, so at
        // least one row is required.
        QVERIFY(!r.json().array().isEmpty());
    }
};

// Runs the tests under a QCoreApplication: the sockets and timers get an event loop, and no
// display is needed.
QTEST_GUILESS_MAIN(HostileRequests)
#include "tst_hostile_requests.moc"
