import QtQuick
import RudavizEzArizi

// The identity provider's button: red, with a white "G" badge; it has no
// action while the form is busy. It is outside the form's focus ring.
Rectangle {
    id: button

    property string text
    property bool busy: false

    signal clicked()

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (!busy) clicked()

    implicitWidth: content.implicitWidth + 32
    implicitHeight: content.implicitHeight + 24
    radius: 8
    color: busy ? "#1FFFFFFF" : "#F44336"

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 12
        opacity: button.busy ? 0.38 : 1

        Rectangle {
            width: 20
            height: 20
            radius: 10
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
            Text {
                anchors.centerIn: parent
                text: "G"
                color: "#F44336"
                font.pixelSize: 14
                font.bold: true
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.Medium
        }
    }

    TapHandler {
        enabled: !button.busy
        onTapped: button.clicked()
    }

    HoverHandler {
        enabled: !button.busy
        cursorShape: Qt.PointingHandCursor
    }
}
