import QtQuick
import Qt5Compat.GraphicalEffects
import RudavizEzArizi

// The desktop side menu: the collapse button, the entries of the tabs that the
// top bar does not offer, the library entries while expanded, and the profile
// entry at the foot. Its width runs between 70 and 240 px with `expanded`,
// 250 ms from one end to the other; it opens from 70 px when first shown.
Item {
    id: menu

    property int selectedIndex: 0
    property bool expanded: true
    readonly property real collapsedWidth: 70
    readonly property real expandedWidth: 240
    readonly property int slideDuration: 250

    signal tabSelected(int index)
    signal toggleRequested()
    signal watchlistRequested()
    signal historyRequested()
    signal profileRequested()

    function slide() {
        const target = expanded ? expandedWidth : collapsedWidth
        widthSlide.stop()
        // A run that starts part of the way keeps the pace of a whole one.
        widthSlide.duration = slideDuration * Math.abs(target - width)
                / (expandedWidth - collapsedWidth)
        widthSlide.to = target
        widthSlide.start()
    }

    width: collapsedWidth
    onExpandedChanged: slide()
    Component.onCompleted: slide()

    NumberAnimation {
        id: widthSlide
        target: menu
        property: "width"
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
    }

    component Divider: Rectangle {
        width: parent ? parent.width : 0
        height: 1
        color: "#1AFFFFFF"
    }

    DropShadow {
        anchors.fill: panel
        source: panel
        radius: 10
        samples: 21
        color: "#33000000"
    }

    Rectangle {
        id: panel
        anchors.fill: parent
        color: Theme.darkPanel
    }

    // The width animates: what does not fit yet is cut off.
    Item {
        anchors.fill: parent
        clip: true

        Column {
            id: head
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top

            Item { width: 1; height: 100 }

            Item {
                width: parent.width
                height: collapse.height + 16

                FocusableWidget {
                    id: collapse
                    objectName: "collapseButton"
                    width: 40
                    height: 40
                    radius: 20
                    handlesKeys: false
                    anchors.verticalCenter: parent.verticalCenter
                    x: menu.expanded ? parent.width - width - 8 : (parent.width - width) / 2
                    toolTip: menu.expanded ? "Collapse menu" : "Expand menu"
                    onTapped: menu.toggleRequested()

                    AppIcon {
                        anchors.centerIn: parent
                        name: menu.expanded ? "chevron-left" : "chevron-right"
                        size: 24
                        color: "#B3FFFFFF"
                    }
                }
            }

            Divider {}
        }

        Flickable {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: head.bottom
            anchors.bottom: foot.top
            contentHeight: entries.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: entries
                y: 16
                width: parent.width
                spacing: 0

                Repeater {
                    model: ShellTabs { placement: ShellTabs.SideMenu }
                    delegate: Item {
                        id: row
                        required property int tab
                        required property string label
                        required property string iconName
                        required property string activeIconName
                        width: entries.width
                        height: item.height + 8

                        ShellNavItem {
                            id: item
                            objectName: "sideMenuTab" + row.tab
                            x: 8
                            y: 4
                            width: parent.width - 16
                            expanded: menu.expanded
                            iconName: row.iconName
                            activeIconName: row.activeIconName
                            label: row.label
                            selected: menu.selectedIndex === row.tab
                            onTapped: menu.tabSelected(row.tab)
                        }
                    }
                }

                Item { width: 1; height: 24 }

                Column {
                    width: parent.width
                    visible: menu.expanded

                    Divider {}
                    Item { width: 1; height: 24 }
                    Text {
                        x: 24
                        text: "LIBRARY"
                        color: "#62FFFFFF"
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        font.letterSpacing: 1.2
                    }
                    Item { width: 1; height: 16 }

                    Repeater {
                        model: [
                            { icon: "heart", label: "My List", name: "myList" },
                            { icon: "history", label: "History", name: "history" }
                        ]
                        delegate: Item {
                            required property var modelData
                            width: entries.width
                            height: libraryItem.height + 8

                            ShellNavItem {
                                id: libraryItem
                                objectName: "sideMenu_" + modelData.name
                                x: 8
                                y: 4
                                width: parent.width - 16
                                iconName: modelData.icon
                                label: modelData.label
                                onTapped: modelData.name === "myList" ? menu.watchlistRequested()
                                                                      : menu.historyRequested()
                            }
                        }
                    }
                }
            }
        }

        Column {
            id: foot
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom

            Divider {}

            FocusableWidget {
                objectName: "sideMenuProfile"
                Accessible.name: "User Profile"
                width: parent.width
                height: 64
                radius: 8
                handlesKeys: false
                onTapped: menu.profileRequested()

                ProfileBadge {
                    id: profileBadge
                    anchors.verticalCenter: parent.verticalCenter
                    x: menu.expanded ? 16 : (parent.width - width) / 2
                }
                Text {
                    visible: menu.expanded
                    anchors.left: profileBadge.right
                    anchors.leftMargin: 12
                    anchors.right: profileArrow.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: "User Profile"
                    elide: Text.ElideRight
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
                AppIcon {
                    id: profileArrow
                    visible: menu.expanded
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow-down"
                    size: 20
                    color: "#8AFFFFFF"
                }
            }
        }
    }
}
