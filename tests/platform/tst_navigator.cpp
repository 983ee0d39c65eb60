/*
 * Drives the Navigator through the app's own routes and checks the stack of entries it keeps.
 * init() rebuilds the same start before each test: routes defined anew, plus a probe route whose
 * binding logs when it runs and when it is undone, and "/" as the one entry. Tests then push,
 * replace or pop by name and compare names(), depth() and current(). Others send keys to
 * RudavizEZAriziAppState, which acts on the same navigator and dialog service, and use the return
 * value to see whether the key was taken.
 */
#include "app.h"
#include "installed.h"
#include "platform/dialog_service.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/snack_bar_queue.h"
#include "platform/system_chrome.h"
#include "utils/feedback.h"

#include <QSignalSpy>
#include <QTest>

class TestNavigator : public QObject
{
    Q_OBJECT

private:
    // The row routes' bindings look for the catalogue gateway here; with
    // none registered they register no list.
    Registry registry;
    testsupport::Installed<DialogService> dialogs;
    // Built from the dialog service, so it must be declared after it: members are constructed in
    // this order and destroyed in reverse, which keeps the dialogs alive as long as the navigator.
    testsupport::Installed<Navigator> nav { dialogs };
    QStringList bindingLog;

    QUrl page(const char *name) { return Navigator::pageUrl(QString::fromLatin1(name)); }

private Q_SLOTS:
    void initTestCase() { Registry::install(&registry); }

    void init()
    {
        // Comes before the log is cleared, so an entry left by the last test that is disposed of
        // here cannot put "disposed" into the next test's log.
        nav.reset();
        DialogService::instance().clear();
        SnackBarQueue::titled().clear();
        bindingLog.clear();
        RudavizEZAriziAppState::defineRoutes();
        nav.defineRoute(QStringLiteral("/probe/:genre"), page("screens/MovieRowScreen.qml"),
            RouteTransition::Fade, [this](RouteEntry &entry) {
                // The binding sees the parameters before any page exists.
                bindingLog << QStringLiteral("bind:") + entry.parameter(QStringLiteral("genre"))
                        + QStringLiteral(":depth") + QString::number(nav.depth());
                // Tied to the entry's life: the log line appears when the entry leaves the stack,
                // which the pop and Home tests look for.
                entry.addDisposer([this] { bindingLog << QStringLiteral("disposed"); });
            });
        // Must follow the route definitions, since an unknown name is refused. Depth 1 is the base
        // for the counts in the tests.
        nav.replaceAllNamed(QStringLiteral("/"));
    }

    void namedRoutesCarryParametersAndArguments_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("details") << "/movie-details/42"
                                 << "id"
                                 << "42";
        QTest::newRow("home row") << "/home-row/7"
                                  << "id"
                                  << "7";
        // The escaped ampersand is part of the path segment. It has to be decoded after the name
        // is taken apart, and reaches the page as a plain "&".
        QTest::newRow("encoded genre") << "/movie-row/Sci-Fi%20%26%20Fantasy"
                                       << "genre"
                                       << "Sci-Fi & Fantasy";
        QTest::newRow("series row") << "/series-row/Drama"
                                    << "genre"
                                    << "Drama";
        // Query values are read through the same parameter() call as those from the path.
        QTest::newRow("query") << "/movie-details/5?title=Jua"
                               << "title"
                               << "Jua";
    }

    void namedRoutesCarryParametersAndArguments()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QVariantMap item { { QStringLiteral("id"), 42 } };
        QVERIFY(nav.pushNamed(name, item));
        QCOMPARE(nav.depth(), 2);
        QCOMPARE(nav.current()->parameter(key), value);
        // The item travels beside the name, untouched by the parsing: its id is still the number
        // 42, while parameters are strings.
        QCOMPARE(nav.current()->arguments().toMap(), item);
        QCOMPARE(nav.current()->transition(), RouteTransition::Fade);
    }

    void unknownRoutesAreRefused()
    {
        QVERIFY(!nav.pushNamed(QStringLiteral("/nowhere/1")));
        // The route needs a segment for its id, so the bare prefix matches nothing.
        QVERIFY(!nav.pushNamed(QStringLiteral("/movie-details")));
        // A refused push returns false and leaves the stack as it was.
        QCOMPARE(nav.names(), QStringList({ "/" }));
    }

    void bindingRunsBeforeThePageAndIsUndoneOnPop()
    {
        QSignalSpy operations(&nav, &Navigator::operation);
        QVERIFY(nav.pushNamed(QStringLiteral("/probe/Action")));
        // depth1 means that just "/" was on the stack when the binding ran; had the new entry been
        // added first, the log would say depth2.
        QCOMPARE(bindingLog, QStringList({ "bind:Action:depth1" }));
        QCOMPARE(operations.count(), 1);
        QVERIFY(nav.maybePop());
        QCOMPARE(bindingLog.last(), QStringLiteral("disposed"));
    }

    void pushingTheCurrentNameDoesNothing()
    {
        QVERIFY(nav.pushNamed(QStringLiteral("/movie-details/1")));
        // Names are compared in full, parameters included: the same title twice is refused, while
        // /movie-details/2 below is pushed although it uses the same route. This keeps a double
        // click from stacking a page twice.
        QVERIFY(!nav.pushNamed(QStringLiteral("/movie-details/1")));
        QVERIFY(!nav.replaceNamed(QStringLiteral("/movie-details/1")));
        QCOMPARE(nav.depth(), 2);
        QVERIFY(nav.pushNamed(QStringLiteral("/movie-details/2")));
        QCOMPARE(nav.depth(), 3);
    }

    void replaceSwapsOnlyTheTop()
    {
        nav.pushNamed(QStringLiteral("/movie-details/1"));
        QVERIFY(nav.replaceNamed(QStringLiteral("/movie-details/2")));
        QCOMPARE(nav.names(), QStringList({ "/", "/movie-details/2" }));
        // Drops both entries at once, and the transition given here takes the place of the route's
        // own.
        QVERIFY(nav.replaceAllNamed(QStringLiteral("/shell"), {}, RouteTransition::SlideEaseOut));
        QCOMPARE(nav.depth(), 1);
        QCOMPARE(nav.current()->transition(), RouteTransition::SlideEaseOut);
        // Without a transition of its own a route enters with its route's.
        QVERIFY(nav.pushNamed(QStringLiteral("/signup")));
        QCOMPARE(nav.current()->transition(), RouteTransition::SlideEaseOut);
        QVERIFY(nav.replaceNamed(QStringLiteral("/login"), {}, RouteTransition::Instant));
        QCOMPARE(nav.current()->transition(), RouteTransition::Instant);
        // The replacement took the place of /signup alone; /shell beneath it is still there.
        QCOMPARE(nav.names(), QStringList({ "/shell", "/login" }));
    }

    void escapeClosesOneThingAtATime()
    {
        RudavizEZAriziAppState root;
        nav.pushNamed(QStringLiteral("/movie-details/1"));
        nav.pushNamed(QStringLiteral("/movie-details/2"));
        kDefaultDialog(QStringLiteral("Title"), QStringLiteral("Message"));
        // The dialog goes first and the routes are left alone, so the depth stays 3. The next two
        // keys take one route each, 3 to 2 to 1, and the last finds nothing to close.
        QVERIFY(root.handleTVRemoteInput(Qt::Key_Escape));
        QCOMPARE(DialogService::instance().count(), 0);
        QCOMPARE(nav.depth(), 3);
        QVERIFY(root.handleTVRemoteInput(Qt::Key_Back));
        QCOMPARE(nav.names(), QStringList({ "/", "/movie-details/1" }));
        QVERIFY(root.handleTVRemoteInput(Qt::Key_Escape));
        // The last route stays and the key is left to others.
        QVERIFY(!root.handleTVRemoteInput(Qt::Key_Escape));
        QCOMPARE(nav.names(), QStringList({ "/" }));
    }

    void homeLeavesOneFreshSplash()
    {
        RudavizEZAriziAppState root;
        // Kept just to compare addresses. Home takes this entry off the stack, so it must not be
        // read through this pointer afterwards.
        RouteEntry *firstSplash = nav.current();
        nav.pushNamed(QStringLiteral("/movie-details/1"));
        nav.pushNamed(QStringLiteral("/probe/Drama"));
        QVERIFY(root.handleTVRemoteInput(Qt::Key_Home));
        QCOMPARE(nav.names(), QStringList({ "/" }));
        QVERIFY(nav.current() != firstSplash);
        // The routes above the splash are disposed of properly and not simply dropped, so the
        // probe's binding is undone here as well.
        QCOMPARE(bindingLog.last(), QStringLiteral("disposed"));
    }

    void otherKeysAreLeftToTheViews_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("up") << int(Qt::Key_Up);
        QTest::newRow("down") << int(Qt::Key_Down);
        QTest::newRow("left") << int(Qt::Key_Left);
        QTest::newRow("right") << int(Qt::Key_Right);
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("select") << int(Qt::Key_Select);
        QTest::newRow("letter") << int(Qt::Key_A);
    }

    void otherKeysAreLeftToTheViews()
    {
        QFETCH(int, key);
        RudavizEZAriziAppState root;
        // Gives the navigator something to go back to, so a key wrongly taken as "back" would show
        // as a depth of 1.
        nav.pushNamed(QStringLiteral("/movie-details/1"));
        // False tells the caller that the key was not used, which lets it travel on to the focused
        // view.
        QVERIFY(!root.handleTVRemoteInput(key));
        QCOMPARE(nav.depth(), 2);
    }

    void rootBuildSetsTheDarkSystemBars()
    {
        RudavizEZAriziAppState root;
        root.build();
        // The style is read back from shared state, which build() has to have set; light icons go
        // with the dark bar colour.
        const SystemChrome::OverlayStyle style = SystemChrome::currentStyle();
        QCOMPARE(style.statusBarColor, QColor(0xFF121212));
        QCOMPARE(style.navigationBarColor, QColor(0xFF121212));
        QVERIFY(style.lightStatusBarIcons);
    }

    void backClosesATitledSnackBarFirst()
    {
        nav.pushNamed(QStringLiteral("/movie-details/1"));
        ShowSnackBar::showTitledSnackBar(QStringLiteral("Error"), QStringLiteral("Nope"));
        // One call, one step: the first back() closes the bar and leaves the depth at 2, the
        // second pops the route. The bar is looked up in the titled() queue, not in messenger().
        nav.back();
        QVERIFY(!SnackBarQueue::titled().showing());
        QCOMPARE(nav.depth(), 2);
        nav.back();
        QCOMPARE(nav.depth(), 1);
    }
};

QTEST_GUILESS_MAIN(TestNavigator)
#include "tst_navigator.moc"
