/*
 * Checks how the application comes up. A broken environment file must end the real executable, run
 * as a child process from a copied folder, with one line on standard error. The other cases work
 * inside the test process: they configure the services from a written environment file, register
 * controllers and look at what the registry then holds. Stores, registry and push client are
 * reached through process-wide accessors, so state can carry over from one case to the next, and
 * cases clean up or seed what they depend on.
 */
#include "app.h"
#include "app_lifecycle_observer.h"
#include "app_services.h"
#include "backend/supabase_client.h"
#include "controllers/auth_controllers.h"
#include "controllers/download_controller.h"
#include "controllers/home_controller.h"
#include "controllers/last_watched_controller.h"
#include "controllers/maintenance_controller.h"
#include "controllers/movie_bookmarks_controller.h"
#include "controllers/movies_controller.h"
#include "controllers/serie_bookmarks_controller.h"
#include "controllers/series_controller.h"
#include "controllers/vjs_controller.h"
#include "utils/constants.h"
#include "controllers/notification_controller.h"
#include "platform/env_file.h"
#include "platform/key_value_store.h"
#include "platform/preference_store.h"
#include "platform/push_client.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"
#include "screens/wrapper_state.h"
#include "services/shared_data_service.h"
#include "startup.h"
#include "test_folders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

class TestStartup : public QObject
{
    Q_OBJECT

private:
    QString appDir;

    // Writes to the same file on each call and replaces the earlier content. A failure ends the
    // run with qFatal, because QVERIFY returns without a value and cannot be used in a function
    // that returns an EnvFile.
    EnvFile envWith(const QByteArray &content)
    {
        const QString path = testsupport::testDataDir() + QStringLiteral("/unit.env");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        file.write(content);
        // Flushes the buffered bytes; load opens the file by its path and could otherwise find it
        // still empty.
        file.close();
        return EnvFile::load(path);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A copy of the application in a folder of its own, so that each case
        // decides what its assets folder holds.
        appDir = testsupport::testDataDir() + QStringLiteral("/app");
        // Creates the missing parent folders too, so the application's folder exists before the
        // binary is copied into it.
        QVERIFY(QDir().mkpath(appDir + QStringLiteral("/assets")));
        // QFile::copy carries the permissions over, which keeps the copy executable, and refuses
        // to overwrite, so an older copy at the target fails the set-up.
        QVERIFY(QFile::copy(testsupport::buildDir() + QStringLiteral("/bin/rudavizezarizi"),
                            appDir + QStringLiteral("/rudavizezarizi")));
    }

    // The last column is the text the error line has to contain. A file of blank lines is expected
    // to be reported like a missing one, by .env, while a file lacking one entry is reported by
    // that entry's key.
    void badEnvironmentStopsBeforeAnyWindow_data()
    {
        QTest::addColumn<bool>("writeFile");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("named");
        QTest::newRow("missing file") << false << QByteArray() << ".env";
        QTest::newRow("empty file") << true << QByteArray("\n  \n") << ".env";
        QTest::newRow("no address") << true << QByteArray("SUPABASE_ANNON_KEY=k\n") << "SUPABASE_URL";
        QTest::newRow("no key") << true << QByteArray("SUPABASE_URL=http://127.0.0.1:1\n")
                                << "SUPABASE_ANNON_KEY";
        QTest::newRow("not http") << true << QByteArray("SUPABASE_URL=file:///etc\nSUPABASE_ANNON_KEY=k\n")
                                  << "SUPABASE_URL";
    }

    void badEnvironmentStopsBeforeAnyWindow()
    {
        QFETCH(bool, writeFile);
        QFETCH(QByteArray, content);
        QFETCH(QString, named);
        const QString envPath = appDir + QStringLiteral("/assets/.env");
        // Clears what the row before left behind. The result is ignored because there may be
        // nothing to remove.
        QFile::remove(envPath);
        if (writeFile) {
            // The file is flushed and closed when this block ends, before the child process starts
            // and reads it.
            QFile env(envPath);
            QVERIFY(env.open(QIODevice::WriteOnly));
            env.write(content);
        }
        QProcess app;
        app.start(appDir + QStringLiteral("/rudavizezarizi"), {});
        // A child that got past the check and entered its event loop would still be running after
        // 20 seconds, and the wait would return false.
        QVERIFY(app.waitForFinished(20000));
        // Tells a deliberate exit from a crash, which the exit code alone does not.
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QVERIFY(app.exitCode() != 0);
        // Keeps only lines with the program's own prefix, so other output on standard error does
        // not disturb the count.
        const QStringList lines = QString::fromUtf8(app.readAllStandardError())
                                          .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                          .filter(QStringLiteral("rudavizezarizi:"));
        // A mismatch returns from the test here, so first() below is not reached with an empty
        // list.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(named), qPrintable(lines.first()));
    }

    // QString treats a null and an empty string as equal, so it is the initialized column that
    // separates an absent key from an empty one. The row expecting no initialization comes first,
    // since the push client is one shared instance.
    void pushSetUpFollowsTheKey_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("initialized");
        QTest::addColumn<QString>("appId");
        QTest::newRow("absent") << QByteArray() << false << QString();
        QTest::newRow("empty") << QByteArray("ONESIGNALID=\n") << true << QString("");
        QTest::newRow("given") << QByteArray("ONESIGNALID=abc-123\n") << true << QString("abc-123");
    }

    void pushSetUpFollowsTheKey()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, initialized);
        QFETCH(QString, appId);
        AppServices services;
        configureServices(envWith("SUPABASE_URL=http://127.0.0.1:1\nSUPABASE_ANNON_KEY=k\n" + extra), services);
        QCOMPARE(PushClient::instance().isInitialized(), initialized);
        QCOMPARE(PushClient::instance().permissionRequested(), initialized);
        QCOMPARE(PushClient::instance().appId(), appId);
    }

    // Runs the start-up registration, then the later pass, and checks that the later one fills the
    // gaps without replacing what is there.
    void secondPassAddsOnlyWhatIsMissing()
    {
        AppServices services;
        QVERIFY(services.openStores());
        Registry &registry = services.registry();
        services.registerStartupControllers();
        SharedDataService *first = registry.find<SharedDataService>();
        // The marker backs up the pointer comparison below: a new object could land at the old
        // address, but it would not hold this entry.
        first->setMoviesDataAvailable({ { QStringLiteral("kept"), true } });
        QVERIFY(registry.isRegistered<MoviesController>());
        QVERIFY(registry.isRegistered<SeriesController>());
        QVERIFY(registry.isRegistered<VJsController>());
        QVERIFY(!registry.isRegistered<MaintenanceController>());
        QVERIFY(!registry.isRegistered<NotificationController>());
        QVERIFY(!registry.isRegistered<DownloadController>());
        QVERIFY(!registry.isRegistered<MovieBookmarksController>());
        // Stored while the bookmarks controller is not yet registered, so the one bookmark found
        // later must have been loaded from the store.
        services.keyValueStore().write(QStringLiteral("moviebookmarks"), QVariantList { QVariantMap { { "id", 4 } } });
        // A file already waiting in the download folder is counted at once.
        QVERIFY(QDir().mkpath(Constants::getSavedDir()));
        QFile old(Constants::getSavedDir() + QStringLiteral("/old.mp4"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(1000, 'x'));
        // Puts all 1000 bytes on disk before the download controller counts them.
        old.close();

        RudavizEZAriziAppState::initializeControllers();
        QCOMPARE(registry.find<SharedDataService>(), first);
        QVERIFY(registry.find<SharedDataService>()->moviesData().value(QStringLiteral("kept")).toBool());
        QVERIFY(registry.isRegistered<MaintenanceController>());
        QVERIFY(registry.isRegistered<NotificationController>());
        QVERIFY(registry.isRegistered<SerieBookmarksController>());
        QCOMPARE(registry.find<MovieBookmarksController>()->bookmarks().size(), 1);
        DownloadController *downloads = registry.find<DownloadController>();
        QCOMPARE(downloads->totalDownloadedBytes(), 1000);
        QVERIFY(downloads->cleanupTimer().isActive());
        // Intervals are in milliseconds: 1800 * 1000 is 30 minutes for the clean-up, and 120 *
        // 1000 below is 2 minutes for the retry.
        QCOMPARE(downloads->cleanupTimer().interval(), 1800 * 1000);
        QVERIFY(DownloadController::retryTimer() && DownloadController::retryTimer()->isActive());
        QCOMPARE(DownloadController::retryTimer()->interval(), 120 * 1000);
        // Done while services is still alive; the raw pointers found above must not be used after
        // this.
        registry.clear();
    }

    void theRootHandsOutOneClient()
    {
        AppServices services;
        QVERIFY(services.openStores());
        // Compares addresses, not contents: the global accessors must lead to the very objects
        // that services holds.
        QCOMPARE(&Registry::global(), &services.registry());
        QCOMPARE(&KeyValueStore::instance(), &services.keyValueStore());
        QCOMPARE(&PreferenceStore::instance(), &services.preferences());
        // The client is configured before the controllers are registered, so that the provider
        // found below can be given this same one.
        backend::SupabaseClient &client = configureServices(
                envWith("SUPABASE_URL=http://127.0.0.1:1\nSUPABASE_ANNON_KEY=k\n"), services);
        QCOMPARE(services.client(), &client);
        services.registerStartupControllers();
        QCOMPARE(services.registry().find<EdgeProvider>()->client(), &client);
        QVERIFY(services.registry().isRegistered<AuthController>());
    }

    void aStoreThatCannotOpenIsNamed()
    {
        // A folder where the store's file should be.
        const QString path = KeyValueStore().filePath();
        // The two suffixes are SQLite's write-ahead log and shared memory files. The plain file
        // has to go as well, since mkpath cannot make a folder where a file exists.
        for (const QString &suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
            QFile::remove(path + suffix);
        QVERIFY(QDir().mkpath(path));
        AppServices services;
        QString failure;
        QVERIFY(!services.openStores(&failure));
        QVERIFY2(failure.contains(QStringLiteral("key-value store")), qPrintable(failure));
        // Frees the path again, as the next case opens a store there.
        QVERIFY(QDir(path).removeRecursively());
    }

    // The viewing lists are read before the home rows, whose controller
    // watches the registered recently watched list; choosing the home tab
    // and resuming the application ask for the rows, here served fresh
    // from the store.
    void firstPassRegistersTheHomeRowsAfterTheViewingLists()
    {
        // Both lists are written before registration, so the controllers find them when they are
        // created.
        AppServices services;
        QVERIFY(services.openStores());
        KeyValueStore &store = services.keyValueStore();
        QVERIFY(store.write(QStringLiteral("last_watched"), QVariantList { QVariantMap { { "id", 4 } } }));
        QVERIFY(store.write(HomeController::kRowsKey, QVariantList { QVariantMap { { "id", 1 } } }));
        QVERIFY(store.write(HomeController::kSavedKey, QDateTime::currentMSecsSinceEpoch()));
        Registry &registry = services.registry();
        services.registerStartupControllers();

        LastWatchedController *lastWatched = registry.find<LastWatchedController>();
        HomeController *home = registry.find<HomeController>();
        QCOMPARE(lastWatched->lastWatched().size(), 1);
        // One row was stored, yet two are expected: the rows do not come from the stored list
        // alone.
        QCOMPARE(home->rows().size(), 2);
        lastWatched->addBookmark({ { "id", 5 } });
        // No event loop turn lies between the two calls, so the home controller must have reacted
        // during addBookmark itself.
        QVERIFY(home->recentlyWatchedTimer().isActive());

        // The spy is not cleared in between, so the counts add up: tab 3 leaves 0, tab 0 makes 1,
        // resuming makes 2. They are read without waiting, so the signal has to come during the
        // call.
        QSignalSpy asked(home, &HomeController::rowsChanged);
        WrapperState shell;
        shell.onTabTapped(3);
        QCOMPARE(asked.count(), 0);
        shell.onTabTapped(0);
        QCOMPARE(asked.count(), 1);
        AppWithLifecycleObserverState::refreshCachesOnAppResume();
        QCOMPARE(asked.count(), 2);

        registry.clear();
        AppWithLifecycleObserverState::refreshCachesOnAppResume(); // nothing registered: skipped
    }

    // After a and b, handing over c leaves only c. An empty map still counts as handed over: the
    // flag records that data was delivered, not that there is some, and the series flag stays
    // independent of it.
    void handedOverDataReplacesTheOldEntirely()
    {
        SharedDataService shared;
        QVERIFY(!shared.moviesDataAvailable());
        shared.setMoviesDataAvailable({ { QStringLiteral("a"), 1 }, { QStringLiteral("b"), 2 } });
        shared.setMoviesDataAvailable({ { QStringLiteral("c"), 3 } });
        QCOMPARE(shared.moviesData().keys(), QStringList({ "c" }));
        shared.setMoviesDataAvailable({});
        QVERIFY(shared.moviesDataAvailable());
        QVERIFY(!shared.seriesDataAvailable());
    }
};

// Runs under a QCoreApplication and needs no display, so nothing built in this process may rely on
// a GUI application.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
