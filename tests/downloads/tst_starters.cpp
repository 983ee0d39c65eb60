// The download starters: what they refuse tells the caller, a file still
// downloading is told by its whole name, a whole series counts every
// episode it could not start, and the storage permission is asked for.
#include "dialog_answers.h"
#include "installed.h"
#include "controller_fixture.h"
#include "test_folders.h"

#include "../backend/task_runner.h"

#include "platform/dialog_service.h"
#include "platform/permissions.h"
#include "backend/supabase_client.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"
#include "platform/snack_bar_queue.h"
#include "services/android_permission_handler.h"
#include "services/download_manager.h"
#include "services/download_video.h"
#include "utils/constants.h"

#include <QFile>
#include <QTest>

using namespace downloadtest;

// The tests drive the starters against a local media back end, mostly with a controller that
// controller() rebuilds and puts in the Registry. The outcome is read from the confirmed callback,
// the dialog on top, the titled snack bars and the controller's tasks. Where a starter waits for
// an answer, the test keeps its task, waits until the dialog shows, presses a button and only then
// runs the task to its end. Dialogs, snack bars, permissions and the permission cache are shared
// by the whole process, so init clears them before each test.
class TestDownloadStarters : public ControllerSuite
{
    Q_OBJECT

private:
    // Replaces the controller and its rig with new ones, so a reference from an earlier call must
    // not be used afterwards.
    DownloadController &controller()
    {
        // The controller goes before the rig because it was given raw pointers to the rig's
        // downloader and clock.
        Registry::global().remove<DownloadController>();
        // Emptied first, since the assignment below would otherwise build the new rig while the
        // old one is still alive.
        m_rig.reset();
        // The number grows with each call, so every rig gets a folder of its own and one data row
        // does not meet the files of another.
        m_rig = std::make_unique<ControllerRig>(m_network.get(), testsupport::testDataDir() + QStringLiteral("/s%1").arg(++m_round));
        ControllerRig *rig = m_rig.get();
        return *Registry::global().put<DownloadController>([rig] {
            DownloadController::Dependencies dependencies;
            dependencies.downloader = rig->downloader.get();
            dependencies.downloadFolder = rig->folder;
            dependencies.clock = &rig->clock;
            return std::make_unique<DownloadController>(dependencies);
        });
    }

    QString link(const QString &name) const { return m_backend.mediaUrl().toString() + QLatin1Char('/') + name; }

    // An empty file name gives an empty link, not the media address with a trailing slash, so such
    // an episode has nothing to fetch.
    QVariantMap episode(const QString &title, const QString &file, bool published = true) const
    {
        return { { "title", title }, { "video_link", file.isEmpty() ? QString() : link(file) }, { "published", published } };
    }

    // Sorted, so the comparisons do not depend on the order of the tasks. controller() must have
    // run first, since the found pointer is used unchecked.
    QStringList taskNames() const
    {
        QStringList names;
        for (const DownloadJob &job : Registry::global().find<DownloadController>()->tasks())
            names.append(job.filename);
        names.sort();
        return names;
    }


private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startGateway());
        writeMediaFile(QStringLiteral("tiny.mp4"), 1);
        // 1 MiB, sixteen times the throttle value the series test sets, so that this download
        // lasts while the series is being started.
        writeMediaFile(QStringLiteral("slow.mp4"), 1024 * 1024, 3);
    }

    void init()
    {
        DialogService::instance().clear();
        SnackBarQueue::titled().clear();
        Permissions::instance().reset();
        // A grant remembered from an earlier test would answer before the platform's status is
        // looked at, and the refused-storage row would see no dialog.
        AndroidPermissionHandler::clearPermissionCache();
    }

    void cleanup()
    {
        // The back end is shared by all the tests, so a throttle left on would carry over to the
        // ones that follow.
        QVERIFY(m_backend.setMediaThrottle(0));
        Registry::global().remove<DownloadController>();
        m_rig.reset();
    }

    void stillDownloadingIsToldByTheWholeName_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("refused");
        QTest::newRow("paused, same name") << int(DownloadJobStatus::paused) << "Vol. 1" << true;
        QTest::newRow("failed, same name") << int(DownloadJobStatus::failed) << "Vol. 1" << true;
        // Both names share the part before the first dot, "Vol", so a comparison that cut the name
        // there would refuse this row.
        QTest::newRow("paused, same stem only") << int(DownloadJobStatus::paused) << "Vol. 2" << false;
        // A record that ended as not found no longer counts as downloading, so the same name may
        // start again.
        QTest::newRow("not found, same name") << int(DownloadJobStatus::notFound) << "Vol. 1" << false;
    }

    void stillDownloadingIsToldByTheWholeName()
    {
        QFETCH(int, status);
        QFETCH(QString, title);
        QFETCH(bool, refused);
        DownloadController &downloads = controller();
        DownloadJob job = jobFor(m_backend, QStringLiteral("tiny.mp4"), m_rig->folder);
        // initTestCase writes no file of this name, so the job settles as notFound before the
        // row's status is forced on it. The address also differs from the one asked about, which
        // leaves the name as the part that can match.
        job.url = link(QStringLiteral("other.mp4"));
        job.filename = QStringLiteral("Vol. 1.mp4");
        const QString id = m_rig->downloader->enqueue(job);
        QVERIFY(waitUntil([&] { return m_rig->downloader->record(id)->status == DownloadJobStatus::notFound; }, 10000));
        QVERIFY(m_rig->downloader->updateRecordStatus(id, DownloadJobStatus(status)));
        // The status was changed in the downloader's record, so the controller has to reload
        // before the starters are asked.
        backendtest::run(downloads.refreshTasks());

        QCOMPARE(download_video::isAlreadyDownloading(title + QStringLiteral(".mp4"), link("tiny.mp4")), refused);
        bool confirmed = false;
        backendtest::run(DownloadManager::handleDownload(
                false, { { "title", title }, { "video_link", link("tiny.mp4") } }, [&] { confirmed = true; }));
        QCOMPARE(confirmed, !refused);
        if (refused)
            QCOMPARE(DialogService::instance().top()->title(), QStringLiteral("Already Downloading"));
    }

    void refusalsTellTheCaller_data()
    {
        QTest::addColumn<QVariantMap>("film");
        QTest::addColumn<bool>("denied");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("no link") << QVariantMap { { "title", "Film" } } << false << "Download Error";
        QTest::newRow("no title") << QVariantMap { { "video_link", "http://127.0.0.1:1/a.mp4" } } << false << "Download Error";
        QTest::newRow("storage refused") << QVariantMap { { "title", "Film" }, { "video_link", "http://127.0.0.1:1/a.mp4" } }
                                         << true << "Permission Required";
    }

    void refusalsTellTheCaller()
    {
        QFETCH(QVariantMap, film);
        QFETCH(bool, denied);
        QFETCH(QString, dialog);
        controller();
        if (denied) {
            // Both the present status and the answer to a request are denied, so pressing Allow
            // still ends in a refusal.
            Permissions::instance().setStatus(Permissions::Permission::Storage, Permissions::Status::Denied);
            Permissions::instance().setRequestAnswer(Permissions::Permission::Storage, Permissions::Status::Denied);
        }
        bool confirmed = false;
        // The coroutine reads its captures through this closure, so the closure is kept in a
        // variable that outlives the task.
        auto handling = [&]() -> QCoro::Task<> {
            co_await DownloadManager::handleDownload(false, film, [&] { confirmed = true; });
        };
        // Held and not yet run to its end: in the denied case it cannot finish until the button
        // below is pressed.
        QCoro::Task<> running = handling();
        if (denied) {
            // The platform said no: the permission dialog asks first.
            QVERIFY(waitUntil([] { return DialogService::instance().top() != nullptr; }, 2000));
            QCOMPARE(DialogService::instance().top()->title(), QStringLiteral("Storage Permission Required"));
            QVERIFY(testsupport::pressDialogButton(QStringLiteral("Allow")));
        }
        backendtest::run(std::move(running));
        // Allow leads to one platform request. The rows without a link or a title stop with none.
        QCOMPARE(Permissions::instance().requestCount(Permissions::Permission::Storage), denied ? 1 : 0);
        QVERIFY(!confirmed);
        QCOMPARE(DialogService::instance().top()->title(), dialog);
        QVERIFY(Registry::global().find<DownloadController>()->tasks().isEmpty());
    }

    void aGrantIsRememberedForFiveMinutes()
    {
        QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000);
        AndroidPermissionHandler::setClock([&now] { return now; });
        QVERIFY(backendtest::run(AndroidPermissionHandler::ensureStoragePermissions()));
        // Withdrawn on the platform: a remembered grant still answers.
        Permissions::instance().setStatus(Permissions::Permission::Storage, Permissions::Status::Denied);
        // 299 seconds after the grant is still inside the 300-second window; the 2 added below
        // make 301, just past it.
        now = now.addSecs(299);
        QVERIFY(backendtest::run(AndroidPermissionHandler::ensureStoragePermissions()));
        now = now.addSecs(2);
        // With the grant expired the platform's status counts again. It is now denied, so a dialog
        // appears, and Cancel ends the call with false and without a platform request.
        QCoro::Task<bool> asking = AndroidPermissionHandler::ensureStoragePermissions();
        QVERIFY(waitUntil([] { return DialogService::instance().top() != nullptr; }, 2000));
        QVERIFY(testsupport::pressDialogButton(QStringLiteral("Cancel")));
        QVERIFY(!backendtest::run(std::move(asking)));
        QCOMPARE(Permissions::instance().requestCount(Permissions::Permission::Storage), 0);
        // The clock set above refers to the local variable now, so it must be taken out before the
        // test returns.
        AndroidPermissionHandler::setClock({});
    }

    // Five episodes are listed. The question and the first snack bar count 4, One and Three are
    // the 2 added, Two keeps the task it already had, and the last snack bar reports 1 failure.
    void aWholeSeriesCountsWhatItCouldNotStart()
    {
        QVERIFY(m_backend.setMediaThrottle(64 * 1024));
        DownloadController &downloads = controller();
        downloads.handleUpdateListener();
        // Its file is still downloading.
        DownloadJob busy = jobFor(m_backend, QStringLiteral("slow.mp4"), m_rig->folder);
        // This is the name built for season 1, episode 2. The link is not the episode's own
        // tiny.mp4, so the name is what ties the two together.
        busy.filename = QStringLiteral("Kato_S01E02_Two.mp4");
        QVERIFY(!m_rig->downloader->enqueue(busy).isEmpty());
        // The job was queued on the downloader directly, so the controller learns of it through
        // this refresh.
        backendtest::run(downloads.refreshTasks());

        QVariantMap series { { "title", "Kato" } };
        series["seasons"] = QVariantList {
            QVariantMap { { "episodes", QVariantList { episode("One", "tiny.mp4"), episode("Two", "tiny.mp4"),
                                                       episode("Hidden", "tiny.mp4", false), episode("No link", "") } } },
            QVariantMap {}, // no episodes: skipped, keeps its number
            QVariantMap { { "episodes", QVariantList { episode("Three", "tiny.mp4") } } },
        };
        bool confirmed = false;
        QCoro::Task<> running = DownloadManager::handleDownload(false, series, [&] { confirmed = true; });
        QVERIFY(waitUntil([] { return DialogService::instance().top() != nullptr; }, 5000));
        QCOMPARE(DialogService::instance().top()->message(),
                 QStringLiteral("This will download all 4 episodes from all seasons of 'Kato'. This may take a while "
                                "and use significant storage. Continue?"));
        QVERIFY(!confirmed); // nothing is queued before the answer
        QVERIFY(testsupport::pressDialogButton(QStringLiteral("Yes, Download All")));
        backendtest::run(std::move(running));
        QVERIFY(confirmed);
        // Three sits in the third season entry and so gets S03, although the second entry is
        // empty. Hidden and No link leave no task.
        QCOMPARE(taskNames(), QStringList({ "Kato_S01E01_One.mp4", "Kato_S01E02_Two.mp4", "Kato_S03E01_Three.mp4" }));
        QVERIFY(titledSnackBarSays(QStringLiteral("Batch Download Started ✓"),
                                   QStringLiteral("Adding 4 episodes to download queue...")));
        QVERIFY(titledSnackBarSays(QStringLiteral("Batch Download Complete ✓"),
                                   QStringLiteral("2 episodes added to download queue, 1 failed to start")));
    }

    void aSeriesWhoseEpisodesCannotBePreparedStillReports()
    {
        controller();
        // The date supplies the job's release year, so one unreadable value spoils both episodes.
        // The task must still finish, leave confirmed false and report 0 added and 2 failed.
        QVariantMap series { { "title", "Dated" }, { "date", "not a date" } };
        series["seasons"] = QVariantList { QVariantMap { { "episodes", QVariantList { episode("A", "tiny.mp4"), episode("B", "tiny.mp4") } } } };
        bool confirmed = false;
        QCoro::Task<> running = DownloadManager::handleDownload(false, series, [&] { confirmed = true; });
        QVERIFY(waitUntil([] { return DialogService::instance().top() != nullptr; }, 5000));
        QVERIFY(testsupport::pressDialogButton(QStringLiteral("Yes, Download All")));
        backendtest::run(std::move(running));
        QVERIFY(!confirmed);
        QVERIFY(titledSnackBarSays(QStringLiteral("Download Failed"),
                                   QStringLiteral("0 episodes added to download queue, 2 failed to start")));
    }

    void cancellingTheSeriesQueuesNothing()
    {
        controller();
        QVariantMap series { { "title", "Kato" } };
        series["seasons"] = QVariantList { QVariantMap { { "episodes", QVariantList { episode("One", "tiny.mp4") } } } };
        bool confirmed = false;
        QCoro::Task<> running = DownloadManager::handleDownload(false, series, [&] { confirmed = true; });
        QVERIFY(waitUntil([] { return DialogService::instance().top() != nullptr; }, 5000));
        QVERIFY(testsupport::pressDialogButton(QStringLiteral("Cancel")));
        backendtest::run(std::move(running));
        QVERIFY(!confirmed);
        QVERIFY(taskNames().isEmpty());
    }

    // Positions count from 0 and the numbers in the name from 1, so season 0 and episode 2 give
    // S01E03.
    void anEpisodeIsNumberedFromItsPosition()
    {
        controller();
        QVariantMap series { { "title", "Kato" }, { "thumbnail_medium", "t.jpg" }, { "rating", 7.5 }, { "date", "2019-03-01" } };
        QVariantMap third = episode("Pilot", "tiny.mp4");
        third["runtime"] = 42;
        series["seasons"] = QVariantList {
            QVariantMap { { "episodes", QVariantList { episode("A", "tiny.mp4"), episode("B", "tiny.mp4"), third } } }
        };
        const auto taskId = backendtest::run(download_video::startEpisodeDownload(series, 0, 2));
        // The result may be empty, so it is checked before it is dereferenced below.
        QVERIFY(taskId);
        const DownloadJob job = *Registry::global().find<DownloadController>()->task(*taskId);
        QCOMPARE(job.filename, QStringLiteral("Kato_S01E03_Pilot.mp4"));
        QCOMPARE(job.priority, 8);
        // Compared as text, so key order and value types count: rating 7.5 and runtime 42 become
        // strings, season and episode stay numbers, and 2019-03-01 is cut to its year.
        QCOMPARE(job.metaData,
                 QStringLiteral(R"({"thumbnail":"t.jpg","seriesTitle":"Kato","episodeTitle":"Pilot","seasonNumber":1,)"
                                R"("episodeNumber":3,"contentTitle":"Kato","releaseYear":"2019","rating":"7.5","duration":"42"})"));
    }
};

// This main creates a QCoreApplication, which gives the coroutines an event loop without needing a
// display. The .moc include has to follow because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDownloadStarters)
#include "tst_starters.moc"
