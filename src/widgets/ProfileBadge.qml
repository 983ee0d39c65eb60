import QtQuick
import RudavizEzArizi

// The round accent-tinted badge with the user's initial.
Rectangle {
    property real badgeRadius: 16

    width: 2 * badgeRadius
    height: 2 * badgeRadius
    radius: badgeRadius
    color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.2)

    Text {
        anchors.centerIn: parent
        text: "U"
        color: "white"
        font.family: Theme.fontFamily
        font.weight: Font.Bold
        font.pixelSize: parent.badgeRadius
    }
}
