import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import RudavizEzArizi

// The Notifications tab: the service's notices (or the newest channel posts
// in their place), newest first. The first scroll past 50 px marks all read.
Item {
    id: screen

    readonly property bool wide: feed.isWide(width)
    readonly property var items: NotificationController.notifications

    NotificationsScreenState {
        id: feed
        objectName: "notificationsScreenState"
    }

    Rectangle { anchors.fill: parent; color: "#121212" }

    Rectangle {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        // Below the shell's top bar, which lies over the tab screens.
        anchors.top: parent.top
        anchors.topMargin: Window.width > 900 ? 120 : Window.width > 600 ? 64 : 110
        height: 56
        color: "#121212"
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: screen.wide ? 24 : 16
            anchors.rightMargin: 8
            Text {
                text: "Notifications"
                color: "white"
                font.pixelSize: screen.wide ? 24 : 20
                font.bold: true
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "clearAllButton"
                visible: screen.items.length > 0
                text: "Clear All"
                palette.buttonText: "#90CAF9"
                onClicked: feed.clearAll()
            }
        }
    }

    Column {
        anchors.centerIn: parent
        visible: screen.items.length === 0
        spacing: 8
        AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "bell"; size: 56; color: Qt.rgba(1, 1, 1, 0.4) }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "No Notifications"; color: "white"; font.pixelSize: 18; font.bold: true }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "You're all caught up! Notifications will appear here."; color: Qt.rgba(1, 1, 1, 0.6) }
    }

    ListView {
        id: list
        objectName: "notificationList"
        anchors.fill: parent
        anchors.topMargin: bar.y + bar.height
        visible: screen.items.length > 0
        clip: true
        model: screen.items
        spacing: 12
        topMargin: 8
        bottomMargin: 16
        ScrollBar.vertical: ScrollBar {}
        onContentYChanged: feed.scrolled(contentY - originY + topMargin)
        // Pulling down past the top reloads the feed.
        onDragEnded: if (contentY - originY < -80) feed.refresh()

        delegate: NotificationCard {
            width: list.width - (screen.wide ? 48 : 24)
            x: screen.wide ? 24 : 12
            item: modelData
            wide: screen.wide
            kind: feed.kindOf(modelData)
            age: feed.timeAgo(modelData)
            onOpened: feed.open(modelData)
            onDismissed: feed.dismiss(modelData.id)
        }
    }
}
