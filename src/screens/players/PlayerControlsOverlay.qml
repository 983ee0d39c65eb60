import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The veil over the video with the centre row (the players' own buttons,
// given as children) and the slider over the two time labels. It fades with
// the controls and its buttons answer also while it is faded out.
Item {
    id: overlay

    required property PlayerScreenState screenState
    default property alias centreButtons: centreRow.data

    opacity: screenState.showControls ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 300 } }

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.5
    }

    Row {
        id: centreRow
        anchors.centerIn: parent
        spacing: 24
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 4

        Slider {
            id: slider
            width: parent.width
            from: 0
            to: overlay.screenState.sliderMaximum
            value: overlay.screenState.positionSeconds
            onMoved: overlay.screenState.seekTo(Math.floor(value))
            Accessible.name: "Position"
            Accessible.description: overlay.screenState.positionText + " of " + overlay.screenState.durationText
            background: Rectangle {
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: slider.availableWidth
                height: 4
                radius: 2
                color: "#66FFFFFF"
                Rectangle {
                    width: slider.visualPosition * parent.width
                    height: parent.height
                    radius: 2
                    color: "red"
                }
            }
        }
        Item {
            width: parent.width
            height: positionLabel.height
            Text {
                id: positionLabel
                anchors.left: parent.left
                text: overlay.screenState.positionText
                color: "white"
                font.pixelSize: 12
            }
            Text {
                anchors.right: parent.right
                text: overlay.screenState.durationText
                color: "white"
                font.pixelSize: 12
            }
        }
    }
}
