import QtQuick
import RudavizEzArizi

// The desktop layout's episodes of the chosen season, one wide row each with
// "Play", "Download" and "Comments". It offers no season choice of its own.
Column {
    id: list

    property MovieDetailScreenState detail

    spacing: 16

    DetailIcon { id: playGlyph; visible: false; name: "play" }
    DetailIcon { id: downloadGlyph; visible: false; name: "download" }
    DetailIcon { id: chatGlyph; visible: false; name: "chat" }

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
                    CustomElevatedIconButton {
                        objectName: "episodePlay"
                        width: 120; height: 40
                        textColor: "white"
                        icon: playGlyph.dataUrl
                        text: "Play"
                        onPressed: list.detail.watchEpisode(row.index)
                    }
                    CustomElevatedIconButton {
                        objectName: "episodeDownload"
                        width: 140; height: 40
                        color: Theme.accentDeep
                        textColor: "white"
                        icon: downloadGlyph.dataUrl
                        text: "Download"
                        onPressed: list.detail.downloadEpisode(row.index)
                    }
                    CustomElevatedIconButton {
                        objectName: "episodeComments"
                        width: 150; height: 40
                        textColor: "white"
                        icon: chatGlyph.dataUrl
                        text: "Comments"
                        onPressed: list.detail.openComments()
                    }
                }
            }
        }
    }
}
