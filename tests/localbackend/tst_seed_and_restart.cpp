// The demo seed (catalogue, collections of every kind, posters, clips'
// addresses, notices, the demo account) and a kept data folder across
// restarts (same keys, same rows, addresses moved to the new ports).
#include "child_process.h"
#include "http_helper.h"
#include "local_backend.h"
#include "test_folders.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QtTest>

namespace {

// Runs the executable on a given folder, as a user would; the fixture always
// starts from a fresh one.
class KeptFolderRun {
public:
    // Covers the early exits: a failed QVERIFY returns from the test method before stop() is
    // reached, and the child would otherwise still be running. After a normal stop() the state is
    // NotRunning and nothing happens here.
    ~KeptFolderRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(3000);
        }
    }

    // Returns true once the child prints READY; the lines before that are kept as key=value pairs
    // for value(). An exit or 15 seconds without READY gives false. Both ports are passed as 0, so
    // callers must take the addresses from the printed pairs.
    bool start(const QString &dataDir)
    {
        // Only the child's error output is passed on to the test's own; standard output has to
        // stay readable here, since the keys, addresses and READY arrive on it.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        testsupport::endWithThisProcess(m_process);
        m_process.start(testsupport::buildDir() + QStringLiteral("/bin/localbackend"),
                        {QStringLiteral("--data"), dataDir, QStringLiteral("--port"), QStringLiteral("0"),
                         QStringLiteral("--media-port"), QStringLiteral("0")});
        QDeadlineTimer deadline(15000);
        // Watching the state as well as the clock makes a child that exits early fail the start
        // without sitting out the 15 seconds.
        while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
            if (!m_process.canReadLine()) {
                // No event loop runs inside this method, so this wait is what lets QProcess take
                // in output and notice an exit. The short 200 ms slices bring the loop back to its
                // deadline check.
                m_process.waitForReadyRead(200);
                continue;
            }
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            if (line == QStringLiteral("READY"))
                return true;
            // Splits at the first equals sign only, so a value holding further ones stays whole:
            // A=b=c is stored as A with b=c.
            const int eq = line.indexOf(u'=');
            m_printed.insert(line.left(eq), line.mid(eq + 1));
        }
        return false;
    }

    // Waits up to three seconds after asking the child to end, because the next run opens the same
    // data folder and should find the previous process gone from it.
    void stop()
    {
        m_process.terminate();
        m_process.waitForFinished(3000);
    }

    // A key that was not printed gives an empty string, not an error.
    QString value(const char *key) const { return m_printed.value(QLatin1String(key)); }

private:
    QProcess m_process;
    QHash<QString, QString> m_printed;
};

} // namespace

// One backend serves the slots, and Qt Test runs initTestCase first, so its address, keys and
// demoToken are ready for the rest. The slots after it only read from that backend; the restart
// test signs up an account, but in processes and a folder of its own.
class SeedAndRestart : public QObject {
    Q_OBJECT

private:
    testsupport::LocalBackend backend;
    // Filled by the login in initTestCase and passed to get() where the rows belong to the demo
    // user. Without it get() sends the apikey header alone.
    QByteArray demoToken;

    // The headers are taken by value so the key and the optional bearer token can be appended to
    // whatever the caller supplies. The path must bring its own leading slash.
    HttpResult get(const QString &pathAndQuery, const QByteArray &token = {}, Headers headers = {})
    {
        headers.push_back({"apikey", backend.anonKey().toUtf8()});
        if (!token.isEmpty())
            headers.push_back({"Authorization", "Bearer " + token});
        return httpRequest("GET", QUrl(backend.baseUrl().toString() + pathAndQuery), headers);
    }

    // Asks for the exact total without a body and reads what follows the slash in Content-Range:
    // 0-44/45 gives 45. Text there that is no number gives 0, which fails the checks built on this
    // method, as they all need more than zero.
    int count(const QString &tableAndFilters)
    {
        const HttpResult r = httpRequest("HEAD", QUrl(backend.baseUrl().toString() + QStringLiteral("/rest/v1/") + tableAndFilters),
                                         {{"apikey", backend.anonKey().toUtf8()}, {"Prefer", "count=exact"}});
        return r.header("Content-Range").split('/').last().toInt();
    }

private slots:
    void initTestCase()
    {
        QElapsedTimer clock;
        clock.start();
        QVERIFY(backend.start());
        qInfo("first start with the demo seed took %lld ms", clock.elapsed());
        const HttpResult session = httpRequest(
            "POST", QUrl(backend.baseUrl().toString() + QStringLiteral("/auth/v1/token?grant_type=password")),
            {{"apikey", backend.anonKey().toUtf8()}, {"Content-Type", "application/json"}},
            QJsonDocument(QJsonObject{{QStringLiteral("email"), backend.demoEmail()},
                                      {QStringLiteral("password"), backend.demoPassword()}}).toJson());
        QCOMPARE(session.status, 200);
        demoToken = session.json().object().value(QStringLiteral("access_token")).toString().toUtf8();
    }

    void demoAccountHasAProfile()
    {
        // This Accept type asks for one bare object instead of an array. By PostgREST's rules any
        // other number of rows is an error, so the 200 also shows that the account sees exactly
        // one profile.
        const HttpResult r = get(QStringLiteral("/rest/v1/profiles?select=*"), demoToken, {{"Accept", "application/vnd.pgrst.object+json"}});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json().object().value(QStringLiteral("email")).toString(), backend.demoEmail());
        QVERIFY(!r.json().object().value(QStringLiteral("name")).toString().isEmpty());
    }

    void catalogueHasWhatTheScreensNeed()
    {
        QVERIFY(count(QStringLiteral("movies?select=*&published=eq.true")) >= 40);
        QVERIFY(count(QStringLiteral("movies?select=*&published=eq.false")) > 0);
        QVERIFY(count(QStringLiteral("series?select=*&published=eq.false")) > 0);
        QVERIFY(count(QStringLiteral("vjs?select=*")) >= 3);
        QCOMPARE(count(QStringLiteral("vjs?select=*&id=in.(1,2,3)")), 3); // the search filter's fixed choices
        QVERIFY(count(QStringLiteral("genres?select=*")) >= 5);
        QVERIFY(count(QStringLiteral("episodes?select=*&published=eq.false")) > 0);
        QVERIFY(count(QStringLiteral("seasons?select=*&published=eq.false")) > 0);

        // A filter on an embedded table trims the nested list, not the outer rows: series without
        // published seasons still come back, with an empty array that counts as 0.
        const HttpResult r = get(QStringLiteral("/rest/v1/series?") + encodeQuery({{"select", "id,seasons(id)"}, {"seasons.published", "eq.true"}}));
        int mostSeasons = 0;
        for (const QJsonValue &row : r.json().array())
            mostSeasons = qMax(mostSeasons, int(row[QStringLiteral("seasons")].toArray().size()));
        QVERIFY(mostSeasons >= 3);
    }

    void collectionsOfEveryKind()
    {
        const HttpResult r = get(QStringLiteral("/rest/v1/collections?select=*,collections_content(*)"));
        QSet<QString> activeKinds;
        bool inactive = false, seriesContext = false, featuredWithContent = false, featuredEmpty = false;
        for (const QJsonValue &row : r.json().array()) {
            const QJsonObject c = row.toObject();
            // Inactive collections are noted and then skipped, so they cannot supply a kind or a
            // featured case that the checks below expect from an active one.
            if (!c.value(QStringLiteral("active")).toBool()) {
                inactive = true;
                continue;
            }
            activeKinds.insert(c.value(QStringLiteral("content_type")).toString());
            seriesContext |= c.value(QStringLiteral("context")).toString() == QStringLiteral("series");
            const int items = int(c.value(QStringLiteral("collections_content")).toArray().size());
            if (c.value(QStringLiteral("content_type")).toString() == QStringLiteral("featured")) {
                // Two separate flags, because one collection cannot satisfy both: the seed needs
                // an active featured collection with items and another without.
                featuredWithContent |= items > 0;
                featuredEmpty |= items == 0;
            }
        }
        for (const char *kind : {"popular", "latest", "trending", "category", "vj", "featured", ""})
            QVERIFY2(activeKinds.contains(QLatin1String(kind)), kind);
        // The loop above has already found its seven kinds in the set, so a size over 7 proves an
        // eighth.
        QVERIFY(activeKinds.size() > 7); // and one kind the client does not know
        QVERIFY(inactive && seriesContext && featuredWithContent && featuredEmpty);
    }

    void postersAndClipAddresses()
    {
        const HttpResult r = get(QStringLiteral("/rest/v1/movies?select=thumbnail_medium,video_link&id=eq.1"));
        const QJsonObject movie = r.json().array().at(0).toObject();
        const QString poster = movie.value(QStringLiteral("thumbnail_medium")).toString();
        // The closing slash pins the whole port: without it a base ending in :5400 would also
        // accept an address on :54001.
        QVERIFY(poster.startsWith(backend.baseUrl().toString() + u'/'));
        QVERIFY(movie.value(QStringLiteral("video_link")).toString().startsWith(backend.mediaUrl().toString() + QStringLiteral("/clip")));
        // Fetched with no apikey header, so the poster must be readable from its address alone.
        const HttpResult image = httpRequest("GET", QUrl(poster));
        QCOMPARE(image.status, 200);
        QCOMPARE(image.header("Content-Type"), QByteArray("image/jpeg"));
        // Decoding the body proves more than the header does: data that is no image gives a null
        // QImage, whose size is 0 by 0.
        QCOMPARE(QImage::fromData(image.body).size(), QSize(300, 450));
        const HttpResult episode = get(QStringLiteral("/rest/v1/episodes?select=video_link&limit=1"));
        QVERIFY(episode.json().array().at(0)[QStringLiteral("video_link")].toString().endsWith(QStringLiteral(".mp4")));
    }

    void anActorSharedByFilmsAndSeries()
    {
        // The cast is looked for in two shapes, a plain array and an object with a main_cast
        // array, so one filter serves both tables. Containment ignores other cast members and
        // further keys beside the name.
        const QString actor = QStringLiteral(R"((cast_members.cs.[{"name":"Amani Kato"}],cast_members.cs.{"main_cast":[{"name":"Amani Kato"}]}))");
        const int films = int(get(QStringLiteral("/rest/v1/movies?") + encodeQuery({{"select", "id"}, {"or", actor}})).json().array().size());
        const int series = int(get(QStringLiteral("/rest/v1/series?") + encodeQuery({{"select", "id"}, {"or", actor}})).json().array().size());
        QVERIFY(films >= 2);
        QVERIFY(series >= 1);
    }

    void noticesAndConversationOfTheDemoUser()
    {
        QVERIFY(get(QStringLiteral("/rest/v1/notifications?select=*"), demoToken).json().array().size() >= 3);
        QVERIFY(get(QStringLiteral("/rest/v1/channelmessages?select=*"), demoToken).json().array().size() >= 3);
        QVERIFY(get(QStringLiteral("/rest/v1/messages?select=*"), demoToken).json().array().size() >= 2);
    }

    void keptFolderKeepsKeysAndRows()
    {
        const QString dir = testsupport::testDataDir() + QStringLiteral("/kept");
        // Anything left from an earlier run would already hold keys and the signed-up account, and
        // the first start has to create both.
        QDir(dir).removeRecursively();
        QString anonKey, mediaUrl;
        {
            // The inner block destroys the first run before the second is created on the same
            // folder; only the copied strings outlive it.
            KeptFolderRun first;
            QVERIFY(first.start(dir));
            anonKey = first.value("SUPABASE_ANNON_KEY");
            mediaUrl = first.value("MEDIA_URL");
            const HttpResult r = httpRequest("POST", QUrl(first.value("SUPABASE_URL") + QStringLiteral("/auth/v1/signup")),
                                             {{"apikey", anonKey.toUtf8()}, {"Content-Type", "application/json"}},
                                             R"({"email":"kept@example.com","password":"kept-secret"})");
            QCOMPARE(r.status, 200);
            first.stop();
        }
        // The mask picks the read bits of group and others: 0600 leaves nothing, while 0644 would
        // leave 0044 and fail.
        QVERIFY((QFile::permissions(dir + QStringLiteral("/keys.json")) & (QFileDevice::ReadOther | QFileDevice::ReadGroup)) == 0);

        KeptFolderRun second;
        QVERIFY(second.start(dir));
        QCOMPARE(second.value("SUPABASE_ANNON_KEY"), anonKey);
        // Signs in with the first run's key and the account made there, so a 200 needs both to
        // have survived the restart.
        const HttpResult r = httpRequest("POST", QUrl(second.value("SUPABASE_URL") + QStringLiteral("/auth/v1/token?grant_type=password")),
                                         {{"apikey", anonKey.toUtf8()}, {"Content-Type", "application/json"}},
                                         R"({"email":"kept@example.com","password":"kept-secret"})");
        QCOMPARE(r.status, 200);
        const HttpResult movie = httpRequest("GET", QUrl(second.value("SUPABASE_URL") + QStringLiteral("/rest/v1/movies?select=video_link,thumbnail_medium&id=eq.1")),
                                             {{"apikey", anonKey.toUtf8()}});
        const QJsonObject row = movie.json().array().at(0).toObject();
        // Compared with what the second process printed, so a stored address that still names the
        // first run's port does not pass.
        QVERIFY(row.value(QStringLiteral("video_link")).toString().startsWith(second.value("MEDIA_URL") + u'/'));
        QVERIFY(row.value(QStringLiteral("thumbnail_medium")).toString().startsWith(second.value("SUPABASE_URL") + u'/'));
        // Content-Range gives first-last/total, so 45 films read as 0-44/45; seeding again on
        // restart would raise the total.
        const HttpResult films = httpRequest("HEAD", QUrl(second.value("SUPABASE_URL") + QStringLiteral("/rest/v1/movies?select=*")),
                                             {{"apikey", anonKey.toUtf8()}, {"Prefer", "count=exact"}});
        QCOMPARE(films.header("Content-Range"), QByteArray("0-44/45")); // seeded once, not twice
    }
};

// Runs on a QCoreApplication, so no display is needed; decoding the poster with QImage does not
// require a GUI application.
QTEST_GUILESS_MAIN(SeedAndRestart)
#include "tst_seed_and_restart.moc"
