// Storage uploads readable at their public address, edge functions, and the
// media-server credentials with their process cache.

#include "backend_fixture.h"
#include "task_runner.h"

#include "backend/functions_client.h"
#include "backend/storage_client.h"
#include "backend/supabase_client.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"
#include "utils/constants.h"

#include <QNetworkReply>
#include <QtTest>

using backend::BackendError;
using backendtest::failureOf;
using backendtest::run;

// One local back end and one signed-up client serve all the cases here, while init() empties the
// process-wide credential cache and the server's request counts before each. A case can therefore
// state exact counts. Storage and function calls go straight through the client, but Constants
// reaches the same client by way of the EdgeProvider put into the registry, so initTestCase() has
// to fill the registry before a case asks for credentials.
class StorageFunctionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start(testsupport::LocalBackend::Options {}));
        m_client = backendtest::newClient(m_server, &m_network, backendtest::sessionFile("storage"));
        const backendtest::Account account = backendtest::freshAccount("uploader");
        run(m_client->auth().signUp(account.email, account.password));
        // The credentials go through the gateway's client.
        Registry::install(&m_registry);
        // The factory captures a raw pointer, so the client must outlive whatever the registry
        // builds from it.
        backend::SupabaseClient *client = m_client.get();
        m_registry.put<EdgeProvider>([client] { return std::make_unique<EdgeProvider>(client); });
    }

    void init()
    {
        // The cache is static and outlives a case; credentials left over from one would make the
        // next count no request at all.
        Constants::clearCachedCredentials();
        m_server.resetRequestCounts();
    }

    void uploadIsReadableAtItsPublicAddress()
    {
        // Eight signature bytes and 5000 filler bytes make 5008, and they are not valid text, so a
        // text conversion on the way would show in the final comparison.
        QByteArray picture("\x89PNG\r\n\x1a\n", 8);
        picture.append(QByteArray(5000, 'x'));
        // The milliseconds keep the name unique between runs, and the space makes the address need
        // percent-encoding.
        const QString name = QStringLiteral("image_messages/%1_holiday photo.png")
                                     .arg(QDateTime::currentMSecsSinceEpoch());
        const QUrl address = run(m_client->storage().upload("image_messages", name, picture,
                                                            { .contentType = "image/png" }));
        QCOMPARE(address, m_client->storage().publicUrl("image_messages", name));
        QVERIFY2(address.toString(QUrl::FullyEncoded).endsWith("_holiday%20photo.png"),
                 qPrintable(address.toString()));

        // Anyone holding the address reads it, without a key or token.
        std::unique_ptr<QNetworkReply> reply(m_network.get(QNetworkRequest(address)));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(reply->readAll(), picture);

        // The same name again is a conflict: an upload with default options does not overwrite.
        const BackendError again = failureOf(m_client->storage().upload("image_messages", name, picture));
        QCOMPARE(again.status(), 409);
    }

    void unknownFunctionFails()
    {
        const BackendError error = failureOf(m_client->functions().invoke("no-such-function"));
        QCOMPARE(error.status(), 404);
    }

    // Two calls make one request; after the cache is emptied, one more.
    void credentialsAreCachedForTheProcess()
    {
        // Built by hand from the server's own values: a user "u" with password "p" would give
        // "Basic dTpw".
        const QString expected = QStringLiteral("Basic ")
                + QString::fromLatin1((m_server.mediaUsername() + ":" + m_server.mediaPassword()).toUtf8().toBase64());
        QCOMPARE(run(Constants::getBasicAuthHeader()), expected);
        QCOMPARE(run(Constants::getBasicAuthHeader()), expected);
        // One request for two calls shows that the second header came from the cache.
        QCOMPARE(m_server.requestCount("/functions/v1/fetch-caddy-creds"), 1);
        QVERIFY(Constants::cachedCredentials);
        QCOMPARE(Constants::cachedCredentials->username, m_server.mediaUsername());

        Constants::clearCachedCredentials();
        QCOMPARE(run(Constants::getBasicCredentials()).password, m_server.mediaPassword());
        // The counts were not reset in between, so this is the first request plus the one after
        // clearing.
        QCOMPARE(m_server.requestCount("/functions/v1/fetch-caddy-creds"), 2);
    }

    // The failure names the status and leaves the answer's body out.
    void credentialsFailureKeepsCacheEmpty()
    {
        QVERIFY(m_server.setFunctionStatus("fetch-caddy-creds", 401));
        const BackendError error = failureOf(Constants::getBasicAuthHeader());
        QCOMPARE(error.message(), QStringLiteral("Failed to fetch credentials: 401"));
        QCOMPARE(error.status(), 401);
        // A refused answer must leave nothing behind, or later calls would take it for
        // credentials.
        QVERIFY(!Constants::cachedCredentials);

        // With the function answering again, the next call has to fetch anew and fill the cache.
        QVERIFY(m_server.setFunctionStatus("fetch-caddy-creds", 200));
        QVERIFY(run(Constants::getBasicCredentials()).username == m_server.mediaUsername());
        QVERIFY(Constants::cachedCredentials);
    }

private:
    // Members are destroyed in reverse order, so the server and the network manager outlast the
    // client that uses them.
    testsupport::LocalBackend m_server;
    QNetworkAccessManager m_network;
    std::unique_ptr<backend::SupabaseClient> m_client;
    Registry m_registry; // after the client: its gateway goes first
};

QTEST_GUILESS_MAIN(StorageFunctionsTest)
#include "tst_storage_functions.moc"
