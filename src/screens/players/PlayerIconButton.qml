import QtQuick

// A round icon button of the players' overlay.
Item {
    id: button

    property string icon
    property real iconSize: 24
    // What the icon means, for assistive tools.
    property string label: ({ "play": "Play", "pause": "Pause", "replay-10": "Back 10 seconds",
                              "forward-10": "Forward 10 seconds", "back": "Back",
                              "pip": "Picture in Picture", "fullscreen": "Full Screen",
                              "fullscreen-exit": "Exit Full Screen", "more": "More options" })[icon] || icon
    signal clicked()

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: clicked()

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
