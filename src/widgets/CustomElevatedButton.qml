import QtQuick
import RudavizEzArizi

// A button made for the keyboard and the TV remote: it takes the focus,
// shows it with a border and a lighter fill, and runs its action on Enter or
// Select. Callers pass height, text and textColor.
CustomButtonBase {
    id: button

    property string text
    property color color: Theme.accent
    property color textColor
    property color focusBorderColor: "white"
    property real focusBorderWidth: 2

    fill: color
    radius: 10
    borderColor: activeFocus ? focusBorderColor : "transparent"
    borderWidth: activeFocus ? focusBorderWidth : 0
    implicitWidth: label.implicitWidth + 20
    Accessible.name: text

    Text {
        id: label
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        text: button.text
        color: button.textColor
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
