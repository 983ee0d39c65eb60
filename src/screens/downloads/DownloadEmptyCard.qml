import QtQuick
import RudavizEzArizi

// The card of a section without jobs: its icon in an accent-gradient box
// above a centred line.
Rectangle {
    id: card

    property string icon
    property string text

    implicitHeight: column.implicitHeight + 48
    radius: 16
    color: Qt.rgba(1, 1, 1, 0.04)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.08)

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 12
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56; height: 56; radius: 14
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.accentDeep }
                GradientStop { position: 0.5; color: Theme.accent }
                GradientStop { position: 1; color: Theme.accentLight }
            }
            DownloadsIcon { anchors.centerIn: parent; name: card.icon; size: 28 }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: card.text
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
    }
}
