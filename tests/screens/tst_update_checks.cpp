/*
 * Sets the local back end's manifest, runs an update check and reads the outcome from the
 * MaintenanceController in the global registry, the Navigator's page stack and the number of
 * manifest requests. A check starts in one of three ways: by hand on an UpdateChecker, on the
 * checker's own period, or through UpdateService or the shell. The checker itself only signals
 * that an update is mandatory; openMandatoryUpdateOnRequest connects that signal to the page. The
 * back end serves the whole run while each test gets a new window, so init() has to restore the
 * manifest, the stall and the static switch before a test reads anything.
 */
#include "shell_fixture.h"
#include "waits.h"
#include "task_wait.h"

#include "controllers/maintenance_controller.h"
#include "local_backend.h"
#include "platform/navigator.h"
#include "platform/push_client.h"
#include "platform/registry.h"
#include "routes.h"
#include "screens/mandatory_update_route.h"
#include "screens/wrapper_state.h"
#include "services/app_settings.h"
#include "services/update_checker.h"
#include "services/update_service.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// A statically linked QML module is not registered unless something refers to its plugin class.
// This macro makes that reference, and without it the shell's QML types could not be imported.
Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

using namespace std::chrono_literals;

namespace {

struct Manifest
{
    QStringList supported { QStringLiteral("2.8.9") };
    bool maintenance = false;
    QStringList maintenanceVersions;

    // Wraps the fields in a top-level "desktop" object. The release notes are fixed here because
    // two tests look for "Faster start" in the arguments of the page or of the signal.
    QByteArray json() const
    {
        const QJsonObject platform {
            { QStringLiteral("versionSupportList"), QJsonArray::fromStringList(supported) },
            { QStringLiteral("maintenance"), maintenance },
            { QStringLiteral("maintenanceVersions"), QJsonArray::fromStringList(maintenanceVersions) },
            { QStringLiteral("releaseNotes"), QStringLiteral("Faster start") },
            { QStringLiteral("websiteUrl"), QStringLiteral("https://example.org/download") },
        };
        return QJsonDocument(QJsonObject { { QStringLiteral("desktop"), platform } }).toJson();
    }
};

const Manifest kRunning;
// Maintenance needs both the flag and the running version in the list. The flag alone is not
// enough, as the row "maintenance of other versions" shows.
const Manifest kInMaintenance { { QStringLiteral("2.8.9") }, true, { QStringLiteral("2.8.9") } };
const Manifest kUnsupported { { QStringLiteral("3.0.0") }, false, {} };
// Both findings at once: 2.8.9 is missing from the support list and is also under maintenance. It
// shows which of the two wins.
const Manifest kUnsupportedInMaintenance { { QStringLiteral("3.0.0") }, true, { QStringLiteral("2.8.9") } };

// Short enough for several background checks to run within the one or two seconds the tests wait.
constexpr auto kShortPeriod = 300ms;

} // namespace

// The update checks against the local back end's manifest: maintenance, the
// mandatory update page, push delivery, the switch that turns them off and
// the time-out.
class TestUpdateChecks : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase() and shared by the tests, so its manifest, stall and counters
    // carry over until init() sets them again.
    testsupport::LocalBackend backend;
    std::unique_ptr<ShellWindow> shell;

    // Looks the controller up at each call, so the fixture keeps no pointer from one window to the
    // next.
    MaintenanceController *maintenance() const
    {
        return Registry::global().find<MaintenanceController>();
    }
    // Counts requests since the reset in init(). Tests compare this number to tell a skipped check
    // from one that ran and found nothing new.
    int manifestRequests() const { return backend.requestCount(QStringLiteral("/update")); }

    // A window with one page on the stack, as after start-up.
    void openWithAPage()
    {
        // A QVERIFY that fails here returns from this helper and not from the test that called it,
        // though the test is still marked as failed.
        QVERIFY(shell->open(1280));
        Navigator::instance().replaceAllNamed(QStringLiteral("/movie-row/Drama"), {},
                                              RouteTransition::Instant);
        QVERIFY(shell->waitForFrame());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The back end must be up before init() can set a manifest on it. The version set next is
        // the one the manifests are compared with, so the 2.8.9 in the fixtures has to match it.
        QVERIFY(backend.start(testsupport::LocalBackend::Options {}));
        QCoreApplication::setApplicationVersion(QStringLiteral("2.8.9"));
    }

    void init()
    {
        // The switch is static and would otherwise stay off after checksOffMakeNoRequest(). The
        // stall is undone for the same reason.
        UpdateChecker::setChecksAllowed(true);
        QVERIFY(backend.setManifestStalled(false));
        QVERIFY(backend.setManifest(kRunning.json()));
        backend.resetRequestCounts();
        shell = std::make_unique<ShellWindow>();
        // The settings belong to the services of the window just made, so the address can only be
        // set after the window exists, and again for each test.
        shell->services().settings().manifestUrl = backend.manifestUrl().toString();
    }

    void cleanup()
    {
        // The service is a singleton that outlives the window. Disposing of it drops its checker,
        // so the next test starts with an uninitialized service and no background check left over.
        UpdateService::instance().dispose();
        shell.reset();
    }

    // The answer is about maintenance alone: the "windows section" row has no support list and
    // still gives true. That row also matches "2.8.9 " with its trailing space, and shows that
    // "windows" is read when "desktop" is absent.
    void maintenanceAnswer_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<bool>("answer");
        QTest::newRow("running") << kRunning.json() << false;
        QTest::newRow("in maintenance") << kInMaintenance.json() << true;
        QTest::newRow("maintenance of other versions")
                << Manifest { {}, true, { QStringLiteral("2.8.8") } }.json() << false;
        QTest::newRow("windows section")
                << QByteArray(R"({"windows":{"maintenance":true,"maintenanceVersions":["2.8.9 "]}})") << true;
        QTest::newRow("no platform section")
                << QByteArray(R"({"android":{"maintenance":true,"maintenanceVersions":["2.8.9"]}})") << false;
        // The top level must be an object. An array yields no platform section even if an item in
        // it has a "desktop" key, and the answer falls back to false.
        QTest::newRow("not an object") << QByteArray(R"([{"desktop":{}}])") << false;
        QTest::newRow("not JSON") << QByteArray("<html>") << false;
    }

    void maintenanceAnswer()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(bool, answer);
        QVERIFY(backend.setManifest(manifest));
        // Starts with maintenance on, so that a false answer which also wrote the state would be
        // noticed by the last line of the test.
        maintenance()->setMaintenanceState(true);
        UpdateChecker checker;
        openMandatoryUpdateOnRequest(checker);
        QCOMPARE(testsupport::awaitTask(checker.checkMaintenanceStatus()), answer);
        // A single request means that building the checker fetched nothing by itself.
        QCOMPARE(manifestRequests(), 1);
        // The answer changes nothing by itself.
        QVERIFY(maintenance()->isInMaintenance());
    }

    void backgroundCheckReportsMaintenanceChangesWithinOnePeriod()
    {
        openWithAPage();
        QVERIFY(backend.setManifest(kInMaintenance.json()));
        // Nothing calls this checker afterwards. Its own period of 300 ms drives the checks, so
        // the waits below depend on the event loop running.
        UpdateChecker checker(nullptr, kShortPeriod);
        openMandatoryUpdateOnRequest(checker);
        TRY_VERIFY_WITHIN(maintenance()->isInMaintenance(), 1000);
        // The same findings change nothing.
        QSignalSpy changes(maintenance(), &MaintenanceController::isInMaintenanceChanged);
        const int before = manifestRequests();
        // Waits for two more requests, so that the unchanged finding is handled again while the
        // spy listens.
        TRY_VERIFY_WITHIN(manifestRequests() >= before + 2, 2000);
        QCOMPARE(changes.count(), 0);
        // Out of maintenance, and no longer supported: maintenance off, then the page.
        QVERIFY(backend.setManifest(kUnsupported.json()));
        // The two changes are awaited in the order they are expected: the state goes off first,
        // because maintenance would hold the page back.
        TRY_VERIFY_WITHIN(!maintenance()->isInMaintenance(), 1000);
        TRY_COMPARE_WITHIN(ShellWindow::currentPage(), QStringLiteral("MandatoryUpdatePage.qml"), 1000);
    }

    // The full check, the background check and the shell's check share one
    // state: none of them keeps a finding of its own that could go stale.
    void everyCheckUpdatesTheOneMaintenanceState()
    {
        openWithAPage();
        QVERIFY(backend.setManifest(kInMaintenance.json()));
        // A period of one hour cannot elapse during the test, so the request counts and state
        // changes come from the calls made by hand.
        UpdateChecker checker(nullptr, 1h); // its background check is run by hand
        testsupport::awaitTask(checker.checkForUpdate());
        QVERIFY(maintenance()->isInMaintenance());
        // The full check reads the state it set: it is skipped now.
        const int before = manifestRequests();
        // A full check that finds maintenance already on returns without asking the back end.
        // Ending maintenance is therefore left to the background check, which is why the next step
        // uses that one.
        testsupport::awaitTask(checker.checkForUpdate());
        QCOMPARE(manifestRequests(), before);

        // Maintenance ends: the background check turns off what the full check turned on.
        QVERIFY(backend.setManifest(kRunning.json()));
        testsupport::awaitTask(checker.performBackgroundCheck());
        QVERIFY(!maintenance()->isInMaintenance());

        // The shell's check turns it off while the background check still
        // finds it on: the next background check turns it on again.
        QVERIFY(backend.setManifest(kInMaintenance.json()));
        testsupport::awaitTask(checker.performBackgroundCheck());
        QVERIFY(maintenance()->isInMaintenance());
        // Stands in for the shell's check by writing the shared state directly. If the checker
        // remembered its last finding as "on", it would see no change next time and leave the
        // state off.
        maintenance()->setMaintenanceState(false);
        testsupport::awaitTask(checker.performBackgroundCheck());
        QVERIFY(maintenance()->isInMaintenance());
        QVERIFY(!checker.updatePageShown());
    }

    void maintenanceHoldsTheUpdatePageBack()
    {
        openWithAPage();
        QVERIFY(backend.setManifest(kUnsupportedInMaintenance.json()));
        UpdateChecker checker(nullptr, kShortPeriod);
        openMandatoryUpdateOnRequest(checker);
        // Three requests show that the background check goes on during maintenance, so a page
        // opened by a later round would be seen here as well.
        TRY_VERIFY_WITHIN(manifestRequests() >= 3, 2000);
        QVERIFY(maintenance()->isInMaintenance());
        QCOMPARE(ShellWindow::currentPage(), QStringLiteral("MovieRowScreen.qml"));
        // The full check is skipped in maintenance.
        const int before = manifestRequests();
        // The result is not awaited, since waiting would give the 300 ms background check time to
        // add requests of its own and spoil the comparison below.
        checker.checkForUpdate();
        QVERIFY(!checker.updatePageShown());
        QCOMPARE(manifestRequests(), before);
    }

    // The stack is two pages deep before the check, so a depth of 1 afterwards proves that the
    // page replaced the stack and was not pushed onto it.
    void anUnsupportedVersionReplacesTheWholeStackOnce()
    {
        openWithAPage();
        Navigator::instance().pushNamed(QStringLiteral("/home-row/7"), {}, RouteTransition::Instant);
        QVERIFY(backend.setManifest(kUnsupported.json()));
        // Created after the set-up navigation, so it counts only what the update check causes.
        QSignalSpy operations(&Navigator::instance(), &Navigator::operation);
        UpdateChecker checker(nullptr, kShortPeriod);
        openMandatoryUpdateOnRequest(checker);
        TRY_COMPARE_WITHIN(ShellWindow::currentPage(), QStringLiteral("MandatoryUpdatePage.qml"), 1500);
        QCOMPARE(Navigator::instance().depth(), 1);
        // The release notes travel from the manifest through the checker's signal into the route
        // arguments, where the page can read them.
        QCOMPARE(Navigator::instance().current()->arguments()
                         .toMap().value(QStringLiteral("releaseNotes")).toString(),
                 QStringLiteral("Faster start"));
        // By the fourth request the check has met the unsupported version repeatedly, yet the
        // navigator must still have done a single operation.
        TRY_VERIFY_WITHIN(manifestRequests() >= 4, 2000);
        QCOMPARE(operations.count(), 1);
        QVERIFY(checker.updatePageShown());
        // Once shown, this checker's full check never runs again.
        const int before = manifestRequests();
        checker.checkForUpdate();
        QCOMPARE(manifestRequests(), before);
    }

    // Leaves openMandatoryUpdateOnRequest() out on purpose, so the signal has no receiver but the
    // spy. updatePageShown() stays false, which is what lets the second check ask again and bring
    // the count to 2.
    void aCheckerOnlyAsksForThePage()
    {
        openWithAPage();
        QVERIFY(backend.setManifest(kUnsupported.json()));
        UpdateChecker checker;
        QSignalSpy asked(&checker, &UpdateChecker::mandatoryUpdateRequired);
        testsupport::awaitTask(checker.checkForUpdate());
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().at(0).toMap().value(QStringLiteral("releaseNotes")).toString(),
                 QStringLiteral("Faster start"));
        // Nobody opened it: the stack stays, and the next check asks again.
        QTest::qWait(50);
        QCOMPARE(ShellWindow::currentPage(), QStringLiteral("MovieRowScreen.qml"));
        QVERIFY(!checker.updatePageShown());
        testsupport::awaitTask(checker.checkForUpdate());
        QCOMPARE(asked.count(), 2);
    }

    // The request is refused while the stack has no page, and the checker must not count it as
    // shown. The same checker then succeeds once a page is there, so an early check does not lose
    // the update page.
    void withoutAPageTheUpdatePageWaitsForALaterCheck()
    {
        QVERIFY(backend.setManifest(kUnsupported.json()));
        UpdateChecker checker;
        openMandatoryUpdateOnRequest(checker);
        testsupport::awaitTask(checker.checkForUpdate());
        QVERIFY(!checker.updatePageShown());
        openWithAPage();
        testsupport::awaitTask(checker.checkForUpdate());
        QVERIFY(checker.updatePageShown());
        QTRY_COMPARE(ShellWindow::currentPage(), QStringLiteral("MandatoryUpdatePage.qml"));
    }

    // Maintenance takes precedence: a version that is both unsupported and in maintenance gives
    // true for the state and false for the page.
    void fullCheck_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<bool>("inMaintenance");
        QTest::addColumn<bool>("page");
        QTest::newRow("running") << kRunning.json() << false << false;
        QTest::newRow("in maintenance") << kInMaintenance.json() << true << false;
        QTest::newRow("unsupported in maintenance") << kUnsupportedInMaintenance.json() << true << false;
        QTest::newRow("unsupported") << kUnsupported.json() << false << true;
        // The support list is compared after trimming, so "2.8.9 " supports 2.8.9 and must not
        // lead to the mandatory page.
        QTest::newRow("supported with a trailing space")
                << Manifest { { QStringLiteral("2.8.9 ") }, false, {} }.json() << false << false;
    }

    void fullCheck()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(bool, inMaintenance);
        QFETCH(bool, page);
        openWithAPage();
        QVERIFY(backend.setManifest(manifest));
        UpdateChecker checker;
        openMandatoryUpdateOnRequest(checker);
        testsupport::awaitTask(checker.checkForUpdate());
        QCOMPARE(maintenance()->isInMaintenance(), inMaintenance);
        QCOMPARE(checker.updatePageShown(), page);
        // Comparing the two truth values lets one line serve the rows with and without the page,
        // and the retry gives the page time to become current.
        QTRY_COMPARE(ShellWindow::currentPage() == QStringLiteral("MandatoryUpdatePage.qml"), page);
    }

    void pushDeliveryFollowsTheManifest_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<bool>("optedInBefore");
        QTest::addColumn<bool>("optedInAfter");
        // The push list is read even when the keys needed for the status are absent. A section
        // with nothing but this list still opts the client out.
        QTest::newRow("listed, without the required keys")
                << QByteArray(R"({"desktop":{"notificationsDisabledVersions":["2.8.9"]}})") << true << false;
        QTest::newRow("not listed") << QByteArray(R"({"desktop":{"notificationsDisabledVersions":[]}})")
                                    << false << true;
        // Without the key there is no decision, so both starting choices must come out unchanged.
        QTest::newRow("no key leaves it in") << kRunning.json() << true << true;
        QTest::newRow("no key leaves it out") << kRunning.json() << false << false;
    }

    void pushDeliveryFollowsTheManifest()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(bool, optedInBefore);
        QFETCH(bool, optedInAfter);
        openWithAPage();
        QVERIFY(backend.setManifest(manifest));
        // The push client is a singleton and keeps the choice of the row before, so each row sets
        // its own starting point.
        optedInBefore ? PushClient::instance().optIn() : PushClient::instance().optOut();
        // Turning maintenance on gives the unreadable manifests a state to leave alone. The
        // condition further down picks those rows by the missing word "maintenance".
        maintenance()->setMaintenanceState(true);
        UpdateChecker checker(nullptr, 1h);
        openMandatoryUpdateOnRequest(checker);
        // The background check, since the full check is skipped in maintenance.
        testsupport::awaitTask(checker.performBackgroundCheck());
        QCOMPARE(PushClient::instance().optedIn(), optedInAfter);
        // A manifest the check cannot read changes nothing else.
        if (!manifest.contains("maintenance"))
            QVERIFY(maintenance()->isInMaintenance());
        QVERIFY(!checker.updatePageShown());
    }

    // With the switch off each entry point has to stay quiet: the service does not initialize, the
    // shell's first check clears maintenance without asking, and a checker with its own period
    // sends nothing.
    void checksOffMakeNoRequest()
    {
        UpdateChecker::setChecksAllowed(false);
        QVERIFY(backend.setManifest(kUnsupportedInMaintenance.json()));
        UpdateService &service = UpdateService::instance();
        service.initialize();
        QVERIFY(!service.isInitialized());
        QVERIFY(!service.checker());
        // checkForUpdates() initializes the service by itself when checks are allowed, so this
        // second way in is tried as well.
        testsupport::awaitTask(service.checkForUpdates());
        QVERIFY(!service.isInitialized());

        maintenance()->setMaintenanceState(true);
        QVERIFY(shell->open(1280));
        QVERIFY(shell->pushShell()); // the first maintenance check answers at once
        QVERIFY(!maintenance()->isInMaintenance());
        UpdateChecker checker(nullptr, 100ms);
        openMandatoryUpdateOnRequest(checker);
        QCOMPARE(testsupport::awaitTask(checker.checkMaintenanceStatus()), false);
        testsupport::awaitTask(checker.checkForUpdate());
        // Waits five periods of the 100 ms checker, long enough for a background check to have
        // shown up in the request count.
        QTest::qWait(500);
        QCOMPARE(manifestRequests(), 0);
        QCOMPARE(ShellWindow::currentPage(), QStringLiteral("Wrapper.qml"));
    }

    void serviceKeepsOneChecker()
    {
        UpdateService &service = UpdateService::instance();
        service.initialize();
        QVERIFY(service.isInitialized());
        UpdateChecker *first = service.checker();
        QVERIFY(first);
        service.initialize();
        // A second initialize() must not replace the checker, because the shell and others may
        // still hold the first one.
        QCOMPARE(service.checker(), first);
        QCOMPARE(manifestRequests(), 0); // no check at once

        service.dispose();
        QVERIFY(!service.checker());
        QVERIFY(backend.setManifest(kInMaintenance.json()));
        // After dispose() this call has to build a new checker before it can check. The single
        // request counted below comes from the full check it then runs.
        testsupport::awaitTask(service.checkForUpdates());
        QVERIFY(service.isInitialized());
        QVERIFY(service.checker());
        QCOMPARE(manifestRequests(), 1);
        QVERIFY(maintenance()->isInMaintenance());
    }

    // The service is initialized before the window opens, so the shell finds a checker to share.
    // Without one it owns a checker itself, which tst_wrapper.cpp covers.
    void theShellUsesTheProcessChecker()
    {
        UpdateService &service = UpdateService::instance();
        service.initialize();
        QPointer<UpdateChecker> processChecker(service.checker());
        QVERIFY(shell->open(1280));
        QVERIFY(shell->pushShell());
        QPointer<WrapperState> first(shell->object<WrapperState>());
        QCOMPARE(first->updateChecker(), processChecker.data());
        QCOMPARE(first->findChildren<UpdateChecker *>().size(), 0);
        // Signing in again builds a new shell; it adds no checker either.
        QVERIFY(shell->pushShell());
        // The old shell is destroyed some time after it is replaced, hence the retry. The
        // service's checker must survive this, since the shell only borrows it.
        QTRY_VERIFY(!first);
        QVERIFY(processChecker);
        QCOMPARE(shell->object<WrapperState>()->updateChecker(), processChecker.data());
    }

    void theShellStartsWithAMaintenanceCheck()
    {
        QVERIFY(backend.setManifest(kInMaintenance.json()));
        QVERIFY(shell->open(1280));
        QVERIFY(shell->pushShell());
        QTRY_VERIFY(maintenance()->isInMaintenance());
        QCOMPARE(manifestRequests(), 1);
        // A later check that cannot read the manifest counts as not in maintenance.
        QVERIFY(backend.setManifest("{}"));
        auto *state = shell->object<WrapperState>();
        // The shell's check writes false when it gets no readable answer, whereas the background
        // check leaves the state as it is in that case.
        testsupport::awaitTask(state->checkMaintenanceStatus());
        QVERIFY(!maintenance()->isInMaintenance());
    }

    void anUnresponsiveManifestTimesOutAfterTenSeconds()
    {
        QVERIFY(backend.setManifestStalled(true));
        // Starts from maintenance so that the end of the test can tell a time-out that clears the
        // state from one that does nothing.
        maintenance()->setMaintenanceState(true);
        QVERIFY(shell->open(1280));
        QElapsedTimer clock;
        clock.start();
        Navigator::instance().replaceAllNamed(Routes::Shell, {}, RouteTransition::Instant);
        // The view does not exist until the shell page is built, so the pointer is tested before
        // its visibility on each retry.
        QTRY_VERIFY(shell->find(QStringLiteral("waitingView")) && shell->find(QStringLiteral("waitingView"))->isVisible());
        QTRY_COMPARE(shell->activeFocusItem(), shell->find(QStringLiteral("shellKeys")));
        // The keys work while the shell waits; the tab chosen is the one shown.
        shell->press(Qt::Key_Down);
        QTest::qWait(3000);
        QVERIFY(shell->find(QStringLiteral("waitingView"))->isVisible());
        TRY_VERIFY_WITHIN(!shell->find(QStringLiteral("waitingView"))->isVisible(), 12000);
        const qint64 waited = clock.elapsed();
        // The clock starts before the shell is opened, so the reading is the ten-second limit plus
        // start-up. Half a second is allowed below the limit and two and a half above it.
        QVERIFY2(waited >= 9500 && waited < 12500, qPrintable(QString::number(waited)));
        QVERIFY(!maintenance()->isInMaintenance());
        // Key_Down moved the selection from tab 0 to tab 1 while the waiting view was up, and that
        // choice must outlast the time-out.
        QCOMPARE(shell->object<WrapperState>()->selectedIndex(), 1);
        QVERIFY(shell->find(QStringLiteral("tab1"))->isVisible());
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and has
// no header for moc to read.
QTEST_MAIN(TestUpdateChecks)
#include "tst_update_checks.moc"
