import QtQuick
import RudavizEzArizi

// One VJ channel: its initial, name and counts, and its recent titles.
FocusableWidget {
    id: card

    property var channel: ({})
    property bool wide: false
    readonly property var recent: channel.recentContent || []

    objectName: "vjChannelCard"
    radius: 12
    implicitHeight: column.implicitHeight + 32

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "#1E1E1E"
        border.width: 1
        border.color: "#1FFFFFFF"
    }

    Column {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 12

        Row {
            width: parent.width
            spacing: 12
            Rectangle {
                width: card.wide ? 48 : 40
                height: width
                radius: width / 2
                color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.2)
                Text {
                    anchors.centerIn: parent
                    text: TitleTileTexts.initial(card.channel.name || "")
                    color: "white"
                    font.bold: true
                    font.pixelSize: card.wide ? 20 : 18
                }
            }
            Column {
                width: parent.width - (card.wide ? 48 : 40) - 24 - 24
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "vjName"
                    width: parent.width
                    text: card.channel.name || ""
                    textFormat: Text.PlainText
                    color: "white"
                    font.bold: true
                    font.pixelSize: card.wide ? 20 : 18
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "vjCounts"
                    width: parent.width
                    text: TitleTileTexts.countsLine(card.channel)
                    color: "#BDBDBD"
                    font.pixelSize: card.wide ? 14 : 12
                    elide: Text.ElideRight
                }
            }
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron-right"
                color: "#BDBDBD"
                size: 24
            }
        }

        Text {
            objectName: "recentHeading"
            visible: card.recent.length > 0
            text: "Recent Content"
            color: Theme.accent
            font.weight: Font.DemiBold
            font.pixelSize: card.wide ? 16 : 14
        }

        ListView {
            visible: card.recent.length > 0
            width: parent.width
            height: card.wide ? 120 : 100
            orientation: ListView.Horizontal
            spacing: 8
            interactive: false
            model: card.recent
            delegate: Column {
                id: tile
                required property var modelData
                readonly property real side: card.wide ? 80 : 70
                width: side
                spacing: 4
                Rectangle {
                    width: tile.side
                    height: tile.side
                    radius: 6
                    color: "#333333"
                    clip: true
                    PosterImage {
                        anchors.fill: parent
                        visible: TitleTileTexts.poster(tile.modelData).length > 0
                        source: TitleTileTexts.poster(tile.modelData)
                        loadingRing: false
                    }
                    AppIcon {
                        anchors.centerIn: parent
                        visible: TitleTileTexts.poster(tile.modelData).length === 0
                        name: TitleTileTexts.isMovie(tile.modelData) ? "film" : "tv"
                        color: "#9E9E9E"
                        size: 28
                    }
                    Rectangle {
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.margins: 3
                        width: 14
                        height: 14
                        radius: 3
                        color: TitleTileTexts.isMovie(tile.modelData) ? "#1976D2" : "#388E3C"
                        Text {
                            anchors.centerIn: parent
                            text: TitleTileTexts.isMovie(tile.modelData) ? "M" : "S"
                            color: "white"
                            font.pixelSize: 9
                            font.bold: true
                        }
                    }
                }
                Text {
                    width: tile.side
                    text: tile.modelData.title || "Unknown"
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: card.wide ? 10 : 8
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
    }
}
