import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// A flat button showing one of the application's icons.
ToolButton {
    id: button

    property string iconName
    property color iconColor: "white"
    property real iconSize: 20

    contentItem: Item {
        implicitWidth: button.iconSize
        implicitHeight: button.iconSize
        AppIcon {
            anchors.centerIn: parent
            name: button.iconName
            color: button.iconColor
            size: button.iconSize
            opacity: button.enabled ? 1 : 0.4
        }
    }
}
