import QtQuick

// The channel's round avatar: the accent gradient with a megaphone.
Rectangle {
    property int size: 40
    width: size
    height: size
    radius: size / 2
    gradient: Gradient {
        GradientStop { position: 0.0; color: "#42A5F5" }
        GradientStop { position: 1.0; color: "#0D47A1" }
    }
    Text {
        anchors.centerIn: parent
        text: "\u{1F4E2}\u{FE0E}"
        color: "white"
        font.pixelSize: parent.size * 0.45
    }
}
