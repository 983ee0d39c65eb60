import QtQuick
import RudavizEzArizi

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
    AppIcon {
        anchors.centerIn: parent
        name: "megaphone"
        color: "white"
        size: parent.size * 0.55
    }
}
