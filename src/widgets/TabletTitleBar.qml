import QtQuick
import RudavizEzArizi

// The tablet layout's plain title bar: the drawer button and the title of the
// selected tab on the bar colour.
Rectangle {
    id: titleBar

    property string title
    property color textColor: "white"

    signal drawerRequested()

    implicitHeight: 56

    FocusableWidget {
        id: drawerButton
        objectName: "drawerButton"
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: 48
        radius: 24
        handlesKeys: false
        toolTip: "Open navigation menu"
        onTapped: titleBar.drawerRequested()

        AppIcon {
            anchors.centerIn: parent
            name: "menu"
            size: 24
            color: titleBar.textColor
        }
    }

    Text {
        objectName: "tabletTitle"
        anchors.left: drawerButton.right
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: titleBar.title
        color: titleBar.textColor
        font.family: Theme.fontFamily
        font.pixelSize: 20
        font.weight: Font.Bold
    }
}
