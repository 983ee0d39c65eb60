import QtQuick
import RudavizEzArizi

// The pill-shaped action button of the details page: an icon before the
// label on an accent fill, with the white focus border of the shared buttons.
CustomButtonBase {
    id: button

    property string text
    property string icon
    property color color: Theme.accent
    property int fontSize: 16

    fill: color
    radius: height / 2
    inkRadius: radius
    borderColor: activeFocus ? "white" : "transparent"
    borderWidth: activeFocus ? 2 : 0
    Accessible.name: text

    Row {
        anchors.centerIn: parent
        spacing: 6
        DetailIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.icon
            size: Math.round(button.fontSize * 1.4)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, button.width - 20 - Math.round(button.fontSize * 1.4) - 6)
            text: button.text
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: button.fontSize
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
    }
}
