import QtQuick
import RudavizEzArizi

// A 16 px white icon on a small rounded box that answers a click.
Rectangle {
    id: button

    property string icon
    property color fill: Theme.accent

    signal clicked()

    width: 24
    height: 24
    radius: 6
    color: fill

    AppIcon {
        anchors.centerIn: parent
        name: button.icon
        color: "white"
        size: 16
    }
    MouseArea {
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
