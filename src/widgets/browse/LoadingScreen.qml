import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// A small spinner with one line, over whatever lies behind it.
Item {
    Column {
        anchors.centerIn: parent
        spacing: 20
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            running: parent.visible
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Loading content..."
            color: "#BDBDBD"
            font.pixelSize: 16
        }
    }
}
