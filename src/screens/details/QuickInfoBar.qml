import QtQuick
import RudavizEzArizi

// The title's quick facts as pills: year, running time and rating when known,
// and always the "HD" badge.
Flow {
    id: bar

    property var hero: ({})

    spacing: 8

    component Pill: Rectangle {
        id: pill
        property string icon
        property string label
        visible: label.length > 0
        width: pillRow.implicitWidth + 16
        height: 28
        radius: 14
        color: "#33FFFFFF"
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 4
            DetailIcon { anchors.verticalCenter: parent.verticalCenter; name: pill.icon; size: 14; color: "white" }
            Text { anchors.verticalCenter: parent.verticalCenter; text: pill.label; color: "white"; font.pixelSize: 13; font.weight: Font.Medium }
        }
    }

    Pill { objectName: "quickYear"; icon: "calendar"; label: bar.hero.quickYear || "" }
    Pill { objectName: "quickRuntime"; icon: "clock"; label: bar.hero.quickRuntime || "" }
    Pill { objectName: "quickRating"; icon: "star"; label: bar.hero.quickRating || "" }
    Rectangle {
        width: hd.implicitWidth + 12
        height: 28
        radius: 6
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.accentDeep }
            GradientStop { position: 0.5; color: Theme.accent }
            GradientStop { position: 1; color: Theme.accentLight }
        }
        Text { id: hd; anchors.centerIn: parent; text: "HD"; color: "white"; font.pixelSize: 12; font.bold: true }
    }
}
