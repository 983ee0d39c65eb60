import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The welcome placeholder of a tab screen while its first data loads; with
// `iconOnly`, only the ringed icon and the spinner.
Rectangle {
    id: loading

    property bool iconOnly: false
    readonly property bool wide: BrowseLayout.isDesktop(Window.width)

    color: "#121212"

    Column {
        anchors.centerIn: parent
        spacing: 0

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: loading.wide ? 100 : 80
            height: width
            radius: width / 2
            color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.2)
            border.width: 2
            border.color: Theme.accent
            AppIcon {
                anchors.centerIn: parent
                name: "play-circle"
                color: Theme.accent
                size: loading.wide ? 50 : 40
            }
        }
        Item { width: 1; height: 32 }
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            width: loading.wide ? 50 : 40
            height: width
            running: loading.visible
        }
        Item { width: 1; height: 24; visible: !loading.iconOnly }
        Text {
            visible: !loading.iconOnly
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Welcome to Vantora TV"
            color: "white"
            font.bold: true
            font.pixelSize: loading.wide ? 26 : 22
            font.letterSpacing: 1.2
        }
        Item { width: 1; height: 12; visible: !loading.iconOnly }
        Text {
            visible: !loading.iconOnly
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Preparing your entertainment..."
            color: "#BDBDBD"
            font.pixelSize: loading.wide ? 16 : 14
        }
        Item { width: 1; height: 32; visible: !loading.iconOnly }
        ProgressBar {
            visible: !loading.iconOnly
            anchors.horizontalCenter: parent.horizontalCenter
            width: loading.wide ? 300 : 250
            height: 4
            indeterminate: loading.visible
            background: Rectangle { radius: 2; color: "#1AFFFFFF" }
        }
        Item { width: 1; height: 16; visible: !loading.iconOnly }
        Text {
            visible: !loading.iconOnly
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Tip: Use search to find your favorite content"
            color: Theme.grey
            font.italic: true
            font.pixelSize: 12
        }
    }
}
