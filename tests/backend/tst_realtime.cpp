// Table streams against the local back end: the whole readable set on
// subscription and after every change, nothing of other users, no change
// lost during the first read or across a dropped connection.

#include "backend_fixture.h"
#include "holding_network.h"
#include "task_runner.h"
#include "waits.h"

#include "backend/auth_client.h"
#include "backend/realtime_socket.h"
#include "backend/supabase_client.h"
#include "backend/table_stream.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using backend::TableStream;
using backendtest::run;

namespace {

// Two accounts sign up once and their clients serve most tests, while init() empties the message
// table before each of them. A test opens a stream as Ann, writes rows through service requests or
// as a signed-in user, and then polls rows() or waits for rowsChanged within a time limit, since
// changes arrive asynchronously. Tests that need held answers or short-lived tokens build their
// own client or server, so that they do not disturb the shared ones.
QStringList messagesOf(const QVariantList &rows)
{
    QStringList texts;
    for (const QVariant &row : rows)
        texts.append(row.toMap().value(QStringLiteral("message")).toString());
    return texts;
}

} // namespace

class RealtimeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Has to succeed before the clients are made, as they are built from the running server. A
        // failure here makes Qt Test skip the remaining tests.
        QVERIFY(m_server.start(testsupport::LocalBackend::Options {}));
        m_ann = backendtest::freshAccount("ann");
        m_bob = backendtest::freshAccount("bob");
        // Separate session files keep the two sign-ins apart.
        m_annClient = backendtest::newClient(m_server, &m_network, backendtest::sessionFile("ann"));
        m_bobClient = backendtest::newClient(m_server, &m_network, backendtest::sessionFile("bob"));
        run(m_annClient->auth().signUp(m_ann.email, m_ann.password));
        run(m_bobClient->auth().signUp(m_bob.email, m_bob.password));
    }

    void init()
    {
        int status = 0;
        // The tests compare the full list of messages, so a row left by an earlier one would break
        // them. The id filter matches the rows with a positive id.
        m_server.serviceRequest("DELETE", "/rest/v1/messages?id=gt.0", {}, &status);
    }

    void seesWhatItMayReadOnly()
    {
        auto stream = annStream();
        QSignalSpy deliveries(stream.get(), &TableStream::rowsChanged);
        // Waiting for the empty first delivery puts the writes below after the first read, so they
        // can reach the stream only as later changes.
        QVERIFY(deliveries.wait(testsupport::kAnswerLimitMs));
        QVERIFY(stream->rows().isEmpty());

        // The rows Ann may not read are written first. If one leaked, it would already be in the
        // set when "for ann" arrives, and the exact comparison would never come true.
        supportWrites(m_bob.email, "for bob");
        bobWrites("bob to support");
        supportWrites(m_ann.email, "for ann");
        TRY_COMPARE_WITHIN(messagesOf(stream->rows()), QStringList { "for ann" }, testsupport::kAnswerLimitMs);

        annWrites("ann to support");
        TRY_COMPARE_WITHIN(messagesOf(stream->rows()), QStringList({ "ann to support", "for ann" }), testsupport::kAnswerLimitMs);
        // Every delivery is the whole set, never a single change.
        QCOMPARE(messagesOf(deliveries.last().first().toList()), QStringList({ "ann to support", "for ann" }));
    }

    void followsUpdatesAndDeletes()
    {
        // Ann writes this row herself and keeps its id, because she deletes it through her own
        // client further down.
        const qint64 own = annWrites("to be deleted");
        const QJsonArray support = backendtest::serviceInsert(m_server, "messages", QJsonDocument(QJsonArray {
                supportRow(m_ann.email, "first text") })).array();
        const qint64 supportId = support.first().toObject().value("id").toInteger();

        auto stream = annStream();
        // Both rows must be in the stream before the edit, otherwise the first read could already
        // return the edited text and no update would be tested.
        TRY_COMPARE_WITHIN(stream->rows().size(), 2, testsupport::kAnswerLimitMs);

        int status = 0;
        m_server.serviceRequest("PATCH", QStringLiteral("/rest/v1/messages?id=eq.%1").arg(supportId),
                                QJsonDocument(QJsonObject { { "message", "edited text" } }), &status);
        TRY_VERIFY_WITHIN(messagesOf(stream->rows()).contains("edited text"), testsupport::kAnswerLimitMs);
        // An update replaces the row with the same id; appending it would give three.
        QCOMPARE(stream->rows().size(), 2);

        run(m_annClient->from("messages").remove().eq("id", own).execute());
        TRY_COMPARE_WITHIN(messagesOf(stream->rows()), QStringList { "edited text" }, testsupport::kAnswerLimitMs);
    }

    // A row written after the back end answered the first read, but before
    // the answer reached the client, arrives as a change during the read and
    // is part of the first delivery.
    void keepsChangesDuringFirstRead()
    {
        // The holding manager serves only this client, so the shared ones keep answering. Network,
        // client and stream are declared in that order, so they are destroyed in reverse and
        // nothing outlives what it uses.
        backendtest::HoldingNetworkAccessManager network;
        auto client = backendtest::newClient(m_server, &network, backendtest::sessionFile("ann-held"));
        run(client->auth().signInWithPassword(m_ann.email, m_ann.password));
        // Armed after the sign-in and before the stream opens, so that the stream's first read is
        // the request that gets held.
        network.holdNext("/rest/v1/messages");
        QSignalSpy answered(&network, &backendtest::HoldingNetworkAccessManager::heldAnswered);
        auto stream = client->stream("messages", { "id" }, "created_at", false);
        QSignalSpy deliveries(stream.get(), &TableStream::rowsChanged);
        // From here on the back end has produced its answer without the row written next, so that
        // row can come only from the change feed.
        QVERIFY(answered.wait(testsupport::kAnswerLimitMs));

        supportWrites(m_ann.email, "during the read");
        QTest::qWait(500); // its change event reaches the client meanwhile
        // The change alone must not trigger a delivery while the first read is still open.
        QCOMPARE(deliveries.count(), 0);
        network.releaseHeld();
        // One delivery has to contain the row already; an empty one followed by a second would
        // fail the comparison below.
        TRY_COMPARE_WITHIN(deliveries.count(), 1, testsupport::kAnswerLimitMs);
        QCOMPARE(messagesOf(deliveries.first().first().toList()), QStringList { "during the read" });
    }

    // Rows written while the stream subscribes and reads all end up in it.
    void keepsEveryRowOfABurst()
    {
        // Deliberately no wait for the first delivery: the writes race with the subscription and
        // the first read. A row seen by both must still appear once, or the lists differ in
        // length.
        auto stream = annStream();
        QStringList expected;
        for (int i = 0; i < 30; ++i) {
            // Padding to two digits makes the text order equal the numeric order, "burst 02"
            // before "burst 10", so the sorted rows can be compared with the list as it was built.
            const QString text = QStringLiteral("burst %1").arg(i, 2, 10, QLatin1Char('0'));
            supportWrites(m_ann.email, text);
            expected.append(text);
        }
        // Rows written in the same millisecond may come in either order.
        auto received = [&] {
            QStringList texts = messagesOf(stream->rows());
            texts.sort();
            return texts;
        };
        TRY_COMPARE_WITHIN(received(), expected, 15000);
    }

    // After a drop the stream joins again and reads what it missed.
    void catchesUpAfterDroppedConnection()
    {
        auto stream = annStream();
        QSignalSpy deliveries(stream.get(), &TableStream::rowsChanged);
        QVERIFY(deliveries.wait(testsupport::kAnswerLimitMs));

        // The spies must exist before reconnect(), or a signal emitted during that call would go
        // unnoticed.
        QSignalSpy disconnected(&m_annClient->realtime(), &backend::RealtimeSocket::disconnected);
        QSignalSpy connected(&m_annClient->realtime(), &backend::RealtimeSocket::connected);
        m_annClient->realtime().reconnect();
        // wait() sees only signals that come after it starts, so a disconnect already emitted is
        // checked by its count first.
        QVERIFY(disconnected.count() == 1 || disconnected.wait(5000));
        // Written after the drop, so the old connection cannot deliver it; the stream has to fetch
        // it once it is back.
        supportWrites(m_ann.email, "while away");
        QVERIFY(connected.wait(10000));
        TRY_COMPARE_WITHIN(messagesOf(stream->rows()), QStringList { "while away" }, testsupport::kAnswerLimitMs);

        // The row before could come from a fresh read alone. This one shows that the change feed
        // works again too.
        supportWrites(m_ann.email, "after return");
        TRY_COMPARE_WITHIN(messagesOf(stream->rows()), QStringList({ "after return", "while away" }), testsupport::kAnswerLimitMs);
        QVERIFY(!stream->hasFailed());
    }

    // A filtered stream confines the read and the change feed alike.
    void filteredStream()
    {
        // This stream sorts ascending, unlike annStream(); with one matching row the order does
        // not affect the result.
        auto stream = m_annClient->stream("messages", { "id" }, "created_at", true,
                                          backend::Condition::eq("type", "image"));
        QSignalSpy deliveries(stream.get(), &TableStream::rowsChanged);
        QVERIFY(deliveries.wait(testsupport::kAnswerLimitMs));
        QJsonObject text = supportRow(m_ann.email, "a text");
        QJsonObject image = supportRow(m_ann.email, "an image");
        image.insert("type", "image");
        // The text row goes in first, so if it got past the filter it would be in the set before
        // the image and the exact comparison would fail.
        backendtest::serviceInsert(m_server, "messages", QJsonDocument(QJsonArray { text }));
        backendtest::serviceInsert(m_server, "messages", QJsonDocument(QJsonArray { image }));
        TRY_COMPARE_WITHIN(messagesOf(stream->rows()), QStringList { "an image" }, testsupport::kAnswerLimitMs);
    }

    // With tokens that live 4 s the session renews itself ahead of expiry
    // and the stream, handed each new token, outlives the first one.
    void outlivesShortLivedTokens()
    {
        // The token lifetime is a start option of the whole server, so this test runs its own and
        // leaves the shared sessions alone.
        testsupport::LocalBackend server;
        QVERIFY(server.start({ .extraArgs = { "--jwt-expiry", "4" } }));
        const backendtest::Account account = backendtest::freshAccount("short");
        auto client = backendtest::newClient(server, &m_network, backendtest::sessionFile("short"));
        QSignalSpy events(&client->auth(), &backend::AuthClient::authStateChanged);
        run(client->auth().signUp(account.email, account.password));
        const qint64 firstExpiry = client->auth().session()->expiresAt;
        auto stream = client->stream("messages", { "id" }, "created_at", false);
        QSignalSpy deliveries(stream.get(), &TableStream::rowsChanged);
        QVERIFY(deliveries.wait(testsupport::kAnswerLimitMs));

        // Each spy entry is the argument list of one signal, so comparing it with a one-element
        // list counts the refreshes and ignores other events, such as the sign-in.
        auto refreshes = [&] {
            return std::count(events.cbegin(), events.cend(),
                              QVariantList { QVariant::fromValue(backend::AuthClient::Event::TokenRefreshed) });
        };
        // Two refreshes show that renewal repeats and does not stop after the first new token.
        TRY_VERIFY_WITHIN(refreshes() >= 2, 15000);
        QVERIFY(client->auth().session()->expiresAt > firstExpiry);
        // expiresAt is in seconds and the clock in milliseconds, hence the factor. The first token
        // has expired by now, so what arrives below came under a later one.
        QVERIFY(QDateTime::currentMSecsSinceEpoch() > firstExpiry * 1000);

        int status = 0;
        server.serviceRequest("POST", "/rest/v1/messages",
                              QJsonDocument(QJsonObject { { "sender_email", "support@rudaviz.example" },
                                                          { "receiver_email", account.email },
                                                          { "message", "still listening" } }),
                              &status);
        // Separates a failed write from a row that was written but not delivered.
        QCOMPARE(status, 201);
        TRY_COMPARE_WITHIN(messagesOf(stream->rows()), QStringList { "still listening" }, testsupport::kAnswerLimitMs);
        QVERIFY(!stream->hasFailed());
    }

private:
    std::unique_ptr<TableStream> annStream()
    {
        // Rows are identified by id and come newest first, which is why the expected lists name
        // the latest message first.
        return m_annClient->stream("messages", { "id" }, "created_at", false);
    }

    static QJsonObject supportRow(const QString &to, const QString &text)
    {
        // The creation time is set here in milliseconds because the streams sort by it; rows made
        // within the same millisecond have no fixed order.
        return { { "sender_email", "support@rudaviz.example" }, { "receiver_email", to },
                 { "message", text }, { "type", "text" },
                 { "created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) } };
    }

    void supportWrites(const QString &to, const QString &text)
    {
        backendtest::serviceInsert(m_server, "messages", QJsonDocument(QJsonArray { supportRow(to, text) }));
    }

    qint64 writeAs(backend::SupabaseClient &client, const QString &text)
    {
        // The client must be signed in, since the current user is dereferenced unchecked. Its
        // address and id go into the row as the sender.
        const backend::AuthUser user = *client.auth().currentUser();
        // single() returns the inserted row, which provides the generated id for a later delete.
        return run(client.from("messages")
                           .insert(QVariantMap { { "sender_email", user.email }, { "sender_id", user.id },
                                                 { "message", text }, { "type", "text" },
                                                 { "created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) } })
                           .single())
                .value("id")
                .toLongLong();
    }

    qint64 annWrites(const QString &text) { return writeAs(*m_annClient, text); }
    qint64 bobWrites(const QString &text) { return writeAs(*m_bobClient, text); }

    testsupport::LocalBackend m_server;
    QNetworkAccessManager m_network;
    backendtest::Account m_ann;
    backendtest::Account m_bob;
    // The clients come after the server and the network manager, so they are destroyed first.
    std::unique_ptr<backend::SupabaseClient> m_annClient;
    std::unique_ptr<backend::SupabaseClient> m_bobClient;
};

QTEST_GUILESS_MAIN(RealtimeTest)
#include "tst_realtime.moc"
