// The background downloader against the local media server: whole files,
// dropped connections, changed resources, pause, resume, cancel, delete, the
// limit of parallel transfers, and what the task database keeps.
#include "download_fixture.h"
#include "test_folders.h"

#include "../backend/task_runner.h"

#include "../providers/scripted_peer.h"

#include "platform/background_downloader.h"
#include "platform/download_task_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTest>

using namespace downloadtest;
using namespace std::chrono_literals;

// Drives BackgroundDownloader against a local server whose speed and drop point the tests set, and
// judges it by the job records, the reports collected in m_updates and the files on disk. All
// tests but one get their downloader from downloader(), which gives them a folder and a database
// of their own. They then queue jobs, wait until a state or a partial size is reached, and
// compare. Server and network manager are shared by all tests, so cleanup() lifts the limits and
// destroys the downloader after each one.
class TestDownloader : public QObject
{
    Q_OBJECT

    testsupport::LocalBackend m_backend;
    // Declared before m_downloader, which is given a plain pointer to it; members are destroyed in
    // reverse order, so the manager goes last.
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<BackgroundDownloader> m_downloader;
    QObject m_listenerContext;
    QList<DownloadUpdate> m_updates;
    QString m_folder;
    QString m_database;
    // Numbers the folder and database of each test or data row, so that nothing left by an earlier
    // one can be found by the next.
    int m_round = 0;

    // Replaces the current downloader with one on fresh paths. The reference it returns ends with
    // the next call or with cleanup().
    BackgroundDownloader &downloader(int maxParallel = 4)
    {
        ++m_round;
        m_folder = testsupport::testDataDir() + QStringLiteral("/round%1/rudavizezarizi").arg(m_round);
        m_database = testsupport::testDataDir() + QStringLiteral("/round%1/tasks.sqlite").arg(m_round);
        BackgroundDownloader::Options options;
        options.databasePath = m_database;
        options.maxParallelTransfers = maxParallel;
        // A fixed short delay keeps tests with many retries quick: ten of them wait only half a
        // second in total.
        options.retryDelay = [](int) { return 50ms; };
        m_downloader = std::make_unique<BackgroundDownloader>(m_network.get(), options);
        // Cleared once the previous downloader is gone and before the new listener is set, so the
        // list holds reports of this round only.
        m_updates.clear();
        m_downloader->trackTasks();
        m_downloader->setUpdateListener(&m_listenerContext, [this](const DownloadUpdate &update) { m_updates.append(update); });
        return *m_downloader;
    }

    // A missing record reads as failed. Waiting for failed would therefore also succeed for an
    // unknown id, so a test about missing records asks record() directly, as
    // deletedTaskStaysDeleted does.
    DownloadJobStatus statusOf(const QString &taskId) const
    {
        const auto record = m_downloader->record(taskId);
        return record ? record->status : DownloadJobStatus::failed;
    }

    // Watches the record, not the reports. A report can arrive later than the change of the
    // record, so tests that examine m_updates wait for it separately.
    bool reachesStatus(const QString &taskId, DownloadJobStatus status, int limitMs = 30000)
    {
        return waitUntil([&] { return statusOf(taskId) == status; }, limitMs);
    }

    // Leaves out other tasks and other kinds of update, and keeps the order of arrival, so a whole
    // course of states can be compared.
    QList<DownloadJobStatus> statusesReported(const QString &taskId) const
    {
        QList<DownloadJobStatus> statuses;
        for (const DownloadUpdate &update : m_updates) {
            if (update.taskId == taskId && update.kind == DownloadUpdate::Kind::Status)
                statuses.append(update.status);
        }
        return statuses;
    }

    // Dereferences the record, so the id must still have one. A test that deletes the task has to
    // fetch the path first.
    QString partialOf(const QString &taskId) const
    {
        return BackgroundDownloader::partialPath(*m_downloader->record(taskId));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startBackend(m_backend));
        m_network = std::make_unique<QNetworkAccessManager>();
        writeMediaFile(QStringLiteral("one.bin"), 1);
        // The 17 extra bytes keep the length off a whole megabyte, so the last piece of a transfer
        // is a short one.
        writeMediaFile(QStringLiteral("small.bin"), 3 * 1024 * 1024 + 17, 2);
        writeMediaFile(QStringLiteral("slow.bin"), 2 * 1024 * 1024, 3);
    }

    // Qt Test runs this after failed tests too, so a throttle or drop limit does not reach the
    // next test. Zero switches either limit off.
    void cleanup()
    {
        QVERIFY(m_backend.setMediaThrottle(0));
        QVERIFY(m_backend.setMediaDropAfter(0));
        m_downloader.reset();
    }

    void completesByteIdentical_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("one byte") << QStringLiteral("one.bin");
        QTest::newRow("several megabytes") << QStringLiteral("small.bin");
    }

    void completesByteIdentical()
    {
        QFETCH(QString, name);
        BackgroundDownloader &d = downloader();
        const QString id = d.enqueue(jobFor(m_backend, name, m_folder));
        // A refused job gives an empty id; checking the length here shows the reason at once
        // instead of a timeout in the wait below.
        QVERIFY2(id.size() == 25, qPrintable(d.lastError()));
        QVERIFY(reachesStatus(id, DownloadJobStatus::complete));
        QCOMPARE(sha256(m_folder + QLatin1Char('/') + name), sha256(mediaFolder() + QLatin1Char('/') + name));
        QVERIFY(!QFileInfo::exists(partialOf(id)));
        QCOMPARE(d.record(id)->progress, 1.0);
        QVERIFY(waitUntil([&] { return statusesReported(id).contains(DownloadJobStatus::complete); }, 5000));
        // The exact list also rules out a repeated state or a retry in an undisturbed download.
        QCOMPARE(statusesReported(id),
                 QList<DownloadJobStatus>({ DownloadJobStatus::enqueued, DownloadJobStatus::running,
                                            DownloadJobStatus::complete }));
    }

    void droppedConnectionResumesFromTheBytesOnDisk()
    {
        // Every connection closes after 1 MB: only a transfer that goes on
        // from what it has can finish 3 MB.
        QVERIFY(m_backend.setMediaDropAfter(1024 * 1024));
        // The server counts over all tests, so the count has to start from zero for the figure
        // checked below.
        m_backend.resetRequestCounts();
        BackgroundDownloader &d = downloader();
        // Three connections bring 3 x 1048576 bytes and the last 17 bytes need a fourth, well
        // within the ten retries allowed here.
        const QString id = d.enqueue(jobFor(m_backend, QStringLiteral("small.bin"), m_folder, 10));
        QVERIFY(reachesStatus(id, DownloadJobStatus::complete));
        QCOMPARE(sha256(m_folder + QStringLiteral("/small.bin")), sha256(mediaFolder() + QStringLiteral("/small.bin")));
        // At least four connections were needed; a restart from zero would
        // never have finished within the ten retries.
        QVERIFY(m_backend.requestCount(QStringLiteral("/small.bin")) >= 4);
        QVERIFY(waitUntil([&] { return statusesReported(id).contains(DownloadJobStatus::complete); }, 5000));
        // Shows that the drops went through the retry path and that the file did not simply arrive
        // in one go.
        QVERIFY(statusesReported(id).contains(DownloadJobStatus::waitingToRetry));
    }

    void changedResourceStartsAgainFromZero()
    {
        // At 256 KB/s the 1 MB file needs about four seconds, so the pause after 100 KB falls in
        // the middle of the transfer.
        QVERIFY(m_backend.setMediaThrottle(256 * 1024));
        writeMediaFile(QStringLiteral("changing.bin"), 1024 * 1024, 4);
        BackgroundDownloader &d = downloader();
        const QString id = d.enqueue(jobFor(m_backend, QStringLiteral("changing.bin"), m_folder));
        QVERIFY(waitUntil([&] { return QFileInfo(partialOf(id)).size() > 100 * 1024; }, 10000));
        // The pause has to be finished before the file is replaced, otherwise the running transfer
        // could read from both versions.
        QVERIFY(backendtest::run(d.pause(id)));
        // Another version under the same name: the kept bytes belong to the
        // old one and must not be continued.
        writeMediaFile(QStringLiteral("changing.bin"), 1024 * 1024 + 999, 5);
        QVERIFY(m_backend.setMediaThrottle(0));
        // Taken from the record after the pause, so resume() gets the stored job; the credentials
        // are added again for the new request.
        DownloadJob job = *d.record(id);
        QVERIFY(backendtest::run(d.resume(job.withHeaders(headersFor(m_backend)))));
        QVERIFY(reachesStatus(id, DownloadJobStatus::complete));
        QCOMPARE(sha256(m_folder + QStringLiteral("/changing.bin")),
                 sha256(mediaFolder() + QStringLiteral("/changing.bin")));
    }

    void aServerThatIgnoresTheRangeGetsTheWholeFileAgain()
    {
        // Bytes of a paused job on disk, but the server answers a Range
        // request with the whole file: the old bytes must not stay in front.
        ScriptedPeer peer({ { 200, "HELLO WORLD" } });
        // This test does without downloader() because the database and the partial file must exist
        // before the downloader is created.
        m_downloader.reset();
        ++m_round;
        m_folder = testsupport::testDataDir() + QStringLiteral("/round%1/rudavizezarizi").arg(m_round);
        m_database = testsupport::testDataDir() + QStringLiteral("/round%1/tasks.sqlite").arg(m_round);
        DownloadJob job;
        job.taskId = QStringLiteral("0000000000000010000abcdef");
        job.url = peer.url().toString() + QStringLiteral("/hello.mp4");
        job.filename = QStringLiteral("hello.mp4");
        // The folder is split into parent and last part, and the job's target path joins the two
        // again.
        job.baseDirectory = QFileInfo(m_folder).path();
        job.directory = QFileInfo(m_folder).fileName();
        job.status = DownloadJobStatus::paused;
        job.creationTime = QDateTime::currentDateTime();
        {
            // The store lives only in this block, so it is closed before the downloader opens the
            // same database.
            DownloadTaskStore store(m_database);
            QVERIFY(store.open());
            QVERIFY(store.insert(job));
            QVERIFY(store.updateValidator(job.taskId, QStringLiteral("modified:Mon, 01 Jan 2024 00:00:00 GMT:11")));
        }
        // QFile does not create missing folders, so the partial file could not be opened without
        // this.
        QVERIFY(QDir().mkpath(m_folder));
        QFile partial(BackgroundDownloader::partialPath(job));
        QVERIFY(partial.open(QIODevice::WriteOnly));
        // Four bytes that are not the start of the reply: appending would give "GARBHELLO WORLD",
        // which the last comparison would catch.
        partial.write("GARB");
        // Closing writes out the buffered bytes, so the downloader finds all four on disk.
        partial.close();

        BackgroundDownloader::Options options;
        options.databasePath = m_database;
        m_downloader = std::make_unique<BackgroundDownloader>(m_network.get(), options);
        QVERIFY(m_downloader->trackTasks());
        QVERIFY(backendtest::run(m_downloader->resume(job)));
        QVERIFY(reachesStatus(job.taskId, DownloadJobStatus::complete, 10000));
        // The peer has a single scripted reply. The full answer to the range request must itself
        // be used, not thrown away and asked for again.
        QVERIFY(peer.requests().size() == 1);
        QCOMPARE(fileBytes(m_folder + QStringLiteral("/hello.mp4")), QByteArray("HELLO WORLD"));
    }

    void pauseKeepsTheDataAndResumeFinishes()
    {
        QVERIFY(m_backend.setMediaThrottle(512 * 1024));
        BackgroundDownloader &d = downloader();
        const QString id = d.enqueue(jobFor(m_backend, QStringLiteral("slow.bin"), m_folder));
        QVERIFY(waitUntil([&] { return QFileInfo(partialOf(id)).size() > 200 * 1024; }, 10000));
        QVERIFY(backendtest::run(d.pause(id)));
        QCOMPARE(statusOf(id), DownloadJobStatus::paused);
        const qint64 kept = QFileInfo(partialOf(id)).size();
        // At 512 KB/s a transfer still running would add about 200 KB in this time, so an
        // unchanged size shows that it really stopped.
        QTest::qWait(400);
        QCOMPARE(QFileInfo(partialOf(id)).size(), kept);
        QVERIFY(d.record(id)->progress > 0); // a paused record keeps its fraction
        // The final name must not appear before the file is whole.
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("/slow.bin")));

        QVERIFY(m_backend.setMediaThrottle(0));
        // From here on only requests made by the resume are counted.
        m_backend.resetRequestCounts();
        QVERIFY(backendtest::run(d.resume(d.record(id)->withHeaders(headersFor(m_backend)))));
        QVERIFY(reachesStatus(id, DownloadJobStatus::complete));
        // One request has to fetch the rest: no separate probe and no retry.
        QCOMPARE(m_backend.requestCount(QStringLiteral("/slow.bin")), 1);
        QCOMPARE(sha256(m_folder + QStringLiteral("/slow.bin")), sha256(mediaFolder() + QStringLiteral("/slow.bin")));
    }

    void cancelRemovesThePartialData()
    {
        QVERIFY(m_backend.setMediaThrottle(256 * 1024));
        BackgroundDownloader &d = downloader();
        const QString id = d.enqueue(jobFor(m_backend, QStringLiteral("slow.bin"), m_folder));
        QVERIFY(waitUntil([&] { return QFileInfo(partialOf(id)).size() > 50 * 1024; }, 10000));
        QVERIFY(backendtest::run(d.cancel(id)));
        QCOMPARE(statusOf(id), DownloadJobStatus::canceled);
        // Negative values mark an end without a file: -2 goes with canceled here, and -3 with
        // notFound in missingFileIsNotFound.
        QCOMPARE(d.record(id)->progress, -2.0);
        QVERIFY(!QFileInfo::exists(partialOf(id)));
        // Data still on its way when the job was cancelled could create the file again, so the
        // checks are repeated after a pause.
        QTest::qWait(300);
        QVERIFY(!QFileInfo::exists(partialOf(id)));
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("/slow.bin")));
        QVERIFY(d.runningTransfers() == 0);
    }

    void refusedCredentialsFailAtOnceAndTwoResumesMakeOneTransfer()
    {
        m_backend.resetRequestCounts();
        BackgroundDownloader &d = downloader();
        DownloadJob job = jobFor(m_backend, QStringLiteral("small.bin"), m_folder, 5);
        // Relies on jobFor() putting the credentials in the first header; the name stays and only
        // the value is replaced.
        job.headers[0].second = basicHeader(m_backend.mediaUsername(), QStringLiteral("wrong"));
        const QString id = d.enqueue(job);
        QVERIFY(reachesStatus(id, DownloadJobStatus::failed));
        QVERIFY(waitUntil([&] { return statusesReported(id).contains(DownloadJobStatus::failed); }, 5000));
        // The wait above has already seen a failed report, so the search finds one and the result
        // may be dereferenced below.
        const auto failure = std::find_if(m_updates.begin(), m_updates.end(), [](const DownloadUpdate &update) {
            return update.status == DownloadJobStatus::failed && update.kind == DownloadUpdate::Kind::Status;
        });
        QCOMPARE(failure->httpStatus, 401);
        QCOMPARE(m_backend.requestCount(QStringLiteral("/small.bin")), 1); // no retry with refused credentials

        const DownloadJob fresh = d.record(id)->withHeaders(headersFor(m_backend));
        QVERIFY(backendtest::run(d.resume(fresh)));
        // The second call comes while the job from the first is queued or running, or has just
        // ended, and must not open another connection.
        QVERIFY(backendtest::run(d.resume(fresh)));
        QVERIFY(d.runningTransfers() <= 1);
        QVERIFY(reachesStatus(id, DownloadJobStatus::complete));
        // One refused request and one from the resumes make 2; a second transfer would make it 3.
        QCOMPARE(m_backend.requestCount(QStringLiteral("/small.bin")), 2);
    }

    void missingFileIsNotFound()
    {
        BackgroundDownloader &d = downloader();
        const QString id = d.enqueue(jobFor(m_backend, QStringLiteral("absent.bin"), m_folder));
        // A missing file has its own end state, apart from failed, and is not left waiting for a
        // retry.
        QVERIFY(reachesStatus(id, DownloadJobStatus::notFound));
        QCOMPARE(d.record(id)->progress, -3.0);
        QVERIFY(!QFileInfo::exists(partialOf(id)));
    }

    void deletedTaskStaysDeleted()
    {
        QVERIFY(m_backend.setMediaThrottle(256 * 1024));
        BackgroundDownloader &d = downloader();
        const QString id = d.enqueue(jobFor(m_backend, QStringLiteral("slow.bin"), m_folder));
        QVERIFY(waitUntil([&] { return QFileInfo(partialOf(id)).size() > 50 * 1024; }, 10000));
        // Fetched now because partialOf() needs the record that the next line removes.
        const QString partial = partialOf(id);
        QVERIFY(backendtest::run(d.deleteRecord(id)));
        // At 256 KB/s about 128 KB more would arrive in this time if the transfer were still
        // alive, enough to bring back the file or the record.
        QTest::qWait(500);
        QVERIFY(!d.record(id));
        QVERIFY(d.allRecords().isEmpty());
        QVERIFY(!QFileInfo::exists(partial));
        // Updating a deleted task returns false and must not create the record anew, which the
        // next line confirms.
        QVERIFY(!d.updateRecordStatus(id, DownloadJobStatus::complete));
        QVERIFY(!d.record(id));
    }

    void secondJobForTheSameFileIsRefused()
    {
        // At 128 KB/s the 2 MB take about 16 s, so the first job still holds its file name when
        // the second one arrives.
        QVERIFY(m_backend.setMediaThrottle(128 * 1024));
        BackgroundDownloader &d = downloader();
        const QString first = d.enqueue(jobFor(m_backend, QStringLiteral("slow.bin"), m_folder));
        QVERIFY(!first.isEmpty());
        DownloadJob other = jobFor(m_backend, QStringLiteral("small.bin"), m_folder);
        // Another address and a name that differs only in case. The target file decides, and on
        // file systems that ignore case both names mean the same file.
        other.filename = QStringLiteral("SLOW.bin");
        QVERIFY(d.enqueue(other).isEmpty());
        QVERIFY(backendtest::run(d.cancel(first)));
        QVERIFY(!d.enqueue(other).isEmpty()); // a cancelled job holds nothing
    }

    void fileNamesThatLeaveTheFolderAreRefused_data()
    {
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("directory");
        // An empty folder column leaves the folder from jobFor() in place, so these rows test the
        // file name alone.
        QTest::newRow("parent") << QStringLiteral("..") << QString();
        QTest::newRow("separator") << QStringLiteral("../x.mp4") << QString();
        // A backslash separates folders on Windows, so it is refused whatever the platform of the
        // test.
        QTest::newRow("backslash") << QStringLiteral("a\\b.mp4") << QString();
        QTest::newRow("folder upwards") << QStringLiteral("x.mp4") << QStringLiteral("../elsewhere");
        QTest::newRow("absolute folder") << QStringLiteral("x.mp4") << QStringLiteral("/tmp");
    }

    void fileNamesThatLeaveTheFolderAreRefused()
    {
        QFETCH(QString, filename);
        QFETCH(QString, directory);
        BackgroundDownloader &d = downloader();
        DownloadJob job = jobFor(m_backend, QStringLiteral("one.bin"), m_folder);
        job.filename = filename;
        if (!directory.isEmpty())
            job.directory = directory;
        QVERIFY(d.enqueue(job).isEmpty());
        // The refusal must come before anything is stored, or a later start would find the job in
        // the database.
        QVERIFY(d.allRecords().isEmpty());
    }

    void transfersAreBoundedInNumber()
    {
        // At 1 MB/s each 300 KB file takes about 0.3 s, long enough for the polling below to see
        // transfers side by side.
        QVERIFY(m_backend.setMediaThrottle(1024 * 1024));
        BackgroundDownloader &d = downloader(2);
        QStringList ids;
        for (int i = 0; i < 4; ++i) {
            const QString name = QStringLiteral("par%1.bin").arg(i);
            writeMediaFile(name, 300 * 1024, 10 + i);
            ids.append(d.enqueue(jobFor(m_backend, name, m_folder)));
        }
        int most = 0;
        QVERIFY(waitUntil([&] {
            // The count is sampled each time the condition is polled, so the maximum covers the
            // whole wait.
            most = std::max(most, d.runningTransfers());
            return std::all_of(ids.begin(), ids.end(), [&](const QString &id) { return statusOf(id) == DownloadJobStatus::complete; });
        }, 30000));
        // Equality checks both sides: more than 2 would break the limit, and 1 would mean that
        // nothing ran in parallel.
        QCOMPARE(most, 2);
        for (int i = 0; i < 4; ++i) {
            const QString name = QStringLiteral("/par%1.bin").arg(i);
            QCOMPARE(sha256(m_folder + name), sha256(mediaFolder() + name));
        }
    }

    void aRestartFindsWhatTheLastProcessLeft()
    {
        QVERIFY(m_backend.setMediaThrottle(256 * 1024));
        BackgroundDownloader &d = downloader();
        const QString interrupted = d.enqueue(jobFor(m_backend, QStringLiteral("slow.bin"), m_folder));
        // A single byte, which can finish while the slow file is still on its way, so both
        // situations exist at the same time.
        const QString renamed = d.enqueue(jobFor(m_backend, QStringLiteral("one.bin"), m_folder));
        QVERIFY(waitUntil([&] { return QFileInfo(partialOf(interrupted)).size() > 0; }, 10000));
        QVERIFY(reachesStatus(renamed, DownloadJobStatus::complete));
        // As if the process died after the rename but before writing the state.
        QVERIFY(d.updateRecordStatus(renamed, DownloadJobStatus::running));
        const QString database = m_database;
        // Stands for the network manager of the new process. Declared before next, it is destroyed
        // after it.
        QNetworkAccessManager network;
        // The old downloader must let go of the database and the partial file before another one
        // opens them.
        m_downloader.reset();

        BackgroundDownloader::Options options;
        options.databasePath = database;
        BackgroundDownloader next(&network, options);
        QVERIFY(next.trackTasks());
        // The record said running, but the finished file under its final name decides, so nothing
        // is downloaded again.
        QCOMPARE(next.record(renamed)->status, DownloadJobStatus::complete);
        // The unfinished job goes back to waiting and is not marked as failed, so its bytes stay
        // usable.
        QCOMPARE(next.record(interrupted)->status, DownloadJobStatus::waitingToRetry);
        // Nobody listens yet: the reports are kept for the first listener.
        QVERIFY(next.keptReportCount() >= 2);
        QList<DownloadUpdate> delivered;
        QVERIFY(next.setUpdateListener(&m_listenerContext, [&](const DownloadUpdate &update) { delivered.append(update); }));
        // A second listener is turned away while one is set, so the kept reports go to the first.
        QVERIFY(!next.setUpdateListener(&m_listenerContext, [](const DownloadUpdate &) {}));
        next.deliverKeptReports();
        QVERIFY(waitUntil([&] { return delivered.size() >= 2; }, 2000));
        // Ends the job still waiting for a retry before the local objects go out of scope.
        QVERIFY(backendtest::run(next.cancel(interrupted)));
    }

    void theTaskDatabaseNeverHoldsCredentials()
    {
        BackgroundDownloader &d = downloader();
        const QString done = d.enqueue(jobFor(m_backend, QStringLiteral("one.bin"), m_folder));
        QVERIFY(reachesStatus(done, DownloadJobStatus::complete));
        QVERIFY(m_backend.setMediaThrottle(128 * 1024));
        const QString paused = d.enqueue(jobFor(m_backend, QStringLiteral("slow.bin"), m_folder));
        QVERIFY(waitUntil([&] { return QFileInfo(partialOf(paused)).size() > 0; }, 10000));
        QVERIFY(backendtest::run(d.pause(paused)));
        // Resuming and pausing again writes the record once more after the job has been given its
        // credentials, the moment at which they could slip into the database.
        QVERIFY(backendtest::run(d.resume(d.record(paused)->withHeaders(headersFor(m_backend)))));
        QVERIFY(backendtest::run(d.pause(paused)));
        // The job in memory has the header; the records on disk do not.
        QVERIFY(d.record(paused)->hasHeader("Authorization"));
        // Basic authentication sends user:password in Base64, so this is the form in which the
        // secret would be stored with the headers.
        const QByteArray secret = (m_backend.mediaUsername() + QLatin1Char(':') + m_backend.mediaPassword()).toUtf8().toBase64();
        // SQLite in WAL mode keeps recent writes in the -wal file until a checkpoint, so the main
        // file alone would not show everything.
        for (const QString &suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
            const QByteArray bytes = fileBytes(m_database + suffix);
            QVERIFY(!bytes.contains("Basic "));
            QVERIFY(!bytes.contains(secret));
        }
        // The counter-check: another header is found in the same files, so the searches above did
        // look at stored headers and did not pass on empty data.
        QVERIFY(fileBytes(m_database + QStringLiteral("-wal")).contains("User-Agent") || fileBytes(m_database).contains("User-Agent"));
    }
};

QTEST_GUILESS_MAIN(TestDownloader)
#include "tst_downloader.moc"
