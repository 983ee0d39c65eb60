import QtQuick
import RudavizEzArizi

// The desktop layout's episodes of the chosen season, one wide row each with
// "Play", "Download" and "Comments". It offers no season choice of its own.
Column {
    id: list

    property MovieDetailScreenState detail

    spacing: 16

    Repeater {
        model: list.detail.shownEpisodes
        Rectangle {
            id: row
            required property var modelData
            required property int index
            objectName: "episodeRow"
            width: list.width
            height: Math.max(120, texts.implicitHeight) + 24
            radius: 12
            color: "#1A1A1A"

            Item {
                x: 12
                y: 12
                width: 200
                height: 120
                PosterImage { anchors.fill: parent; source: row.modelData.still; failureIconSize: 32 }
                Text {
                    objectName: "episodeNumber"
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: 8
                    text: row.modelData.number
                    color: "white"
                    font.pixelSize: 32
                    font.bold: true
                    style: Text.Raised
                    styleColor: "#99000000"
                }
            }

            Column {
                id: texts
                x: 232
                y: 12
                width: row.width - x - 12
                spacing: 8
                Text { objectName: "episodeTitle"; width: parent.width; text: row.modelData.title; color: "white"; font.pixelSize: 18; font.bold: true; elide: Text.ElideRight }
                Text {
                    text: (row.modelData.runtime ? row.modelData.runtime + " mins   " : "") + "VJ " + row.modelData.vjName
                    color: "#9E9E9E"
                    font.pixelSize: 13
                }
                Text { width: parent.width; text: row.modelData.overview; color: "#9E9E9E"; font.pixelSize: 14; wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight }
                Row {
                    spacing: 12
                    DetailButton {
                        objectName: "episodePlay"
                        width: 120; height: 40
                        icon: "play"
                        text: "Play"
                        onPressed: list.detail.watchEpisode(row.index)
                    }
                    DetailButton {
                        objectName: "episodeDownload"
                        width: 170; height: 40
                        color: Theme.accentDeep
                        icon: "download"
                        text: "Download"
                        onPressed: list.detail.downloadEpisode(row.index)
                    }
                    DetailButton {
                        objectName: "episodeComments"
                        width: 180; height: 40
                        icon: "chat"
                        text: "Comments"
                        onPressed: list.detail.openComments()
                    }
                }
            }
        }
    }
}
