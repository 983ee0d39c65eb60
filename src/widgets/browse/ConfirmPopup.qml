import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// A dark question with "Cancel" and a red confirming button.
Dialog {
    id: dialog

    property string message
    property string confirmText

    signal confirmed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    background: Rectangle { color: "#2B2B2B"; radius: 12 }
    header: Text {
        text: dialog.title
        color: "white"
        font.pixelSize: 18
        font.bold: true
        padding: 20
        wrapMode: Text.Wrap
    }
    contentItem: Text {
        text: dialog.message
        color: "#E0E0E0"
        font.pixelSize: 14
        wrapMode: Text.Wrap
    }
    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: 12
        spacing: 8
        Button {
            objectName: "confirmButton"
            text: dialog.confirmText
            palette.buttonText: "#E53935"
            flat: true
            onClicked: {
                dialog.close()
                dialog.confirmed()
            }
        }
        Button {
            objectName: "cancelButton"
            text: "Cancel"
            flat: true
            onClicked: dialog.close()
        }
    }
}
