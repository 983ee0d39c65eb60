import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// A VJ's page: the channel's header and the VJ's titles under the tabs All,
// Movies and Series, one more page as the grid nears its end.
RoutePage {
    id: page

    readonly property bool wide: BrowseLayout.isDesktop(Window.width)
    readonly property int columns: logic.columnsFor(Window.width)

    VJDetailScreenState {
        id: logic
        name: page.route && page.route.arguments ? (page.route.arguments.name || "") : ""
    }

    background: Rectangle { color: "#121212" }

    header: ToolBar {
        background: Rectangle { color: "transparent" }
        Column {
            width: parent.width
            Row {
                id: bar
                spacing: 4
                ToolButton {
                    objectName: "vjPageBack"
                    focusPolicy: Qt.NoFocus
                    contentItem: AppIcon { name: "chevron-left"; color: "white"; size: 24 }
                    onClicked: Navigator.maybePop()
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: logic.name
                    textFormat: Text.PlainText
                    color: "white"
                    font.bold: true
                    font.pixelSize: 20
                }
            }
        }
    }

    HomeLoadingScreen {
        anchors.fill: parent
        visible: !logic.hasChannel
    }

    TVNavigationArea {
        id: navigation
        anchors.fill: parent
        visible: logic.hasChannel
        flickable: grid
        onVisibleChanged: takeFocus()

        Row {
            id: tabs
            objectName: "vjTabs"
            width: parent.width
            height: 44
            Repeater {
                model: ["All", "Movies", "Series"]
                FocusableWidget {
                    id: tabButton
                    required property int index
                    required property string modelData
                    objectName: "vjTab" + index
                    width: tabs.width / 3
                    height: tabs.height
                    radius: 4
                    onTapped: logic.selectedTab = index
                    Text {
                        anchors.centerIn: parent
                        text: tabButton.modelData
                        color: logic.selectedTab === tabButton.index ? Theme.accent : "#BDBDBD"
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 2
                        color: Theme.accent
                        visible: logic.selectedTab === tabButton.index
                    }
                }
            }
        }

        Rectangle {
            id: headerCard
            objectName: "vjHeader"
            x: 16
            y: tabs.height + 16
            width: parent.width - 32
            height: 88
            radius: 12
            color: "#1E1E1E"
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 16
                spacing: 16
                Rectangle {
                    width: page.wide ? 60 : 48
                    height: width
                    radius: width / 2
                    color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.2)
                    Text {
                        anchors.centerIn: parent
                        text: TitleTileTexts.initial(logic.name)
                        color: "white"
                        font.bold: true
                        font.pixelSize: page.wide ? 24 : 18
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        text: logic.name
                        textFormat: Text.PlainText
                        color: "white"
                        font.bold: true
                        font.pixelSize: page.wide ? 20 : 18
                    }
                    Text {
                        objectName: "vjPageCounts"
                        text: TitleTileTexts.countsLine(logic.channel)
                        color: "#BDBDBD"
                        font.pixelSize: page.wide ? 14 : 12
                    }
                }
            }
        }

        Column {
            objectName: "vjEmpty"
            anchors.centerIn: parent
            anchors.verticalCenterOffset: 60
            visible: logic.titleCount === 0
            spacing: 12
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: logic.emptyIcon
                color: "#61FFFFFF"
                size: 72
            }
            Text {
                objectName: "vjEmptyText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: logic.emptyText
                color: "#99FFFFFF"
                font.pixelSize: 16
            }
        }

        GridView {
            id: grid
            objectName: "vjGrid"
            anchors.top: headerCard.bottom
            anchors.topMargin: 16
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 16
            anchors.rightMargin: 4
            visible: logic.titleCount > 0
            clip: true
            keyNavigationEnabled: false
            model: logic.titles
            cellWidth: width / page.columns
            cellHeight: (cellWidth - 12) / 0.7 + 16
            onContentYChanged: logic.scrolled(contentY - originY, Math.max(0, contentHeight - height))
            onDragEnded: if (contentY < originY - 80) logic.refresh()
            delegate: VJTitleTile {
                required property var item
                width: grid.cellWidth - 12
                height: grid.cellHeight - 16
                title: item
                wide: page.wide
                onTapped: logic.openTitle(item)
            }
        }
    }
}
