import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The tablet layout's drawer: every tab, the library entries and the profile
// footer. Its keys go to the shell's handler like the shell's own.
Drawer {
    id: drawer

    property int selectedIndex: 0
    // The shell's key handler: (key, autoRepeat, focus scope) → whether it acted.
    property var keyHandler

    signal tabSelected(int index)
    signal watchlistRequested()
    signal historyRequested()
    signal profileRequested()

    width: 304
    edge: Qt.LeftEdge
    focus: true
    background: Rectangle { color: Theme.darkPanel }

    onOpened: {
        for (let i = 0; i < tabsColumn.children.length; ++i) {
            const tile = tabsColumn.children[i]
            if (tile.objectName === "drawerTab" + drawer.selectedIndex)
                tile.forceActiveFocus()
        }
    }

    contentItem: FocusScope {
        id: content
        focus: true
        Keys.onPressed: (event) => {
            event.accepted = drawer.keyHandler(event.key, event.isAutoRepeat, content)
        }

        Flickable {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: footer.top
            contentHeight: list.implicitHeight + 20
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: list
                y: 20
                width: parent.width

                Column {
                    id: tabsColumn
                    width: parent.width
                    Repeater {
                        model: ShellTabs { placement: ShellTabs.Drawer }
                        delegate: ShellDrawerItem {
                            required property int tab
                            required property string title
                            required iconName
                            required activeIconName
                            objectName: "drawerTab" + tab
                            width: tabsColumn.width
                            label: title
                            selected: tab === drawer.selectedIndex
                            onTapped: drawer.tabSelected(tab)
                        }
                    }
                }

                Item {
                    width: parent.width
                    height: 32
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 1
                        color: "#3DFFFFFF"
                    }
                }

                Text {
                    x: 16
                    topPadding: 8
                    bottomPadding: 16
                    text: "LIBRARY"
                    color: "#62FFFFFF"
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    font.letterSpacing: 1.2
                }

                ShellDrawerItem {
                    objectName: "drawer_myList"
                    width: parent.width
                    plain: true
                    iconName: "heart"
                    label: "My List"
                    onTapped: drawer.watchlistRequested()
                }
                ShellDrawerItem {
                    objectName: "drawer_history"
                    width: parent.width
                    plain: true
                    iconName: "history"
                    label: "History"
                    onTapped: drawer.historyRequested()
                }
            }
        }

        Rectangle {
            id: footer
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: profile.height + 1
            color: "transparent"

            Rectangle {
                width: parent.width
                height: 1
                color: "#1AFFFFFF"
            }

            FocusableWidget {
                id: profile
                objectName: "drawerProfile"
                y: 1
                width: parent.width
                height: 72
                radius: 8
                handlesKeys: false
                onTapped: drawer.profileRequested()

                ProfileBadge {
                    id: badge
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    badgeRadius: 20
                }
                Column {
                    anchors.left: badge.right
                    anchors.leftMargin: 16
                    anchors.right: arrow.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Text {
                        text: "User Profile"
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        font.weight: Font.Bold
                    }
                    Text {
                        text: "View Profile"
                        color: "#8AFFFFFF"
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
                AppIcon {
                    id: arrow
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron-right"
                    size: 24
                    color: "#8AFFFFFF"
                }
            }
        }
    }
}
