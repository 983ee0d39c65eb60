import QtQuick
import RudavizEzArizi

// A job's status in its colour, on a 10 % tint with a 30 % border.
Rectangle {
    id: chip

    property string text
    property color tone: "#4CAF50"

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: 8
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.1)
    border.width: 1
    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.3)

    Text {
        id: label
        objectName: "statusChipText"
        anchors.centerIn: parent
        text: chip.text
        color: chip.tone
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.DemiBold
    }
}
