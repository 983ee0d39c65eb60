import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The season's episodes below the top bar; a row switches to its episode.
Rectangle {
    id: selector

    required property EpisodePlayerState screenState

    color: "#F2000000"
    height: header.height + list.height + 16

    // Taps on the panel stay on it.
    MouseArea { anchors.fill: parent }

    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        y: 8
        height: 40
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Select Episode"
            color: "white"
            font.bold: true
            font.pixelSize: 16
        }
        PlayerIconButton {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon: "close"
            onClicked: selector.screenState.hideEpisodeSelector()
        }
    }

    ListView {
        id: list
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        height: Math.min(contentHeight, 300)
        clip: true
        model: selector.screenState.episodes
        delegate: ItemDelegate {
            id: row
            required property var modelData
            required property int index
            readonly property bool current: index === selector.screenState.currentIndex
            width: list.width
            height: 56
            onClicked: selector.screenState.jumpToEpisode(index)
            background: Rectangle { color: row.down || row.hovered ? "#22FFFFFF" : "transparent" }
            contentItem: Row {
                spacing: 12
                Rectangle {
                    width: 60
                    height: 40
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#424242"
                    border.width: row.current ? 2 : 0
                    border.color: Theme.accent
                    Image {
                        id: still
                        anchors.fill: parent
                        anchors.margins: parent.border.width
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        sourceSize.width: 120
                        source: selector.screenState.thumbnailAddress(row.index)
                    }
                    PlayerIcon {
                        anchors.centerIn: parent
                        size: 16
                        color: "grey"
                        name: "broken-image"
                        visible: still.status !== Image.Ready
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.width - 100
                    Text {
                        width: parent.width
                        text: selector.screenState.episodeLabel(row.index)
                        color: row.current ? Theme.accent : "white"
                        font.bold: row.current
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                    }
                    Text {
                        visible: row.modelData.runtime !== undefined && row.modelData.runtime !== null
                        text: row.modelData.runtime + " mins"
                        color: "grey"
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
}
