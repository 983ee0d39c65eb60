import QtQuick
import RudavizEzArizi

// An entry of the tablet drawer: a tile with icon and label, accent-tinted
// while its tab is selected.
FocusableWidget {
    id: tile

    property string iconName
    property string activeIconName: iconName
    property string label
    property bool selected
    // Library entries keep a plain look: white text, a dimmed icon.
    property bool plain: false

    radius: 8
    handlesKeys: false
    height: 56

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: tile.selected ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.15)
                             : "transparent"
    }

    AppIcon {
        id: glyph
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        name: tile.selected ? tile.activeIconName : tile.iconName
        size: 24
        color: tile.selected ? Theme.accent : "#B3FFFFFF"
    }

    Text {
        anchors.left: glyph.right
        anchors.leftMargin: 32
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: tile.label
        elide: Text.ElideRight
        color: tile.selected ? Theme.accent : "white"
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.weight: tile.plain ? Font.Normal : tile.selected ? Font.ExtraBold : Font.DemiBold
        font.letterSpacing: tile.plain ? 0 : 0.5
    }
}
