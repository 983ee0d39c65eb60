import QtQuick
import RudavizEzArizi
import Qt5Compat.GraphicalEffects

// A raised button whose label colour follows its fill; the caller marks the
// one the keyboard is on with isHighlighted.
CustomButtonBase {
    id: button

    property string text
    property color backgroundColor: Theme.accent
    property real fontSize: 14
    property int fontWeight: Font.DemiBold
    property real padding: 16
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: 0
    property real bottomPadding: 0
    property bool isHighlighted: false
    readonly property color labelColor: CustomButtonColors.getTextColorForBackground(backgroundColor)

    fill: backgroundColor
    lightened: isHighlighted
    radius: 8
    spaceActivates: true
    implicitWidth: label.implicitWidth + leftPadding + rightPadding
    implicitHeight: label.implicitHeight + topPadding + bottomPadding

    layer.enabled: true
    layer.effect: DropShadow {
        readonly property real elevation: button.isHighlighted ? 4 : 2
        verticalOffset: elevation / 2
        radius: elevation * 2
        samples: 2 * radius + 1
        color: Qt.rgba(button.backgroundColor.r, button.backgroundColor.g, button.backgroundColor.b,
                       button.isHighlighted ? 0.7 : 0.5)
        transparentBorder: true
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        color: button.labelColor
        font.family: Theme.fontFamily
        font.pixelSize: button.fontSize
        font.weight: button.fontWeight
    }
}
