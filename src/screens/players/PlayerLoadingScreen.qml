import QtQuick
import QtQuick.Controls

// Black, a white spinner and what the opening is doing.
Rectangle {
    id: loading

    property string text

    color: "black"
    Accessible.role: Accessible.Animation
    Accessible.name: text.length > 0 ? text : "Loading"

    Column {
        anchors.centerIn: parent
        spacing: 16
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: loading.visible
            palette.dark: "white"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: loading.text
            visible: text.length > 0
            color: "white"
            font.pixelSize: 14
        }
    }
}
