/*
 * Starts the whole application window against addresses where no back end runs and follows it from
 * the splash to the login page or the shell. startApp stores the wanted session, builds the
 * services and routes, and loads the QML root last, as the root needs all of them. The tests then
 * send keys to the window or routes to the Navigator, and compare the Navigator's entries with
 * what is on screen. The probe address decides whether the splash gets a quick failure or no
 * answer at all.
 */
#include "quick_items.h"
#include "waits.h"
#include "app.h"
#include "app_services.h"
#include "earlier_session.h"
#include "backend/supabase_client.h"
#include "platform/navigator.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/snack_bar_queue.h"
#include "screens/auth_screens/splash_screen_state.h"
#include "screens/details/movie_detail_screen_state.h"
#include "services/app_settings.h"
#include "startup.h"
#include "utils/feedback.h"
#include "test_folders.h"

#include <QDateTime>
#include <functional>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Links the static QML module in, without which the engine could not load the root file.
Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

// The root window as the application builds it, driven by real key events.
class TestRootView : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppServices> services;
    // Declared after services so that the views are destroyed before the objects they use; cleanup
    // keeps the same order.
    std::unique_ptr<QQmlApplicationEngine> engine;
    QTcpServer silentServer; // accepts and never answers

    QQuickWindow *window() const
    {
        return qobject_cast<QQuickWindow *>(engine->rootObjects().value(0));
    }

    // Reads the page from the Navigator and not from the window, and gives an empty name while
    // there is no route.
    QString currentPage() const
    {
        RouteEntry *entry = Navigator::instance().current();
        return entry ? entry->page().fileName() : QString();
    }

    void startApp(bool session, const QString &probeUrl = QStringLiteral("http://127.0.0.1:1/"))
    {
        // The client restores what an earlier run stored, as at start-up.
        storeEarlierSession(session);
        services = std::make_unique<AppServices>();
        QVERIFY(services->openStores());
        RudavizEZAriziAppState::defineRoutes();
        services->connectBackEnd(QUrl(QStringLiteral("http://127.0.0.1:1")), QStringLiteral("k"));
        QCOMPARE(services->client()->auth().hasSession(), session);
        services->registerStartupControllers();
        // The splash begins as soon as the root is loaded, so the probe address has to be set
        // before that.
        AppSettings::instance().probeUrl = probeUrl;
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->load(QUrl(QStringLiteral("qrc:/qt/qml/RudavizEzArizi/RudavizEzArizi.qml")));
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // No port is given, so the system picks a free one; the stalled probe test asks for its
        // number.
        QVERIFY(silentServer.listen(QHostAddress::LocalHost));
    }

    void cleanup()
    {
        // The closing test has already reset the engine by itself; resetting an empty pointer
        // again does nothing.
        engine.reset();
        services.reset();
    }

    void withoutSessionSignInFollowsTheProbe()
    {
        startApp(false);
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("LoginScreen.qml"), 5000);
        // A depth of 1 shows that the login page replaced the splash and was not put on top of it.
        QCOMPARE(Navigator::instance().depth(), 1);
        QCOMPARE(Navigator::instance().current()->transition(), RouteTransition::FadeEaseOut);
    }

    void withSessionTheShellComesAfterTwoSeconds()
    {
        startApp(true);
        QElapsedTimer clock;
        clock.start();
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("Wrapper.qml"), 6000);
        // Five percent off 2000 ms is 1900. The clock also starts only after the window is
        // exposed, when part of the wait is already over, which accounts for the further 50.
        QVERIFY(clock.elapsed() >= 1850); // a coarse timer may fire 5 % early
        QCOMPARE(Navigator::instance().depth(), 1);
        QCOMPARE(Navigator::instance().current()->transition(), RouteTransition::SlideInOut);
    }

    // The window's stack holds one page per route. The application opens
    // its first route while the window is being made; a splash shown twice
    // would decide twice, and its second answer would close what the viewer
    // opened over the shell.
    void theWindowShowsEachRouteOnce()
    {
        startApp(true);
        // The stack view is found by its class name, which avoids the need for its private header.
        QQuickItem *stack = testsupport::firstItem(window()->contentItem(), [](QQuickItem *at) {
            return at->inherits("QQuickStackView");
        });
        QVERIFY(stack);
        QCOMPARE(currentPage(), QStringLiteral("SplashScreen.qml"));
        // The Navigator alone would not reveal a doubled splash, so the depth of the visual stack
        // is checked as well.
        QCOMPARE(stack->property("depth").toInt(), 1);
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("Wrapper.qml"), 6000);
        Navigator &nav = Navigator::instance();
        QVERIFY(nav.pushNamed(QStringLiteral("/movie-row/Action")));
        // Leaves time for the late answer of a second splash, which would take the row page off
        // the stack again.
        QTest::qWait(1000);
        QCOMPARE(nav.names(), QStringList({ QStringLiteral("/shell"), QStringLiteral("/movie-row/Action") }));
        QCOMPARE(stack->property("depth").toInt(), 2);
    }

    void aStalledProbeGivesUpAfterTenSeconds()
    {
        // The connection is made but no reply comes, so only the splash's own time limit can end
        // the probe.
        startApp(false, QStringLiteral("http://127.0.0.1:%1/").arg(silentServer.serverPort()));
        QTest::qWait(3000);
        QCOMPARE(currentPage(), QStringLiteral("SplashScreen.qml"));
        // After the 3 seconds above this allows up to 12 more, 15 in all, which leaves room beyond
        // the limit of ten.
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("LoginScreen.qml"), 12000);
    }

    void oneEscapeClosesOneScreen()
    {
        startApp(false);
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("LoginScreen.qml"), 5000);
        Navigator &nav = Navigator::instance();
        QVERIFY(nav.pushNamed(QStringLiteral("/movie-details/11")));
        QVERIFY(nav.pushNamed(QStringLiteral("/movie-details/12")));
        QTest::qWait(400);
        QTest::keyClick(window(), Qt::Key_Escape);
        QCOMPARE(nav.names().last(), QStringLiteral("/movie-details/11"));
        QTest::qWait(400);
        QTest::keyClick(window(), Qt::Key_Escape);
        // There are three key presses for two pages: the last one finds only the login page, which
        // must stay.
        QTest::keyClick(window(), Qt::Key_Escape);
        QCOMPARE(nav.depth(), 1);
        QCOMPARE(currentPage(), QStringLiteral("LoginScreen.qml"));
    }

    void homeShowsANewSplash()
    {
        startApp(false);
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("LoginScreen.qml"), 5000);
        Navigator &nav = Navigator::instance();
        nav.pushNamed(QStringLiteral("/movie-row/Action"));
        // The spy is created after the push, so the first operation it records is the one caused
        // by the Home key.
        QSignalSpy operations(&nav, &Navigator::operation);
        QTest::keyClick(window(), Qt::Key_Home);
        // Checked without waiting, so the key must be handled within keyClick. The stack then
        // holds the new splash, and the wait for the login page below cannot pass on the old one.
        QVERIFY(operations.count() >= 1);
        QCOMPARE(operations.first().at(0).value<Navigator::Operation>(), Navigator::ReplaceAll);
        QCOMPARE(operations.first().at(1).value<RouteEntry *>()->name(), QStringLiteral("/"));
        // The new splash decides again, and leaves one route.
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("LoginScreen.qml"), 5000);
        QCOMPARE(nav.depth(), 1);
    }

    // The application's own order: the window closes, the controllers go,
    // then the engine with the views.
    void closingTheShellIsSilent_data()
    {
        QTest::addColumn<bool>("snackBarsShown");
        QTest::addColumn<bool>("rowOpen");
        QTest::newRow("nothing shown") << false << false;
        QTest::newRow("snack bars shown") << true << false;
        // Its route holds a list controller until the route goes.
        QTest::newRow("a row screen open") << false << true;
    }

    void closingTheShellIsSilent()
    {
        QFETCH(bool, snackBarsShown);
        QFETCH(bool, rowOpen);
        startApp(true);
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("Wrapper.qml"), 6000);
        QTest::qWait(300);
        if (rowOpen) {
            QVERIFY(Navigator::instance().pushNamed(QStringLiteral("/movie-row/Action")));
            TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("MovieRowScreen.qml"), 3000);
        }
        if (snackBarsShown) {
            ShowSnackBar::showSuccessSnackBar(QStringLiteral("Saved"));
            ShowSnackBar::showTitledSnackBar(QStringLiteral("Done"), QStringLiteral("All set"));
            QTest::qWait(50);
        }
        // The pattern matches any warning that has text. It is set only now, so warnings from
        // start-up do not count, but one given while closing fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        window()->close();
        Registry::global().clear();
        engine.reset();
        // Both queues are reached through static functions and outlive the engine, so leftover
        // bars could carry over into the next row.
        SnackBarQueue::messenger().clear();
        SnackBarQueue::titled().clear();
    }

    void detailsPageReadsItsId()
    {
        startApp(false);
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("LoginScreen.qml"), 5000);
        Navigator::instance().pushNamed(QStringLiteral("/movie-details/77"));
        QTRY_COMPARE(currentPage(), QStringLiteral("MovieDetailScreen.qml"));
        // The page's state, a non-visual child of one of the page's items.
        MovieDetailScreenState *details = nullptr;
        // The page is built after the route changes, so the search is repeated until its state
        // object is found.
        QTRY_VERIFY((details = testsupport::objectIn<MovieDetailScreenState>(window()->contentItem())));
        QCOMPARE(details->titleId(), QStringLiteral("77"));
    }
};

QTEST_MAIN(TestRootView)
#include "tst_root_view.moc"
