import QtQuick
import RudavizEzArizi

// An entry of the desktop side menu: icon and label when the menu is
// expanded, the icon alone when it is collapsed. A selected entry is drawn in
// the accent colour on an accent-tinted ground, with its filled icon.
FocusableWidget {
    id: entry

    property string iconName
    property string activeIconName: iconName
    property string label
    property bool selected
    property bool expanded: true

    readonly property color tint: selected ? Theme.accent : "#B3FFFFFF"

    radius: 8
    handlesKeys: false
    Accessible.name: label
    height: expanded ? 56 : 48

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: entry.selected ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.15)
                              : "transparent"
    }

    AppIcon {
        id: glyph
        anchors.verticalCenter: parent.verticalCenter
        x: entry.expanded ? 16 : (parent.width - width) / 2
        name: entry.selected ? entry.activeIconName : entry.iconName
        size: entry.expanded ? 24 : 20
        color: entry.tint
    }

    Text {
        visible: entry.expanded
        anchors.left: glyph.right
        anchors.leftMargin: 16
        anchors.right: marker.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: entry.label
        elide: Text.ElideRight
        color: entry.selected ? Theme.accent : "white"
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.weight: entry.selected ? Font.ExtraBold : Font.DemiBold
        font.letterSpacing: 0.5
    }

    Rectangle {
        id: marker
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 4
        height: 24
        radius: 2
        color: Theme.accent
        visible: entry.expanded && entry.selected
    }
}
