/*
 * Opens the navigation shell in a real window and drives it with keys, clicks and resizes, then
 * compares the WrapperState with what the QML items show. Most tests begin with openShell(), whose
 * width selects the desktop, tablet or phone layout and so decides which bars and menus exist. The
 * selected tab in WrapperState is the centre: keys, bars, menu and drawer change it, and the tab
 * stack and the markings follow. Update checks are off for the whole run, so the shell does not
 * wait for a manifest. Refresh and preload callbacks are static and are cleared after each test.
 */
#include "shell_fixture.h"
#include "waits.h"

#include "quick_items.h"

#include "controllers/maintenance_controller.h"
#include "controllers/notification_controller.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/remote_keys.h"
#include "routes.h"
#include "screens/shell_tabs.h"
#include "theme/theme_manager.h"
#include "screens/wrapper_state.h"
#include "services/update_checker.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

// The navigation shell in a real window: layouts by width, the tab stack,
// the side menu, drawer and bottom bar, the top bar and the shell's keys.
namespace {

// The texts of the search screens' fields, in the order of the item tree.
QStringList searchFieldTexts(QQuickItem *item)
{
    // Walks the visual tree depth first, parents before children. The order lets a test tell the
    // field of the tab, which comes first, from that of a screen pushed above it.
    QStringList texts;
    if (item->objectName() == QLatin1String("searchScreenField"))
        texts.append(item->property("text").toString());
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        texts += searchFieldTexts(child);
    return texts;
}

} // namespace

class TestWrapper : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ShellWindow> shell;

    // Fetched from the window at each call, because pushShell() can replace the shell and its
    // state in the middle of a test.
    WrapperState *state() const { return shell->object<WrapperState>(); }
    QQuickItem *item(const char *name) const { return shell->find(QString::fromLatin1(name)); }
    // True as soon as the drawer's popup is visible, which includes its opening and closing
    // animation. Its negation is the one to wait for when the drawer must be gone.
    bool drawerShown() const
    {
        return shell->findObject(QStringLiteral("shellDrawer"))->property("visible").toBool();
    }
    // True only once the opening animation has finished. Tests wait for this before they send keys
    // or clicks to the drawer's entries.
    bool drawerOpened() const
    {
        return shell->findObject(QStringLiteral("shellDrawer"))->property("opened").toBool();
    }

    // Returns when "shellKeys" has the focus. A key sent earlier would go to no handler of the
    // shell, so the tests that press keys rely on this wait.
    void openShell(int width)
    {
        QVERIFY(shell->open(width));
        QVERIFY(shell->pushShell());
        QTRY_COMPARE(shell->activeFocusItem(), item("shellKeys"));
    }

    // Selects through the same handler that the state offers to the views, without depending on an
    // entry for that tab in the current layout.
    void selectTab(int index)
    {
        state()->onTabTapped(index);
        QCOMPARE(state()->selectedIndex(), index);
    }

    // Which tab screen the stack shows.
    int shownTab() const
    {
        // Stays -1 when no tab is visible, and -2 is returned when several are. Both differ from
        // any tab number, so a comparison with the expected tab fails in either case.
        int shown = -1;
        for (int i = 0; i < WrapperState::kTabCount; ++i) {
            QQuickItem *tab = shell->find(QStringLiteral("tab%1").arg(i));
            if (tab && tab->isVisible()) {
                if (shown >= 0)
                    return -2; // more than one
                shown = i;
            }
        }
        return shown;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // With checks off the first maintenance check answers at once and the waiting view does
        // not cover the tabs.
        UpdateChecker::setChecksAllowed(false);
    }

    void init()
    {
        shell = std::make_unique<ShellWindow>();
    }

    void cleanup()
    {
        // The callbacks are static and may hold references to local variables of the test that has
        // just ended. They are replaced by empty ones before the window goes and before the next
        // test opens a shell.
        for (int i = 0; i < WrapperState::kTabCount; ++i)
            WrapperState::setTabRefresh(i, {});
        WrapperState::setPreload({});
        shell.reset();
    }

    // The limits belong to the smaller layout: 900 is still a tablet and 600 is still a phone. The
    // half pixels show that widths are compared as real numbers and not rounded first.
    void layoutClassFollowsTheWidth_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("layout");
        QTest::newRow("1280") << 1280.0 << int(WrapperState::Desktop);
        QTest::newRow("900.5") << 900.5 << int(WrapperState::Desktop);
        QTest::newRow("900") << 900.0 << int(WrapperState::Tablet);
        QTest::newRow("600.5") << 600.5 << int(WrapperState::Tablet);
        QTest::newRow("600") << 600.0 << int(WrapperState::Phone);
        QTest::newRow("400") << 400.0 << int(WrapperState::Phone);
    }

    void layoutClassFollowsTheWidth()
    {
        QFETCH(qreal, width);
        QFETCH(int, layout);
        QCOMPARE(int(WrapperState::layoutClassFor(width)), layout);
    }

    void eachPlacementOffersItsTabs_data()
    {
        QTest::addColumn<int>("placement");
        QTest::addColumn<QList<int>>("tabs");
        QTest::addColumn<QStringList>("labels");
        const QStringList titles { "Discover", "Movies", "Series", "VJs", "Notifications",
                                   "Search", "Downloads", "Filter", "Personalize" };
        QTest::newRow("tab stack") << int(ShellTabs::All) << QList<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8 } << titles;
        QTest::newRow("drawer") << int(ShellTabs::Drawer) << QList<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8 } << titles;
        const QStringList menu { "Discover", "Search", "Downloads", "Filter", "Personalize" };
        QTest::newRow("side menu") << int(ShellTabs::SideMenu) << QList<int> { 0, 5, 6, 7, 8 } << menu;
        QTest::newRow("bottom bar") << int(ShellTabs::BottomBar) << QList<int> { 0, 5, 6, 7, 8 } << menu;
        // Tab 0 is labelled "Home" in this bar and "Discover" elsewhere. The label therefore
        // depends on the placement, while the title of a tab does not.
        QTest::newRow("desktop top bar") << int(ShellTabs::DesktopTopBar) << QList<int> { 0, 1, 2, 3, 4 }
                                         << QStringList { "Home", "Movies", "Series", "VJs", "Notifications" };
        QTest::newRow("phone top bar") << int(ShellTabs::PhoneTopBar) << QList<int> { 1, 2, 3 }
                                       << QStringList { "Movies", "Series", "VJs" };
    }

    void eachPlacementOffersItsTabs()
    {
        QFETCH(int, placement);
        QFETCH(QList<int>, tabs);
        QFETCH(QStringList, labels);
        ShellTabs model;
        model.setPlacement(ShellTabs::Placement(placement));
        QCOMPARE(ShellTabs::tabsIn(ShellTabs::Placement(placement)), tabs);
        QCOMPARE(model.rowCount(), int(tabs.size()));
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex at = model.index(row);
            // A row is a position within the placement, and TabRole gives the tab behind it. In
            // the side menu, for example, row 1 is tab 5.
            QCOMPARE(at.data(ShellTabs::TabRole).toInt(), tabs[row]);
            QCOMPARE(at.data(ShellTabs::LabelRole).toString(), labels[row]);
            // The title comes from the tab number alone, so it must match even where the label
            // differs, as for tab 0 in the desktop top bar.
            QCOMPARE(at.data(ShellTabs::TitleRole).toString(), ShellTabs::title(tabs[row]));
        }
    }

    // What the views draw comes from the one list.
    void theViewsShowTheListsLabels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("desktop top bar") << 1280
                << QStringList { "desktopTab0", "desktopTab1", "desktopTab2", "desktopTab3", "desktopTab4" }
                << QStringList { "Home", "Movies", "Series", "VJs", "Notifications" };
        QTest::newRow("side menu") << 1280
                << QStringList { "sideMenuTab0", "sideMenuTab5", "sideMenuTab6", "sideMenuTab7", "sideMenuTab8" }
                << QStringList { "Discover", "Search", "Downloads", "Filter", "Personalize" };
        QTest::newRow("drawer") << 800
                << QStringList { "drawerTab0", "drawerTab3", "drawerTab4", "drawerTab8" }
                << QStringList { "Discover", "VJs", "Notifications", "Personalize" };
        QTest::newRow("phone top bar") << 400 << QStringList { "phoneTab1", "phoneTab2", "phoneTab3" }
                                       << QStringList { "Movies", "Series", "VJs" };
        // The items of the bottom bar are named by position and not by tab: waveItem1 is "Search",
        // which is tab 5.
        QTest::newRow("bottom bar") << 400
                << QStringList { "waveItem0", "waveItem1", "waveItem2", "waveItem3", "waveItem4" }
                << QStringList { "Discover", "Search", "Downloads", "Filter", "Personalize" };
    }

    void theViewsShowTheListsLabels()
    {
        QFETCH(int, width);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, labels);
        openShell(width);
        // 800 is the only tablet width in the rows. The drawer's entries are looked up after it
        // has opened fully.
        if (width == 800) {
            state()->setDrawerOpen(true);
            QTRY_VERIFY(drawerOpened());
        }
        for (int i = 0; i < entries.size(); ++i) {
            QQuickItem *entry = shell->find(entries[i]);
            QVERIFY2(entry, qPrintable(entries[i]));
            QVERIFY2(testsupport::showsText(entry, labels[i]), qPrintable(entries[i] + u' ' + labels[i]));
        }
        // Tabs the placement does not offer have no entry.
        QVERIFY(!item(width == 400 ? "phoneTab4" : width == 800 ? "drawerTab9" : "sideMenuTab1"));
    }

    void theTabStackHoldsEachTabsScreen()
    {
        openShell(1280);
        const QStringList screens { "HomeScreen", "MoviesScreen", "SeriesScreen", "VJsScreen",
                                    "NotificationsScreen", "SearchScreen", "DownloadScreen",
                                    "FilterScreen", "MoreScreen" };
        for (int i = 0; i < WrapperState::kTabCount; ++i) {
            auto *holder = shell->find(QStringLiteral("tab%1").arg(i));
            QVERIFY(holder);
            // Each holder exposes the screen it has loaded through its "item" property, and a null
            // there means the screen did not load.
            auto *screen = holder->property("item").value<QQuickItem *>();
            QVERIFY2(screen, qPrintable(screens[i]));
            // Only the start of the class name is compared, since the QML engine adds a suffix of
            // its own to the names of QML types.
            QVERIFY2(QString::fromLatin1(screen->metaObject()->className()).startsWith(screens[i]),
                     screen->metaObject()->className());
        }
    }

    void opensOnDiscoverWithTheLayoutOfItsWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideMenu");
        QTest::addColumn<bool>("topBar");
        QTest::addColumn<bool>("titleBar");
        QTest::addColumn<bool>("bottomBar");
        // The side menu belongs to the desktop, the title bar to the tablet and the bottom bar to
        // the phone. Desktop and phone share the item "brandAppBar" as their top bar.
        QTest::newRow("desktop") << 1280 << true << true << false << false;
        QTest::newRow("tablet") << 800 << false << false << true << false;
        QTest::newRow("phone") << 400 << false << true << false << true;
    }

    void opensOnDiscoverWithTheLayoutOfItsWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, sideMenu);
        QFETCH(bool, topBar);
        QFETCH(bool, titleBar);
        QFETCH(bool, bottomBar);
        openShell(width);
        QCOMPARE(state()->selectedIndex(), 0);
        QCOMPARE(shownTab(), 0);
        QCOMPARE(item("sideMenu")->isVisible(), sideMenu);
        QCOMPARE(item("brandAppBar")->isVisible(), topBar);
        QCOMPARE(item("tabletTitleBar")->isVisible(), titleBar);
        QCOMPARE(item("bottomBar")->isVisible(), bottomBar);
        // Without update checks the first maintenance check answers at once.
        QVERIFY(!item("waitingView")->isVisible());
        QVERIFY(!Registry::global().find<MaintenanceController>()->isInMaintenance());
        if (titleBar)
            QCOMPARE(item("tabletTitle")->property("text").toString(), QStringLiteral("Discover"));
    }

    // A layout change must rearrange the shell without building the tab screens again, or scroll
    // positions and typed text would be lost on a resize.
    void crossingLayoutsKeepsTheTabInstances()
    {
        openShell(1280);
        QList<QQuickItem *> tabs;
        for (int i = 0; i < WrapperState::kTabCount; ++i)
            tabs << shell->find(QStringLiteral("tab%1").arg(i));
        QVERIFY(!tabs.contains(nullptr));
        // A dynamic property lives on the instance itself, so finding 42 at the end confirms that
        // this is still the same object.
        tabs[3]->setProperty("visitedMark", 42);
        selectTab(3);
        for (int width : { 800, 400, 1280, 400 }) {
            shell->window()->resize(width, 800);
            // The resize reaches the state through the window's events, so the layout is awaited
            // before the tabs are compared.
            QTRY_COMPARE(int(state()->layoutClass()), int(WrapperState::layoutClassFor(width)));
            for (int i = 0; i < WrapperState::kTabCount; ++i)
                QCOMPARE(shell->find(QStringLiteral("tab%1").arg(i)), tabs[i]);
            QCOMPARE(shownTab(), 3);
        }
        QCOMPARE(tabs[3]->property("visitedMark").toInt(), 42);
    }

    // Up and down cycle through tabs 0 to 5: from 5 down gives 0, and from 0 up gives 5. The rows
    // for tabs 7 and 8 lie outside this cycle, and a step from there goes to 0 in the direction
    // tested.
    void shellKeys_data()
    {
        QTest::addColumn<int>("startTab");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expectedTab");
        QTest::newRow("down steps on") << 0 << int(Qt::Key_Down) << 1;
        QTest::newRow("down wraps from 5") << 5 << int(Qt::Key_Down) << 0;
        QTest::newRow("up wraps from 0") << 0 << int(Qt::Key_Up) << 5;
        QTest::newRow("up steps back") << 3 << int(Qt::Key_Up) << 2;
        QTest::newRow("up from 7") << 7 << int(Qt::Key_Up) << 0;
        QTest::newRow("down from 7") << 7 << int(Qt::Key_Down) << 0;
        QTest::newRow("down from 8") << 8 << int(Qt::Key_Down) << 0;
        QTest::newRow("game B is down") << 2 << int(RemoteKeys::GameButtonB) << 3;
        QTest::newRow("game A is up") << 2 << int(RemoteKeys::GameButtonA) << 1;
        QTest::newRow("escape returns to 0") << 3 << int(Qt::Key_Escape) << 0;
        QTest::newRow("back returns to 0") << 6 << int(Qt::Key_Back) << 0;
        QTest::newRow("context menu does nothing") << 2 << int(Qt::Key_Menu) << 2;
        QTest::newRow("fn does nothing") << 2 << int(RemoteKeys::Fn) << 2;
        QTest::newRow("other keys do nothing") << 2 << int(Qt::Key_A) << 2;
    }

    void shellKeys()
    {
        QFETCH(int, startTab);
        QFETCH(int, key);
        QFETCH(int, expectedTab);
        openShell(1280);
        selectTab(startTab);
        // The game buttons and Fn are not Qt key codes that the fixture can press, so they go
        // through RemoteKeys with the window as target.
        if (key == RemoteKeys::GameButtonA || key == RemoteKeys::GameButtonB || key == RemoteKeys::Fn)
            RemoteKeys::press(shell->window(), RemoteKeys::Key(key));
        else
            shell->press(key);
        QCOMPARE(state()->selectedIndex(), expectedTab);
        QTRY_COMPARE(shownTab(), expectedTab);
        // Escape and Back change the tab but must not pop the shell, so the depth stays 1 and the
        // page is still the wrapper.
        QCOMPARE(Navigator::instance().depth(), 1);
        QCOMPARE(ShellWindow::currentPage(), QStringLiteral("Wrapper.qml"));
    }

    // The same key means something else in each layout: left folds the side menu on the desktop,
    // right opens the drawer on a tablet, and neither does anything on a phone. Game X acts as
    // left and game Y as right.
    void horizontalKeysByLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("menuExpanded");
        QTest::addColumn<bool>("drawerOpen");
        QTest::newRow("desktop left collapses") << 1280 << int(Qt::Key_Left) << false << false;
        QTest::newRow("desktop game X collapses") << 1280 << int(RemoteKeys::GameButtonX) << false << false;
        QTest::newRow("desktop right keeps it expanded") << 1280 << int(Qt::Key_Right) << true << false;
        QTest::newRow("tablet right opens the drawer") << 800 << int(Qt::Key_Right) << true << true;
        QTest::newRow("tablet game Y opens the drawer") << 800 << int(RemoteKeys::GameButtonY) << true << true;
        QTest::newRow("tablet left leaves it closed") << 800 << int(Qt::Key_Left) << true << false;
        QTest::newRow("phone right does nothing") << 400 << int(Qt::Key_Right) << true << false;
        QTest::newRow("phone left does nothing") << 400 << int(Qt::Key_Left) << true << false;
    }

    void horizontalKeysByLayout()
    {
        QFETCH(int, width);
        QFETCH(int, key);
        QFETCH(bool, menuExpanded);
        QFETCH(bool, drawerOpen);
        openShell(width);
        if (key == RemoteKeys::GameButtonX || key == RemoteKeys::GameButtonY)
            RemoteKeys::press(shell->window(), RemoteKeys::Key(key));
        else
            shell->press(key);
        QCOMPARE(state()->menuExpanded(), menuExpanded);
        QCOMPARE(state()->drawerOpen(), drawerOpen);
        // The state changes at once, while the drawer's popup follows through its binding and
        // animation, hence the retry.
        QTRY_COMPARE(drawerShown(), drawerOpen);
        // Horizontal keys must leave the tab selection alone.
        QCOMPARE(state()->selectedIndex(), 0);
    }

    void sideMenuOpensAndFoldsOver250ms()
    {
        QElapsedTimer clock;
        clock.start();
        openShell(1280);
        QQuickItem *menu = item("sideMenu");
        TRY_COMPARE_WITHIN(menu->width(), 240.0, 1000);
        // The clock started before the shell opened, so reaching 240 pixels any sooner would mean
        // that the menu appeared at full width without its animation. Ten milliseconds are allowed
        // for timer rounding.
        QVERIFY(clock.elapsed() >= 240);

        QSignalSpy widths(menu, &QQuickItem::widthChanged);
        clock.restart();
        shell->press(Qt::Key_Left);
        QVERIFY(!state()->menuExpanded());
        QTest::qWait(125);
        // Halfway through, the width should lie between the ends 240 and 70. The wide range from
        // 80 to 230 allows for easing and for a late frame.
        QVERIFY2(menu->width() > 80 && menu->width() < 230, qPrintable(QString::number(menu->width())));
        TRY_COMPARE_WITHIN(menu->width(), 70.0, 1000);
        QVERIFY(clock.elapsed() >= 240);
        // More than three changes of width show that the menu moved in steps and did not jump from
        // one end to the other.
        QVERIFY(widths.count() > 3);
        // Collapsed: icons only, no library section.
        QVERIFY(!item("sideMenu_myList")->isVisible());

        shell->press(Qt::Key_Right);
        TRY_COMPARE_WITHIN(menu->width(), 240.0, 1000);
        QVERIFY(item("sideMenu_myList")->isVisible());
    }

    // Escape has two meanings in order: the first press closes the drawer and keeps tab 3, the
    // second returns to tab 0.
    void escapeClosesTheDrawerBeforeLeavingTheTab()
    {
        openShell(800);
        selectTab(3);
        shell->press(Qt::Key_Right);
        QTRY_VERIFY(drawerOpened());
        shell->press(Qt::Key_Escape);
        QTRY_VERIFY(!drawerShown());
        QVERIFY(!state()->drawerOpen());
        QCOMPARE(state()->selectedIndex(), 3);
        // The closing drawer gives the focus back with a delay. The second Escape is pressed only
        // after that, so that it reaches the shell's key handler.
        QTRY_COMPARE(shell->activeFocusItem(), item("shellKeys"));
        shell->press(Qt::Key_Escape);
        QCOMPARE(state()->selectedIndex(), 0);
    }

    void drawerEntriesWorkByKeys()
    {
        openShell(800);
        shell->press(Qt::Key_Right);
        QTRY_VERIFY(drawerOpened());
        // The drawer takes the keyboard on the selected tab's entry; Tab moves on.
        QTRY_COMPARE(shell->activeFocusItem(), item("drawerTab0"));
        // Seven presses of Tab lead from entry 0 to entry 7, so the entries must follow each other
        // in the focus order. The bound also stops the loop if the focus never arrives.
        for (int i = 0; i < 7 && shell->activeFocusItem() != item("drawerTab7"); ++i)
            shell->press(Qt::Key_Tab);
        QCOMPARE(shell->activeFocusItem(), item("drawerTab7"));
        shell->press(Qt::Key_Return);
        // Choosing an entry does three things that are checked in turn: it selects the tab, closes
        // the drawer and returns the keyboard to the shell.
        QCOMPARE(state()->selectedIndex(), 7);
        QTRY_VERIFY(!drawerShown());
        QTRY_COMPARE(shell->activeFocusItem(), item("shellKeys"));
    }

    void selectActivatesTheFocusedControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expectedTab");
        QTest::newRow("side menu entry, enter") << "sideMenuTab7" << int(Qt::Key_Return) << 7;
        QTest::newRow("side menu entry, select") << "sideMenuTab6" << int(Qt::Key_Select) << 6;
        QTest::newRow("side menu entry, space") << "sideMenuTab8" << int(Qt::Key_Space) << 8;
        QTest::newRow("top bar tab") << "desktopTab2" << int(Qt::Key_Return) << 2;
        QTest::newRow("bell") << "desktopBell" << int(Qt::Key_Return) << 4;
    }

    void selectActivatesTheFocusedControl()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, expectedTab);
        openShell(1280);
        // Every control is reached from the keyboard with Tab.
        for (int i = 0; i < 40 && shell->activeFocusItem() != shell->find(control); ++i)
            shell->press(Qt::Key_Tab);
        // The loop above gives up after 40 presses, so this line is what reports a control that
        // Tab cannot reach.
        QCOMPARE(shell->activeFocusItem(), shell->find(control));
        // A focused control grows to 1.05. Waiting for the final scale checks the focus mark and
        // lets its animation end before the key is pressed.
        QTRY_COMPARE(shell->find(control)->scale(), 1.05);
        shell->press(key);
        QCOMPARE(state()->selectedIndex(), expectedTab);
    }

    // These screens are routes of their own and not tabs, so each control must push a page above
    // the shell instead of changing the selection.
    void personalScreensOpenAboveTheShell_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("page");
        QTest::newRow("desktop avatar") << 1280 << "desktopAvatar" << "AccountScreen.qml";
        QTest::newRow("phone avatar") << 400 << "phoneAvatar" << "AccountScreen.qml";
        QTest::newRow("side menu profile") << 1280 << "sideMenuProfile" << "AccountScreen.qml";
        QTest::newRow("my list") << 1280 << "sideMenu_myList" << "WatchlistScreen.qml";
        QTest::newRow("history") << 1280 << "sideMenu_history" << "RecentlyWatchedScreen.qml";
        QTest::newRow("drawer my list") << 800 << "drawer_myList" << "WatchlistScreen.qml";
        QTest::newRow("drawer history") << 800 << "drawer_history" << "RecentlyWatchedScreen.qml";
        QTest::newRow("drawer profile") << 800 << "drawerProfile" << "AccountScreen.qml";
    }

    void personalScreensOpenAboveTheShell()
    {
        QFETCH(int, width);
        QFETCH(QString, control);
        QFETCH(QString, page);
        openShell(width);
        if (width == 800) {
            // The drawer's rows need it open first, as its entries cannot be clicked while it is
            // closed.
            state()->setDrawerOpen(true);
            QTRY_VERIFY(drawerOpened());
        }
        QTRY_VERIFY(shell->find(control)->isVisible());
        shell->click(shell->find(control));
        QCOMPARE(ShellWindow::currentPage(), page);
        QCOMPARE(Navigator::instance().depth(), 2);
        // Opening a page from the drawer has to close the drawer too; otherwise it would still be
        // open on the way back.
        QVERIFY(!state()->drawerOpen());
        // Back from there returns to the shell, which has the keyboard again.
        QTest::qWait(400);
        shell->press(Qt::Key_Escape);
        QCOMPARE(ShellWindow::currentPage(), QStringLiteral("Wrapper.qml"));
        QTRY_COMPARE(shell->activeFocusItem(), item("shellKeys"));
    }

    void bottomBarMapsItsPositions_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("position");
        for (int tab = 0; tab < WrapperState::kTabCount; ++tab) {
            // The bottom bar offers tabs 0 and 5 to 8 in five positions. Tab 0 is position 0, tab
            // 5 gives 5 - 4 = 1 and tab 8 gives 4; tabs 1 to 4 have no place in it and give -1.
            const int position = tab == 0 ? 0 : tab >= 5 ? tab - 4 : -1;
            QTest::addRow("tab %d", tab) << tab << position;
        }
    }

    void bottomBarMapsItsPositions()
    {
        QFETCH(int, selected);
        QFETCH(int, position);
        // A state without a window is enough here, because the position is derived from the
        // selected tab alone.
        WrapperState state;
        state.onTabTapped(selected);
        QCOMPARE(state.bottomBarIndex(), position);
    }

    void phoneBarsFollowTheSelection()
    {
        openShell(400);
        shell->click(item("phoneTab2"));
        QCOMPARE(state()->selectedIndex(), 2);
        // Tab 2 is not in the bottom bar, so its index is -1 and the band that marks the current
        // item is hidden.
        QCOMPARE(item("bottomBar")->property("currentIndex").toInt(), -1);
        QVERIFY(!item("waveBand")->isVisible());
        shell->click(item("waveItem1"));
        // Position 1 of the bottom bar stands for tab 5, so the click has to be mapped back from
        // position to tab.
        QCOMPARE(state()->selectedIndex(), 5);
        QCOMPARE(item("bottomBar")->property("currentIndex").toInt(), 1);
        QVERIFY(!item("phoneTab2")->property("selected").toBool());
        shell->click(item("phoneBell"));
        QCOMPARE(state()->selectedIndex(), 4);
        // The search button of the top bar leads to the same tab as position 1 of the bottom bar.
        shell->click(item("phoneSearch"));
        QCOMPARE(state()->selectedIndex(), 5);
    }

    void desktopTabsMarkTheSelection_data()
    {
        QTest::addColumn<int>("selected");
        for (int tab = 0; tab < WrapperState::kTabCount; ++tab)
            QTest::addRow("tab %d", tab) << tab;
    }

    void desktopTabsMarkTheSelection()
    {
        QFETCH(int, selected);
        openShell(1280);
        selectTab(selected);
        // The top bar holds tabs 0 to 4. When one of the tabs 5 to 8 is selected, the loop expects
        // no entry to be marked.
        for (int tab = 0; tab <= 4; ++tab) {
            QQuickItem *topTab = shell->find(QStringLiteral("desktopTab%1").arg(tab));
            QCOMPARE(topTab->property("selected").toBool(), tab == selected);
        }
    }

    void theBarsFollowTheChosenMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QColor>("text");
        QTest::newRow("dark") << int(AppTheme::dark) << QColor(Qt::white);
        QTest::newRow("light") << int(AppTheme::light) << QColor(Qt::black);
    }

    void theBarsFollowTheChosenMode()
    {
        QFETCH(int, mode);
        QFETCH(QColor, text);
        // The mode is set before the shell opens, so the colour is the one the bar starts with and
        // no change of theme has to be awaited.
        ThemeManager::instance().setTheme(AppTheme::Kind(mode));
        openShell(1280);
        QCOMPARE(shell->find(QStringLiteral("desktopTab1"))->property("textColor").value<QColor>(), text);
    }

    // The body lies behind the top bar; the downloads tab leaves it room.
    void theDownloadsTabStartsBelowTheTopBar_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("bar");
        QTest::newRow("desktop") << 1280 << "brandAppBar";
        QTest::newRow("tablet") << 800 << "tabletTitleBar";
        QTest::newRow("phone") << 400 << "brandAppBar";
    }

    void theDownloadsTabStartsBelowTheTopBar()
    {
        QFETCH(int, width);
        QFETCH(QString, bar);
        openShell(width);
        selectTab(6);
        QQuickItem *screen = shell->find(QStringLiteral("downloadScreen"));
        QVERIFY(screen);
        QQuickItem *topBar = shell->find(bar);
        // The screen runs behind the bar and is given the bar's height as an inset, so its first
        // rows are not covered.
        QCOMPARE(screen->property("topInset").toReal(), topBar->height());
        // Guards the comparison above, which would also hold if the bar had no height and the
        // inset were 0.
        QVERIFY(topBar->height() > 0);
    }

    // The badge is hidden at 0, shows the number up to 99 and "99+" from 100 on. Both sides of
    // that limit are tried for each of the two bells.
    void bellShowsTheUnreadCount_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("unread");
        QTest::addColumn<QString>("badge");
        for (int width : { 1280, 400 }) {
            const char *form = width > 900 ? "desktop" : "phone";
            QTest::addRow("%s, none", form) << width << 0 << QString();
            QTest::addRow("%s, 1", form) << width << 1 << "1";
            QTest::addRow("%s, 99", form) << width << 99 << "99";
            QTest::addRow("%s, 100", form) << width << 100 << "99+";
            QTest::addRow("%s, 250", form) << width << 250 << "99+";
        }
    }

    void bellShowsTheUnreadCount()
    {
        QFETCH(int, width);
        QFETCH(int, unread);
        QFETCH(QString, badge);
        openShell(width);
        QVariantList notifications;
        // Each notification has just an id and no mark that it was read, so the unread count
        // equals the length of the list.
        for (int i = 0; i < unread; ++i)
            notifications << QVariantMap { { QStringLiteral("id"), QStringLiteral("n%1").arg(i) } };
        Registry::global().find<NotificationController>()->setNotifications(notifications);
        QQuickItem *bell = item(width > 900 ? "desktopBell" : "phoneBell");
        QQuickItem *badgeItem = nullptr;
        for (QQuickItem *child : bell->findChildren<QQuickItem *>(QStringLiteral("badge")))
            badgeItem = child;
        QVERIFY(badgeItem);
        // Visibility is tested for every row, but the text only where the badge shows, since the
        // row for 0 expects none.
        QCOMPARE(badgeItem->isVisible(), unread > 0);
        if (unread > 0) {
            auto *text = badgeItem->findChild<QQuickItem *>(QStringLiteral("badgeText"));
            QCOMPARE(text->property("text").toString(), badge);
        }
    }

    void searchFieldOpensASearchScreen()
    {
        openShell(1280);
        QQuickItem *field = item("searchField");
        // Kept to compare at the end: the search tab must still be the same item after another
        // search screen has been pushed.
        QQuickItem *searchTab = item("tab5");
        field->forceActiveFocus();
        // Return in an empty field must not open a search, so the depth is still 1 before any
        // letter is typed.
        shell->press(Qt::Key_Return);
        QCOMPARE(Navigator::instance().depth(), 1);
        for (char letter : { 'a', 'b', 'c' })
            QTest::keyClick(shell->window(), letter);
        shell->press(Qt::Key_Return);
        QCOMPARE(Navigator::instance().depth(), 2);
        QCOMPARE(ShellWindow::currentPage(), QStringLiteral("SearchScreen.qml"));
        QCOMPARE(Navigator::instance().current()->name(), Routes::Search);
        const QVariantMap arguments = Navigator::instance().current()->arguments().toMap();
        // The whole map is compared, so an extra argument would fail as well as a wrong query.
        QCOMPARE(arguments, (QVariantMap { { QStringLiteral("query"), QStringLiteral("abc") } }));
        // The pushed screen's own field holds the text; the tab's stays empty.
        QTRY_COMPARE(searchFieldTexts(shell->window()->contentItem()),
                     (QStringList { QString(), QStringLiteral("abc") }));
        QCOMPARE(field->property("text").toString(), QStringLiteral("abc"));
        QCOMPARE(item("tab5"), searchTab);
        // Searching from the field does not choose the search tab: the shell below stays on tab 0.
        QCOMPARE(state()->selectedIndex(), 0);
    }

    void choosingATabRefreshesItsController()
    {
        QList<int> refreshed;
        // The tab number is captured by value, so each callback records its own. The list is
        // captured by reference, which is valid because cleanup() removes the callbacks before
        // another shell can call them.
        for (int i = 0; i < WrapperState::kTabCount; ++i)
            WrapperState::setTabRefresh(i, [&refreshed, i] { refreshed << i; });
        // Replaces the callback of tab 2 with one that throws. The exception must be contained by
        // the state, and tab 2 leaves no entry in the list.
        WrapperState::setTabRefresh(2, [] { throw std::runtime_error("offline"); });
        openShell(1280);
        shell->click(item("desktopTab1"));
        // Choosing the tab that is already selected refreshes it again, which gives the second 1
        // in the expected list.
        shell->click(item("desktopTab1"));
        shell->press(Qt::Key_Down);
        QCOMPARE(state()->selectedIndex(), 2); // a failing refresh still selects
        shell->click(item("sideMenuTab7"));
        // The list also shows that opening the shell refreshes nothing, as tab 0 is missing: two
        // clicks give 1 and 1, the throwing tab 2 adds nothing, and the side menu adds 7.
        QCOMPARE(refreshed, QList<int>({ 1, 1, 7 }));
    }

    void preloadRunsOnceTwoSecondsAfterTheStart()
    {
        int preloads = 0;
        WrapperState::setPreload([&preloads] { ++preloads; });
        QElapsedTimer clock;
        clock.start();
        openShell(1280);
        TRY_COMPARE_WITHIN(preloads, 1, 4000);
        // The clock starts before the shell opens, so a preload after two seconds cannot read less
        // than about 2000 ms; 1900 leaves room for a coarse timer.
        QVERIFY(clock.elapsed() >= 1900);
        // Longer than the delay itself, so a timer that repeated would fire a second time within
        // this wait.
        QTest::qWait(2500);
        QCOMPARE(preloads, 1);
    }

    // No UpdateService is initialized here, so the shell owns its checker. When a new shell
    // replaces the first, that checker must be destroyed with it, or its background check would go
    // on without an owner.
    void aShellThatGoesTakesItsCheckerAlong()
    {
        openShell(1280);
        QPointer<WrapperState> first(state());
        QPointer<UpdateChecker> firstChecker(first->updateChecker());
        QVERIFY(firstChecker);
        QVERIFY(shell->pushShell());
        // The replaced shell is destroyed later, from the event loop, so its end is awaited. The
        // checker needs no wait of its own, as it must already be gone by then.
        QTRY_VERIFY(!first);
        QVERIFY(!firstChecker);
        QVERIFY(state());
        // The second shell replaces the first and is not stacked on it, so Back cannot lead to the
        // old one.
        QCOMPARE(Navigator::instance().depth(), 1);
    }
};

QTEST_MAIN(TestWrapper)
#include "tst_wrapper.moc"
