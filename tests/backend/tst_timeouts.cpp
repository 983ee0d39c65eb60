// Time limits against a peer that accepts connections and never answers.

#include "silent_server.h"
#include "task_runner.h"

#include "backend/functions_client.h"
#include "backend/supabase_client.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"
#include "utils/constants.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using backend::BackendError;
using backendtest::failureOf;

// The peer never answers, so a request here can end only through a time limit, the loss of its
// owner or the loss of its client. The cases tell these apart by the kind of error, isTimeout() or
// isCanceled(), and by the time taken. A lower bound shows that the limit was really waited for,
// an upper bound that nothing longer ended the wait. Credentials take the route through the
// registry, which initTestCase() fills with a gateway over the shared client.
class TimeoutsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_silent.start());
        m_client = std::make_unique<backend::SupabaseClient>(
                m_silent.url(),
                QStringLiteral("anon"), &m_network, m_dir.filePath("session.json"));
        // The credentials go through the gateway's client.
        Registry::install(&m_registry);
        // A raw pointer again: the shared client stays in place for the whole suite, and cases
        // that change or destroy a client make their own.
        backend::SupabaseClient *client = m_client.get();
        m_registry.put<EdgeProvider>([client] { return std::make_unique<EdgeProvider>(client); });
    }

    void queryTimeLimit()
    {
        QElapsedTimer clock;
        clock.start();
        const BackendError error = failureOf(
                m_client->from("series").select("*").timeout(std::chrono::milliseconds(300)).rows());
        QVERIFY2(error.isTimeout(), qPrintable(error.message()));
        // No HTTP answer arrived, so there is no status to report.
        QCOMPARE(error.status(), 0);
        // 50 ms below the limit, since a timer may fire slightly early; the upper bound is wide to
        // allow for a slow machine.
        QVERIFY(clock.elapsed() >= 250);
        QVERIFY(clock.elapsed() < 5000);
    }

    // A request that sets no limit of its own gets the client's default,
    // auth included.
    void requestsWithoutALimitGetTheDefault_data()
    {
        // The number selects the branch of the switch in the test function, where 3 falls to the
        // default branch.
        QTest::addColumn<int>("kind");
        QTest::newRow("table read") << 0;
        QTest::newRow("sign-in") << 1;
        QTest::newRow("sign-up") << 2;
        QTest::newRow("function") << 3;
    }

    void requestsWithoutALimitGetTheDefault()
    {
        QFETCH(int, kind);
        // A client of its own, because the changed default would otherwise stay on the shared
        // client for later cases.
        backend::SupabaseClient client(m_client->keys().baseUrl, QStringLiteral("anon"), &m_network,
                                       m_dir.filePath("default-limit.json"));
        QCOMPARE(client.defaultTimeout(), backend::HttpTransport::kDefaultTimeout);
        client.setDefaultTimeout(std::chrono::milliseconds(300));
        QElapsedTimer clock;
        clock.start();
        // The lambda is called on the spot, so that one const error can come from four different
        // calls.
        const BackendError error = [&] {
            switch (kind) {
            case 0:
                return failureOf(client.from("series").select("*").rows());
            case 1:
                return failureOf(client.auth().signInWithPassword("ann@example.com", "password-1"));
            case 2:
                return failureOf(client.auth().signUp("ann@example.com", "password-1"));
            default:
                return failureOf(client.functions().invoke("fetch-caddy-creds"));
            }
        }();
        QVERIFY2(error.isTimeout(), qPrintable(error.message()));
        // The text carries the 300 ms set above, which shows that the changed default was applied
        // and not a limit built into the call.
        QCOMPARE(error.message(), QStringLiteral("The request timed out after 300 ms"));
        QVERIFY(clock.elapsed() >= 250);
        QVERIFY(clock.elapsed() < 5000);
        // A sign-in or sign-up that timed out must not leave a half-made session.
        QVERIFY(!client.auth().hasSession());
    }

    // The request ends when its owner goes, well before any time limit.
    void aRequestEndsWithItsOwner()
    {
        auto owner = std::make_unique<QObject>();
        // Fires while failureOf() waits for the request, so the owner goes 200 ms into a request
        // that is already under way.
        QTimer::singleShot(200, owner.get(), [&owner] { owner.reset(); });
        QElapsedTimer clock;
        clock.start();
        const BackendError error = failureOf(m_client->from("series").select("*").ownedBy(owner.get()).rows());
        // Canceled and not timed out: this is what separates the owner's end from the client's
        // default limit.
        QVERIFY2(error.isCanceled(), qPrintable(error.message()));
        QVERIFY(clock.elapsed() < 5000);
    }

    // A client destroyed while its sign-in waits ends that sign-in with an
    // error; nothing touches the client afterwards.
    void aSignInEndsWithItsClient()
    {
        auto client = std::make_unique<backend::SupabaseClient>(
                m_client->keys().baseUrl, QStringLiteral("anon"), &m_network, m_dir.filePath("gone.json"));
        // The context is the test object, which outlives the client, and the captured local is
        // still in scope because failureOf() has not returned yet.
        QTimer::singleShot(200, this, [&client] { client.reset(); });
        QElapsedTimer clock;
        clock.start();
        const BackendError error = failureOf(client->auth().signInWithPassword("ann@example.com", "password-1"));
        QVERIFY2(error.isCanceled(), qPrintable(error.message()));
        QVERIFY(clock.elapsed() < 5000);
        // Proves that the timer did run, so the error belongs to a destroyed client.
        QVERIFY(!client);
    }

    void credentialsGiveUpAfterTenSeconds()
    {
        // Cached credentials would be returned without a request, and nothing would time out.
        Constants::clearCachedCredentials();
        QElapsedTimer clock;
        clock.start();
        // The wait is given 30 s, well beyond the ten expected, so that the code's own limit ends
        // it first.
        const BackendError error = failureOf(Constants::getBasicAuthHeader(), 30000);
        QVERIFY2(error.isTimeout(), qPrintable(error.message()));
        QVERIFY(clock.elapsed() >= 9500);
        QVERIFY(clock.elapsed() < 15000);
        QVERIFY(!Constants::cachedCredentials);
    }

private:
    // Destruction runs from the last member to the first: the client goes before the network
    // manager, the session folder and the server it depends on.
    testsupport::SilentServer m_silent;
    QTemporaryDir m_dir;
    QNetworkAccessManager m_network;
    std::unique_ptr<backend::SupabaseClient> m_client;
    Registry m_registry; // after the client: its gateway goes first
};

QTEST_GUILESS_MAIN(TimeoutsTest)
#include "tst_timeouts.moc"
