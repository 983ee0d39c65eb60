import QtQuick
import RudavizEzArizi

// A slide's button: filled white with black content, or outlined in white.
FocusableWidget {
    id: button

    property string text
    property string icon
    property bool filled: true
    property bool large: false

    radius: 8
    Accessible.name: text
    implicitWidth: content.implicitWidth + (large ? 48 : 32)
    implicitHeight: content.implicitHeight + (large ? 24 : 16)
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: button.filled ? "white" : "transparent"
        border.width: button.filled ? 0 : 1
        border.color: "#B3FFFFFF"
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.icon
            color: button.filled ? "black" : "white"
            size: 24
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            color: button.filled ? "black" : "white"
            font.bold: true
            font.pixelSize: button.large ? 18 : 16
        }
    }
}
