import QtQuick
import RudavizEzArizi

// The trailer card: the title's name over a large picture with a play
// button; activating it opens the trailer player.
Column {
    id: trailer

    property MovieDetailScreenState detail
    readonly property var card: detail.trailer

    spacing: 12

    Row {
        width: parent.width
        spacing: 12
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 4
            height: 24
            radius: 2
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.accentDeep }
                GradientStop { position: 1; color: Theme.accentLight }
            }
        }
        Text {
            objectName: "trailerHeading"
            width: parent.width - 16
            text: trailer.card.title || ""
            color: "white"
            font.pixelSize: 22
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    FocusableWidget {
        objectName: "trailerCard"
        width: parent.width
        height: 220
        radius: 16
        onTapped: trailer.detail.openTrailer()

        Rectangle {
            width: parent.width
            height: parent.height
            radius: 16
            color: "#261976D2"
            clip: true
            Image {
                id: picture
                anchors.fill: parent
                visible: status === Image.Ready
                source: trailer.card.thumbnail || ""
                asynchronous: true
                fillMode: Image.PreserveAspectCrop
                sourceSize.width: width * 2
            }
            Rectangle {
                anchors.fill: parent
                visible: picture.status === Image.Error
                gradient: Gradient {
                    GradientStop { position: 0; color: "#2B2B2B" }
                    GradientStop { position: 1; color: "#121212" }
                }
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: "#1A000000" }
                    GradientStop { position: 1; color: "#B3000000" }
                }
            }
            Rectangle {
                anchors.centerIn: parent
                width: 72
                height: 72
                radius: 36
                color: Theme.accent
                border.width: 6
                border.color: "#661976D2"
                DetailIcon { anchors.centerIn: parent; anchors.horizontalCenterOffset: 3; name: "play"; size: 40 }
            }
        }
    }
}
