// Realtime over a real websocket: Phoenix framing, joins with
// postgres_changes bindings, heartbeats, token updates, leave, and change
// events that reach only the subscribers allowed to read the row.
#include "http_helper.h"
#include "local_backend.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QWebSocket>
#include <QtTest>

#include <functional>

namespace {

// A minimal Phoenix client that keeps every frame it receives.
class PhoenixClient {
public:
    // The flag decides only how frames are sent. Received frames are recognised by their own
    // shape, so both framings end up in the same list.
    explicit PhoenixClient(bool arrays = false) : m_arrays(arrays)
    {
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
            const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
            if (doc.isArray()) {
                const QJsonArray a = doc.array();
                // Version 2 sends [join_ref, ref, topic, event, payload]. Naming the five places
                // turns it into the object form of version 1, so the search functions below need
                // to know only one layout.
                m_frames.append(QJsonObject{{QStringLiteral("join_ref"), a[0]}, {QStringLiteral("ref"), a[1]},
                                            {QStringLiteral("topic"), a[2]}, {QStringLiteral("event"), a[3]},
                                            {QStringLiteral("payload"), a[4]}});
            } else {
                // Text that is not a JSON object gives an empty object here, which matches no
                // named event.
                m_frames.append(doc.object());
            }
        });
    }

    // Reuses the HTTP address of the back end: host and port stay, while scheme, path and query
    // are replaced. Returns false if the connection is not up within five seconds.
    bool open(const QUrl &base, const QString &key, const char *vsn = "1.0.0")
    {
        QUrl url(base);
        url.setScheme(QStringLiteral("ws"));
        url.setPath(QStringLiteral("/realtime/v1/websocket"));
        url.setQuery(QStringLiteral("apikey=%1&vsn=%2").arg(key, QLatin1String(vsn)));
        // Created before open() so that the signal cannot be missed.
        QSignalSpy connected(&m_socket, &QWebSocket::connected);
        m_socket.open(url);
        return connected.wait(5000);
    }

    QString push(const QString &topic, const QString &event, const QJsonObject &payload, const QString &joinRef = {})
    {
        // Counts up from "1" and is never reused by this client, so a reply can be matched to its
        // request by ref alone. The caller gets it back for that purpose.
        const QString ref = QString::number(++m_ref);
        // Frames that belong to no join carry null here, not an empty string.
        const QJsonValue join = joinRef.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(joinRef);
        const QJsonDocument doc = m_arrays
            ? QJsonDocument(QJsonArray{join, ref, topic, event, payload})
            : QJsonDocument(QJsonObject{{QStringLiteral("topic"), topic}, {QStringLiteral("event"), event},
                                        {QStringLiteral("payload"), payload}, {QStringLiteral("ref"), ref},
                                        {QStringLiteral("join_ref"), join}});
        m_socket.sendTextMessage(QString::fromUtf8(doc.toJson(QJsonDocument::Compact)));
        return ref;
    }

    // Waits for (and takes) the first frame the predicate accepts.
    QJsonObject take(const std::function<bool(const QJsonObject &)> &accept, int timeoutMs = 5000)
    {
        // Stays empty on a timeout. Lookups in an empty object give undefined values, so a
        // caller's comparison fails and nothing crashes.
        QJsonObject found;
        (void)QTest::qWaitFor([&] {
            // Runs again and again while qWaitFor processes events, which is what lets new frames
            // arrive in between. The search goes from the oldest frame to the newest.
            for (int i = 0; i < m_frames.size(); ++i)
                if (accept(m_frames[i])) {
                    // Removing the frame means the next call for the same event gets the following
                    // one. Frames that did not match stay in order for later calls, and even for
                    // later test slots.
                    found = m_frames.takeAt(i);
                    return true;
                }
            return false;
        }, timeoutMs);
        return found;
    }

    QJsonObject reply(const QString &ref)
    {
        // The ref is captured by value and compared as text, the form in which push() sent it.
        return take([ref](const QJsonObject &f) {
            return f[QStringLiteral("event")].toString() == QStringLiteral("phx_reply") && f[QStringLiteral("ref")].toString() == ref;
        });
    }

    QJsonObject event(const QString &topic, const QString &event)
    {
        // Only topic and event are compared, so a test that leaves such a frame behind hands it to
        // the next one that asks.
        return take([&](const QJsonObject &f) {
            return f[QStringLiteral("topic")].toString() == topic && f[QStringLiteral("event")].toString() == event;
        });
    }

    // Everything sent before a heartbeat's reply has arrived by then: frames
    // on one socket keep their order.
    int countAfterBarrier(const QString &event)
    {
        const QString ref = push(QStringLiteral("phoenix"), QStringLiteral("heartbeat"), {});
        // The -1 keeps a lost connection from passing as "no events", since callers compare the
        // result with 0.
        if (reply(ref).isEmpty())
            return -1;
        int n = 0;
        // Counts frames of all topics and leaves them in the list. An event missed by an earlier
        // check is therefore still seen by a later one.
        for (const QJsonObject &f : m_frames)
            n += f[QStringLiteral("event")].toString() == event;
        return n;
    }

    QString join(const QString &topic, const QJsonArray &bindings, const QString &token)
    {
        // The bindings go under postgres_changes; broadcast and presence are sent with neutral
        // settings, as no test here uses them.
        const QJsonObject config{{QStringLiteral("broadcast"), QJsonObject{{QStringLiteral("ack"), false}, {QStringLiteral("self"), false}}},
                                 {QStringLiteral("presence"), QJsonObject{{QStringLiteral("key"), QString()}}},
                                 {QStringLiteral("postgres_changes"), bindings},
                                 {QStringLiteral("private"), false}};
        // Predicts the ref that push() is about to hand out, so that join_ref and ref are equal in
        // the join frame. Nothing may be pushed between this line and the next.
        const QString ref = QString::number(m_ref + 1);
        push(topic, QStringLiteral("phx_join"), {{QStringLiteral("config"), config}, {QStringLiteral("access_token"), token}}, ref);
        return ref;
    }

    // Lets a test watch the socket's own signals, such as disconnected, before the connection is
    // opened.
    QWebSocket &socket() { return m_socket; }
    void clear() { m_frames.clear(); }

private:
    QWebSocket m_socket;
    QList<QJsonObject> m_frames;
    // The last ref handed out; 0 means none yet.
    int m_ref = 0;
    bool m_arrays;
};

QJsonObject binding(const QString &table, const QString &event = QStringLiteral("*"), const QString &filter = {})
{
    QJsonObject b{{QStringLiteral("event"), event}, {QStringLiteral("schema"), QStringLiteral("public")},
                  {QStringLiteral("table"), table}};
    // The key is left out when there is no filter. The echo test compares whole objects, so an
    // empty "filter" entry would have to come back too.
    if (!filter.isEmpty())
        b.insert(QStringLiteral("filter"), filter);
    return b;
}

QString accessToken(const HttpResult &session)
{
    // A failed sign-up gives an empty string, which initTestCase checks for.
    return session.json().object().value(QStringLiteral("access_token")).toString();
}

} // namespace

class Realtime : public QObject {
    Q_OBJECT

private:
    testsupport::LocalBackend backend;
    QString annToken;
    QString bobToken;
    // The three clients stay connected for the whole run, and their channels and untaken frames
    // carry over between slots. That makes the order of the slots part of the test.
    PhoenixClient ann;
    PhoenixClient bob;
    // Its channels are joined with the anonymous key, except for the short-lived one that uses a
    // signed token.
    PhoenixClient anon;
    // Set when the message for ann is inserted; the update and delete slot addresses the same row
    // with it.
    qint64 messageId = 0;
    // Id of the support account, needed as sender_id when a message is written in its name.
    QString deskId;

    HttpResult signUp(const QString &email)
    {
        return httpRequest("POST", QUrl(backend.baseUrl().toString() + QStringLiteral("/auth/v1/signup")),
                           {{"apikey", backend.anonKey().toUtf8()}, {"Content-Type", "application/json"}},
                           QJsonDocument(QJsonObject{{QStringLiteral("email"), email},
                                                     {QStringLiteral("password"), QStringLiteral("secret-pass")}})
                               .toJson());
    }

    // Writes past the rights of any single user and returns the first row of the answer. An empty
    // answer yields an empty object, and an empty row means that the request has no body, as for
    // DELETE.
    QJsonObject serviceWrite(const QByteArray &method, const QString &path, const QJsonObject &row = {})
    {
        int status = 0;
        const QJsonDocument reply = backend.serviceRequest(method, path, row.isEmpty() ? QJsonDocument() : QJsonDocument(row), &status);
        return reply.array().at(0).toObject();
    }

    void joinOk(PhoenixClient &client, const QString &topic, const QJsonArray &bindings, const QString &token)
    {
        // A good join brings two frames: the reply, then a system message saying that the database
        // subscription is active. Waiting for the second matters, because a row written earlier
        // might not be reported.
        const QJsonObject reply = client.reply(client.join(topic, bindings, token));
        QCOMPARE(reply[QStringLiteral("payload")][QStringLiteral("status")].toString(), QStringLiteral("ok"));
        // Taking the system frame also clears it away, so later checks for system messages see
        // only new ones.
        const QJsonObject system = client.event(topic, QStringLiteral("system"));
        QCOMPARE(system[QStringLiteral("payload")][QStringLiteral("message")].toString(), QStringLiteral("Subscribed to PostgreSQL"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(backend.start({QStringLiteral("none"), {}}));
        annToken = accessToken(signUp(QStringLiteral("ann@example.com")));
        bobToken = accessToken(signUp(QStringLiteral("bob@example.com")));
        QVERIFY(!annToken.isEmpty() && !bobToken.isEmpty());
        // The address must equal the one in the filtered binding of joinEchoesTheBindings.
        deskId = createSupportAccount(backend.baseUrl(), backend.anonKey(), backend.serviceKey(),
                                      QStringLiteral("support@desk.local"));
        QVERIFY(!deskId.isEmpty());
        // All three sockets open with the same anonymous key. Who a subscriber is depends on the
        // token sent with each join.
        QVERIFY(ann.open(backend.baseUrl(), backend.anonKey()));
        QVERIFY(bob.open(backend.baseUrl(), backend.anonKey()));
        QVERIFY(anon.open(backend.baseUrl(), backend.anonKey()));
    }

    void heartbeatIsAnswered()
    {
        const QString ref = ann.push(QStringLiteral("phoenix"), QStringLiteral("heartbeat"), {});
        const QJsonObject reply = ann.reply(ref);
        QCOMPARE(reply[QStringLiteral("topic")].toString(), QStringLiteral("phoenix"));
        // The extra parentheses are needed: the commas inside the braces would otherwise split the
        // macro's arguments.
        QCOMPARE(reply[QStringLiteral("payload")].toObject(),
                 (QJsonObject{{QStringLiteral("status"), QStringLiteral("ok")}, {QStringLiteral("response"), QJsonObject()}}));
    }

    void joinEchoesTheBindings()
    {
        // The first binding takes every change of the table, the second only inserts from the
        // support address. The slots after this one tell the two apart by the number of matching
        // ids.
        const QJsonArray bindings{binding(QStringLiteral("messages")),
                                  binding(QStringLiteral("messages"), QStringLiteral("INSERT"), QStringLiteral("sender_email=eq.support@desk.local"))};
        const QJsonObject reply = ann.reply(ann.join(QStringLiteral("realtime:chat"), bindings, annToken));
        const QJsonArray echoed = reply[QStringLiteral("payload")][QStringLiteral("response")][QStringLiteral("postgres_changes")].toArray();
        QCOMPARE(echoed.size(), 2);
        // The server returns the bindings in the order sent and adds a numeric id to each. With
        // the id removed, the rest must equal what was asked for.
        for (int i = 0; i < 2; ++i) {
            QJsonObject withoutId = echoed.at(i).toObject();
            QVERIFY(withoutId.value(QStringLiteral("id")).isDouble());
            withoutId.remove(QStringLiteral("id"));
            QCOMPARE(withoutId, bindings.at(i).toObject());
        }
        // Change events name the bindings they matched by these ids, so two equal ids could not be
        // told apart.
        QVERIFY(echoed.at(0)[QStringLiteral("id")] != echoed.at(1)[QStringLiteral("id")]);
        const QJsonObject system = ann.event(QStringLiteral("realtime:chat"), QStringLiteral("system"));
        QCOMPARE(system[QStringLiteral("payload")][QStringLiteral("status")].toString(), QStringLiteral("ok"));
        // The channel is the topic without its "realtime:" prefix.
        QCOMPARE(system[QStringLiteral("payload")][QStringLiteral("channel")].toString(), QStringLiteral("chat"));

        // Bob and the anonymous client listen to the same table as ann. Only then does their
        // silence in the next slots say something about read rights. The second binding of the
        // anonymous client is used by the announcements slot.
        joinOk(bob, QStringLiteral("realtime:chat"), {binding(QStringLiteral("messages"))}, bobToken);
        joinOk(anon, QStringLiteral("realtime:chat"), {binding(QStringLiteral("messages")), binding(QStringLiteral("channelmessages"))},
               backend.anonKey());
    }

    void changeReachesOnlyTheAddressee()
    {
        // Written with a receiver but no link to bob, so ann is the only one of the three clients
        // who should hear of it.
        const QJsonObject row = serviceWrite("POST", QStringLiteral("/rest/v1/messages"),
                                             {{QStringLiteral("sender_email"), QStringLiteral("admin@desk.local")},
                                              {QStringLiteral("receiver_email"), QStringLiteral("ann@example.com")},
                                              {QStringLiteral("message"), QStringLiteral("for ann")}});
        messageId = row[QStringLiteral("id")].toInteger();
        // The oldest change frame is taken, so each slot has to consume the changes it causes on
        // ann's channel.
        const QJsonObject change = ann.event(QStringLiteral("realtime:chat"), QStringLiteral("postgres_changes"));
        const QJsonObject data = change[QStringLiteral("payload")][QStringLiteral("data")].toObject();
        QCOMPARE(data[QStringLiteral("type")].toString(), QStringLiteral("INSERT"));
        QCOMPARE(data[QStringLiteral("table")].toString(), QStringLiteral("messages"));
        QCOMPARE(data[QStringLiteral("schema")].toString(), QStringLiteral("public"));
        QCOMPARE(data[QStringLiteral("record")][QStringLiteral("message")].toString(), QStringLiteral("for ann"));
        QCOMPARE(data[QStringLiteral("record")][QStringLiteral("id")].toInteger(), messageId);
        // The "Z" marks the commit time as UTC.
        QVERIFY(data[QStringLiteral("commit_timestamp")].toString().endsWith(u'Z'));
        QVERIFY(data[QStringLiteral("errors")].isNull());
        QVERIFY(!data[QStringLiteral("columns")].toArray().isEmpty());
        // Only the unfiltered binding matched (the other wants the support address).
        QCOMPARE(change[QStringLiteral("payload")][QStringLiteral("ids")].toArray().size(), 1);

        // The heartbeat barrier takes the place of a fixed sleep for showing that nothing arrived.
        QCOMPARE(bob.countAfterBarrier(QStringLiteral("postgres_changes")), 0);
        QCOMPARE(anon.countAfterBarrier(QStringLiteral("postgres_changes")), 0);
    }

    void filteredBindingMatchesItsRows()
    {
        serviceWrite("POST", QStringLiteral("/rest/v1/messages"),
                     {{QStringLiteral("sender_email"), QStringLiteral("support@desk.local")},
                      {QStringLiteral("sender_id"), deskId},
                      {QStringLiteral("message"), QStringLiteral("[To: ann] from support")}});
        const QJsonObject change = ann.event(QStringLiteral("realtime:chat"), QStringLiteral("postgres_changes"));
        // This sender passes the filter, so the row matches both of ann's bindings. It still
        // arrives as a single event that lists two ids, not as two events.
        QCOMPARE(change[QStringLiteral("payload")][QStringLiteral("ids")].toArray().size(), 2);
    }

    void updatesAndDeletesCarryTheKeyOnly()
    {
        serviceWrite("PATCH", QStringLiteral("/rest/v1/messages?id=eq.%1").arg(messageId),
                     {{QStringLiteral("status"), QStringLiteral("read")}});
        QJsonObject data = ann.event(QStringLiteral("realtime:chat"), QStringLiteral("postgres_changes"))[QStringLiteral("payload")][QStringLiteral("data")].toObject();
        QCOMPARE(data[QStringLiteral("type")].toString(), QStringLiteral("UPDATE"));
        QCOMPARE(data[QStringLiteral("record")][QStringLiteral("status")].toString(), QStringLiteral("read"));
        // The old record holds nothing but the key, while the new record above carries the changed
        // column. A client that wants the old values has to have kept them.
        QCOMPARE(data[QStringLiteral("old_record")].toObject(), (QJsonObject{{QStringLiteral("id"), messageId}}));

        serviceWrite("DELETE", QStringLiteral("/rest/v1/messages?id=eq.%1").arg(messageId));
        data = ann.event(QStringLiteral("realtime:chat"), QStringLiteral("postgres_changes"))[QStringLiteral("payload")][QStringLiteral("data")].toObject();
        QCOMPARE(data[QStringLiteral("type")].toString(), QStringLiteral("DELETE"));
        QCOMPARE(data[QStringLiteral("old_record")].toObject(), (QJsonObject{{QStringLiteral("id"), messageId}}));
        // After a delete there is no new state, so the field is absent altogether, not null or
        // empty.
        QVERIFY(!data.contains(QStringLiteral("record")));
        // Bob's list is never emptied in between, so this zero also covers the insert from the
        // support account in the slot before.
        QCOMPARE(bob.countAfterBarrier(QStringLiteral("postgres_changes")), 0);
    }

    void channelsPerSocketAreCapped()
    {
        // A socket of its own keeps the hundred channels away from the shared clients; it closes
        // at the end of the slot.
        PhoenixClient many;
        QVERIFY(many.open(backend.baseUrl(), backend.anonKey()));
        // Channels c0 to c99 fill the limit of 100. Their replies are not awaited: requests on one
        // socket are handled in order, and the next reply is found by its ref.
        for (int i = 0; i < 100; ++i)
            many.join(QStringLiteral("realtime:c%1").arg(i), {binding(QStringLiteral("channelmessages"))}, annToken);
        const QString extra = many.join(QStringLiteral("realtime:one-too-many"), {binding(QStringLiteral("channelmessages"))}, annToken);
        const QJsonObject refused = many.reply(extra);
        QCOMPARE(refused[QStringLiteral("payload")][QStringLiteral("status")].toString(), QStringLiteral("error"));
        QCOMPARE(refused[QStringLiteral("payload")][QStringLiteral("response")][QStringLiteral("reason")].toString(),
                 QStringLiteral("Too many channels"));
        // Joining a topic it holds replaces that channel.
        const QJsonObject again = many.reply(many.join(QStringLiteral("realtime:c7"), {binding(QStringLiteral("channelmessages"))}, annToken));
        QCOMPARE(again[QStringLiteral("payload")][QStringLiteral("status")].toString(), QStringLiteral("ok"));
    }

    void announcementsNeedASignedInSubscriber()
    {
        // A second channel on bob's socket, this time for inserts only. The next slot closes it
        // and expects his chat channel to live on.
        joinOk(bob, QStringLiteral("realtime:channel"), {binding(QStringLiteral("channelmessages"), QStringLiteral("INSERT"))}, bobToken);
        serviceWrite("POST", QStringLiteral("/rest/v1/channelmessages"), {{QStringLiteral("message"), QStringLiteral("news")}});
        const QJsonObject change = bob.event(QStringLiteral("realtime:channel"), QStringLiteral("postgres_changes"));
        QCOMPARE(change[QStringLiteral("payload")][QStringLiteral("data")][QStringLiteral("record")][QStringLiteral("message")].toString(),
                 QStringLiteral("news"));
        // The anonymous client has been subscribed to this table since joinEchoesTheBindings, so
        // the zero means the row was withheld from it and not that it was not listening.
        QCOMPARE(anon.countAfterBarrier(QStringLiteral("postgres_changes")), 0);
    }

    void badTokenUpdateClosesTheChannel()
    {
        // The token is signed with the back end's own key from its data folder, so its signature
        // is good and the expiry, 100 seconds ago, is the only reason to refuse it.
        const QJsonObject expired{{QStringLiteral("sub"), QStringLiteral("x")}, {QStringLiteral("role"), QStringLiteral("authenticated")},
                                  {QStringLiteral("exp"), QDateTime::currentSecsSinceEpoch() - 100}};
        bob.push(QStringLiteral("realtime:channel"), QStringLiteral("access_token"),
                 {{QStringLiteral("access_token"), QString::fromLatin1(signTestJwt(backend.dataDir(), expired))}});
        const QJsonObject system = bob.event(QStringLiteral("realtime:channel"), QStringLiteral("system"));
        QCOMPARE(system[QStringLiteral("payload")][QStringLiteral("status")].toString(), QStringLiteral("error"));
        QVERIFY(system[QStringLiteral("payload")][QStringLiteral("message")].toString().startsWith(QStringLiteral("Token has expired")));
        // The error message alone does not end the channel for a client; phx_close does.
        QVERIFY(!bob.event(QStringLiteral("realtime:channel"), QStringLiteral("phx_close")).isEmpty());
        // A fresh, valid token on another channel is simply taken.
        bob.push(QStringLiteral("realtime:chat"), QStringLiteral("access_token"), {{QStringLiteral("access_token"), bobToken}});
        // Earlier system frames were all taken, so any frame counted here would be a complaint
        // about the valid token.
        QCOMPARE(bob.countAfterBarrier(QStringLiteral("system")), 0);
    }

    void channelClosesWhenItsTokenExpires()
    {
        // One second is enough to join, after which the server has to act on the expiry by itself:
        // the client sends nothing more.
        const QJsonObject claims{{QStringLiteral("sub"), QStringLiteral("x")}, {QStringLiteral("role"), QStringLiteral("authenticated")},
                                 {QStringLiteral("exp"), QDateTime::currentSecsSinceEpoch() + 1}};
        const QString shortLived = QString::fromLatin1(signTestJwt(backend.dataDir(), claims));
        joinOk(anon, QStringLiteral("realtime:brief"), {binding(QStringLiteral("channelmessages"))}, shortLived);
        // joinOk has already taken the "Subscribed" message, so this is the next system frame, the
        // one about the expiry. The five-second wait reaches well past it.
        const QJsonObject system = anon.event(QStringLiteral("realtime:brief"), QStringLiteral("system"));
        QCOMPARE(system[QStringLiteral("payload")][QStringLiteral("status")].toString(), QStringLiteral("error"));
        QVERIFY(!anon.event(QStringLiteral("realtime:brief"), QStringLiteral("phx_close")).isEmpty());
    }

    void leaveRepliesAndCloses()
    {
        // Ends the anonymous client's chat channel for good, so slots that rely on it have to come
        // before this one.
        const QString ref = anon.push(QStringLiteral("realtime:chat"), QStringLiteral("phx_leave"), {});
        QCOMPARE(anon.reply(ref)[QStringLiteral("payload")][QStringLiteral("status")].toString(), QStringLiteral("ok"));
        QVERIFY(!anon.event(QStringLiteral("realtime:chat"), QStringLiteral("phx_close")).isEmpty());
        // The channel is gone by now, and leaving one that is not held is answered with an error,
        // not ignored.
        const QString again = anon.push(QStringLiteral("realtime:chat"), QStringLiteral("phx_leave"), {});
        QCOMPARE(anon.reply(again)[QStringLiteral("payload")][QStringLiteral("status")].toString(), QStringLiteral("error"));
    }

    void joinWithBadTokenOrTopicFails()
    {
        // A token that cannot be read fails the join itself, in the reply.
        QString ref = anon.join(QStringLiteral("realtime:x"), {binding(QStringLiteral("messages"))}, QStringLiteral("garbage"));
        QCOMPARE(anon.reply(ref)[QStringLiteral("payload")][QStringLiteral("status")].toString(), QStringLiteral("error"));
        // An unknown table fails later: the channel is joined and the reply says ok, but the
        // database subscription then reports its error in a system message. A client that checks
        // only the reply would miss it.
        ref = anon.join(QStringLiteral("realtime:y"), {binding(QStringLiteral("no_such_table"))}, backend.anonKey());
        QCOMPARE(anon.reply(ref)[QStringLiteral("payload")][QStringLiteral("status")].toString(), QStringLiteral("ok"));
        const QJsonObject system = anon.event(QStringLiteral("realtime:y"), QStringLiteral("system"));
        QCOMPARE(system[QStringLiteral("payload")][QStringLiteral("status")].toString(), QStringLiteral("error"));
    }

    void arrayFramingOfVersionTwo()
    {
        // The flag and the vsn value must agree, since the first sets what this client sends and
        // the second what the server is told to expect.
        PhoenixClient v2(true);
        QVERIFY(v2.open(backend.baseUrl(), backend.anonKey(), "2.0.0"));
        const QString ref = v2.push(QStringLiteral("phoenix"), QStringLiteral("heartbeat"), {});
        QCOMPARE(v2.reply(ref)[QStringLiteral("payload")][QStringLiteral("status")].toString(), QStringLiteral("ok"));
    }

    void socketWithAnUnknownKeyIsClosed()
    {
        PhoenixClient stranger;
        // Watches before the connection is opened, because the server may close it while open() is
        // still waiting.
        QSignalSpy closed(&stranger.socket(), &QWebSocket::disconnected);
        // The result is ignored on purpose: the socket may connect briefly before it is closed or
        // never get that far, and both are acceptable.
        stranger.open(backend.baseUrl(), QStringLiteral("not-a-key"));
        // The count is checked first. If the signal has already fired inside open(), wait() would
        // look for a second one and time out.
        QVERIFY(closed.count() > 0 || closed.wait(5000));
    }
};

// QWebSocket needs an event loop but no display, so the guiless main with its QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(Realtime)
#include "tst_realtime.moc"
