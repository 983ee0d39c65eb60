import QtQuick
import RudavizEzArizi

// One row of the personal screens' lists: an icon, the title and an
// optional subtitle, a forward chevron when it opens something. Arrows move
// to the neighbouring rows; Enter, Select or a click runs `tapped`.
FocusableWidget {
    id: row

    property string icon
    property color iconColor: Theme.textColor
    property string title
    property string subtitle
    property color subtitleColor: Theme.grey
    property bool chevron: false
    property color textColor: Theme.textColor
    property bool iconTile: false
    property real iconSize: 24
    property real titleSize: 16

    Accessible.name: title
    Accessible.description: subtitle
    implicitWidth: 320
    implicitHeight: Math.max(56, content.implicitHeight + 16)
    radius: 8

    Row {
        id: content
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: row.iconTile ? row.iconSize + 20 : row.iconSize
            height: width
            radius: 10
            color: row.iconTile ? Qt.rgba(0.098, 0.463, 0.824, 0.15) : "transparent"
            PersonalizeIcon {
                anchors.centerIn: parent
                name: row.icon
                color: row.iconColor
                size: row.iconSize
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - x - (row.chevron ? 40 : 0)
            spacing: 2
            Text {
                width: parent.width
                text: row.title
                color: row.textColor
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: row.titleSize
                font.weight: Font.DemiBold
                Behavior on color { ColorAnimation { duration: 200 } }
            }
            Text {
                objectName: row.objectName + "Subtitle"
                width: parent.width
                visible: row.subtitle.length > 0
                text: row.subtitle
                color: row.subtitleColor
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: row.titleSize - 3
            }
        }
    }
    PersonalizeIcon {
        visible: row.chevron
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron-right"
        size: 18
        color: Theme.grey
    }
}
