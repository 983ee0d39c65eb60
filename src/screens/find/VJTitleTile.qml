import QtQuick
import RudavizEzArizi

// A title on a VJ's page: its poster with a MOVIE or SERIES badge, then its
// title and year.
FocusableCard {
    id: tile

    property var title: ({})
    property bool wide: false
    readonly property string poster: TitleTileTexts.poster(title)
    readonly property string year: TitleTileTexts.year(title)
    readonly property bool movie: TitleTileTexts.isMovie(title)

    objectName: "vjTitleTile"

    Rectangle {
        width: tile.width - 8
        height: tile.height - 8
        radius: 8
        color: "#2B2B2B"

        Item {
            id: picture
            width: parent.width
            height: parent.height * 0.75
            PosterImage {
                objectName: "vjTilePoster"
                anchors.fill: parent
                visible: tile.poster.length > 0
                source: tile.poster
                loadingRing: false
            }
            AppIcon {
                anchors.centerIn: parent
                visible: tile.poster.length === 0
                name: tile.movie ? "film" : "tv"
                color: "#9E9E9E"
                size: tile.wide ? 40 : 30
            }
            Rectangle {
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 8
                width: badge.implicitWidth + 10
                height: badge.implicitHeight + 4
                radius: 4
                color: tile.movie ? "#1976D2" : "#388E3C"
                Text {
                    id: badge
                    anchors.centerIn: parent
                    text: tile.movie ? "MOVIE" : "SERIES"
                    color: "white"
                    font.pixelSize: 9
                    font.bold: true
                }
            }
        }
        Column {
            anchors.top: picture.bottom
            anchors.topMargin: 4
            x: 6
            width: parent.width - 12
            Text {
                width: parent.width
                text: tile.title.title || "Unknown Title"
                textFormat: Text.PlainText
                color: "white"
                font.weight: Font.DemiBold
                font.pixelSize: tile.wide ? 14 : 12
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                objectName: "vjTileYear"
                visible: tile.year.length > 0
                text: tile.year
                color: "#BDBDBD"
                font.pixelSize: tile.wide ? 12 : 10
            }
        }
    }
}
