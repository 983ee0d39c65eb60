// The download controller against the local back end: jobs it starts finish
// whole with credentials from the back end, refused credentials are renewed,
// failures are resumed on the schedule, duplicates are refused, hostile titles
// stay inside the folder, and deleting or clearing frees everything.
#include "platform/permissions.h"
#include "installed.h"
#include "controller_fixture.h"
#include "test_folders.h"

#include "../backend/task_runner.h"

#include "backend/supabase_client.h"
#include "platform/dialog_service.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"
#include "platform/snack_bar_queue.h"
#include "utils/constants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace downloadtest;
using namespace std::chrono_literals;

namespace {

// Sends the process's standard output and error into a file while it lives.
class CapturedOutput
{
public:
    // Redirects the descriptors themselves, not a stream object, so text written through C stdio,
    // Qt or a library all lands in the file.
    explicit CapturedOutput(const QString &path)
        : m_path(path)
    {
        // Text still buffered from before belongs to the old output; without the flush it would
        // turn up in the capture.
        fflush(stdout);
        fflush(stderr);
        // These copies keep the old targets open, and restore() needs them to undo the
        // redirection.
        m_out = dup(1);
        m_err = dup(2);
        const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Both descriptors share one open file and so one write position, which keeps output and
        // error from overwriting each other. They stay valid after the first descriptor is closed.
        dup2(file, 1);
        dup2(file, 2);
        ::close(file);
    }
    ~CapturedOutput() { restore(); }
    // Restoring comes first because its flush pushes the last buffered lines into the file before
    // it is read. Capturing ends here, and the destructor then finds nothing left to do.
    QByteArray take()
    {
        restore();
        return fileBytes(m_path);
    }

private:
    void restore()
    {
        // A negative m_out marks the output as already restored, so take() followed by the
        // destructor closes the copies only once.
        if (m_out < 0)
            return;
        // Flushed while 1 and 2 still point at the file; after the dup2() calls the buffered text
        // would go to the old output.
        fflush(stdout);
        fflush(stderr);
        dup2(m_out, 1);
        dup2(m_err, 2);
        ::close(m_out);
        ::close(m_err);
        m_out = m_err = -1;
    }
    QString m_path;
    int m_out = -1;
    int m_err = -1;
};


} // namespace

// A test builds a rig, calls the controller's coroutines through backendtest::run() and lets
// transfers progress with waitUntil(). The back end, network manager and registry last for the
// whole suite, while init() and cleanup() reset the shared state that a test may have changed.
class TestDownloadController : public ControllerSuite
{
    Q_OBJECT

private:
    // Gives the test a fresh folder and database, c1 for the first call, c2 for the next, so no
    // file or record carries over. make() is left to the caller, who may want to enqueue jobs
    // before the controller exists. The returned reference dies with the next call or with
    // cleanup().
    ControllerRig &rig(int maxParallel = 4)
    {
        // Assigning alone would build the new rig while the old one and its transfers were still
        // alive.
        m_rig.reset();
        m_rig = std::make_unique<ControllerRig>(
                m_network.get(), testsupport::testDataDir() + QStringLiteral("/c%1").arg(++m_round), maxParallel);
        return *m_rig;
    }

    QString url(const QString &name) const { return m_backend.mediaUrl().toString() + QLatin1Char('/') + name; }

    // Watches the controller's mirror, not the downloader's record, so it also proves that the
    // status update arrived. An unknown id reads as notFound and simply runs into the limit.
    bool completes(DownloadController &controller, const QString &taskId, int limitMs = 30000)
    {
        return waitUntil([&] { return mirroredStatus(controller, taskId) == DownloadJobStatus::complete; }, limitMs);
    }

    // The name becomes the title and the file is what the media server is asked for. The result is
    // empty when the controller refuses the download.
    std::optional<QString> start(DownloadController &controller, const QString &name, const QString &file)
    {
        DownloadStartValues values;
        values.contentTitle = name;
        values.priority = 8;
        return backendtest::run(controller.startDownload(url(file), name, QString(), values));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startGateway());
        // The one-byte files serve tests that only need a transfer to finish. film.mp4 has 2097157
        // bytes, enough to be caught in the middle once the server is throttled.
        writeMediaFile(QStringLiteral("one.bin"), 1);
        writeMediaFile(QStringLiteral("tiny.mp4"), 1);
        writeMediaFile(QStringLiteral("film.mp4"), 2 * 1024 * 1024 + 5, 7);
    }

    void init()
    {
        // Credentials, dialogs and snack bars are shared by the process and outlive a rig. A
        // dialog left by one refused duplicate would otherwise spoil the next row that expects a
        // count of 0.
        Constants::clearCachedCredentials();
        DialogService::instance().clear();
        SnackBarQueue::titled().clear();
    }

    void cleanup()
    {
        // Qt Test runs this after a failed test too, so a throttle or a 500 answer set by a test
        // that stopped halfway does not reach the next one.
        QVERIFY(m_backend.setMediaThrottle(0));
        QVERIFY(m_backend.setFunctionStatus(QStringLiteral("fetch-caddy-creds"), 200));
        m_rig.reset();
    }

    void aStartedDownloadCompletesWhole()
    {
        DownloadController &controller = rig().make();
        controller.handleUpdateListener();
        const auto taskId = start(controller, QStringLiteral("Film"), QStringLiteral("film.mp4"));
        QVERIFY(taskId);
        QVERIFY(completes(controller, *taskId));
        const DownloadJob job = *controller.task(*taskId);
        // The stored name follows the title, not the name on the server: Film fetched from
        // film.mp4 becomes Film.mp4.
        QCOMPARE(job.filename, QStringLiteral("Film.mp4"));
        // start() asks for priority 8, so this expects the controller to set its own value instead
        // of passing the request through.
        QCOMPARE(job.priority, 10);
        QCOMPARE(job.metaData, QStringLiteral(R"({"thumbnail":"","contentTitle":"Film"})"));
        QCOMPARE(sha256(m_rig->folder + QStringLiteral("/Film.mp4")), sha256(mediaFolder() + QStringLiteral("/film.mp4")));
        QCOMPARE(controller.progress().value(*taskId), 1.0);
        QCOMPARE(controller.expectedSizes().value(*taskId), 2 * 1024 * 1024 + 5);
        // The total is waited for, as it may settle after the status has turned to complete.
        QVERIFY(waitUntil([&] { return controller.totalDownloadedBytes() == 2 * 1024 * 1024 + 5; }, 5000));
    }

    void refusedCredentialsAreRenewed()
    {
        // Credentials the media server no longer takes, as after a change on
        // its side: the failure empties the cache and the resumption asks the
        // back end again. Nothing of them may reach a log line or the disk.
        Constants::cachedCredentials = BasicCredentials { m_backend.mediaUsername(), QStringLiteral("expired") };
        // Capturing begins before the rig exists, so lines logged while it is being built are
        // searched as well.
        CapturedOutput output(testsupport::testDataDir() + QStringLiteral("/renewal.log"));
        ControllerRig &r = rig();
        DownloadController &controller = r.make();
        controller.handleUpdateListener();
        // Other tests fetch film.mp4 too, and their requests would upset the exact count below.
        m_backend.resetRequestCounts();
        const auto taskId = start(controller, QStringLiteral("Renewed"), QStringLiteral("film.mp4"));
        QVERIFY(taskId);
        const bool done = completes(controller, *taskId);
        // The output is restored before any check that can fail from here on, so the failure
        // message reaches the terminal and not the log file.
        const QByteArray log = output.take();
        QVERIFY(done);
        // One sleep of zero length: the first resumption follows the failure at once.
        QCOMPARE(r.clock.sleeps, QList<qint64>({ 0 }));
        // One request was refused with the expired password and one succeeded with the renewed
        // credentials.
        QCOMPARE(m_backend.requestCount(QStringLiteral("/film.mp4")), 2);
        QCOMPARE(Constants::cachedCredentials->password, m_backend.mediaPassword());
        QVERIFY(!controller.retryAttempts().contains(*taskId));
        QVERIFY(log.contains("DownloadController: Will resume download (1/8) in 0s: Renewed.mp4"));
        QVERIFY(log.contains("DownloadController: Successfully resumed download: Renewed.mp4"));
        // SQLite may still hold recent writes in the -wal file, so it is searched beside the
        // database. The password is sought in plain form and the header by its "Basic " prefix,
        // because base64 would hide the password from the second search.
        for (const QByteArray &bytes : { log, fileBytes(r.database), fileBytes(r.database + QStringLiteral("-wal")) }) {
            QVERIFY(!bytes.contains("Basic "));
            QVERIFY(!bytes.contains(m_backend.mediaPassword().toUtf8()));
        }
    }

    // Follows a download through all its resumptions to the final message, then checks that a
    // later pass can still rescue it.
    void failuresAreResumedOnTheScheduleThenReported()
    {
        // No credentials to be had: every attempt is refused by the media server.
        QVERIFY(m_backend.setFunctionStatus(QStringLiteral("fetch-caddy-creds"), 500));
        ControllerRig &r = rig();
        DownloadController &controller = r.make();
        controller.handleUpdateListener();
        const auto taskId = start(controller, QStringLiteral("Doomed"), QStringLiteral("film.mp4"));
        QVERIFY(taskId);
        // Queued all the same, with the reduced headers.
        const DownloadJob queued = *r.downloader->record(*taskId);
        QVERIFY(!queued.hasHeader("Authorization"));
        QVERIFY(!queued.hasHeader("User-Agent"));
        QVERIFY(queued.hasHeader("Cache-Control"));
        // The count in the message matches the eight sleeps checked below.
        const QString message = QStringLiteral("Doomed.mp4 failed after 8 attempts. Please try again later.");
        // The schedule adds up to 109.2 seconds on the rig's clock, but its sleeps take only
        // milliseconds, so a limit of 30 real seconds is enough.
        QVERIFY(waitUntil([&] { return titledSnackBarSays(QStringLiteral("Download Failed"), message); }, 30000));
        // The delay grows by 3900 ms with each attempt, starting from zero: the fourth waits 3 *
        // 3900 = 11700 and the eighth 7 * 3900 = 27300.
        QCOMPARE(r.clock.sleeps, QList<qint64>({ 0, 3900, 7800, 11700, 15600, 19500, 23400, 27300 }));
        QCOMPARE(mirroredStatus(controller, *taskId), DownloadJobStatus::failed);
        // Giving up drops the attempt count but keeps the time of the last try.
        QVERIFY(!controller.retryAttempts().contains(*taskId));
        QVERIFY(controller.lastRetryTimes().contains(*taskId));

        // The timer's pass starts the cycle again once the delay has passed.
        QVERIFY(m_backend.setFunctionStatus(QStringLiteral("fetch-caddy-creds"), 200));
        // The rig's clock moves only by sleeps and by hand, so real waiting would not bring the
        // next pass any closer.
        r.clock.advance(1s);
        backendtest::run(controller.runResumptionPass());
        QVERIFY(completes(controller, *taskId));
    }

    void duplicatesAreRefusedByWholeName_data()
    {
        QTest::addColumn<QString>("existingTask");  // a record's file name, empty for none
        QTest::addColumn<QString>("existingUrl");
        QTest::addColumn<int>("existingStatus");
        QTest::addColumn<QString>("fileInFolder");  // a file already there, empty for none
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("refusal");       // the dialog's title, empty when it starts
        // Statuses travel through the table as plain ints and are cast back when the record is
        // updated.
        const int paused = int(DownloadJobStatus::paused);
        const int complete = int(DownloadJobStatus::complete);
        QTest::newRow("same address and name, paused") << "Film.mp4" << "tiny.mp4" << paused << "" << "Film" << "tiny.mp4" << "Download Exists";
        QTest::newRow("same address and name, complete") << "Film.mp4" << "tiny.mp4" << complete << "" << "Film" << "tiny.mp4" << "Download Exists";
        // Two addresses would share one target file, Film.mp4, so the second is refused although
        // its link is new.
        QTest::newRow("same name, other address, still downloading") << "Film.mp4" << "tiny.mp4" << paused << "" << "Film" << "film.mp4" << "Download Failed";
        // The address alone does not make a duplicate: Film 2.mp4 is another file, so the download
        // starts.
        QTest::newRow("same address, other name") << "Film.mp4" << "tiny.mp4" << complete << "" << "Film 2" << "tiny.mp4" << "";
        // Cut at the first dot, both titles would shrink to Vol and look alike; comparing whole
        // names keeps them apart.
        QTest::newRow("same stem is another file") << "Vol. 1.mp4" << "tiny.mp4" << paused << "" << "Vol. 2" << "tiny.mp4" << "";
        // With no existing task the status column is not used, so its 0 has no meaning here.
        QTest::newRow("file kept after its record went") << "" << "" << 0 << "Film.mp4" << "Film" << "tiny.mp4" << "File Exists";
        // Big Film.mp4 contains Film.mp4, so a substring search would refuse this one wrongly.
        QTest::newRow("a longer name holding the name") << "" << "" << 0 << "Big Film.mp4" << "Film" << "tiny.mp4" << "";
        // The folder check ignores letter case, so FILM.MP4 blocks Film.mp4.
        QTest::newRow("same file in other letter case") << "" << "" << 0 << "FILM.MP4" << "Film" << "tiny.mp4" << "File Exists";
    }

    void duplicatesAreRefusedByWholeName()
    {
        QFETCH(QString, existingTask);
        QFETCH(QString, existingUrl);
        QFETCH(int, existingStatus);
        QFETCH(QString, fileInFolder);
        QFETCH(QString, title);
        QFETCH(QString, link);
        QFETCH(QString, refusal);
        ControllerRig &r = rig();
        if (!existingTask.isEmpty()) {
            // The old record comes from a real download of existingUrl stored under existingTask.
            // Its file is then removed and its status overwritten, which leaves the record as the
            // only thing that can cause a refusal.
            DownloadJob job = jobFor(m_backend, existingUrl, r.folder);
            job.filename = existingTask;
            job.displayName = existingTask;
            const QString id = r.downloader->enqueue(job);
            QVERIFY2(waitUntil([&] { return r.downloader->record(id)->status == DownloadJobStatus::complete; }, 30000),
                     qPrintable(downloadstatus::displayText(r.downloader->record(id)->status)));
            QVERIFY(QFile::remove(job.filePath()));
            QVERIFY(r.downloader->updateRecordStatus(id, DownloadJobStatus(existingStatus)));
        }
        // The rows without an existing task have downloaded nothing yet, so the folder may not
        // exist.
        QDir().mkpath(r.folder);
        if (!fileInFolder.isEmpty()) {
            QFile file(r.folder + QLatin1Char('/') + fileInFolder);
            // An empty file is enough, as the rows depend on the name alone.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        DownloadController &controller = r.make();
        // The mirror is loaded to the end before start(), so the prepared record is known when the
        // new title is compared.
        backendtest::run(controller.refreshTasks());
        const auto taskId = start(controller, title, link);
        if (refusal.isEmpty()) {
            QVERIFY(taskId);
            // Starting must also be silent: a returned id together with a dialog would be wrong.
            QCOMPARE(DialogService::instance().count(), 0);
        } else {
            QVERIFY(!taskId);
            QVERIFY(DialogService::instance().top());
            QCOMPARE(DialogService::instance().top()->title(), refusal);
        }
    }

    void hostileTitlesStayInsideTheFolder_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("stored");
        // The three characters ../ turn into two underscores, so no step to the parent folder
        // survives.
        QTest::newRow("parent path") << "../x" << "__x.mp4";
        QTest::newRow("separator") << "a/b" << "a_b.mp4";
        // CON is a reserved device name on Windows even with an extension; the leading underscore
        // makes it an ordinary one.
        QTest::newRow("device name") << "CON" << "_CON.mp4";
        // Each refused character becomes one underscore: the colon gives x_y, and the star and
        // question mark add two more.
        QTest::newRow("refused characters") << "x:y*?" << "x_y__.mp4";
        // The three dots shrink to a single underscore before the extension is added.
        QTest::newRow("trailing dots") << "Film..." << "Film_.mp4";
    }

    // The rig keeps its database under data, not under Documents, so the last check can expect the
    // download folder to be the only entry there.
    void hostileTitlesStayInsideTheFolder()
    {
        QFETCH(QString, title);
        QFETCH(QString, stored);
        ControllerRig &r = rig();
        DownloadController &controller = r.make();
        controller.handleUpdateListener();
        const auto taskId = start(controller, title, QStringLiteral("tiny.mp4"));
        QVERIFY(taskId);
        QVERIFY(completes(controller, *taskId));
        const DownloadJob job = *controller.task(*taskId);
        QCOMPARE(job.filename, stored);
        // Comparing the parent directory exactly would also catch a file that landed in a
        // subfolder.
        QCOMPARE(QFileInfo(job.filePath()).absolutePath(), QFileInfo(r.folder).absoluteFilePath());
        QVERIFY(QFileInfo(r.folder + QLatin1Char('/') + stored).isFile());
        // Nothing landed beside the download folder.
        QCOMPARE(QDir(QFileInfo(r.folder).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({ QStringLiteral("rudavizezarizi") }));
    }

    void pauseResumeCancelAndDelete()
    {
        // Without the throttle both films could finish before the pause and the cancel are sent.
        QVERIFY(m_backend.setMediaThrottle(256 * 1024));
        ControllerRig &r = rig();
        DownloadController &controller = r.make();
        controller.handleUpdateListener();
        const auto kept = start(controller, QStringLiteral("Kept"), QStringLiteral("film.mp4"));
        const auto dropped = start(controller, QStringLiteral("Dropped"), QStringLiteral("film.mp4"));
        QVERIFY(kept && dropped);
        const QString partial = BackgroundDownloader::partialPath(*r.downloader->record(*kept));
        // A new QFileInfo is made on every poll because an existing one caches the size. A file
        // not yet created counts as 0 bytes.
        QVERIFY(waitUntil([&] { return QFileInfo(partial).size() > 64 * 1024; }, 10000));

        QVERIFY(backendtest::run(controller.pauseTask(*kept)));
        // The call's own success does not mean that the mirror has changed, so the status is
        // waited for separately.
        QVERIFY(waitUntil([&] { return mirroredStatus(controller, *kept) == DownloadJobStatus::paused; }, 5000));
        // Progress also carries codes: -5.0 stands for paused here and is not a fraction.
        QCOMPARE(controller.progress().value(*kept), -5.0);
        QVERIFY(backendtest::run(controller.cancelTask(*dropped)));
        QVERIFY(waitUntil([&] { return mirroredStatus(controller, *dropped) == DownloadJobStatus::canceled; }, 5000));
        // Had the pause code been taken for a fraction, the drop from a positive value to -5.0
        // would show up as a negative speed.
        QVERIFY(std::all_of(controller.speeds().begin(), controller.speeds().end(), [](double s) { return s >= 0; }));

        QVERIFY(m_backend.setMediaThrottle(0));
        QVERIFY(backendtest::run(controller.resumeTask(*kept)));
        QVERIFY(completes(controller, *kept));
        // Equal hashes show that the part fetched before the pause and the part fetched after it
        // join without a gap or an overlap.
        QCOMPARE(sha256(m_rig->folder + QStringLiteral("/Kept.mp4")), sha256(mediaFolder() + QStringLiteral("/film.mp4")));

        // Deleting frees the space, and the title can be downloaded again.
        backendtest::run(controller.deleteSelectedDownloads({ *kept, *dropped }));
        QVERIFY(!QFileInfo::exists(m_rig->folder + QStringLiteral("/Kept.mp4")));
        QVERIFY(r.downloader->allRecords().isEmpty());
        QVERIFY(controller.tasks().isEmpty());
        // Hidden files are listed because partial data has a name that starts with a dot, and the
        // canceled job must leave none either.
        QCOMPARE(QDir(r.folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        // The same title starting again proves that neither a record nor a file of the old
        // download still counts as a duplicate.
        const auto again = start(controller, QStringLiteral("Kept"), QStringLiteral("film.mp4"));
        QVERIFY(again);
        QVERIFY(completes(controller, *again));
    }

    void deletingARunningDownloadLeavesNothing()
    {
        QVERIFY(m_backend.setMediaThrottle(128 * 1024));
        ControllerRig &r = rig();
        DownloadController &controller = r.make();
        controller.handleUpdateListener();
        const auto taskId = start(controller, QStringLiteral("Gone"), QStringLiteral("film.mp4"));
        QVERIFY(taskId);
        // The path is worked out now, since the record it comes from is gone after the deletion.
        const QString partial = BackgroundDownloader::partialPath(*r.downloader->record(*taskId));
        QVERIFY(waitUntil([&] { return QFileInfo(partial).size() > 0; }, 10000));
        backendtest::run(controller.deleteAllDownloads(false, true));
        // qWait() keeps the event loop running, so a report already on its way has half a second
        // to do harm before the checks.
        QTest::qWait(500);
        QVERIFY(!QFileInfo::exists(partial));
        QVERIFY(!controller.task(*taskId));
        QVERIFY(!r.downloader->record(*taskId)); // late reports bring nothing back
    }

    void clearAllWaitsForEveryTransfer()
    {
        QVERIFY(m_backend.setMediaThrottle(512 * 1024));
        ControllerRig &r = rig();
        DownloadController &controller = r.make();
        controller.handleUpdateListener();
        // Three jobs fit within the rig's default of four transfers, so none has to queue behind
        // another.
        const auto first = start(controller, QStringLiteral("A"), QStringLiteral("film.mp4"));
        const auto second = start(controller, QStringLiteral("B"), QStringLiteral("film.mp4"));
        const auto done = start(controller, QStringLiteral("C"), QStringLiteral("one.bin"));
        QVERIFY(first && second && done);
        // With C finished and B under way, clearing has to deal with a whole file and with running
        // transfers in one call.
        QVERIFY(completes(controller, *done));
        // One hundredth of the film is about 21 KB, so B has really begun to receive data.
        QVERIFY(waitUntil([&] { return controller.progress().value(*second) > 0.01; }, 10000));
        backendtest::run(controller.clearAllDownloads());
        // Only the contents go; the folder itself must stay.
        QVERIFY(QDir(r.folder).exists());
        QCOMPARE(QDir(r.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(controller.tasks().isEmpty());
        QVERIFY(r.downloader->allRecords().isEmpty());
        // A transfer that was still writing would bring its file back in this time, which is why
        // the listing is checked a second time.
        QTest::qWait(600);
        QCOMPARE(QDir(r.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(r.downloader->runningTransfers(), 0);
    }

    void aMovedFileIsFoundByItsOwnNameOnly_data()
    {
        QTest::addColumn<QString>("inFolder");
        QTest::addColumn<bool>("found");
        // Sharing words is not enough, as the file sought is Kato Film.mp4.
        QTest::newRow("another title sharing a word") << "Big Kato Film.mp4" << false;
        QTest::newRow("same name, other case") << "KATO FILM.MP4" << true;
        // The id is known only once the job has started, so the test puts it in place of <id>.
        QTest::newRow("named by the task id") << "<id>.mp4" << true;
        QTest::newRow("the id inside another name") << "x<id>y.mp4" << false;
        // Partial data carries the id too, but it must not pass for a finished download.
        QTest::newRow("partial data") << ".<id>.part" << false;
    }

    void aMovedFileIsFoundByItsOwnNameOnly()
    {
        QFETCH(QString, inFolder);
        QFETCH(bool, found);
        ControllerRig &r = rig();
        DownloadController &controller = r.make();
        controller.handleUpdateListener();
        const auto taskId = start(controller, QStringLiteral("Kato Film"), QStringLiteral("tiny.mp4"));
        QVERIFY(taskId);
        QVERIFY(completes(controller, *taskId));
        const DownloadJob job = *controller.task(*taskId);
        // While the file is still in its place, the search returns the job's own path.
        QCOMPARE(controller.findDownloadedFile(job), job.filePath());
        // With the original gone, only the file created below can be found.
        QVERIFY(QFile::remove(job.filePath()));
        QFile other(r.folder + QLatin1Char('/') + QString(inFolder).replace(QStringLiteral("<id>"), *taskId));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        // The result has to be the path with the name as it is on disk, such as KATO FILM.MP4, and
        // an empty string when nothing fits.
        QCOMPARE(controller.findDownloadedFile(job), found ? QFileInfo(other).absoluteFilePath() : QString());
    }

    void speedsComeFromFractionsOnly()
    {
        ControllerRig &r = rig();
        DownloadController &controller = r.make();
        // With 100 MiB, every hundredth of progress is exactly 1 MiB, which makes the speeds below
        // easy to follow.
        const qint64 size = 100 * 1048576;
        // Reports are handed straight to handleUpdate() for an invented id, so no transfer runs
        // and the rig's clock alone sets the time between them.
        auto progress = [&](double fraction) {
            backendtest::run(controller.handleUpdate(
                    { DownloadUpdate::Kind::Progress, QStringLiteral("t"), DownloadJobStatus::running, fraction, size, 0, {} }));
        };
        progress(0.10);
        r.clock.advance(500ms);
        progress(0.11);
        // Half a second is too short a span to give a speed.
        QVERIFY(controller.speeds().isEmpty());
        r.clock.advance(1500ms);
        progress(0.12);
        // Two seconds after the first report, 0.12 - 0.10 is 2 MiB, so 1 MiB per second. The early
        // report at 0.11 must not become the new base: 1 MiB in 1.5 seconds would give less.
        QCOMPARE(controller.speeds().value("t"), 1048576.0);
        r.clock.advance(1s);
        progress(0.15);
        // From 0.12 to 0.15 is 3 MiB in one second, measured from the previous report.
        QCOMPARE(controller.speeds().value("t"), 3.0 * 1048576);
        // 85 MiB remain at 3 MiB per second, which is 28.3 seconds, cut to 28.
        QCOMPARE(controller.timeRemaining().value("t"), 28);
        // A pause code is no fraction: the speed stays as it was.
        r.clock.advance(2s);
        backendtest::run(controller.handleUpdate({ DownloadUpdate::Kind::Progress, QStringLiteral("t"),
                                                   DownloadJobStatus::paused, -5.0, size, 0, {} }));
        QCOMPARE(controller.speeds().value("t"), 3.0 * 1048576);
        QCOMPARE(controller.progress().value("t"), -5.0);
        // Sizes not yet known change nothing.
        backendtest::run(controller.handleUpdate({ DownloadUpdate::Kind::Progress, QStringLiteral("u"),
                                                   DownloadJobStatus::running, 0.5, 0, 0, {} }));
        QVERIFY(!controller.expectedSizes().contains("u"));
    }

    void oldCompletedJobsLeaveMemoryOnly()
    {
        ControllerRig &r = rig(8);
        QStringList ids;
        // One more than fifty would do to force a removal; 53 lets the test see exactly three jobs
        // go. They share one source file but need names of their own to be stored side by side.
        for (int i = 0; i < 53; ++i) {
            DownloadJob job = jobFor(m_backend, QStringLiteral("one.bin"), r.folder);
            job.filename = QStringLiteral("f%1.bin").arg(i);
            ids.append(r.downloader->enqueue(job));
        }
        QVERIFY(waitUntil([&] {
            return std::all_of(ids.begin(), ids.end(), [&](const QString &id) {
                return r.downloader->record(id)->status == DownloadJobStatus::complete;
            });
        }, 30000));
        // Built only after the downloads are done, the controller learns of them through
        // refreshTasks() and not through updates.
        DownloadController &controller = r.make();
        backendtest::run(controller.refreshTasks());
        QCOMPARE(controller.tasks().size(), 53);
        backendtest::run(controller.cleanupOldCompletedTasks());
        QCOMPARE(controller.tasks().size(), 50);
        // The ids are in the order of enqueueing, so these three belong to f0.bin, f1.bin and
        // f2.bin.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!controller.task(ids.at(i)));
        // Trimming touches the controller's list alone; the database still has every record.
        QCOMPARE(r.downloader->allRecords().size(), 53);

        // Two records of one file count it once; a missing file not at all.
        QVERIFY(QFile::remove(r.folder + QStringLiteral("/f10.bin")));
        const QVariantMap usage = backendtest::run(controller.calculateStorageUsage());
        // f10.bin is among the 50 jobs kept, so its job still counts as completed, while its
        // removed file lowers the files to 49 and the size to 49 single bytes.
        QCOMPARE(usage.value("completedDownloads").toInt(), 50);
        QCOMPARE(usage.value("fileCount").toInt(), 49);
        QCOMPARE(usage.value("totalSize").toLongLong(), 49);
        QCOMPARE(usage.value("totalSizeFormatted").toString(), QStringLiteral("49 B"));
    }
};

// The guiless main creates a QCoreApplication, which supplies the event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestDownloadController)
#include "tst_controller.moc"
