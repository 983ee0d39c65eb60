import QtQuick
import RudavizEzArizi

// A section's heading: an accent bar, the title, and a line fading out to
// the right.
Row {
    id: header

    property string title

    spacing: 12
    height: 32

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 4
        height: 24
        radius: 2
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.accentDeep }
            GradientStop { position: 0.5; color: Theme.accent }
            GradientStop { position: 1; color: Theme.accentLight }
        }
    }
    Text {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        color: "white"
        font.pixelSize: 22
        font.bold: true
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, header.width - label.implicitWidth - 40)
        height: 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.accent }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
