// The media server (Basic authentication, ranges, fault switches), storage
// uploads and public downloads, the credentials function, the update
// manifest and the probe page, and the request counter.
#include "http_helper.h"
#include "local_backend.h"
#include "test_folders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QtTest>

// Runs one local back end for the whole class and checks its answers over real HTTP connections.
// The first slot writes a clip to disk, starts the back end on that folder and signs up a user, so
// the later slots depend on the clip, the server and the token it leaves behind. Ordinary requests
// go through small helpers that add the right credentials, while paths and pipelines that a URL
// class or HTTP client would reshape are written to a socket by hand. Slots that switch on a fault
// or a limit switch it off again, because the same server answers the slots after them.
class MediaStorageFunctions : public QObject {
    Q_OBJECT

private:
    // Shared by all slots: faults, manifest, uploaded objects and request counts carry over from
    // one slot to the next.
    testsupport::LocalBackend backend;
    // The same bytes as the file the media server reads, so an expected body is a slice of this
    // array.
    QByteArray clip;
    // Access token of the signed-up user; uploads send it as the bearer token.
    QString userToken;

    QByteArray basicAuth() const
    {
        // Basic authentication is the Base64 form of "name:password" after the scheme word and one
        // space.
        return "Basic " + (backend.mediaUsername() + u':' + backend.mediaPassword()).toUtf8().toBase64();
    }

    // Takes the headers by value, so a test can pass a Range header and the credentials are added
    // to this copy only.
    HttpResult media(const QByteArray &method, const QString &name, Headers headers = {})
    {
        headers.push_back({"Authorization", basicAuth()});
        // The name is joined on without escaping, so it has to be usable in a URL as it stands.
        return httpRequest(method, QUrl(backend.mediaUrl().toString() + u'/' + name), headers);
    }

    // An empty token means an anonymous upload: the apikey header is still sent, but no
    // Authorization header. Extra headers such as x-upsert come in through the last parameter.
    HttpResult upload(const QString &name, const QByteArray &bytes, const QByteArray &token, Headers headers = {})
    {
        headers.push_back({"apikey", backend.anonKey().toUtf8()});
        headers.push_back({"Content-Type", "image/png"});
        if (!token.isEmpty())
            headers.push_back({"Authorization", "Bearer " + token});
        // The slash is excluded from the escaping, so "a//b.png" reaches the server with its empty
        // segment intact, while the space in "holiday photo.png" becomes %20.
        return httpRequest("POST", QUrl(backend.baseUrl().toString() + QStringLiteral("/storage/v1/object/image_messages/")
                                        + QString::fromLatin1(QUrl::toPercentEncoding(name, "/"))),
                           headers, bytes);
    }

    // Sends a request as written, to reach paths that URL classes would
    // tidy up ("a/../b"); returns the whole answer.
    static QByteArray rawRequest(const QUrl &server, const QByteArray &head, const QByteArray &body = {})
    {
        // The head must hold the request line and any further headers, each ended by CRLF, but no
        // blank line: Host, Connection, Content-Length and the blank line are appended here. If no
        // connection is made the answer is empty, which fails the callers' startsWith checks.
        QTcpSocket socket;
        socket.connectToHost(server.host(), quint16(server.port()));
        if (!socket.waitForConnected(5000))
            return {};
        socket.write(head + "Host: x\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size())
                     + "\r\n\r\n" + body);
        QByteArray answer;
        // The loop ends when the server closes the connection or stays silent for three seconds.
        // Asking for "Connection: close" lets it normally end at once, without sitting out that
        // silence.
        while (socket.waitForReadyRead(3000))
            answer += socket.readAll();
        return answer;
    }

private slots:
    void initTestCase()
    {
        // A clip of random bytes: any mix-up of offsets shows in the comparison.
        const QString mediaDir = testsupport::testDataDir() + QStringLiteral("/media");
        // The folder and the finished file are put in place before the back end starts on them.
        QDir().mkpath(mediaDir);
        // 3 MiB and 123 bytes, 3145851 in all. The odd tail means the last block of a transfer is
        // a partial one for any power-of-two block size.
        clip.resize(3 * 1024 * 1024 + 123);
        // The fixed seed gives the same clip on each run, so a failure can be repeated.
        QRandomGenerator generator(42);
        // The upper bound of bounded() is exclusive, so the values run from 0 to 255.
        for (char &c : clip)
            c = char(generator.bounded(256));
        QFile file(mediaDir + QStringLiteral("/clip99.mp4"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(clip);
        file.close();
        QVERIFY(backend.start({QStringLiteral("none"), {QStringLiteral("--media-dir"), mediaDir}}));
        QCOMPARE(backend.mediaDir(), mediaDir);

        // The sign-up answer already holds a session, so no separate sign-in is needed. A failed
        // request leaves the token empty and stops the run at the check below.
        const HttpResult session = httpRequest(
            "POST", QUrl(backend.baseUrl().toString() + QStringLiteral("/auth/v1/signup")),
            {{"apikey", backend.anonKey().toUtf8()}, {"Content-Type", "application/json"}},
            R"({"email":"ann@example.com","password":"secret-pass"})");
        userToken = session.json().object().value(QStringLiteral("access_token")).toString();
        QVERIFY(!userToken.isEmpty());
    }

    void mediaNeedsTheCredentials_data()
    {
        QTest::addColumn<QByteArray>("authorization");
        QTest::newRow("none") << QByteArray();
        // Data slots run after initTestCase, so the started back end can already supply its real
        // user name here. Only the password is wrong in this row.
        QTest::newRow("wrong password") << "Basic " + (backend.mediaUsername() + QStringLiteral(":wrong")).toUtf8().toBase64();
        QTest::newRow("not basic") << QByteArray("Bearer abc");
    }

    void mediaNeedsTheCredentials()
    {
        QFETCH(QByteArray, authorization);
        Headers headers;
        if (!authorization.isEmpty())
            headers.push_back({"Authorization", authorization});
        const HttpResult r = httpRequest("GET", QUrl(backend.mediaUrl().toString() + QStringLiteral("/clip99.mp4")), headers);
        QCOMPARE(r.status, 401);
        // The header names the scheme a client should use; without it a 401 does not tell the
        // client how to authenticate.
        QVERIFY(r.header("WWW-Authenticate").startsWith("Basic"));
    }

    void ranges_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("length");
        // Has to stay equal to the size given to the clip in initTestCase, since the rows below
        // compute their expectations from it.
        const qint64 size = 3 * 1024 * 1024 + 123;
        QTest::newRow("whole file") << QByteArray() << 200 << qint64(0) << size;
        QTest::newRow("first bytes") << QByteArray("bytes=0-99") << 206 << qint64(0) << qint64(100);
        // An open end runs to the last byte: 3145851 - 3000000 = 145851 bytes.
        QTest::newRow("open end") << QByteArray("bytes=3000000-") << 206 << qint64(3000000) << size - 3000000;
        // A suffix range counts from the end, so the ten bytes start at offset 3145841.
        QTest::newRow("suffix") << QByteArray("bytes=-10") << 206 << size - 10 << qint64(10);
        // An end past the file is cut to the last byte and still answered with 206, giving 3145851
        // - 10 = 3145841 bytes.
        QTest::newRow("end beyond the file") << QByteArray("bytes=10-99999999") << 206 << qint64(10) << size - 10;
        // Offsets start at 0, so the size itself is the first offset that does not exist. The two
        // zeros are placeholders: the 416 branch of the test never reads them.
        QTest::newRow("start beyond the file") << "bytes=" + QByteArray::number(size) + '-' << 416 << qint64(0) << qint64(0);
    }

    void ranges()
    {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(qint64, first);
        QFETCH(qint64, length);
        Headers headers;
        if (!range.isEmpty())
            headers.push_back({"Range", range});
        const HttpResult r = media("GET", QStringLiteral("clip99.mp4"), headers);
        QCOMPARE(r.status, status);
        QCOMPARE(r.header("Accept-Ranges"), QByteArray("bytes"));
        if (status == 416) {
            QCOMPARE(r.header("Content-Range"), "bytes */" + QByteArray::number(clip.size()));
            return;
        }
        QCOMPARE(r.header("Content-Length").toLongLong(), length);
        QCOMPARE(r.body.size(), length);
        QVERIFY(r.body == clip.mid(first, length));
        // The end in Content-Range is inclusive, hence the minus one: 100 bytes from offset 0 read
        // "bytes 0-99/3145851". A plain 200 answer is not checked for this header.
        if (status == 206)
            QCOMPARE(r.header("Content-Range"), "bytes " + QByteArray::number(first) + '-' + QByteArray::number(first + length - 1)
                                                    + '/' + QByteArray::number(clip.size()));
    }

    void headHasNoBody()
    {
        const HttpResult r = media("HEAD", QStringLiteral("clip99.mp4"));
        QCOMPARE(r.status, 200);
        // HEAD announces the length that a GET would send, although no body follows.
        QCOMPARE(r.header("Content-Length").toLongLong(), clip.size());
        QCOMPARE(r.header("Content-Type"), QByteArray("video/mp4"));
        QVERIFY(r.body.isEmpty());
    }

    // A client may send its next requests before the first is answered (Qt
    // Quick's image loader does): the answers come back in order, each whole,
    // even while a large file body is still on its way.
    void pipelinedRequestsAreAnsweredInOrderAndWhole()
    {
        // Both offsets are inclusive, as in a Range header. A first value of -1 means that no
        // Range header is sent and the whole clip is expected.
        struct Ask { QByteArray method; qint64 first; qint64 last; };
        // The large first answer, 2097153 bytes, is meant to be still in transit when the server
        // reads the rest. The HEAD and the 100-byte range behind it would show up inside that body
        // if answers overlapped; the last range is the 123-byte tail.
        const QList<Ask> asks = {{"GET", 0, 2 * 1024 * 1024}, {"HEAD", -1, -1}, {"GET", 100, 199},
                                 {"GET", -1, -1}, {"GET", 3 * 1024 * 1024, clip.size() - 1}};
        QTcpSocket socket;
        socket.connectToHost(backend.mediaUrl().host(), quint16(backend.mediaUrl().port()));
        QVERIFY(socket.waitForConnected(5000));
        QByteArray requests;
        for (const Ask &ask : asks) {
            requests += ask.method + " /clip99.mp4 HTTP/1.1\r\nHost: x\r\nAuthorization: " + basicAuth() + "\r\n";
            if (ask.first >= 0)
                requests += "Range: bytes=" + QByteArray::number(ask.first) + '-' + QByteArray::number(ask.last) + "\r\n";
            requests += "\r\n";
        }
        // Everything is sent in one write before any answer is read; that is what makes the
        // requests pipelined.
        socket.write(requests);

        QByteArray stream;
        // Offset in the stream where the next answer begins. It moves past each head and body, so
        // a single stray or missing byte upsets the answers that follow.
        qsizetype at = 0;
        for (const Ask &ask : asks) {
            qsizetype headEnd = -1;
            // The search starts again from the answer's beginning after each read, so a blank line
            // split between two reads is still found.
            while ((headEnd = stream.indexOf("\r\n\r\n", at)) < 0) {
                QVERIFY2(socket.waitForReadyRead(5000), "an answer's head never came");
                stream += socket.readAll();
            }
            const QByteArray head = stream.mid(at, headEnd - at);
            const QByteArray statusLine = head.left(head.indexOf("\r\n"));
            // The shortened prefix accepts both 200 and 206, as the list mixes whole-file and
            // range requests.
            QVERIFY2(statusLine.startsWith("HTTP/1.1 20"), statusLine.constData());
            // Header names are case-insensitive, so the search runs on a lower-case copy; the
            // offsets are the same in both. The 16 used below is the length of "content-length: ".
            const qsizetype lengthAt = head.toLower().indexOf("content-length: ");
            QVERIFY(lengthAt > 0);
            const qint64 length = head.mid(lengthAt + 16, head.indexOf("\r\n", lengthAt) - lengthAt - 16).toLongLong();
            // HEAD has no range here, so it is expected to announce the size of the whole clip.
            const QByteArray expected = ask.first >= 0 ? clip.mid(ask.first, ask.last - ask.first + 1) : clip;
            QCOMPARE(length, qint64(expected.size()));
            at = headEnd + 4;
            // No body follows a HEAD answer, so the next head starts right after this one. Waiting
            // for the announced length would swallow the answers behind it.
            if (ask.method == "HEAD")
                continue;
            while (stream.size() - at < length) {
                QVERIFY2(socket.waitForReadyRead(5000), "an answer's body stopped short");
                stream += socket.readAll();
            }
            QVERIFY2(stream.mid(at, length) == expected, ask.method + " of " + QByteArray::number(ask.first));
            at += length;
        }
        // Nothing may be left over after the last body.
        QCOMPARE(stream.size(), at);
    }

    void namesCannotLeaveTheMediaFolder_data()
    {
        QTest::addColumn<QByteArray>("target");
        // The targets go out exactly as written. Each row, the plain missing file included, must
        // get the same 404, so the answer does not tell whether something exists outside the
        // folder.
        QTest::newRow("dot dot") << QByteArray("/../localbackend-1/keys.json");
        QTest::newRow("encoded dot dot") << QByteArray("/%2e%2e/localbackend-1/keys.json");
        QTest::newRow("absolute") << QByteArray("//etc/passwd");
        QTest::newRow("missing") << QByteArray("/clip00.mp4");
    }

    void namesCannotLeaveTheMediaFolder()
    {
        QFETCH(QByteArray, target);
        const QByteArray answer = rawRequest(backend.mediaUrl(), "GET " + target + " HTTP/1.1\r\nAuthorization: " + basicAuth() + "\r\n");
        QVERIFY2(answer.startsWith("HTTP/1.1 404 Not Found"), answer.left(40).constData());
    }

    void droppedDownloadResumesByteForByte()
    {
        // 700 KiB is 716800 bytes. Four full pieces make 2867200, and a fifth brings the remaining
        // 278651.
        QVERIFY(backend.setMediaDropAfter(700 * 1024));
        QByteArray assembled;
        int attempts = 0;
        // The cap of ten stops a server that never completes the clip from keeping the loop going.
        // The size is tested first, so the counter is not raised once the clip is complete and the
        // exact count below holds.
        while (assembled.size() < clip.size() && attempts++ < 10) {
            Headers headers;
            // The bytes already held give the offset to go on from: after the first cut the
            // request asks for "bytes=716800-". The first request has no Range header at all.
            if (!assembled.isEmpty())
                headers.push_back({"Range", "bytes=" + QByteArray::number(assembled.size()) + '-'});
            const HttpResult r = media("GET", QStringLiteral("clip99.mp4"), headers);
            // Each connection is cut after 700 KiB; the reply is short or an error.
            QVERIFY(r.body.size() <= 700 * 1024);
            // An empty body would mean no progress, and the next round would ask for the same
            // offset again.
            QVERIFY(!r.body.isEmpty());
            assembled += r.body;
        }
        // Zero turns the fault off; the slots after this one need whole files.
        QVERIFY(backend.setMediaDropAfter(0));
        QCOMPARE(attempts, 5);
        QCOMPARE(assembled.size(), clip.size());
        QVERIFY(assembled == clip);
    }

    void throttledDownloadStillArrivesWhole()
    {
        QVERIFY(backend.setMediaThrottle(400 * 1024));
        // Both ends are inclusive, so this asks for 100999 - 1000 + 1 = 100000 bytes, a small part
        // of the clip that keeps the slow transfer short.
        const HttpResult r = media("GET", QStringLiteral("clip99.mp4"), {{"Range", "bytes=1000-100999"}});
        // Lifted before the results are checked, so a failed comparison cannot leave the server
        // slow for later slots.
        QVERIFY(backend.setMediaThrottle(0));
        QCOMPARE(r.status, 206);
        QVERIFY(r.body == clip.mid(1000, 100000));
    }

    void uploadAndPublicDownload()
    {
        const QByteArray picture = clip.left(2048);
        // The name starts with the bucket's own name, so the full key holds it twice:
        // "image_messages/image_messages/1700000000000_holiday photo.png". The server has to keep
        // both.
        const QString name = QStringLiteral("image_messages/1700000000000_holiday photo.png");
        HttpResult r = upload(name, picture, userToken.toUtf8());
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json().object().value(QStringLiteral("Key")).toString(), QStringLiteral("image_messages/") + name);

        const QUrl publicUrl(backend.baseUrl().toString() + QStringLiteral("/storage/v1/object/public/image_messages/")
                             + QString::fromLatin1(QUrl::toPercentEncoding(name, "/")));
        // Sent without a key or token, as public downloads need neither.
        r = httpRequest("GET", publicUrl);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.header("Content-Type"), QByteArray("image/png"));
        QVERIFY(r.body == picture);
        r = httpRequest("GET", publicUrl, {{"Range", "bytes=10-19"}});
        QCOMPARE(r.status, 206);
        QVERIFY(r.body == picture.mid(10, 10));

        // Uploading to a taken name is refused. The HTTP status is 400 and the conflict shows only
        // in the body, where statusCode is the string "409", not a number.
        r = upload(name, picture, userToken.toUtf8());
        QCOMPARE(r.status, 400);
        QCOMPARE(r.json().object().value(QStringLiteral("statusCode")).toString(), QStringLiteral("409"));
        // With x-upsert the same upload may replace the existing object.
        QCOMPARE(upload(name, picture, userToken.toUtf8(), {{"x-upsert", "true"}}).status, 200);
    }

    void uploadRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("statusCode");
        QTest::addColumn<QString>("code");
        // 5242880 is 5 * 1024 * 1024 and still allowed, so the limit is inclusive; the next row is
        // the first size over it. An empty code marks a row that should succeed.
        QTest::newRow("exactly 5 MiB") << "a/five.png" << 5242880 << true << "" << "";
        QTest::newRow("one byte more") << "a/big.png" << 5242881 << true << "413" << "EntityTooLarge";
        QTest::newRow("anonymous") << "a/anon.png" << 10 << false << "403" << "AccessDenied";
        QTest::newRow("empty segment") << "a//b.png" << 10 << true << "400" << "InvalidKey";
    }

    void uploadRules()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(bool, signedIn);
        QFETCH(QString, statusCode);
        QFETCH(QString, code);
        const HttpResult r = upload(name, QByteArray(size, 'x'), signedIn ? userToken.toUtf8() : QByteArray());
        if (code.isEmpty()) {
            QCOMPARE(r.status, 200);
            return;
        }
        // Each refusal arrives as HTTP 400, whatever statusCode the body gives, so the oversized
        // upload has 400 outside and "413" inside.
        QCOMPARE(r.status, 400);
        QCOMPARE(r.json().object().value(QStringLiteral("statusCode")).toString(), statusCode);
        QCOMPARE(r.json().object().value(QStringLiteral("code")).toString(), code);
    }

    void uploadNamesCannotClimb()
    {
        // The two ".." steps would lead from "a" to above the bucket. The request has a valid key
        // and token, so the refusal can only come from the name.
        const QByteArray answer = rawRequest(backend.baseUrl(),
                                             "POST /storage/v1/object/image_messages/a/../../keys.json HTTP/1.1\r\napikey: "
                                                 + backend.anonKey().toUtf8() + "\r\nAuthorization: Bearer " + userToken.toUtf8() + "\r\n",
                                             "x");
        QVERIFY2(answer.startsWith("HTTP/1.1 400"), answer.constData());
        QVERIFY(answer.contains("\"InvalidKey\""));
    }

    void missingObjectsAndBuckets()
    {
        HttpResult r = httpRequest("GET", QUrl(backend.baseUrl().toString() + QStringLiteral("/storage/v1/object/public/image_messages/nope.png")));
        QCOMPARE(r.status, 400);
        QCOMPARE(r.json().object().value(QStringLiteral("code")).toString(), QStringLiteral("NoSuchKey"));
        // The bucket is checked before the object: an unknown bucket gets its own code, not
        // NoSuchKey.
        r = httpRequest("GET", QUrl(backend.baseUrl().toString() + QStringLiteral("/storage/v1/object/public/secret/x.png")));
        QCOMPARE(r.json().object().value(QStringLiteral("code")).toString(), QStringLiteral("NoSuchBucket"));
    }

    void credentialsFunction()
    {
        const QUrl url(backend.baseUrl().toString() + QStringLiteral("/functions/v1/fetch-caddy-creds"));
        // The anonymous key serves as the bearer token here; the function does not need a
        // signed-in user.
        const Headers headers{{"Content-Type", "application/json"}, {"Authorization", "Bearer " + backend.anonKey().toUtf8()}};
        HttpResult r = httpRequest("GET", url, headers);
        QCOMPARE(r.status, 200);
        const QJsonObject auth = r.json().object().value(QStringLiteral("caddy_auth")).toObject();
        QCOMPARE(auth.value(QStringLiteral("username")).toString(), backend.mediaUsername());
        QCOMPARE(auth.value(QStringLiteral("password")).toString(), backend.mediaPassword());

        // The forced status replaces the function's answer for valid callers. Setting 200 brings
        // the normal answer back, which the second request confirms.
        QVERIFY(backend.setFunctionStatus(QStringLiteral("fetch-caddy-creds"), 503));
        QCOMPARE(httpRequest("GET", url, headers).status, 503);
        QVERIFY(backend.setFunctionStatus(QStringLiteral("fetch-caddy-creds"), 200));
        QCOMPARE(httpRequest("GET", url, headers).status, 200);

        r = httpRequest("GET", url);
        QCOMPARE(r.status, 401);
        QCOMPARE(r.json().object().value(QStringLiteral("message")).toString(), QStringLiteral("Missing authorization header"));
        QCOMPARE(httpRequest("GET", url, {{"Authorization", "Bearer nope"}}).status, 401);
        // The headers are valid, so the 404 is about the unknown function name and not about
        // authorization.
        QCOMPARE(httpRequest("POST", QUrl(backend.baseUrl().toString() + QStringLiteral("/functions/v1/nope")), headers).status, 404);
    }

    void manifestAndProbe()
    {
        HttpResult r = httpRequest("GET", backend.manifestUrl(), {{"Cache-Control", "no-cache"}});
        QCOMPARE(r.status, 200);
        // Looking up a missing key gives an undefined value and then an empty object, so a wrong
        // layout fails the checks below without a crash.
        const QJsonObject windows = r.json().object()[QStringLiteral("desktop")][QStringLiteral("windows")].toObject();
        QVERIFY(windows.value(QStringLiteral("versionSupportList")).isArray());
        QVERIFY(windows.value(QStringLiteral("maintenance")).isBool());
        QVERIFY(windows.value(QStringLiteral("maintenanceVersions")).isArray());

        // The replacement manifest is served whole, not merged, and it stays in place for the rest
        // of the run.
        QVERIFY(backend.setManifest(R"({"desktop":{"windows":{"maintenance":true}}})"));
        QCOMPARE(httpRequest("GET", backend.manifestUrl()).json().object()[QStringLiteral("desktop")][QStringLiteral("windows")]
                     [QStringLiteral("maintenance")].toBool(), true);

        QVERIFY(backend.setManifestStalled(true));
        // Status 0 means that no HTTP answer came within the 500 ms timeout. The short limit keeps
        // the test from waiting long on the stalled server.
        QCOMPARE(httpRequest("GET", backend.manifestUrl(), {}, {}, 500).status, 0);
        QVERIFY(backend.setManifestStalled(false));
        QCOMPARE(httpRequest("GET", backend.manifestUrl()).status, 200);

        r = httpRequest("GET", backend.probeUrl());
        QCOMPARE(r.status, 200);
        QVERIFY(r.header("Content-Type").startsWith("text/html"));
    }

    void requestCounts()
    {
        // Earlier slots have sent many requests, so the counts below hold only from this point on.
        backend.resetRequestCounts();
        QCOMPARE(backend.requestCount(QStringLiteral("/")), 0);
        httpRequest("GET", backend.probeUrl());
        httpRequest("GET", backend.manifestUrl());
        httpRequest("GET", backend.manifestUrl());
        media("HEAD", QStringLiteral("clip99.mp4"));
        QCOMPARE(backend.requestCount(QStringLiteral("/update/")), 2);
        QCOMPARE(backend.requestCount(QStringLiteral("/probe")), 1);
        QCOMPARE(backend.requestCount(QStringLiteral("/clip99")), 1);
        // A lone slash matches each path: one probe, two manifest requests and one HEAD to the
        // media server make four. The media server therefore feeds the same counter, and reading a
        // count does not raise it.
        QCOMPARE(backend.requestCount(QStringLiteral("/")), 4);
    }

    void adminNeedsTheServiceKey()
    {
        // The anonymous key is valid for ordinary calls, so this shows that the admin route asks
        // for more than a known key.
        const HttpResult r = httpRequest("PUT", QUrl(backend.baseUrl().toString() + QStringLiteral("/admin/v1/media/throttle")),
                                         {{"apikey", backend.anonKey().toUtf8()}}, R"({"bytes_per_second":1})");
        QCOMPARE(r.status, 401);
    }
};

// Runs the slots in the order they are declared, on a QCoreApplication, so no display is needed.
// The .moc include after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(MediaStorageFunctions)
#include "tst_media_storage_functions.moc"
