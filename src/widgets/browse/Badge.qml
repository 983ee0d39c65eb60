import QtQuick
import RudavizEzArizi

// A small label on a rounded fill or outline, with an optional star.
Rectangle {
    id: badge

    property string text
    property color fill: Theme.accent
    property color outline: "transparent"
    property int size: 11
    property real letterSpacing: 0
    property string icon

    color: fill
    radius: 4
    border.width: outline.a > 0 ? 1 : 0
    border.color: outline
    implicitWidth: content.implicitWidth + 16
    implicitHeight: content.implicitHeight + 8
    width: implicitWidth
    height: implicitHeight

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4
        AppIcon {
            visible: badge.icon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: badge.icon
            color: "#FFC107"
            size: 10
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: badge.text
            color: "white"
            font.pixelSize: badge.size
            font.bold: true
            font.letterSpacing: badge.letterSpacing
        }
    }
}
