// A live stream while the back end is out: refused (nothing listens) or
// stalled (the connection is accepted and the handshake never answered). The
// stream reports its failure within its join limit instead of waiting for
// ever, and a new stream of the same client can try again.
#include "silent_server.h"
#include "test_folders.h"

#include "backend/backend_error.h"
#include "backend/realtime_socket.h"
#include "backend/supabase_client.h"
#include "backend/table_stream.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

class TestRealtimeOutage : public QObject
{
    Q_OBJECT

    QNetworkAccessManager network;
    testsupport::SilentServer silent;
    quint16 closedPort = 0;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(silent.start());
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }

    void streamFailsWhileTheBackEndIsOut_data()
    {
        QTest::addColumn<bool>("stalled");
        QTest::newRow("refused") << false;
        QTest::newRow("stalled") << true;
    }

    void streamFailsWhileTheBackEndIsOut()
    {
        QFETCH(bool, stalled);
        const QUrl url = stalled ? silent.url() : QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort));
        backend::SupabaseClient client(url, QStringLiteral("key"), &network,
                                       testsupport::testDataDir() + QStringLiteral("/session.json"));
        // Twice: the second stream starts on the socket the first one left.
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::unique_ptr<backend::TableStream> stream =
                    client.stream(QStringLiteral("messages"), { QStringLiteral("id") }, QStringLiteral("created_at"), false);
            QSignalSpy failed(stream.get(), &backend::TableStream::failed);
            QSignalSpy rows(stream.get(), &backend::TableStream::rowsChanged);
            QElapsedTimer clock;
            clock.start();
            QVERIFY(failed.wait(15000));
            QVERIFY2(clock.elapsed() < 12000, qPrintable(QString::number(clock.elapsed())));
            QCOMPARE(failed.first().first().value<backend::BackendError>().code(), QStringLiteral("realtime_error"));
            QCOMPARE(rows.count(), 0);
            QVERIFY(!client.realtime().isConnected());
        }
    }
};

QTEST_MAIN(TestRealtimeOutage)
#include "tst_realtime_outage.moc"
