import QtQuick
import RudavizEzArizi
import Qt5Compat.GraphicalEffects

// The pill-shaped sibling of CustomElevatedButton with an icon before the
// label; its focus border is always white and 2 wide.
CustomButtonBase {
    id: button

    property string text
    property url icon
    property color color: Theme.accent
    property color textColor
    // {size, weight, color}; used as given, so a style without a colour
    // leaves the label in the default text colour.
    property var textStyle

    fill: color
    radius: 32
    inkRadius: 10
    borderColor: activeFocus ? "white" : "transparent"
    borderWidth: activeFocus ? 2 : 0
    implicitWidth: content.implicitWidth + 32

    Row {
        id: content
        anchors.centerIn: parent
        width: Math.min(implicitWidth, button.width - 32)
        spacing: 8

        Item {
            id: iconBox
            width: 24
            height: 24
            anchors.verticalCenter: parent.verticalCenter
            Image {
                id: iconImage
                anchors.fill: parent
                asynchronous: true
                source: button.icon
                sourceSize.width: 48
                sourceSize.height: 48
                fillMode: Image.PreserveAspectFit
                visible: false
            }
            ColorOverlay {
                anchors.fill: iconImage
                source: iconImage
                color: button.textColor
            }
        }

        Text {
            width: Math.min(implicitWidth, content.width - iconBox.width - content.spacing)
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            color: button.textStyle ? (button.textStyle.color !== undefined ? button.textStyle.color
                                                                           : Theme.textColor)
                                    : button.textColor
            font.family: Theme.fontFamily
            font.pixelSize: button.textStyle && button.textStyle.size !== undefined
                            ? button.textStyle.size : 16
            font.weight: button.textStyle && button.textStyle.weight !== undefined
                         ? button.textStyle.weight : Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
