// A process downloading a 200 MB file from the throttled media server is
// killed with SIGKILL at 20 random moments. Each restart must take up the
// same task from the bytes on disk, and the final file must be whole, with
// one task in the database.
#include "child_process.h"
#include "download_fixture.h"
#include "test_folders.h"

#include "platform/download_task_store.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

using namespace downloadtest;

namespace {

// Starts a helper process over and over against the throttled server, kills it after a random
// wait, and compares what it printed with what the previous round left on disk. Child gathers the
// helper's output as whole lines, and partialBytes measures the unfinished file. The task id, once
// seen, and the byte count after the last kill are carried from round to round. One undisturbed
// run then has to finish before the file, the folder and the database are examined.
constexpr qint64 kFileBytes = 200LL * 1024 * 1024;
// A wait stays below 2.5 s, so at 4 MB/s twenty rounds move less than 200 MB. More kills or longer
// waits need a larger file, or a child completes inside the loop and fails the test.
constexpr int kKills = 20;
// Fast enough to end in about a minute, slow enough that every kill lands
// in the middle of the transfer.
constexpr qint64 kBytesPerSecond = 4LL * 1024 * 1024;

// One object per process, so lines from an earlier round cannot answer for this one. The output
// handler captures this, so the object has to stay where it is after start().
struct Child
{
    QProcess process;
    QStringList lines;
    QString buffered;

    void start(const QStringList &arguments)
    {
        // Output arrives in arbitrary pieces, so an unfinished tail waits in buffered: "byt"
        // followed by "es 10" and a newline becomes the single line "bytes 10".
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [this] {
            buffered += QString::fromUtf8(process.readAllStandardOutput());
            qsizetype end;
            while ((end = buffered.indexOf(QLatin1Char('\n'))) >= 0) {
                lines.append(buffered.left(end));
                buffered.remove(0, end + 1);
            }
        });
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        testsupport::endWithThisProcess(process);
        process.start(QStringLiteral(CRASH_CHILD), arguments);
    }

    // Gives the first match, or an empty string while no whole line with that prefix has arrived;
    // the waits below poll for that.
    QString lineStarting(const QString &prefix) const
    {
        for (const QString &line : lines) {
            if (line.startsWith(prefix))
                return line;
        }
        return {};
    }

    // -1 means that no count was printed, which keeps it apart from a real start at 0.
    qint64 firstBytes() const
    {
        const QString line = lineStarting(QStringLiteral("bytes "));
        return line.isEmpty() ? -1 : line.mid(6).toLongLong();
    }
};

// The names begin with a dot, so without QDir::Hidden they would be missed on Unix and the sum
// would stay 0.
qint64 partialBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (const QFileInfo &info : QDir(folder).entryInfoList({ QStringLiteral(".*.part") }, QDir::Files | QDir::Hidden))
        bytes += info.size();
    return bytes;
}

} // namespace

class TestDownloadCrash : public QObject
{
    Q_OBJECT

    testsupport::LocalBackend m_backend;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startBackend(m_backend));
        writeMediaFile(QStringLiteral("big.mp4"), kFileBytes, 42);
        QVERIFY(m_backend.setMediaThrottle(kBytesPerSecond));
    }

    void everyRestartResumesTheSameTask()
    {
        const QString folder = testsupport::testDataDir() + QStringLiteral("/Documents/rudavizezarizi");
        const QString database = testsupport::testDataDir() + QStringLiteral("/tasks.sqlite");
        const QStringList arguments { m_backend.mediaUrl().toString() + QStringLiteral("/big.mp4"),
                                      m_backend.baseUrl().toString(), m_backend.anonKey(), folder, database };
        QString taskId;
        qint64 onDisk = 0;
        for (int round = 1; round <= kKills; ++round) {
            Child child;
            child.start(arguments);
            QVERIFY2(child.process.waitForStarted(5000), qPrintable(child.process.errorString()));
            // The random wait starts only once the child has reported its tasks, so slow process
            // startup does not use it up.
            QVERIFY(waitUntil([&] { return !child.lineStarting(QStringLiteral("tasks ")).isEmpty(); }, 10000));
            const QString tasks = child.lineStarting(QStringLiteral("tasks "));
            // Until an id is known, a child may find no task, or one whose "queued" line never
            // reached the test before the kill.
            if (!taskId.isEmpty())
                QCOMPARE(tasks, QStringLiteral("tasks 1 ") + taskId); // nothing lost, nothing doubled
            else
                QVERIFY2(tasks == QStringLiteral("tasks 0") || tasks.startsWith(QStringLiteral("tasks 1 ")), qPrintable(tasks));

            const int moment = QRandomGenerator::global()->bounded(300, 2500);
            QTest::qWait(moment);
            child.process.kill(); // SIGKILL
            QVERIFY(child.process.waitForFinished(5000));
            QVERIFY(child.lineStarting(QStringLiteral("complete")).isEmpty());

            if (taskId.isEmpty()) {
                const QString queued = child.lineStarting(QStringLiteral("queued "));
                if (!queued.isEmpty())
                    taskId = queued.mid(7);
                else if (tasks.startsWith(QStringLiteral("tasks 1 ")))
                    taskId = tasks.mid(8);
            }
            // The restart went on from what the last process left.
            const qint64 first = child.firstBytes();
            if (first >= 0)
                QVERIFY2(first >= onDisk, qPrintable(QStringLiteral("round %1 started at %2 of %3 on disk").arg(round).arg(first).arg(onDisk)));
            // Measured after the process has ended, so the size can no longer grow. Bytes already
            // handed to the kernel survive SIGKILL.
            onDisk = partialBytes(folder);
            qInfo("round %d: killed after %d ms, %lld bytes on disk", round, moment, onDisk);
        }
        QVERIFY(!taskId.isEmpty());
        QVERIFY(onDisk > 0);

        Child last;
        last.start(arguments);
        QVERIFY(last.process.waitForStarted(5000));
        // The whole file takes about 50 s at 4 MB/s, so 150 s leaves room even if little was kept.
        QVERIFY(waitUntil([&] { return !last.lineStarting(QStringLiteral("complete")).isEmpty(); }, 150000));
        QVERIFY(last.process.waitForFinished(10000));
        QCOMPARE(last.lineStarting(QStringLiteral("tasks ")), QStringLiteral("tasks 1 ") + taskId);
        QVERIFY(last.firstBytes() >= onDisk);

        QCOMPARE(sha256(folder + QStringLiteral("/Big.mp4")), sha256(mediaFolder() + QStringLiteral("/big.mp4")));
        // Listing hidden files too makes a leftover partial file fail the comparison.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({ QStringLiteral("Big.mp4") }));
        DownloadTaskStore store(database);
        QVERIFY(store.open());
        const QList<DownloadJob> records = store.all();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().taskId, taskId);
        QCOMPARE(records.first().status, DownloadJobStatus::complete);
    }
};

QTEST_GUILESS_MAIN(TestDownloadCrash)
#include "tst_crash.moc"
