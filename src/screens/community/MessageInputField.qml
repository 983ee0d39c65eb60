import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RudavizEzArizi

// The chat's composer: attach, a growing text field (Enter starts a new line)
// and the send button, green while the text holds more than blanks.
Rectangle {
    id: composer

    signal sendMessage(string text)
    signal pickPhoto()

    readonly property bool hasText: field.text.trim().length > 0

    implicitHeight: row.implicitHeight + 16
    color: "white"

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: "#EEEEEE"
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        IconButton {
            objectName: "attachButton"
            Accessible.name: "Attach"
            Layout.alignment: Qt.AlignBottom
            iconName: "attach"
            iconColor: "#757575"
            iconSize: 22
            onClicked: sheet.open()
        }

        ScrollView {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBottom
            Layout.preferredHeight: Math.min(100, Math.max(40, field.implicitHeight))

            TextArea {
                id: field
                objectName: "messageField"
                Accessible.name: "Message"
                placeholderText: "Type a message..."
                placeholderTextColor: "#9E9E9E"
                color: "#212121"
                wrapMode: TextEdit.Wrap
                inputMethodHints: Qt.ImhNone
                background: Rectangle {
                    radius: 20
                    color: "white"
                    border.color: field.activeFocus ? "#1976D2" : "#E0E0E0"
                }
                leftPadding: 14
                rightPadding: 14
            }
        }

        Button {
            id: sendButton
            objectName: "sendButton"
            Accessible.name: "Send"
            Layout.alignment: Qt.AlignBottom
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            enabled: composer.hasText
            onClicked: {
                const text = field.text.trim()
                if (text.length === 0)
                    return
                composer.sendMessage(text)
                field.clear()
            }
            contentItem: Item {
                AppIcon {
                    anchors.centerIn: parent
                    name: "send"
                    size: 18
                    color: composer.hasText ? "white" : "#757575"
                }
            }
            background: Rectangle {
                radius: 20
                color: composer.hasText ? "#25D366" : "#E0E0E0"
                border.width: sendButton.activeFocus ? 2 : 0
                border.color: "#1976D2"
            }
        }
    }

    Popup {
        id: sheet
        objectName: "attachSheet"
        parent: Overlay.overlay
        modal: true
        dim: true
        width: parent ? parent.width : 0
        y: parent ? parent.height - height : 0
        padding: 12
        background: Rectangle { color: "white"; radius: 16 }

        contentItem: ColumnLayout {
            spacing: 0
            ItemDelegate {
                objectName: "photoEntry"
                Layout.fillWidth: true
                text: "Photo"
                leftPadding: 48
                AppIcon { x: 12; anchors.verticalCenter: parent.verticalCenter; name: "image"; color: "#2196F3" }
                onClicked: {
                    sheet.close()
                    composer.pickPhoto()
                }
            }
            ItemDelegate {
                // No camera exists on the desktop: the pick fails quietly.
                Layout.fillWidth: true
                text: "Camera"
                leftPadding: 48
                AppIcon { x: 12; anchors.verticalCenter: parent.verticalCenter; name: "camera"; color: "#4CAF50" }
                onClicked: sheet.close()
            }
        }
    }
}
