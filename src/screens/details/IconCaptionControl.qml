import QtQuick
import RudavizEzArizi

// An icon over a caption that the keyboard reaches and activates like any
// control of the page (the watchlist and comments controls).
FocusableWidget {
    id: control

    property string icon
    property color iconColor: "white"
    property string caption
    property real iconSize: 28

    Accessible.name: caption

    width: Math.max(72, label.implicitWidth + 16)
    height: iconSize + (caption.length > 0 ? label.implicitHeight + 14 : 12)

    Column {
        width: control.width
        topPadding: 6
        spacing: 2
        DetailIcon { anchors.horizontalCenter: parent.horizontalCenter; name: control.icon; color: control.iconColor; size: control.iconSize }
        Text {
            id: label
            anchors.horizontalCenter: parent.horizontalCenter
            visible: control.caption.length > 0
            text: control.caption
            color: "white"
            font.pixelSize: 12
        }
    }
}
