import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// Draws the snack bar a queue currently shows: floating ones as a rounded
// panel above the bottom edge, plain ones across the bottom of the window.
// The queue may go before the view as the application closes: without it
// nothing is shown.
Item {
    id: host

    required property SnackBarQueue queue
    readonly property bool showing: !!queue && queue.showing
    readonly property var snack: showing ? queue.current : ({})
    readonly property bool floating: showing && !!snack.floating

    anchors.fill: parent

    Rectangle {
        id: panel
        visible: host.showing
        color: host.snack.background || "white"
        radius: host.floating ? 4 : 0
        width: host.floating ? Math.min(host.width - 32, 560) : host.width
        height: column.implicitHeight + 28
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: host.floating ? 16 : 0
        opacity: visible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }

        Column {
            id: column
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 16
            spacing: 2
            Text {
                visible: text.length > 0
                width: parent.width
                text: host.snack.title || ""
                color: host.snack.foreground || "black"
                font.pixelSize: 16
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Text {
                width: parent.width
                text: host.snack.message || ""
                color: host.snack.foreground || "black"
                font.pixelSize: 14
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }
    }
}
