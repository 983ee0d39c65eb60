// The downloads screen over a download controller that fetches from the
// local back end's media server: the rows follow the live figures without a
// reset, every action reaches the downloader as it should (a running
// transfer is cancelled only after asking, a resume takes fresh credentials,
// a delete removes the file), a finished file opens in the offline player,
// and the screen is worked by real key events, repeats included.
#include "controller_fixture.h"
#include "dialog_answers.h"
#include "shell_fixture.h"
#include "test_folders.h"

#include "../../backend/task_runner.h"

#include "download_item_text.h"
#include "download_screen_state.h"
#include "download_section_model.h"

#include "app.h"
#include "backend/supabase_client.h"
#include "platform/detached_task.h"
#include "platform/dialog_service.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/snack_bar_queue.h"
#include "providers/edge_provider.h"
#include "routes.h"
#include "services/download_video.h"
#include "services/gallery_saver_service.h"
#include "utils/constants.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

// Runs the downloads screen's state object, and in two cases the whole QML page, against a
// controller rebuilt for each test. The backend, network manager, client and window last for the
// whole suite, whereas controller() makes a new rig and puts its controller in the global
// registry. A typical test calls controller(), binds and starts a state, sets a media throttle,
// then starts a film. startFilm() names no controller, so controller() has to come first. Results
// are polled for, because transfers and coroutines advance in the event loop; cleanup() then lifts
// the throttle and drops the controller before its rig.
Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

using namespace downloadtest;

namespace {

// Looks through both queues, at the waiting bars as well as the one on display, because a message
// may still stand behind another. Titles count too: the batch copy test finds both "Saved 2 items
// to gallery (1 failed)" and "File Not Found" this way.
bool snackBarSays(const QString &message)
{
    for (SnackBarQueue *queue : { &SnackBarQueue::messenger(), &SnackBarQueue::titled() }) {
        QList<SnackBar> all = queue->pending();
        // current() is read only while the queue is showing.
        if (queue->showing())
            all.prepend(queue->current());
        for (const SnackBar &bar : all) {
            if (bar.message == message || bar.title == message)
                return true;
        }
    }
    return false;
}

// With no dialog open this gives an empty string, so a comparison with an expected title fails
// cleanly instead of reading through a null pointer.
QString topDialogTitle()
{
    DialogRequest *top = DialogService::instance().top();
    return top ? top->title() : QString();
}

// An item by name among the visual descendants of `root` (delegates are not
// QObject children of their view).
QQuickItem *itemIn(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    const auto children = root->childItems();
    // Depth first, in child order: the first match wins, so a name used twice yields the earlier
    // branch.
    for (QQuickItem *child : children) {
        if (QQuickItem *found = itemIn(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each of its data rows. The
// DownloadScreenState in most tests is a local variable, so it is gone by the time cleanup()
// removes the controller it was bound to.
class TestDownloadsScreen : public QObject
{
    Q_OBJECT

private:
    testsupport::LocalBackend m_backend;
    // Members are destroyed in reverse order of declaration. The client and the rig are both given
    // this manager as a bare pointer, so it has to stay declared above them.
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<backend::SupabaseClient> m_client;
    std::unique_ptr<ShellWindow> m_shell;
    std::unique_ptr<ControllerRig> m_rig;
    // Counts the rigs made so far. It names each one's folder (r1, r2 and so on), so a test does
    // not start with the files and records of the one before.
    int m_round = 0;

    // Replaces the rig and its registered controller. The old controller goes first, because it
    // was given bare pointers to the old rig's downloader and clock; destroying the rig before it
    // would leave those dangling. The default of four parallel transfers lets the jobs of most
    // tests run side by side, and a test that needs a queue passes 1.
    DownloadController &controller(int maxParallel = 4)
    {
        Registry::global().remove<DownloadController>();
        m_rig.reset();
        m_rig = std::make_unique<ControllerRig>(m_network.get(),
                                                testsupport::testDataDir() + QStringLiteral("/r%1").arg(++m_round),
                                                maxParallel);
        ControllerRig *rig = m_rig.get();
        DownloadController *made = Registry::global().put<DownloadController>([rig] {
            DownloadController::Dependencies dependencies;
            dependencies.downloader = rig->downloader.get();
            dependencies.downloadFolder = rig->folder;
            dependencies.clock = &rig->clock;
            return std::make_unique<DownloadController>(dependencies);
        });
        // The rig only borrows this pointer, as the controller belongs to the registry. Wherever
        // the controller is removed, the rig is therefore reset straight afterwards.
        rig->controller = made;
        return *made;
    }

    // Joins with a plain slash, so `name` is given without a leading one.
    QString link(const QString &name) const { return m_backend.mediaUrl().toString() + QLatin1Char('/') + name; }

    // A film started through the engine's starter; its id.
    QString startFilm(const QString &title, const QString &file)
    {
        // Drives the coroutine to its end before going on, so the caller has the id at once
        // although the transfer itself goes on in the background. The title becomes the job's name
        // with the file's extension: "Long" from film.mp4 is reported as "Long.mp4".
        const std::optional<QString> id = backendtest::run(download_video::startDownload(
                { { "title", title }, { "video_link", link(file) }, { "overview", "An evening out in the city." },
                  { "date", "2024-05-01" }, { "rating", "7.8" }, { "genres", QVariantList { "Drama", "Comedy" } } }));
        // A start that yields no id becomes an empty string, which no test should take for a job.
        return id.value_or(QString());
    }

    // Builds a series of one season with one episode and starts it by position: the two zeros are
    // list indexes, not the numbers shown. Season index 0 and order 5 give the "S01E05 - Pilot"
    // that bothSectionsAtEachWidth() expects.
    QString startEpisode(const QString &series, const QString &episode, const QString &file)
    {
        const QVariantMap one { { "title", episode }, { "video_link", link(file) }, { "order", 5 }, { "published", true } };
        const QVariantMap season { { "episodes", QVariantList { one } } };
        const std::optional<QString> id = backendtest::run(download_video::startEpisodeDownload(
                { { "title", series }, { "seasons", QVariantList { season } } }, 0, 0));
        return id.value_or(QString());
    }

    // Reads the controller's copy of the status, not the downloader's record. The two can differ
    // until a report or refreshTasks() brings them together, which
    // backoffKeepsTheDownloadersStatus() relies on.
    DownloadJobStatus statusOf(const QString &id) const { return mirroredStatus(*m_rig->controller, id); }

    // Waits on the controller's copy, so it needs a controller that is listening: either a started
    // state or a call to handleUpdateListener(). Without one, the downloader's record has to be
    // polled instead.
    bool completes(const QString &id) const
    {
        return waitUntil([&] { return statusOf(id) == DownloadJobStatus::complete; }, 20000);
    }

    // Dereferences the record without a check, so the job must still be known to the downloader.
    // Take the path before deleting the job if it is needed afterwards.
    QString fileOf(const QString &id) const
    {
        return m_rig->downloader->filePath(*m_rig->downloader->record(id));
    }

    // A key press as the keyboard sends it; `repeat` marks an auto-repeat.
    void sendKey(int key, bool repeat = false)
    {
        // Events are delivered with sendEvent, which returns after they are handled, so a test may
        // check the outcome on its next line. Press and release carry the same repeat flag.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
        QGuiApplication::sendEvent(m_shell->window(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
        QGuiApplication::sendEvent(m_shell->window(), &release);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The backend has to be up first, since the client below is built from its address and
        // key.
        QVERIFY(startBackend(m_backend));
        m_network = std::make_unique<QNetworkAccessManager>();
        m_client = std::make_unique<backend::SupabaseClient>(m_backend.baseUrl(), m_backend.anonKey(), m_network.get(),
                                                             testsupport::testDataDir() + QStringLiteral("/session.json"));
        m_shell = std::make_unique<ShellWindow>();
        // The media-server credentials come through the registered gateway's client.
        Registry::global().put<EdgeProvider>([this] { return std::make_unique<EdgeProvider>(m_client.get()); });
        // Two sizes for two purposes: the 64 KiB file is there to finish quickly, while the 2 MiB
        // one, 32 times as large, can be held back by a throttle long enough to be caught running,
        // paused or cancelled.
        writeMediaFile(QStringLiteral("tiny.mp4"), 64 * 1024, 1);
        writeMediaFile(QStringLiteral("film.mp4"), 2 * 1024 * 1024, 2);
    }

    void cleanupTestCase()
    {
        // The same order as in controller(): the controller, then the rig it points into. The
        // window goes last of the three.
        Registry::global().remove<DownloadController>();
        m_rig.reset();
        m_shell.reset();
    }

    // Runs before every data row. The credentials, dialogs and snack bars are shared by the whole
    // process, so leftovers would mislead the next test: an old message could satisfy
    // snackBarSays(), and cached credentials would hide whether a resume fetched its own.
    void init()
    {
        // The screen's views bind without a warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/qt/qml/RudavizEzArizi/screens/(downloads|personalize/Download)")));
        Constants::clearCachedCredentials();
        DialogService::instance().clear();
        SnackBarQueue::titled().clear();
        SnackBarQueue::messenger().clear();
    }

    // Also runs after a test that stopped at a failed check, so a throttle set there does not slow
    // the next one. The window closes before the controller is removed, because the pages in it
    // work on that controller.
    void cleanup()
    {
        QVERIFY(m_backend.setMediaThrottle(0));
        m_shell->close();
        // reset() and defineRoutes() go together, here and in the offline player test, so that the
        // next test starts with an empty stack and its routes in place.
        Navigator::instance().reset();
        RudavizEZAriziAppState::defineRoutes();
        Registry::global().remove<DownloadController>();
        m_rig.reset();
    }

    void itemTexts_data()
    {
        QTest::addColumn<QString>("metaData");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("episodeLine");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<QString>("overview");
        // Both numbers are padded to two digits: season 1 and episode 5 become "S01E05", followed
        // by the episode's own title. The series title takes the place of the job's name.
        QTest::newRow("episode") << R"({"seriesTitle":"Show","episodeTitle":"Pilot","seasonNumber":1,"episodeNumber":5})"
                                 << "Show" << "S01E05 - Pilot" << "" << "";
        // With neither a series nor a content title, the heading falls back to the job's display
        // name, which itemTexts() sets to "name.mp4".
        QTest::newRow("film without a content title") << R"({"overview":"Night."})" << "name.mp4" << "" << "" << "Night.";
        QTest::newRow("quality named videoQuality first") << R"({"videoQuality":"hd","quality":"sd","contentTitle":"Film"})"
                                                          << "Film" << "" << "hd" << "";
        // A number where a text belongs ends the reading: what came before stays.
        QTest::newRow("wrong type stops the reading") << R"({"overview":"Kept","seriesTitle":7,"contentTitle":"Lost"})"
                                                      << "name.mp4" << "" << "" << "Kept";
        // Valid JSON of the wrong shape and, in the next row, an empty text both read as empty
        // metadata rather than an error, so the row still has its file name as a title.
        QTest::newRow("not an object") << R"(["contentTitle"])" << "name.mp4" << "" << "" << "";
        QTest::newRow("empty") << "" << "name.mp4" << "" << "" << "";
    }

    void itemTexts()
    {
        QFETCH(QString, metaData);
        QFETCH(QString, title);
        QFETCH(QString, episodeLine);
        QFETCH(QString, quality);
        QFETCH(QString, overview);
        DownloadJob job;
        job.displayName = QStringLiteral("name.mp4");
        // Reading and formatting need neither a controller nor a screen: the text is parsed once
        // and the functions below work on the result and a bare job.
        const DownloadItemMetadata meta = DownloadItemMetadata::read(metaData);
        QCOMPARE(downloaditem::title(job, meta), title);
        QCOMPARE(downloaditem::episodeLine(meta), episodeLine);
        QCOMPARE(meta.quality, quality);
        QCOMPARE(meta.overview, overview);
    }

    void percentNeverNegative_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("arc");
        QTest::newRow("half") << 0.5 << int(DownloadJobStatus::running) << "50%" << 0.5;
        QTest::newRow("cut, not rounded") << 0.374 << int(DownloadJobStatus::running) << "37%" << 0.374;
        // In doubles 0.29 * 100 comes out slightly below 29, so simply cutting off the fraction
        // would show 28%.
        QTest::newRow("29 stays 29") << 0.29 << int(DownloadJobStatus::running) << "29%" << 0.29;
        // The progress value doubles as a code for states that have no percentage. Such a code
        // must come out as a word, and the ring must be empty rather than drawn from the code
        // itself.
        QTest::newRow("paused code") << downloadprogress::kPaused << int(DownloadJobStatus::paused) << "Paused" << 0.0;
        QTest::newRow("failed code") << downloadprogress::kFailed << int(DownloadJobStatus::failed) << "Failed" << 0.0;
    }

    void percentNeverNegative()
    {
        QFETCH(double, progress);
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(double, arc);
        QCOMPARE(downloaditem::percentText(progress, DownloadJobStatus(status)), text);
        QCOMPARE(downloaditem::ringFraction(progress), arc);
    }

    // Progress, speed, time left and size arrive as changed roles of the
    // row; the list is never reset, and the finished job moves to the
    // completed section.
    void liveFiguresUpdateRowsInPlace()
    {
        controller();
        DownloadScreenState state;
        state.setController(m_rig->controller);
        state.start();
        // Both spies are attached before the first job exists, so the final count of zero resets
        // covers the row's arrival, its progress and its move between sections.
        QSignalSpy resets(state.all(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(state.all(), &QAbstractItemModel::dataChanged);
        QVERIFY(m_backend.setMediaThrottle(512 * 1024));
        const QString id = startFilm(QStringLiteral("Evening"), QStringLiteral("film.mp4"));
        QVERIFY(!id.isEmpty());
        // The row is expected as soon as the start has returned, without a wait.
        QCOMPARE(state.ongoing()->count(), 1);
        // The rig's clock moves only when told: a second per look.
        QVERIFY(waitUntil([&] {
            m_rig->clock.advance(std::chrono::seconds(1));
            return !state.ongoing()->value(0, DownloadSectionModel::SpeedTextRole).toString().isEmpty()
                    && !state.ongoing()->value(0, DownloadSectionModel::EtaTextRole).toString().isEmpty();
        }, 15000));
        // 2 * 1024 * 1024 bytes read as "2.0 MB", so a megabyte counts 1024 * 1024 bytes here.
        QCOMPARE(state.ongoing()->value(0, DownloadSectionModel::SizeTextRole).toString(), QStringLiteral("2.0 MB"));
        QVERIFY(state.ongoing()->value(0, DownloadSectionModel::ProgressRole).toDouble() > 0);
        QCOMPARE(state.ongoing()->value(0, DownloadSectionModel::TitleRole).toString(), QStringLiteral("Evening"));
        QVERIFY(state.ongoing()->value(0, DownloadSectionModel::PercentTextRole).toString().endsWith(QLatin1Char('%')));
        // A figure changes its own roles only.
        bool figureOnly = false;
        for (const QList<QVariant> &change : std::as_const(changes)) {
            // The third argument of dataChanged is the list of changed roles. One change that
            // carries progress without the title is enough to show that figures are not sent as
            // whole-row updates.
            const auto roles = change.at(2).value<QList<int>>();
            if (roles.contains(DownloadSectionModel::ProgressRole) && !roles.contains(DownloadSectionModel::TitleRole))
                figureOnly = true;
        }
        QVERIFY(figureOnly);
        QVERIFY(m_backend.setMediaThrottle(0));
        QVERIFY(completes(id));
        // completes() looks at the controller, while this looks at the section model the view
        // reads, which gets a short wait of its own.
        QVERIFY(waitUntil([&] { return state.completed()->count() == 1; }, 5000));
        QCOMPARE(state.ongoing()->count(), 0);
        // The unsectioned model still has its one row: finishing moves the job between sections
        // without removing it from the whole list.
        QCOMPARE(state.all()->count(), 1);
        QCOMPARE(resets.count(), 0);
    }

    // One press on a running download asks before its transfer is thrown away.
    void tappingARunningDownloadAsksFirst()
    {
        controller();
        DownloadScreenState state;
        state.setController(m_rig->controller);
        state.start();
        // Slowed before the start, so that the transfer is still running when both questions are
        // asked.
        QVERIFY(m_backend.setMediaThrottle(64 * 1024));
        const QString id = startFilm(QStringLiteral("Long"), QStringLiteral("film.mp4"));
        QVERIFY(waitUntil([&] { return statusOf(id) == DownloadJobStatus::running; }, 10000));

        state.startDownloadAction(id);
        QCOMPARE(topDialogTitle(), QStringLiteral("Cancel download?"));
        QVERIFY(testsupport::pressDialogButton(QStringLiteral("No")));
        // A wrongly started cancel would take a moment to show, so the status is checked only
        // after some time has passed.
        QTest::qWait(300);
        QCOMPARE(statusOf(id), DownloadJobStatus::running);

        state.startDownloadAction(id);
        QVERIFY(testsupport::pressDialogButton(QStringLiteral("Yes")));
        QVERIFY(waitUntil([&] { return statusOf(id) == DownloadJobStatus::canceled; }, 10000));
        QVERIFY(waitUntil([] { return snackBarSays(QStringLiteral("Canceled Long.mp4")); }, 5000));
        // Cancelling keeps the record, which is why it can be dereferenced here, but the partly
        // written file must be gone.
        QVERIFY(!QFile::exists(BackgroundDownloader::partialPath(*m_rig->downloader->record(id))));
    }

    // Deleting stops a transfer still running and frees its space; a
    // finished file goes too.
    void deleteCancelsTheTransferAndRemovesTheFile()
    {
        controller();
        DownloadScreenState state;
        state.setController(m_rig->controller);
        state.start();
        const QString done = startFilm(QStringLiteral("Done"), QStringLiteral("tiny.mp4"));
        QVERIFY(completes(done));
        // The path is taken now because fileOf() needs the record, which the deletion removes.
        const QString donePath = fileOf(done);
        QVERIFY(QFile::exists(donePath));

        QVERIFY(m_backend.setMediaThrottle(64 * 1024));
        const QString running = startFilm(QStringLiteral("Running"), QStringLiteral("film.mp4"));
        QVERIFY(waitUntil([&] { return statusOf(running) == DownloadJobStatus::running; }, 10000));
        // A copy of the record, so that its paths can still be worked out after the downloader has
        // forgotten the job.
        const DownloadJob job = *m_rig->downloader->record(running);
        // The partial file has to be seen first; otherwise the check that it is gone would also
        // pass for a file that was never written.
        QVERIFY(waitUntil([&] { return QFile::exists(BackgroundDownloader::partialPath(job)); }, 10000));

        backendtest::run(state.deleteTask(running));
        backendtest::run(state.deleteTask(done));
        QVERIFY(!m_rig->downloader->record(running));
        QVERIFY(!m_rig->downloader->record(done));
        // The record's absence alone would not show that the transfer stopped, so the downloader's
        // count of live transfers is checked as well.
        QCOMPARE(m_rig->downloader->runningTransfers(), 0);
        QVERIFY(!QFile::exists(BackgroundDownloader::partialPath(job)));
        QVERIFY(!QFile::exists(job.filePath()));
        QVERIFY(!QFile::exists(donePath));
        QCOMPARE(state.all()->count(), 0);
    }

    // A paused download resumes through the controller with credentials
    // fetched anew (the stored job has none) and finishes whole.
    void resumeTakesFreshCredentials()
    {
        controller();
        DownloadScreenState state;
        state.setController(m_rig->controller);
        state.start();
        QVERIFY(m_backend.setMediaThrottle(128 * 1024));
        const QString id = startFilm(QStringLiteral("Paused"), QStringLiteral("film.mp4"));
        QVERIFY(waitUntil([&] { return statusOf(id) == DownloadJobStatus::running; }, 10000));
        QVERIFY(backendtest::run(m_rig->controller->pauseTask(id)));
        QVERIFY(waitUntil([&] { return statusOf(id) == DownloadJobStatus::paused; }, 10000));
        // Emptied between pause and resume, so that credentials found in the cache afterwards can
        // only have been fetched since the pause.
        Constants::clearCachedCredentials();
        QVERIFY(m_backend.setMediaThrottle(0));

        state.startDownloadAction(id);
        QVERIFY(waitUntil([] { return snackBarSays(QStringLiteral("Resumed Paused.mp4")); }, 10000));
        QVERIFY(Constants::cachedCredentials.has_value()); // fetched for the resume
        QVERIFY(completes(id));
        // Compares the whole file with its source: bytes missing or written twice where the
        // resumed part joins the first would change the hash.
        QCOMPARE(sha256(fileOf(id)), sha256(mediaFolder() + QStringLiteral("/film.mp4")));
    }

    // The downloader will not resume a job it holds as finished: the
    // back-off waits 2, 4, 6 and 8 s between its five tries and the list
    // keeps the downloader's own status, never one guessed from the answer.
    void backoffKeepsTheDownloadersStatus()
    {
        DownloadController &downloads = controller();
        DownloadScreenState state;
        state.setController(&downloads); // no listener: reports wait
        state.setClock(&m_rig->clock);
        const QString id = startFilm(QStringLiteral("Finished"), QStringLiteral("tiny.mp4"));
        // With no listener the controller's copy does not follow the transfer, so the downloader's
        // own record is polled.
        QVERIFY(waitUntil([&] { return m_rig->downloader->record(id)->status == DownloadJobStatus::complete; }, 10000));
        // Sets up the disagreement: the record is marked failed, refreshTasks() copies that into
        // the controller, and the record is then put back to complete. The list now offers a
        // resume for a job the downloader considers finished.
        QVERIFY(m_rig->downloader->updateRecordStatus(id, DownloadJobStatus::failed));
        backendtest::run(downloads.refreshTasks());
        QCOMPARE(statusOf(id), DownloadJobStatus::failed);
        QVERIFY(m_rig->downloader->updateRecordStatus(id, DownloadJobStatus::complete));

        state.startDownloadAction(id);
        QVERIFY(waitUntil([] { return snackBarSays(QStringLiteral("Failed to resume Finished.mp4")); }, 5000));
        // The sleeps are recorded by the rig's clock, so the test can compare the full 20 s of
        // back-off without spending that long. Both conditions are needed, as the list has to come
        // back from failed to complete too.
        QVERIFY(waitUntil([&] { return m_rig->clock.sleeps.size() == 4 && statusOf(id) == DownloadJobStatus::complete; },
                          10000));
        QCOMPARE(m_rig->clock.sleeps, (QList<qint64> { 2000, 4000, 6000, 8000 }));
        // Leaves time for a late write to the record, which would replace the complete status
        // checked next.
        QTest::qWait(100);
        QCOMPARE(m_rig->downloader->record(id)->status, DownloadJobStatus::complete);
        QCOMPARE(state.completed()->count(), 1);
    }

    void aFinishedFileOpensInTheOfflinePlayer_data()
    {
        QTest::addColumn<QString>("renameTo"); // empty: left where it landed
        QTest::addColumn<bool>("opens");
        QTest::newRow("at its path") << "" << true;
        // The job is called "Holiday Special.mp4", so the moved file is found by the word
        // "Holiday" that the two names share; "other.mp4" in the next row shares no such word.
        QTest::newRow("moved, found by a word of its name") << "Holiday copy.mp4" << true;
        QTest::newRow("moved, no word matches") << "other.mp4" << false;
    }

    void aFinishedFileOpensInTheOfflinePlayer()
    {
        QFETCH(QString, renameTo);
        QFETCH(bool, opens);
        controller();
        DownloadScreenState state;
        state.setController(m_rig->controller);
        state.start();
        const QString id = startFilm(QStringLiteral("Holiday Special"), QStringLiteral("tiny.mp4"));
        QVERIFY(completes(id));
        QString expected = fileOf(id);
        if (!renameTo.isEmpty()) {
            // The file is renamed within its own folder, so the stored path leads nowhere while
            // the search still has something to find.
            const QString moved = QFileInfo(expected).dir().filePath(renameTo);
            QVERIFY(QFile::rename(expected, moved));
            expected = moved;
        }
        // Starts from an empty stack, so that the current route below can only come from this
        // call.
        Navigator::instance().reset();
        RudavizEZAriziAppState::defineRoutes();
        QCOMPARE(state.startVideoPlayer(*m_rig->controller->task(id)), opens);
        if (opens) {
            QCOMPARE(currentRoute(), Routes::OfflinePlayer);
            const QVariantMap item = Navigator::instance().current()->arguments().toMap();
            // The player is given the job's display name, extension included, and a plain absolute
            // path to the file that was found, not the path first recorded.
            QCOMPARE(item.value("title").toString(), QStringLiteral("Holiday Special.mp4"));
            QCOMPARE(item.value("url").toString(), QFileInfo(expected).absoluteFilePath());
        } else {
            QCOMPARE(topDialogTitle(), QStringLiteral("Error"));
            QCOMPARE(DialogService::instance().top()->message(), QStringLiteral("Failed to find downloaded content."));
        }
    }

    // Select All, then unticking each: selection mode ends with the last.
    void selectionFollowsTheTicks()
    {
        controller();
        DownloadScreenState state;
        state.setController(m_rig->controller);
        state.start();
        QStringList ids;
        for (const char *title : { "One", "Two", "Three" }) {
            ids.append(startFilm(QLatin1String(title), QStringLiteral("tiny.mp4")));
            QVERIFY(completes(ids.last()));
        }
        state.toggleSelectionMode(true);
        // Entering selection mode this way ticks every task at once, so the three toggles below
        // count down from 3 to 0.
        QCOMPARE(state.selectedCount(), 3);
        QVERIFY(state.allSelected());
        QVERIFY(state.menuEntries(ids.first()).isEmpty());
        state.startDownloadAction(ids.at(0)); // a tap toggles in selection mode
        state.toggleTaskSelection(ids.at(1));
        QVERIFY(state.isSelectionMode());
        state.toggleTaskSelection(ids.at(2));
        QVERIFY(!state.isSelectionMode());
        QCOMPARE(state.selectedCount(), 0);
        // No page was pushed in this test, so an empty route shows that the tap ticked the row and
        // did not open the player.
        QCOMPARE(currentRoute(), QString());
    }

    // What a view reads when told the tasks changed is the count at that
    // moment: the action row shows as soon as there is a task.
    void theTaskCountIsCurrentWhenAnnounced()
    {
        controller();
        DownloadScreenState state;
        state.setController(m_rig->controller);
        state.start();
        QList<int> announced;
        // The count is read inside the handler, as a view would read it. Reading it after the
        // signal would hide an announcement sent before the count was up to date.
        connect(&state, &DownloadScreenState::tasksChanged, &state,
                [&] { announced.append(state.taskCount()); });
        QVERIFY(m_backend.setMediaThrottle(64 * 1024));
        const QString id = startFilm(QStringLiteral("Counted"), QStringLiteral("film.mp4"));
        // While it is still downloading, the last announcement counts it.
        QTRY_VERIFY(m_rig->controller->tasks().size() == 1 && !announced.isEmpty());
        // Gives later announcements time to arrive, since it is the last one that must carry the
        // right count.
        QTest::qWait(200);
        QCOMPARE(announced.last(), 1);
        QVERIFY(m_backend.setMediaThrottle(0));
        QVERIFY(completes(id));
    }

    // The menu offers what the status allows; the queue can be reordered
    // only while another job waits too.
    void theMenuFollowsTheStatus()
    {
        // A single transfer slot fixes the roles: "Done" finishes, "Running" then holds the slot,
        // and "First" and "Second" have to wait behind it.
        controller(1);
        DownloadScreenState state;
        state.setController(m_rig->controller);
        state.start();
        const QString done = startFilm(QStringLiteral("Done"), QStringLiteral("tiny.mp4"));
        QVERIFY(completes(done));
        QVERIFY(m_backend.setMediaThrottle(32 * 1024));
        const QString running = startFilm(QStringLiteral("Running"), QStringLiteral("film.mp4"));
        QVERIFY(waitUntil([&] { return statusOf(running) == DownloadJobStatus::running; }, 10000));
        const QString first = startFilm(QStringLiteral("First"), QStringLiteral("film.mp4"));
        const auto actions = [&state](const QString &id) {
            QStringList names;
            for (const QVariant &entry : state.menuEntries(id))
                names.append(entry.toMap().value("action").toString());
            return names;
        };
        QCOMPARE(actions(done), (QStringList { "delete", "play", "gallery" }));
        QCOMPARE(actions(running), (QStringList { "delete", "cancel" }));
        QCOMPARE(actions(first), (QStringList { "delete", "cancel" }));
        const QString second = startFilm(QStringLiteral("Second"), QStringLiteral("film.mp4"));
        // The same job as two checks above: queueing a second waiting job is what adds "top" and
        // "bottom", although nothing about "First" itself has changed.
        QCOMPARE(actions(first), (QStringList { "delete", "cancel", "top", "bottom" }));

        state.chooseMenuEntry(second, QStringLiteral("top"));
        // After "top" the chosen job leads the controller's whole list, ahead even of the one that
        // is running.
        QVERIFY(waitUntil([&] { return m_rig->controller->tasks().first().taskId == second; }, 2000));
        QCOMPARE(state.ongoing()->taskIdAt(0), second);
        // The menu's Cancel is itself the confirmation.
        state.chooseMenuEntry(running, QStringLiteral("cancel"));
        QVERIFY(waitUntil([&] { return statusOf(running) == DownloadJobStatus::canceled; }, 5000));
        QCOMPARE(DialogService::instance().top(), nullptr);
    }

    void deletingTheSelection_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("told");
        QTest::newRow("one") << 1 << "Are you sure you want to delete 1 selected download?" << "Deleted 1 selected download";
        QTest::newRow("two") << 2 << "Are you sure you want to delete 2 selected downloads?" << "Deleted 2 selected downloads";
    }

    void deletingTheSelection()
    {
        QFETCH(int, count);
        QFETCH(QString, question);
        QFETCH(QString, told);
        controller();
        DownloadScreenState state;
        state.setController(m_rig->controller);
        state.start();
        QStringList ids;
        QStringList files;
        for (int i = 0; i < 3; ++i) {
            ids.append(startFilm(QStringLiteral("Film %1").arg(i), QStringLiteral("tiny.mp4")));
            QVERIFY(completes(ids.last()));
            files.append(fileOf(ids.last()));
        }
        // Ticking rows one by one enters selection mode by itself. With count 2, films 0 and 1 are
        // ticked and film 2 stays.
        for (int i = 0; i < count; ++i)
            state.toggleTaskSelection(ids.at(i));
        state.showDeleteSelectedDialog();
        QCOMPARE(topDialogTitle(), QStringLiteral("Delete Selected Downloads"));
        QCOMPARE(DialogService::instance().top()->message(), question);
        QVERIFY(testsupport::pressDialogButton(QStringLiteral("Delete")));
        // Looked at right after the press, as the highlight lasts only while the deletion is under
        // way; it must be cleared again once the dialog has gone.
        QCOMPARE(state.highlightedButton(), QStringLiteral("delete-selected"));
        QVERIFY(waitUntil([&] { return snackBarSays(told); }, 5000));
        QVERIFY(waitUntil([] { return DialogService::instance().top() == nullptr; }, 2000));
        QCOMPARE(state.highlightedButton(), QString());
        QVERIFY(!state.isSelectionMode());
        QCOMPARE(state.all()->count(), 3 - count);
        // Only the ticked files may disappear: for count 2, files 0 and 1 are gone and file 2, the
        // first with i >= count, is still there.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(QFile::exists(files.at(i)), i >= count);
    }

    // Only what applies is offered: with nothing finished, only the ongoing
    // downloads can be cleared, and clearing them stops their transfers.
    void clearingOffersOnlyWhatApplies()
    {
        controller();
        DownloadScreenState state;
        state.setController(m_rig->controller);
        state.start();
        QVERIFY(m_backend.setMediaThrottle(64 * 1024));
        const QString id = startFilm(QStringLiteral("Slow"), QStringLiteral("film.mp4"));
        QVERIFY(waitUntil([&] { return statusOf(id) == DownloadJobStatus::running; }, 10000));
        // Copied while the record exists, because the partial file's path is needed after the
        // clearing has removed it.
        const DownloadJob job = *m_rig->downloader->record(id);

        state.showClearAllDialog();
        QCOMPARE(topDialogTitle(), QStringLiteral("Clear Downloads"));
        QStringList labels;
        for (const DialogButton &button : DialogService::instance().top()->buttons())
            labels.append(button.label);
        // The exact list matters: with only a running job there is no button for completed
        // downloads.
        QCOMPARE(labels, (QStringList { "Clear Ongoing Downloads", "Cancel" }));
        QVERIFY(testsupport::pressDialogButton(QStringLiteral("Clear Ongoing Downloads")));
        QVERIFY(waitUntil([] { return snackBarSays(QStringLiteral("Cleared ongoing downloads")); }, 10000));
        QCOMPARE(state.all()->count(), 0);
        QCOMPARE(m_rig->downloader->runningTransfers(), 0);
        QVERIFY(!QFile::exists(BackgroundDownloader::partialPath(job)));
    }

    void saveAllWithNothingFinished()
    {
        controller();
        DownloadScreenState state;
        state.setController(m_rig->controller);
        state.start();
        // The dialog opens even with nothing to save and keeps its "Save All" button; pressing
        // that must end in a message and a closed dialog, not in a copy of nothing.
        state.showSaveAllToGalleryDialog();
        QCOMPARE(topDialogTitle(), QStringLiteral("Save All to Gallery"));
        QCOMPARE(DialogService::instance().top()->lead(), QStringLiteral("No completed downloads to save"));
        QVERIFY(testsupport::pressDialogButton(QStringLiteral("Save All")));
        QVERIFY(waitUntil([] { return snackBarSays(QStringLiteral("There are no completed downloads to save to gallery")); }, 5000));
        QVERIFY(waitUntil([] { return DialogService::instance().top() == nullptr; }, 2000));
    }

    // A batch of three where one file has gone: two copies, one failure,
    // the blocking indicator gone at the end and the selection emptied.
    void aBatchCopyCountsItsFailures()
    {
        controller();
        DownloadScreenState state;
        state.setController(m_rig->controller);
        state.start();
        QStringList ids;
        for (const char *title : { "Alpha", "Bravo", "Charlie" }) {
            ids.append(startFilm(QLatin1String(title), QStringLiteral("tiny.mp4")));
            QVERIFY(completes(ids.last()));
        }
        // Only the file goes, and its job stays complete. That is why the question still counts 3
        // downloads and the missing one turns up later as a failure.
        QVERIFY(QFile::remove(fileOf(ids.at(1))));
        state.toggleSelectionMode(true);
        // Started detached because the coroutine waits for the dialog's answer, which is given a
        // few lines further down. Running it to its end here would wait for a press that never
        // comes.
        startDetached(state.saveSelected(), QStringLiteral("test: save selected"));
        QVERIFY(waitUntil([] { return topDialogTitle() == QStringLiteral("Save to Gallery"); }, 2000));
        QCOMPARE(DialogService::instance().top()->message(), QStringLiteral("Save 3 completed downloads to gallery?"));
        QVERIFY(testsupport::pressDialogButton(QStringLiteral("Save")));
        QVERIFY(waitUntil([] { return snackBarSays(QStringLiteral("Saved 2 items to gallery (1 failed)")); }, 10000));
        // The missing file is reported in a bar of its own besides the summary, so both queues are
        // searched again.
        QVERIFY(snackBarSays(QStringLiteral("File Not Found")));
        QVERIFY(!state.isSaving());
        QVERIFY(!state.isSelectionMode());
        QVERIFY(QFile::exists(GallerySaverService::galleryFolder() + QStringLiteral("/Alpha.mp4")));
        QVERIFY(QFile::exists(GallerySaverService::galleryFolder() + QStringLiteral("/Charlie.mp4")));
    }

    // Both sections at a desktop and a phone width, with a transfer running,
    // one paused and two finished; the pictures go to DOWNLOADS_SCREENSHOT_DIR
    // when it is set.
    void bothSectionsAtEachWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("phone") << 400;
    }

    void bothSectionsAtEachWidth()
    {
        QFETCH(int, width);
        // No screen exists yet to start the listener, and completes() depends on it, so the
        // controller is told directly.
        controller().handleUpdateListener();
        const QString film = startFilm(QStringLiteral("Holiday Special"), QStringLiteral("tiny.mp4"));
        const QString episode = startEpisode(QStringLiteral("Kampala Nights"), QStringLiteral("Pilot"), QStringLiteral("tiny.mp4"));
        QVERIFY(completes(film));
        QVERIFY(completes(episode));
        // Set after the two small files have finished and before the two large ones start, so the
        // page has two rows in each section.
        QVERIFY(m_backend.setMediaThrottle(96 * 1024));
        const QString paused = startFilm(QStringLiteral("Rain Season"), QStringLiteral("film.mp4"));
        const QString running = startFilm(QStringLiteral("The Long Road"), QStringLiteral("film.mp4"));

        QVERIFY(m_shell->open(width, 800));
        QVERIFY(m_shell->pushShell());
        QVERIFY(Navigator::instance().pushNamed(Routes::Downloads, {}, RouteTransition::Instant));
        QVERIFY(waitUntil([&] { return m_shell->find(QStringLiteral("downloadsPage")) != nullptr; }, 5000));
        QQuickItem *page = m_shell->find(QStringLiteral("downloadsPage"));
        auto *state = page->findChild<DownloadScreenState *>();
        QVERIFY(state);
        QVERIFY(waitUntil([&] { return state->ongoing()->count() == 2 && state->completed()->count() == 2; }, 10000));
        // Paused once the screens have started (each resumes paused jobs).
        QVERIFY(waitUntil([&] { return statusOf(paused) == DownloadJobStatus::running; }, 10000));
        QVERIFY(backendtest::run(m_rig->controller->pauseTask(paused)));
        QVERIFY(waitUntil([&] { return statusOf(paused) == DownloadJobStatus::paused; }, 10000));
        QVERIFY(waitUntil([&] {
            m_rig->clock.advance(std::chrono::seconds(1));
            // The row is looked up by id on every pass, since its place among the ongoing jobs may
            // change while the figures come in.
            return !state->ongoing()->value(state->ongoing()->rowOf(running), DownloadSectionModel::EtaTextRole)
                            .toString().isEmpty();
        }, 15000));
        QCOMPARE(state->ongoing()->value(state->ongoing()->rowOf(paused), DownloadSectionModel::ChipTextRole).toString(),
                 QStringLiteral("Paused"));
        QCOMPARE(state->completed()->value(state->completed()->rowOf(episode), DownloadSectionModel::EpisodeLineRole).toString(),
                 QStringLiteral("S01E05 - Pilot"));
        QTest::qWait(1000); // the ring's animation
        QVERIFY(m_shell->waitForFrame());
        // Every item fits the window.
        QQuickItem *item = itemIn(page, QStringLiteral("downloadItem_") + running);
        QVERIFY(item);
        // Measured in scene coordinates, so offsets of every parent count. At width 400, for
        // example, the item's right edge may lie at 400 at most.
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        QVERIFY(box.left() >= 0 && box.right() <= width);
        // Without the variable the pictures land in the test data folder; the width in the name
        // keeps the two rows from overwriting each other.
        const QString folder = qEnvironmentVariableIsSet("DOWNLOADS_SCREENSHOT_DIR")
                ? qEnvironmentVariable("DOWNLOADS_SCREENSHOT_DIR")
                : testsupport::testDataDir();
        QDir().mkpath(folder);
        QVERIFY(m_shell->grab().save(QStringLiteral("%1/downloads_%2.png").arg(folder).arg(width)));
    }

    // The pushed screen by keys alone: the arrows walk the list and stop at
    // its ends, a held key moves once, Escape leaves selection mode without
    // closing the screen, the next Escape closes it, and Enter opens a
    // finished download.
    void workedByKeysAlone()
    {
        controller().handleUpdateListener();
        QStringList ids;
        for (const char *title : { "First", "Second" }) {
            ids.append(startFilm(QLatin1String(title), QStringLiteral("tiny.mp4")));
            QVERIFY(completes(ids.last()));
        }
        QVERIFY(m_shell->open(1280, 800));
        QVERIFY(m_shell->pushShell());
        QVERIFY(Navigator::instance().pushNamed(Routes::Downloads, {}, RouteTransition::Instant));
        QVERIFY(waitUntil([&] { return m_shell->find(QStringLiteral("downloadsPage")) != nullptr; }, 5000));
        QVERIFY(m_shell->waitForFrame());
        // The pushed page's own state (the shell's tab has one too).
        QQuickItem *page = m_shell->find(QStringLiteral("downloadsPage"));
        QVERIFY(page);
        auto *state = page->findChild<DownloadScreenState *>();
        QVERIFY(state);
        QVERIFY(waitUntil([&] { return state->taskCount() == 2; }, 5000));

        // With two downloads the valid positions are 0 and 1: Up at 0 and Down at 1 must leave the
        // index alone rather than wrap round.
        QCOMPARE(state->currentFocusIndex(), 0);
        sendKey(Qt::Key_Up);
        QCOMPARE(state->currentFocusIndex(), 0);
        sendKey(Qt::Key_Down);
        QCOMPARE(state->currentFocusIndex(), 1);
        sendKey(Qt::Key_Down);
        QCOMPARE(state->currentFocusIndex(), 1);
        sendKey(Qt::Key_Up);
        // The Up before this brought the index back to 0. Both events are marked as repeats, so
        // the index must not leave 0.
        sendKey(Qt::Key_Down, true); // a repeat of a held key
        sendKey(Qt::Key_Down, true);
        QCOMPARE(state->currentFocusIndex(), 0);

        state->toggleSelectionMode(true);
        sendKey(Qt::Key_Return); // in selection mode Enter ticks, it opens nothing
        QCOMPARE(state->selectedCount(), 1);
        QCOMPARE(currentRoute(), Routes::Downloads);
        sendKey(Qt::Key_Escape);
        QVERIFY(!state->isSelectionMode());
        // Stands for an Escape still held after it ended selection mode: its repeats must not
        // close the page as well.
        sendKey(Qt::Key_Escape, true);
        sendKey(Qt::Key_Escape, true);
        QCOMPARE(currentRoute(), Routes::Downloads);

        // The delete sheet's Delete: highlighted at once, acted on 100 ms later.
        state->confirmDeleteFromSheet(ids.at(1), QJSValue());
        QCOMPARE(state->highlightedButton(), QStringLiteral("confirm-delete"));
        QVERIFY(waitUntil([&] { return state->taskCount() == 1; }, 5000));
        QVERIFY(!m_rig->downloader->record(ids.at(1)));
        QCOMPARE(state->highlightedButton(), QString());
        // The second row is gone, so the index has to point at the one that remains; Enter below
        // opens whatever it points at.
        QCOMPARE(state->currentFocusIndex(), 0);
        QVERIFY(!m_rig->downloader->record(ids.at(1)));
        // Keys go to the item with active focus, so the page takes it back before Enter is sent,
        // and once more after the player has closed.
        page->forceActiveFocus();
        sendKey(Qt::Key_Return);
        QCOMPARE(currentRoute(), Routes::OfflinePlayer);
        // Compared with the remaining row's own name, so the test does not assume which of the two
        // films is listed first.
        QCOMPARE(Navigator::instance().current()->arguments().toMap().value("title").toString(),
                 state->all()->value(0, DownloadSectionModel::DisplayNameRole).toString());
        QVERIFY(Navigator::instance().maybePop());
        QVERIFY(waitUntil([] { return currentRoute() == Routes::Downloads; }, 5000));
        QVERIFY(m_shell->waitForFrame());
        page->forceActiveFocus();
        // Bars and dialogs left from the deletion are cleared, so that the Escape below is about
        // the page alone.
        SnackBarQueue::titled().clear();
        SnackBarQueue::messenger().clear();
        DialogService::instance().clear();
        sendKey(Qt::Key_Escape);
        QVERIFY(waitUntil([] { return currentRoute() == Routes::Shell; }, 5000));
    }
};

// The macro creates the application object before the suite, which the window and network manager
// made in initTestCase() need.
QTEST_MAIN(TestDownloadsScreen)
#include "tst_downloads_screen.moc"
