import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import RudavizEzArizi

// The shell's top bar in its desktop form (brand, five tabs, search field,
// bell, avatar; 120 px) and its phone form (brand with search icon, bell and
// avatar above three tabs; 110 px). It keeps no state: the shell gives it the
// selected tab and receives the taps.
Item {
    id: bar

    property int currentIndex: 0
    property bool isDesktop: true
    property color textColor: "white"

    signal tabSelected(int index)
    signal searchTapped()
    signal notificationTapped()

    // The controller goes before the views as the application closes.
    readonly property int unreadCount: NotificationController ? NotificationController.unreadCount : 0
    readonly property string badgeText: unreadCount >= 100 ? "99+" : String(unreadCount)

    function openAccount() {
        Navigator.pushNamed(Routes.account)
    }
    function withAlpha(colour, alpha) {
        return Qt.rgba(colour.r, colour.g, colour.b, alpha)
    }

    implicitHeight: isDesktop ? 120 : 110

    // Desktop form: one row.
    Item {
        anchors.fill: parent
        visible: bar.isDesktop

        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 40

            // Shadows are drawn beside what casts them, so that the brand
            // stays where effects cannot be drawn.
            Item {
                width: brandBox.width
                height: brandBox.height
                anchors.verticalCenter: parent.verticalCenter

                DropShadow {
                    anchors.fill: brandBox
                    source: brandBox
                    verticalOffset: 4
                    radius: 15
                    samples: 31
                    color: bar.withAlpha(Theme.accent, 0.4)
                }

                Rectangle {
                    id: brandBox
                    width: brandText.implicitWidth + 32
                    height: brandText.implicitHeight + 16
                    radius: 12
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.accent }
                        GradientStop { position: 1; color: bar.withAlpha(Theme.accent, 0.8) }
                    }

                    DropShadow {
                        anchors.fill: brandText
                        source: brandText
                        verticalOffset: 3
                        radius: 6
                        samples: 13
                        color: "#B3000000"
                    }

                    Text {
                        id: brandText
                        anchors.centerIn: parent
                        text: "VantoraTV"
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 28
                        font.weight: Font.Black
                        font.letterSpacing: 2
                    }
                }
            }

            Row {
                anchors.verticalCenter: parent.verticalCenter
                Repeater {
                    model: ShellTabs { placement: ShellTabs.DesktopTopBar }
                    delegate: BrandTab {
                        required property int tab
                        required label
                        objectName: "desktopTab" + tab
                        selected: tab === bar.currentIndex
                        textColor: bar.textColor
                        selectedColor: Theme.accent
                        underlineColor: Theme.accent
                        underlineWidth: 28
                        fontSize: 16
                        horizontalPadding: 20
                        verticalPadding: 12
                        onTapped: bar.tabSelected(tab)
                    }
                }
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 16

            Rectangle {
                width: 280
                height: 44
                radius: 22
                anchors.verticalCenter: parent.verticalCenter
                border.width: 1
                border.color: "#33FFFFFF"
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#26FFFFFF" }
                    GradientStop { position: 1; color: "#14FFFFFF" }
                }

                AppIcon {
                    id: searchGlyph
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 20
                    color: bar.withAlpha(bar.textColor, 0.7)
                }

                TextField {
                    id: searchField
                    objectName: "searchField"
                    Accessible.name: "Search"
                    anchors.left: searchGlyph.right
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 12
                    rightPadding: 20
                    topPadding: 12
                    bottomPadding: 12
                    background: null
                    color: bar.textColor
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    placeholderText: "Search movies, series, VJs..."
                    placeholderTextColor: bar.withAlpha(bar.textColor, 0.6)

                    // Select on the focused field submits it too.
                    function activate() {
                        return submit()
                    }
                    function submit() {
                        if (text.length === 0)
                            return false
                        Navigator.pushNamed(Routes.search, { query: text })
                        return true
                    }
                    Keys.onPressed: (event) => {
                        if (KeyboardNavigationHelper.confirms(event.key, event.isAutoRepeat))
                            event.accepted = submit()
                    }
                }
            }

            BellButton {
                objectName: "desktopBell"
                anchors.verticalCenter: parent.verticalCenter
                iconName: "bell"
                iconColor: bar.textColor
                badgeColor: "#F44336"
                badgeMinimum: 20
                badgeFontSize: 12
                count: bar.unreadCount
                badgeText: bar.badgeText
                onTapped: bar.notificationTapped()
            }

            FocusableWidget {
                objectName: "desktopAvatar"
                Accessible.name: "Account"
                width: 40
                height: 40
                radius: 20
                handlesKeys: false
                anchors.verticalCenter: parent.verticalCenter
                onTapped: bar.openAccount()

                Rectangle {
                    anchors.fill: parent
                    radius: 20
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.accent }
                        GradientStop { position: 1; color: bar.withAlpha(Theme.accent, 0.7) }
                    }
                    Text {
                        anchors.centerIn: parent
                        text: "U"
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        font.weight: Font.Bold
                    }
                }
            }
        }
    }

    // Phone form: two rows.
    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: !bar.isDesktop
        spacing: 12

        Item {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            height: 44

            DropShadow {
                anchors.fill: phoneBrand
                source: phoneBrand
                verticalOffset: 2
                radius: 10
                samples: 21
                color: "black"
            }

            Text {
                id: phoneBrand
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: "VantoraTV"
                color: Theme.accent
                font.family: Theme.fontFamily
                font.pixelSize: 24
                font.weight: Font.Black
                font.letterSpacing: 1.5
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter

                FocusableWidget {
                    objectName: "phoneSearch"
                    Accessible.name: "Search"
                    width: 44
                    height: 44
                    radius: 22
                    handlesKeys: false
                    onTapped: bar.searchTapped()
                    AppIcon {
                        anchors.centerIn: parent
                        name: "search"
                        size: 28
                        color: "white"
                    }
                }

                BellButton {
                    objectName: "phoneBell"
                    iconName: "bell-filled"
                    showsToolTip: false
                    iconColor: bar.currentIndex === 4 ? Theme.accent : "white"
                    badgeColor: Theme.accent
                    badgeMinimum: 16
                    badgeFontSize: 10
                    count: bar.unreadCount
                    badgeText: bar.badgeText
                    onTapped: bar.notificationTapped()
                }

                Item { width: 8; height: 1 }

                FocusableWidget {
                    objectName: "phoneAvatar"
                    Accessible.name: "Account"
                    width: 30
                    height: 30
                    radius: 4
                    handlesKeys: false
                    anchors.verticalCenter: parent.verticalCenter
                    onTapped: bar.openAccount()
                    Rectangle {
                        anchors.fill: parent
                        radius: 4
                        color: Theme.accent
                        AppIcon {
                            anchors.centerIn: parent
                            name: "person"
                            size: 20
                            color: "white"
                        }
                    }
                }
            }
        }

        Row {
            anchors.left: parent.left
            anchors.right: parent.right

            Repeater {
                id: phoneTabs
                model: ShellTabs { placement: ShellTabs.PhoneTopBar }
                delegate: Item {
                    id: phoneSlot
                    required property int tab
                    required property string label
                    width: parent.width / phoneTabs.count
                    height: phoneTab.height

                    BrandTab {
                        id: phoneTab
                        objectName: "phoneTab" + phoneSlot.tab
                        anchors.horizontalCenter: parent.horizontalCenter
                        label: phoneSlot.label
                        selected: phoneSlot.tab === bar.currentIndex
                        textColor: bar.textColor
                        selectedColor: "white"
                        underlineColor: "white"
                        underlineWidth: 24
                        fontSize: 15
                        horizontalPadding: 12
                        verticalPadding: 8
                        onTapped: bar.tabSelected(phoneSlot.tab)
                    }
                }
            }
        }
    }
}
