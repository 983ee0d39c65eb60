#include "local_backend.h"
#include "platform/network_access.h"

#include <QAbstractNetworkCache>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <memory>

// The QML engine's network access: managers made in any thread, each with a
// disk cache folder of its own, and posters that a second load takes from
// the disk instead of the server.
class TestNetworkAccess : public QObject
{
    Q_OBJECT

private:
    testsupport::LocalBackend backend;
    QUrl poster;

    static QString folderOf(QNetworkAccessManager *manager)
    {
        auto *cache = qobject_cast<QNetworkDiskCache *>(manager->cache());
        return cache ? cache->cacheDirectory() : QString();
    }

    // Loads the poster the way a screen shows it; the size it was decoded at.
    QSize showPoster(QQmlEngine &engine, QSize shown)
    {
        QQmlComponent component(&engine);
        component.setData(QByteArrayLiteral("import QtQuick\n"
                                            "Image { asynchronous: true }\n"),
                          QUrl());
        std::unique_ptr<QObject> image(component.createWithInitialProperties(
                { { QStringLiteral("sourceSize"), shown }, { QStringLiteral("source"), poster } }));
        if (!image)
            return {};
        // Image.Ready
        if (!QTest::qWaitFor([&] { return image->property("status").toInt() == 1; }, 10000))
            return {};
        return QSize(image->property("implicitWidth").toInt(), image->property("implicitHeight").toInt());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(backend.start());
        const QJsonDocument movies = backend.serviceRequest(
                "GET", QStringLiteral("/rest/v1/movies?select=thumbnail_medium&id=eq.1"));
        poster = QUrl(movies.array().at(0)[QStringLiteral("thumbnail_medium")].toString());
        QVERIFY(poster.isValid() && !poster.isRelative());
    }

    void aSecondLoadComesFromTheDiskCache()
    {
        backend.resetRequestCounts();
        {
            QQmlEngine engine;
            installNetworkAccess(engine);
            QCOMPARE(showPoster(engine, QSize(150, 225)), QSize(150, 225));
            QCOMPARE(backend.requestCount(poster.path()), 1);
            // Another shown size misses the decoded images kept in memory.
            QCOMPARE(showPoster(engine, QSize(100, 150)), QSize(100, 150));
            QCOMPARE(backend.requestCount(poster.path()), 1);
        }
        // A new engine, as after a restart, finds the files of the last one.
        QQmlEngine engine;
        installNetworkAccess(engine);
        QCOMPARE(showPoster(engine, QSize(60, 90)), QSize(60, 90));
        QCOMPARE(backend.requestCount(poster.path()), 1);
        QVERIFY(folderOf(engine.networkAccessManager()).startsWith(networkCacheRoot() + u'/'));
        QVERIFY(networkCacheRoot().startsWith(
                QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
    }

    void managersOfSeveralThreadsHoldFoldersOfTheirOwn()
    {
        NetworkAccessFactory factory;
        std::unique_ptr<QNetworkAccessManager> here(factory.create(nullptr));
        QNetworkAccessManager *there = nullptr;
        QThread thread;
        QObject::connect(&thread, &QThread::started, [&] { there = factory.create(nullptr); });
        thread.start();
        QTRY_VERIFY(there);
        QCOMPARE(there->thread(), &thread);
        QVERIFY(!folderOf(here.get()).isEmpty());
        QVERIFY(!folderOf(there).isEmpty());
        QVERIFY(folderOf(here.get()) != folderOf(there));
        QVERIFY(there->transferTimeout() > 0);

        // A folder is free again once its manager has gone.
        const QString freed = folderOf(there);
        QMetaObject::invokeMethod(there, [there] { delete there; }, Qt::BlockingQueuedConnection);
        thread.quit();
        QVERIFY(thread.wait(5000));
        std::unique_ptr<QNetworkAccessManager> next(factory.create(nullptr));
        QCOMPARE(folderOf(next.get()), freed);
    }

    void theSharedManagerCachesToo()
    {
        backend.resetRequestCounts();
        const QString shared = folderOf(&networkAccessManager());
        QVERIFY(!shared.isEmpty());
        // An address the engines above have not cached yet.
        QUrl address = poster;
        address.setQuery(QStringLiteral("shared=1"));
        for (int load = 0; load < 2; ++load) {
            std::unique_ptr<QNetworkReply> reply(networkAccessManager().get(QNetworkRequest(address)));
            QSignalSpy finished(reply.get(), &QNetworkReply::finished);
            QVERIFY(finished.wait(10000));
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QCOMPARE(reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool(), load == 1);
        }
        QCOMPARE(backend.requestCount(poster.path()), 1);
    }
};

QTEST_MAIN(TestNetworkAccess)
#include "tst_network_access.moc"
