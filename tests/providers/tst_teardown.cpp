// The gateway and its client torn down while an operation waits for the back
// end: the operation ends with its failure answer, touches nothing that went,
// and a gateway built afterwards reads the catalogue as before.
#include "catalogue_fixture.h"
#include "waits.h"
#include "silent_server.h"

#include "test_folders.h"

#include <QDir>
#include <QUuid>
#include <QtTest>

#include <chrono>
#include <functional>

using namespace cataloguetest;

namespace {

using Operation = std::function<QCoro::Task<>(EdgeProvider &)>;

// Each operation waits on a first read that the silent server never answers.
const QMap<QString, Operation> &operations()
{
    static const QMap<QString, Operation> table {
        { "getHome", [](EdgeProvider &p) -> QCoro::Task<> { co_await p.getHome(); } },
        { "getCollection", [](EdgeProvider &p) -> QCoro::Task<> { co_await p.getCollection("1", 1); } },
        { "getSeriesByGenre", [](EdgeProvider &p) -> QCoro::Task<> { co_await p.getSeriesByGenre("Drama", 1); } },
        { "getSeriesByGenre, no genre", [](EdgeProvider &p) -> QCoro::Task<> { co_await p.getSeriesByGenre("", 1); } },
        { "getMoviesByGenre", [](EdgeProvider &p) -> QCoro::Task<> { co_await p.getMoviesByGenre("Drama", 20, 1); } },
        { "getVJsByVJ", [](EdgeProvider &p) -> QCoro::Task<> { co_await p.getVJsByVJ(1, "Emmy"); } },
        { "getLatestContent", [](EdgeProvider &p) -> QCoro::Task<> { co_await p.getLatestContent("", 1); } },
        { "getSimilar", [](EdgeProvider &p) -> QCoro::Task<> { co_await p.getSimilar("1"); } },
        { "getDetail", [](EdgeProvider &p) -> QCoro::Task<> { co_await p.getDetail("1"); } },
        { "getSearch", [](EdgeProvider &p) -> QCoro::Task<> {
              // A named request: GCC destroys a braced temporary inside co_await twice.
              const EdgeProvider::SearchRequest request { .query = "love" };
              co_await p.getSearch(request);
          } },
        { "getSearchSimple", [](EdgeProvider &p) -> QCoro::Task<> { co_await p.getSearchSimple("love"); } },
        { "getSearchSuggestions", [](EdgeProvider &p) -> QCoro::Task<> { co_await p.getSearchSuggestions("lo"); } },
        { "trackEpisodeView", [](EdgeProvider &p) -> QCoro::Task<> { co_await p.trackEpisodeView("1"); } },
    };
    return table;
}

QString freshSessionFile()
{
    return QDir(testsupport::testDataDir())
            .filePath(QStringLiteral("sessions/%1.json").arg(QUuid::createUuid().toString(QUuid::Id128)));
}

// The app's composition in small: a client over a network manager that
// outlives it, and the gateway holding that client.
struct Composition
{
    Composition(QNetworkAccessManager &network, const QUrl &url, const QString &anonKey)
        : client(std::make_unique<backend::SupabaseClient>(url, anonKey, &network, freshSessionFile())),
          provider(std::make_unique<EdgeProvider>(client.get()))
    {
        // Far beyond the test's waits: only an abort can end a read early.
        client->setDefaultTimeout(std::chrono::seconds(30));
    }

    std::unique_ptr<backend::SupabaseClient> client;
    std::unique_ptr<EdgeProvider> provider;
};

} // namespace

class CatalogueTeardown : public QObject
{
    Q_OBJECT

    QNetworkAccessManager network;
    testsupport::SilentServer silent;
    testsupport::LocalBackend server;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(silent.start());
        QVERIFY(server.start());
    }

    void operationInFlight_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("clientGoes"); // false: only the gateway goes
        for (const QString &operation : operations().keys()) {
            QTest::addRow("%s, all goes", qPrintable(operation)) << operation << true;
            QTest::addRow("%s, gateway goes", qPrintable(operation)) << operation << false;
        }
    }

    void operationInFlight()
    {
        QFETCH(QString, operation);
        QFETCH(bool, clientGoes);
        auto gone = std::make_unique<Composition>(network, silent.url(), QStringLiteral("anon"));
        QCoro::Task<> task = operations().value(operation)(*gone->provider);
        QTest::qWait(50); // the first read is on its way
        QVERIFY(!task.isReady());

        // As the composition root goes: the controllers first, then the client.
        gone->provider.reset();
        if (clientGoes)
            gone->client.reset();
        // The abort is queued: the operation ends soon after, long before the time limit.
        TRY_VERIFY_WITHIN(task.isReady(), 3000);
        QTest::qWait(100);
        gone.reset();

        // A new composition reads the catalogue.
        Composition fresh(network, server.baseUrl(), server.anonKey());
        const QVariantList series = run(fresh.provider->getSeriesByGenre("", 1));
        QVERIFY(!series.isEmpty());
        const EdgeResponse home = run(fresh.provider->getHome());
        QVERIFY(home.isSuccess());
    }
};

QTEST_GUILESS_MAIN(CatalogueTeardown)
#include "tst_teardown.moc"
