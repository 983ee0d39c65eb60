import QtQuick
import RudavizEzArizi

// A text link of the account forms: grey, or blue in a tinted box while it
// has the focus. The form acts on Enter for it.
Rectangle {
    id: link

    property alias text: label.text
    property real fontSize: 16
    property int fontWeight: Font.Normal

    signal clicked()

    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.focusable: true
    Accessible.onPressAction: clicked()

    implicitWidth: label.implicitWidth + 32
    implicitHeight: label.implicitHeight + 24
    radius: 8
    color: activeFocus ? "#332196F3" : "transparent"
    border.color: activeFocus ? "#2196F3" : "transparent"
    border.width: 2

    Text {
        id: label
        anchors.centerIn: parent
        color: link.activeFocus ? "#2196F3" : "#BDBDBD"
        font.family: Theme.fontFamily
        font.pixelSize: link.fontSize
        font.weight: link.fontWeight
    }

    TapHandler {
        onTapped: link.clicked()
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
