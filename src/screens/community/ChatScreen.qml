import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RudavizEzArizi

// The support chat: the conversation as bubbles over a soft gradient, the
// way to the channel, and the composer at the bottom.
RoutePage {
    id: page

    background: Rectangle { color: "white" }

    ChatScreenState {
        id: chat
        objectName: "chatScreenState"
        onScrollToBottomRequested: list.scrollToEnd()
    }

    header: Rectangle {
        height: 64
        color: "#1976D2"

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 12
            spacing: 8

            IconButton {
                objectName: "chatBack"
                Accessible.name: "Back"
                iconName: "arrow-back"
                iconSize: 22
                onClicked: Navigator.maybePop()
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    text: "💬 Support Chat"
                    color: "white"
                    font.bold: true
                    font.pixelSize: 18
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                Text {
                    text: "Send feedback and get help from our team"
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }

            Button {
                id: channelButton
                objectName: "viewChannelButton"
                onClicked: chat.openChannel()
                contentItem: Text {
                    text: "View Channel"
                    color: "#0D47A1"
                    font.bold: true
                    font.pixelSize: 13
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: 20
                    color: "white"
                    border.color: channelButton.activeFocus ? "#0D47A1" : Qt.rgba(0, 0, 0, 0.08)
                    border.width: channelButton.activeFocus ? 2 : 1
                }
                leftPadding: 14
                rightPadding: 14
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Qt.rgba(0x42 / 255, 0xA5 / 255, 0xF5 / 255, 0.18) }
            GradientStop { position: 0.5; color: Qt.rgba(0x19 / 255, 0x76 / 255, 0xD2 / 255, 0.16) }
            GradientStop { position: 1.0; color: Qt.rgba(0x0D / 255, 0x47 / 255, 0xA1 / 255, 0.22) }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: list
            objectName: "chatMessages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: chat.messages
            spacing: 8
            topMargin: 12
            bottomMargin: 120
            ScrollBar.vertical: ScrollBar {}

            function scrollToEnd() {
                if (height <= 0)
                    return
                scrollAnimation.to = Math.max(originY, contentHeight + originY + bottomMargin - height)
                scrollAnimation.restart()
            }

            NumberAnimation {
                id: scrollAnimation
                target: list
                property: "contentY"
                duration: 300
                easing.type: Easing.OutQuad
            }

            delegate: ChatBubble {
                width: list.width
                onOpenDialog: (row) => messageDialog.show(row)
                onLinkActivated: (link) => chat.launchUrl(link)
                onDeleteRequested: (id) => chat.deleteMessage(id)
                onCopyRequested: (text) => chat.copyToClipboard(text)
                onOpenUrl: (url) => chat.launchUrl(url)
            }
        }

        // A failed send stays offered until the user retries or dismisses it.
        Rectangle {
            objectName: "retryBar"
            visible: chat.retryText.length > 0
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? 48 : 0
            color: "#323232"

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 8
                Text {
                    text: "Failed to send message. Tap to retry."
                    color: "white"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                }
                Button {
                    objectName: "retryButton"
                    text: "Retry"
                    flat: true
                    palette.buttonText: "#90CAF9"
                    onClicked: chat.retry()
                }
                IconButton {
                    Accessible.name: "Dismiss"
                    iconName: "close"
                    onClicked: chat.dismissRetry()
                }
            }
        }

        MessageInputField {
            id: composer
            Layout.fillWidth: true
            onSendMessage: (text) => chat.send(text)
            onPickPhoto: chat.pickPhoto()
        }
    }

    Popup {
        id: messageDialog
        objectName: "messageDialog"
        property var row: ({})
        modal: true
        dim: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        anchors.centerIn: Overlay.overlay
        width: Math.min(page.width - 48, 520)
        padding: 20

        function show(r) {
            row = r
            open()
        }

        background: Rectangle { color: "white"; radius: 12 }

        contentItem: ColumnLayout {
            spacing: 12
            Image {
                visible: messageDialog.row.type === "image"
                source: visible ? (messageDialog.row.url || "") : ""
                asynchronous: true
                fillMode: Image.PreserveAspectFit
                sourceSize.width: 2 * messageDialog.width
                Layout.fillWidth: true
                Layout.preferredHeight: visible && status === Image.Ready ? Math.min(implicitHeight, 480) : 0
            }
            Text {
                visible: messageDialog.row.type === "text"
                text: messageDialog.row.message || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 20
                color: "#121212"
                Layout.fillWidth: true
            }
            Button {
                text: "Close"
                flat: true
                Layout.alignment: Qt.AlignRight
                onClicked: messageDialog.close()
            }
        }
    }
}
