import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RudavizEzArizi

// The announcement channel: the service's posts, live, newest at the bottom.
RoutePage {
    id: page

    readonly property bool wide: channel.isWide(width)

    background: Rectangle { color: "#121212" }

    ChannelScreenState {
        id: channel
        objectName: "channelScreenState"
        onDelivered: Qt.callLater(() => list.positionViewAtEnd())
    }

    // A window crossing 900 px lays the cards out anew from a fresh delivery.
    onWideChanged: channel.subscribe()

    header: Rectangle {
        height: 64
        color: "#1E1E1E"
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 8
            spacing: 10
            IconButton {
                iconName: "arrow-back"
                iconSize: 22
                onClicked: Navigator.maybePop()
            }
            ChannelAvatar { size: 40 }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text { text: "Vantora Channel"; color: "white"; font.pixelSize: 17; font.bold: true }
                Text {
                    objectName: "channelCount"
                    text: channel.countText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 12
                }
            }
            IconButton {
                objectName: "channelInfoButton"
                iconName: "info"
                onClicked: info.open()
            }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: channel.waiting
        running: visible
        palette.dark: "#1976D2"
    }

    Column {
        anchors.centerIn: parent
        visible: !channel.waiting && channel.count === 0
        spacing: 8
        AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "megaphone"; size: 56; color: Qt.rgba(1, 1, 1, 0.4) }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "No announcements yet"; color: "white"; font.pixelSize: 18 }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Check back later for updates"; color: Qt.rgba(1, 1, 1, 0.6) }
    }

    ListView {
        id: list
        objectName: "channelPosts"
        anchors.fill: parent
        visible: channel.count > 0
        model: channel.posts
        clip: true
        spacing: page.wide ? 20 : 12
        topMargin: 12
        bottomMargin: 12
        ScrollBar.vertical: ScrollBar {}
        delegate: ChannelCard {
            width: list.width
            wide: page.wide
            onLinkRequested: (url) => channel.launchUrl(url)
        }
    }

    Dialog {
        id: info
        objectName: "channelInfo"
        title: "Channel Info"
        modal: true
        anchors.centerIn: Overlay.overlay
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        background: Rectangle { color: "#2B2B2B"; radius: 12 }
        contentItem: GridLayout {
            columns: 2
            columnSpacing: 16
            rowSpacing: 8
            Text { text: "Channel Name"; color: Qt.rgba(1, 1, 1, 0.6) }
            Text { text: "Vantora Official"; color: "white" }
            Text { text: "Type"; color: Qt.rgba(1, 1, 1, 0.6) }
            Text { text: "Announcement Channel"; color: "white" }
            Text { text: "Purpose"; color: Qt.rgba(1, 1, 1, 0.6) }
            Text { text: "Official updates and news"; color: "white" }
        }
        footer: DialogButtonBox {
            background: null
            Button {
                text: "Close"
                flat: true
                palette.buttonText: "#1976D2"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
        }
        header: Label { text: info.title; color: "white"; font.pixelSize: 18; font.bold: true; padding: 16 }
    }
}
