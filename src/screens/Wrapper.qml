import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RudavizEzArizi

// The navigation shell: a spinner until the first maintenance check has
// ended, then the layout of the window's width around the nine tab screens.
// The tab screens are built once and never move in the tree, so every layout
// shows the same instances and their state.
RoutePage {
    id: page

    // The shell is dark only in the dark mode; the system mode counts as light.
    readonly property bool darkColors: ThemeManager.darkMode
    readonly property color barColor: darkColors ? "#000000" : "#FFFFFF"
    readonly property color textColor: darkColors ? "#FFFFFF" : "#000000"
    readonly property color pageBackground: darkColors ? "#2D2E33" : "#F5F5F5"
    readonly property bool desktop: shell.layoutClass === WrapperState.Desktop
    readonly property bool tablet: shell.layoutClass === WrapperState.Tablet
    readonly property bool phone: shell.layoutClass === WrapperState.Phone

    function openPersonal(routeName) {
        shell.drawerOpen = false
        Navigator.pushNamed(routeName)
    }

    // A tab change or a new layout can hide the focused control; the keyboard
    // then comes back to the shell.
    function keepKeyboard() {
        Qt.callLater(() => {
            if (page.visible && !keys.activeFocus && !drawer.opened)
                keys.forceActiveFocus()
        })
    }

    background: Rectangle { color: page.pageBackground }

    WrapperState {
        id: shell
        width: page.width
        onSelectedIndexChanged: page.keepKeyboard()
        onLayoutClassChanged: page.keepKeyboard()
        onDrawerOpenChanged: drawerOpen ? drawer.open() : drawer.close()
    }

    Component.onCompleted: {
        shell.start()
        keys.forceActiveFocus()
    }
    StackView.onActivated: keys.forceActiveFocus()

    FocusScope {
        id: keys
        objectName: "shellKeys"
        anchors.fill: parent
        focus: true

        Keys.onPressed: (event) => {
            event.accepted = shell.handleKey(event.key, event.isAutoRepeat, keys)
        }

        Rectangle {
            objectName: "waitingView"
            anchors.fill: parent
            visible: !shell.maintenanceChecked
            color: Theme.darkCard
            ShellSpinner {
                anchors.centerIn: parent
            }
        }

        Item {
            id: frame
            anchors.fill: parent
            visible: shell.maintenanceChecked

            ShellSideMenu {
                id: sideMenu
                objectName: "sideMenu"
                visible: page.desktop
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                selectedIndex: shell.selectedIndex
                expanded: shell.menuExpanded
                onTabSelected: (index) => shell.onTabTapped(index)
                onToggleRequested: shell.toggleDrawer()
                onWatchlistRequested: page.openPersonal(Routes.watchlist)
                onHistoryRequested: page.openPersonal(Routes.recentlyWatched)
                onProfileRequested: page.openPersonal(Routes.account)
            }

            // The body lies behind the top bar; only the side menu and the
            // bottom bar take room from it.
            Item {
                id: body
                anchors.left: page.desktop ? sideMenu.right : parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: page.phone ? bottomBar.top : parent.bottom

                Loader {
                    anchors.fill: parent
                    // Built with the first layout, and never again.
                    active: shell.maintenanceChecked
                    sourceComponent: StackLayout {
                        objectName: "tabStack"
                        currentIndex: shell.selectedIndex
                        Repeater {
                            model: ShellTabs {}
                            delegate: Loader {
                                required property int tab
                                required property string screen
                                objectName: "tab" + tab
                                // The chosen tab is made at once, the others
                                // over the frames after it, so that building
                                // them never stops the UI thread for long;
                                // choosing one not made yet finishes it now.
                                asynchronous: tab !== shell.selectedIndex
                                sourceComponent: tabScreens[screen]
                            }
                        }
                    }
                }
            }

            BrandAppBar {
                id: brandBar
                objectName: "brandAppBar"
                visible: !page.tablet
                anchors.left: page.desktop ? sideMenu.left : parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: implicitHeight
                isDesktop: page.desktop
                currentIndex: shell.selectedIndex
                textColor: page.textColor
                onTabSelected: (index) => shell.onTabTapped(index)
                onSearchTapped: shell.onTabTapped(5)
                onNotificationTapped: shell.onTabTapped(4)
            }

            TabletTitleBar {
                id: tabletBar
                objectName: "tabletTitleBar"
                visible: page.tablet
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: implicitHeight
                color: page.barColor
                title: shell.selectedTitle
                textColor: page.textColor
                onDrawerRequested: shell.drawerOpen = true
            }

            WaveBottomNavigation {
                id: bottomBar
                objectName: "bottomBar"
                visible: page.phone
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: page.phone ? implicitHeight : 0
                currentIndex: shell.bottomBarIndex
                backgroundColor: page.barColor
                selectedColor: Theme.accent
                unselectedColor: page.darkColors ? "#99FFFFFF" : Theme.grey
                onTapped: (position) => shell.selectBottomBarPosition(position)
                items: {
                    const all = []
                    for (let i = 0; i < bottomBarItems.count; ++i)
                        all.push(bottomBarItems.objectAt(i))
                    return all
                }
            }
        }
    }

    // The screen of each tab, by the name the tab list gives it.
    readonly property var tabScreens: ({
        HomeScreen: homeScreen,
        MoviesScreen: moviesScreen,
        SeriesScreen: seriesScreen,
        VJsScreen: vjsScreen,
        NotificationsScreen: notificationsScreen,
        SearchScreen: searchScreen,
        DownloadScreen: downloadScreen,
        FilterScreen: filterScreen,
        MoreScreen: moreScreen
    })
    Component { id: homeScreen; HomeScreen {} }
    Component { id: moviesScreen; MoviesScreen {} }
    Component { id: seriesScreen; SeriesScreen {} }
    Component { id: vjsScreen; VJsScreen {} }
    Component { id: notificationsScreen; NotificationsScreen {} }
    Component { id: searchScreen; SearchScreen {} }
    // The body lies behind the top bar: the downloads tab starts below it.
    Component {
        id: downloadScreen
        DownloadScreen { topInset: page.tablet ? tabletBar.height : brandBar.height }
    }
    Component { id: filterScreen; FilterScreen {} }
    Component { id: moreScreen; MoreScreen {} }

    // The bottom bar's items, one per tab it offers.
    Instantiator {
        id: bottomBarItems
        model: ShellTabs { placement: ShellTabs.BottomBar }
        delegate: WaveBottomNavItem {
            id: barItem
            required property string title
            required property string iconName
            required property string activeIconName
            label: title
            icon: Component { AppIcon { name: barItem.iconName } }
            activeIcon: Component { AppIcon { name: barItem.activeIconName } }
        }
    }

    ShellDrawer {
        id: drawer
        objectName: "shellDrawer"
        height: page.height
        interactive: page.tablet
        selectedIndex: shell.selectedIndex
        keyHandler: (key, autoRepeat, scope) => shell.handleKey(key, autoRepeat, scope)
        onAboutToShow: shell.drawerOpen = true
        onAboutToHide: shell.drawerOpen = false
        onClosed: page.keepKeyboard()
        onTabSelected: (index) => {
            shell.onTabTapped(index)
            shell.drawerOpen = false
        }
        onWatchlistRequested: page.openPersonal(Routes.watchlist)
        onHistoryRequested: page.openPersonal(Routes.recentlyWatched)
        onProfileRequested: page.openPersonal(Routes.account)
    }
}
