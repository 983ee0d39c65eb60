import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import RudavizEzArizi

// A choice of the filter: a blurred poster under a dark veil, the label in
// the accent colour and bold with an accent border while it is chosen.
FocusableWidget {
    id: tile

    property string label
    property string background
    property bool selected: false

    radius: 8

    Rectangle {
        id: plate
        anchors.fill: parent
        radius: 8
        color: "#2B2B2B"
        clip: true
        Image {
            id: poster
            anchors.fill: parent
            visible: false
            source: tile.background
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: 200
        }
        FastBlur {
            anchors.fill: parent
            visible: tile.background.length > 0 && poster.status === Image.Ready
            source: poster
            radius: 10
        }
        BusyIndicator {
            anchors.centerIn: parent
            width: 20
            height: 20
            visible: poster.status === Image.Loading
            running: visible
        }
        AppIcon {
            anchors.centerIn: parent
            visible: poster.status === Image.Error
            name: "error"
            color: "red"
            size: 20
        }
        Rectangle {
            anchors.fill: parent
            visible: tile.background.length > 0
            gradient: Gradient {
                GradientStop { position: 0; color: "#99000000" }
                GradientStop { position: 1; color: "#D9000000" }
            }
        }
    }
    Text {
        anchors.fill: parent
        anchors.margins: 6
        text: tile.label
        textFormat: Text.PlainText
        color: tile.selected ? "#1976D2" : "white"
        font.bold: tile.selected
        font.pixelSize: 14
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: 2
        border.color: tile.selected ? "#1976D2" : "transparent"
    }
}
