import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// A whole row's titles under a title bar, in groups of 20, each group a row
// of cards; scrolling to 75 % of the list loads the next page.
Item {
    id: content

    property string title
    property string controllerTag
    readonly property var sizes: BrowseLayout.rowScreen(width)

    RowScreenState {
        id: logic
        controllerTag: content.controllerTag
        title: content.title
    }

    ToolBar {
        id: bar
        width: parent.width
        background: Rectangle { color: Theme.background }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            ToolButton {
                objectName: "rowScreenBack"
                contentItem: AppIcon { name: "chevron-left"; color: Theme.textColor; size: 24 }
                onClicked: Navigator.maybePop()
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: content.title
                color: Theme.textColor
                font.pixelSize: 24
                font.bold: true
            }
        }
    }

    LoadingScreen {
        anchors.fill: navigation
        visible: logic.empty && logic.isLoading
    }
    Text {
        anchors.centerIn: navigation
        visible: logic.empty && !logic.isLoading
        text: "No Content Found"
        color: Theme.textColor
        font.pixelSize: 18
        font.weight: 500
    }

    TVNavigationArea {
        id: navigation
        anchors.top: bar.bottom
        anchors.topMargin: content.sizes.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: content.sizes.side
        anchors.rightMargin: content.sizes.side
        flickable: list

    ListView {
        id: list
        objectName: "rowGroups"
        anchors.fill: parent
        visible: !logic.empty
        clip: true
        reuseItems: true
        cacheBuffer: 400
        keyNavigationEnabled: false
        model: logic.groups
        onContentYChanged: logic.scrolled(contentY - originY, Math.max(0, contentHeight - height))
        onDragEnded: if (contentY < originY - 80) logic.refresh()

        // Without a scroll, too: groups that do not fill the view (a tall
        // window) cannot be scrolled to the point that loads the next page.
        function fillView() {
            forceLayout()
            logic.fillView(contentY - originY, Math.max(0, contentHeight - height))
        }
        onContentHeightChanged: Qt.callLater(fillView)
        onHeightChanged: Qt.callLater(fillView)
        Connections {
            target: logic
            function onIsLoadingChanged() {
                if (!logic.isLoading)
                    Qt.callLater(list.fillView)
            }
        }

        delegate: Column {
            id: group
            required property string groupTitle
            required property var titles
            width: ListView.view.width
            Item { width: 1; height: 8 }
            Text {
                objectName: "groupTitle"
                text: group.groupTitle
                color: "white"
                font.pixelSize: content.sizes.titleSize
                font.weight: 600
            }
            Item { width: 1; height: 8 }
            MovieRowSlide {
                width: group.width
                movies: group.titles
                reportsScrollEnd: false
            }
            Item { width: 1; height: content.sizes.gap }
        }
    }
    }
}
