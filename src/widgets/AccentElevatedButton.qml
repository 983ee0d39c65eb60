import QtQuick
import RudavizEzArizi

// The accent button whose size follows the window: 58 high with an 18 px
// label from a width of 600 (or when the width is unknown), else 48 and 16.
CustomButtonBase {
    id: button

    property string text
    readonly property bool narrow: Window.width > 0 && Window.width < 600

    fill: Theme.accent
    lightened: false
    radius: 10
    spaceActivates: true
    implicitHeight: narrow ? 48 : 58
    implicitWidth: label.implicitWidth + 2 * label.anchors.leftMargin

    Text {
        id: label
        anchors.fill: parent
        anchors.leftMargin: button.narrow ? 10 : 16
        anchors.rightMargin: anchors.leftMargin
        text: button.text
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: button.narrow ? 16 : 18
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
