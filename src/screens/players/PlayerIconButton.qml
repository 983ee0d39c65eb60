import QtQuick

// A round icon button of the players' overlay.
Item {
    id: button

    property string icon
    property real iconSize: 24
    signal clicked()

    implicitWidth: iconSize + 16
    implicitHeight: iconSize + 16

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: area.pressed ? "#33FFFFFF" : area.containsMouse ? "#1AFFFFFF" : "transparent"
    }
    PlayerIcon {
        anchors.centerIn: parent
        name: button.icon
        size: button.iconSize
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
