/*
 * Feeds links to DeepLinkService and checks which routes the Navigator then holds. Each test calls
 * start, which rebuilds the services, the routes and the DeepLinkOpener for a chosen session
 * state, and then sets the stack by hand in place of the real screens. A link is expected to open
 * only with both a session and the shell in place; until then its id stays in the opener's waiting
 * list. The last test sends the link from a separate process.
 */
#include "app.h"
#include "task_wait.h"
#include "app_services.h"
#include "earlier_session.h"
#include "local_backend.h"
#include "backend/supabase_client.h"
#include "platform/app_links.h"
#include "platform/navigator.h"
#include "routes.h"
#include "screens/deep_link_route.h"
#include "services/app_settings.h"
#include "services/deep_link_service.h"
#include "test_folders.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <QCoro/QCoroTask>

#include <memory>

// When a linked title opens: never before the user is signed in, never under
// or over the splash or a sign-in screen; and a second start of the
// executable hands its link to the running one.
class TestDeepLinkOpening : public QObject
{
    Q_OBJECT

private:
    testsupport::LocalBackend backend;
    std::unique_ptr<AppServices> services;
    // Built on the auth object of the client in services, so it has to be destroyed first. Being
    // declared after services gives that order at destruction too.
    std::unique_ptr<DeepLinkOpener> opener;

    static QStringList names() { return Navigator::instance().names(); }

    void start(bool session)
    {
        // The stored session must be in place before connectBackEnd, because the client takes its
        // signed-in state from it; the comparison below confirms that it did.
        storeEarlierSession(session);
        services = std::make_unique<AppServices>();
        QVERIFY(services->openStores());
        services->settings().websiteUrl = QStringLiteral("https://rudavizezarizi.com");
        Navigator::instance().reset();
        RudavizEZAriziAppState::defineRoutes();
        services->connectBackEnd(backend.baseUrl(), backend.anonKey());
        QCOMPARE(services->client()->auth().hasSession(), session);
        opener = std::make_unique<DeepLinkOpener>(&services->client()->auth());
        DeepLinkService::initialize();
    }

    // Long enough for every queued reaction to a change of the stack.
    static void settle() { QTest::qWait(100); }

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("rudavizezarizi"));
        QVERIFY(backend.start());
    }

    // Runs after each test. The opener goes before the services whose auth object it was given,
    // and the routes are dropped while the services still exist.
    void cleanup()
    {
        opener.reset();
        DeepLinkService::dispose();
        AppLinks::instance().close();
        if (services)
            Navigator::instance().reset();
        services.reset();
    }

    void aLinkBeforeSignInWaitsForTheShell()
    {
        start(false);
        Navigator &navigator = Navigator::instance();
        navigator.replaceAllNamed(Routes::Splash);
        // The link arrives with neither a session nor the shell, so the splash and then both
        // sign-in screens must stay as they are.
        DeepLinkService::handleDeepLink(QStringLiteral("https://rudavizezarizi.com/movie/42?title=Heat"));
        settle();
        QCOMPARE(names(), QStringList { "/" });
        navigator.replaceNamed(Routes::Login);
        navigator.pushNamed(Routes::Signup);
        settle();
        QCOMPARE(names(), (QStringList { "/login", "/signup" }));
        // Takes the sign-up page off again, leaving the login page alone on the stack.
        navigator.maybePop();

        // Signed in, but the sign-in screen still shows.
        testsupport::awaitTask(services->client()->auth().signInWithPassword(backend.demoEmail(), backend.demoPassword()));
        QVERIFY(services->client()->auth().hasSession());
        settle();
        QCOMPARE(names(), QStringList { "/login" });

        // The shell is the last condition to be met. The waiting link then opens without being
        // sent again, its title parameter is not passed on as arguments, and the waiting list is
        // empty.
        navigator.replaceAllNamed(Routes::Shell);
        QTRY_COMPARE(names(), (QStringList { "/shell", "/movie-details/42" }));
        QVERIFY(Navigator::instance().current()->arguments().isNull());
        QVERIFY(opener->waiting().isEmpty());
    }

    // The reverse of the case above: the shell is there but the session is not. What waits is the
    // id 42, not the whole link.
    void aShellWithoutASessionStillWaits()
    {
        start(false);
        Navigator::instance().replaceAllNamed(Routes::Shell);
        DeepLinkService::handleDeepLink(QStringLiteral("rudavizezarizi://movie/42"));
        settle();
        QCOMPARE(names(), QStringList { "/shell" });
        QCOMPARE(opener->waiting(), QStringList { "42" });
    }

    void linksDuringTheSplashOpenOverTheShellInTheirOrder()
    {
        start(true);
        Navigator &navigator = Navigator::instance();
        navigator.replaceAllNamed(Routes::Splash);
        // The id is 7 even with a further path segment behind it. The link to the other host after
        // it is dropped, so 7 and 9 open in the order they came.
        DeepLinkService::handleDeepLink(QStringLiteral("https://rudavizezarizi.com/series/7/episodes"));
        DeepLinkService::handleDeepLink(QStringLiteral("https://elsewhere.example/movie/8"));
        DeepLinkService::handleDeepLink(QStringLiteral("rudavizezarizi://movie/9"));
        settle();
        QCOMPARE(names(), QStringList { "/" });
        navigator.replaceNamed(Routes::Shell);
        QTRY_COMPARE(names(), (QStringList { "/shell", "/movie-details/7", "/movie-details/9" }));
    }

    // A session alone is not enough either: the update page is not the shell, so the link has to
    // wait.
    void aLinkNeverOpensPastTheMandatoryUpdatePage()
    {
        start(true);
        Navigator::instance().replaceAllNamed(Routes::MandatoryUpdate);
        DeepLinkService::handleDeepLink(QStringLiteral("rudavizezarizi://movie/42"));
        settle();
        QCOMPARE(names(), QStringList { "/mandatory-update" });
        QCOMPARE(opener->waiting(), QStringList { "42" });
    }

    void aLinkInTheShellOpensAtOnce()
    {
        start(true);
        Navigator::instance().replaceAllNamed(Routes::Shell);
        Navigator::instance().pushNamed(QStringLiteral("/movie-details/3"));
        DeepLinkService::handleDeepLink(QStringLiteral("https://rudavizezarizi.com/movie/42"));
        // Compared without settling first, so the page must already be on the stack when
        // handleDeepLink returns. It goes on top of the details page that was open.
        QCOMPARE(names(), (QStringList { "/shell", "/movie-details/3", "/movie-details/42" }));
    }

    void aSecondStartHandsItsLinkOver_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("film") << "https://rudavizezarizi.com/movie/42?title=The%20Dark%20Knight"
                              << QStringList { "/shell", "/movie-details/42" };
        QTest::newRow("own scheme") << "rudavizezarizi://series/7" << QStringList { "/shell", "/movie-details/7" };
        QTest::newRow("other site") << "https://elsewhere.example/movie/42" << QStringList { "/shell" };
        // The escapes stand for a quote and spaces, so the id is not a plain 42 and no page may
        // open.
        QTest::newRow("hostile id") << "https://rudavizezarizi.com/movie/42%22%20or%201=1"
                                    << QStringList { "/shell" };
    }

    void aSecondStartHandsItsLinkOver()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, opened);
        start(true);
        Navigator::instance().replaceAllNamed(Routes::Shell);
        // The running side has to listen before the second process starts, or that process would
        // find nobody to take its link.
        QVERIFY(AppLinks::instance().listen());

        QProcess second;
        second.start(testsupport::buildDir() + QStringLiteral("/bin/rudavizezarizi"), { link });
        QVERIFY(second.waitForStarted());
        // It ends as soon as the link is handed over, before any store or window.
        const bool finished = second.waitForFinished(15000);
        // QVERIFY leaves the function when it fails, so a process that is still running is ended
        // before the check.
        if (!finished)
            second.kill();
        QVERIFY(finished);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardError(), QByteArray());
        // Rows that expect only the shell would pass this comparison at once, as the stack already
        // looks like that. They rely on the pause below, which gives a wrongly opened page time to
        // appear.
        if (opened.size() > 1)
            QTRY_COMPARE(names(), opened);
        settle();
        QCOMPARE(names(), opened);
    }
};

QTEST_MAIN(TestDeepLinkOpening)
#include "tst_deep_link_opening.moc"
