import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RudavizEzArizi

// A picked picture on black with its caption; Send uploads it into the chat.
RoutePage {
    id: page

    background: Rectangle { color: "black" }

    ImagePreviewScreenState {
        id: preview
        objectName: "imagePreviewState"
        path: page.route && page.route.arguments ? page.route.arguments.path : ""
        chat: page.route && page.route.arguments ? page.route.arguments.chat : null
    }

    header: Rectangle {
        height: 56
        color: "black"
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 12
            IconButton {
                iconName: "close"
                onClicked: Navigator.maybePop()
            }
            Text {
                text: "Preview"
                color: "white"
                font.pixelSize: 18
                Layout.fillWidth: true
            }
            BusyIndicator {
                visible: preview.isSending
                running: visible
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
            }
            Button {
                objectName: "previewSend"
                visible: !preview.isSending
                enabled: !preview.isSending
                text: "Send"
                flat: true
                palette.buttonText: "#1976D2"
                onClicked: preview.send(caption.text)
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Image {
            Layout.fillWidth: true
            Layout.fillHeight: true
            source: preview.path.length > 0 ? "file://" + preview.path : ""
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            sourceSize.width: 2 * width
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: bar.implicitHeight + 16
            color: "#121212"
            Rectangle { anchors.left: parent.left; anchors.right: parent.right; height: 1; color: Qt.rgba(1, 1, 1, 0.24) }

            RowLayout {
                id: bar
                anchors.fill: parent
                anchors.margins: 8
                spacing: 8
                TextArea {
                    id: caption
                    objectName: "captionField"
                    Layout.fillWidth: true
                    Layout.maximumHeight: 80
                    placeholderText: "Add a caption..."
                    placeholderTextColor: Qt.rgba(1, 1, 1, 0.6)
                    color: "white"
                    wrapMode: TextEdit.Wrap
                    background: Rectangle {
                        radius: 20
                        color: "transparent"
                        border.color: caption.activeFocus ? "#1976D2" : Qt.rgba(1, 1, 1, 0.24)
                    }
                    leftPadding: 14
                    rightPadding: 14
                }
                Button {
                    enabled: !preview.isSending
                    Layout.preferredWidth: 44
                    Layout.preferredHeight: 44
                    onClicked: preview.send(caption.text)
                    contentItem: Item { AppIcon { anchors.centerIn: parent; name: "send"; size: 18; color: "white" } }
                    background: Rectangle { radius: 22; color: "#1976D2"; opacity: parent.enabled ? 1 : 0.5 }
                }
            }
        }
    }
}
