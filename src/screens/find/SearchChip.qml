import QtQuick
import RudavizEzArizi

// A rounded text chip that the keyboard reaches; Select or a click chooses it.
FocusableWidget {
    id: chip

    property string text
    property bool selected: false
    property color fill: selected ? "#1976D2" : "#26FFFFFF"
    property color textColor: selected ? "black" : "white"

    radius: 16
    implicitWidth: label.implicitWidth + 28
    implicitHeight: 32

    Rectangle {
        anchors.fill: parent
        radius: chip.radius
        color: chip.fill
        border.width: 1
        border.color: chip.selected ? "#1976D2" : "#61FFFFFF"
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: chip.text
        textFormat: Text.PlainText
        color: chip.textColor
        font.pixelSize: 13
        font.weight: chip.selected ? Font.DemiBold : Font.Normal
    }
}
