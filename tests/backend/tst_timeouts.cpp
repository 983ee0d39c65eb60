// Time limits against a peer that accepts connections and never answers.

#include "task_runner.h"

#include "backend/supabase_client.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"
#include "utils/constants.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using backend::BackendError;
using backendtest::failureOf;

class TimeoutsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_silent.listen(QHostAddress::LocalHost));
        // Connections are kept open and never read from or answered.
        connect(&m_silent, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_silent.nextPendingConnection())
                socket->setParent(this);
        });
        m_client = std::make_unique<backend::SupabaseClient>(
                QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_silent.serverPort())),
                QStringLiteral("anon"), &m_network, m_dir.filePath("session.json"));
        // The credentials go through the gateway's client.
        Registry::install(&m_registry);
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
        QCOMPARE(error.status(), 0);
        QVERIFY(clock.elapsed() >= 250);
        QVERIFY(clock.elapsed() < 5000);
    }

    void credentialsGiveUpAfterTenSeconds()
    {
        Constants::clearCachedCredentials();
        QElapsedTimer clock;
        clock.start();
        const BackendError error = failureOf(Constants::getBasicAuthHeader(), 30000);
        QVERIFY2(error.isTimeout(), qPrintable(error.message()));
        QVERIFY(clock.elapsed() >= 9500);
        QVERIFY(clock.elapsed() < 15000);
        QVERIFY(!Constants::cachedCredentials);
    }

private:
    QTcpServer m_silent;
    QTemporaryDir m_dir;
    QNetworkAccessManager m_network;
    std::unique_ptr<backend::SupabaseClient> m_client;
    Registry m_registry; // after the client: its gateway goes first
};

QTEST_GUILESS_MAIN(TimeoutsTest)
#include "tst_timeouts.moc"
