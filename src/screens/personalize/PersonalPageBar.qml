import QtQuick
import RudavizEzArizi

// The top bar of the personal screens: a back arrow that closes the screen,
// the title, and room for actions at the right end.
Rectangle {
    id: bar

    property string title
    property color textColor: Theme.textColor
    property bool centredTitle: false
    property bool boldTitle: true
    default property alias actions: actionRow.data

    implicitHeight: 56
    color: "transparent"

    Item {
        id: backButton
        objectName: "backButton"
        Accessible.role: Accessible.Button
        Accessible.name: "Back"
        Accessible.onPressAction: KeyboardNavigationHelper.back()
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: 48
        PersonalizeIcon {
            anchors.centerIn: parent
            name: "back"
            color: bar.textColor
        }
        TapHandler { onTapped: KeyboardNavigationHelper.back() }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    Text {
        objectName: "pageTitle"
        anchors.verticalCenter: parent.verticalCenter
        x: bar.centredTitle ? (bar.width - width) / 2 : backButton.x + backButton.width + 12
        text: bar.title
        color: bar.textColor
        font.family: Theme.fontFamily
        font.pixelSize: 20
        font.weight: bar.boldTitle ? Font.Bold : Font.Medium
        Behavior on color { ColorAnimation { duration: 200 } }
    }

    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
