import QtQuick
import RudavizEzArizi

// The top bar's bell: a 28 px bell with the unread count in a round badge
// 8 px from its top right corner while the count is above 0.
FocusableWidget {
    id: bell

    property string iconName: "bell"
    property color iconColor: "white"
    property color badgeColor: "#F44336"
    property int badgeMinimum: 20
    property int badgeFontSize: 12
    property int count: 0
    property string badgeText
    // Only the desktop's bell names itself.
    property bool showsToolTip: true

    width: 48
    height: 48
    radius: 24
    handlesKeys: false
    toolTip: showsToolTip ? "Notifications" : ""
    Accessible.name: "Notifications"
    Accessible.description: count > 0 ? badgeText + " unread" : ""

    AppIcon {
        anchors.centerIn: parent
        name: bell.iconName
        size: 28
        color: bell.iconColor
    }

    Rectangle {
        objectName: "badge"
        visible: bell.count > 0
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 8
        anchors.rightMargin: 8
        width: Math.max(bell.badgeMinimum, badgeLabel.implicitWidth + 8)
        height: Math.max(bell.badgeMinimum, badgeLabel.implicitHeight + 8)
        radius: height / 2
        color: bell.badgeColor

        Text {
            id: badgeLabel
            objectName: "badgeText"
            anchors.centerIn: parent
            text: bell.badgeText
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: bell.badgeFontSize
            font.weight: Font.Bold
        }
    }
}
