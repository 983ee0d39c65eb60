import QtQuick
import RudavizEzArizi

// The titles related to the one on the details screen: a grid of poster
// tiles, or below 600 px (unless `showGrid`) a strip of small cards. Opening
// one replaces the details on show; an empty list shows six placeholders.
Item {
    id: related

    property var items: []
    property bool showGrid: false
    readonly property bool empty: items.length === 0
    readonly property var layout: BrowseLayout.relatedRow(width, Window.width, showGrid, empty)
    readonly property int columns: Math.max(1, Math.ceil((width - 16 + layout.spacing) / (layout.tileWidth + layout.spacing)))
    readonly property real tileWidth: (width - 16 - (columns - 1) * layout.spacing) / columns

    implicitHeight: layout.grid ? grid.contentHeight + 16 : 200

    GridView {
        id: grid
        visible: related.layout.grid
        anchors.fill: parent
        anchors.margins: 8
        interactive: false
        cellWidth: related.tileWidth + related.layout.spacing
        cellHeight: related.tileWidth * 1.5 + related.layout.spacing
        model: related.empty ? 6 : related.items
        delegate: Item {
            id: tile
            required property int index
            readonly property var item: related.empty ? ({}) : related.items[index]
            width: grid.cellWidth
            height: grid.cellHeight

            FocusableCard {
                width: related.tileWidth
                height: related.tileWidth * 1.5
                handlesKeys: !related.empty
                enabled: !related.empty
                onTapped: RowNavigation.replaceDetails(tile.item)

                Rectangle {
                    width: parent.width - 8
                    height: parent.height - 8
                    radius: 8
                    color: "#424242"
                    PosterImage {
                        anchors.fill: parent
                        visible: !related.empty
                        source: tile.item.thumbnail_medium || ""
                        failureIconSize: 48
                    }
                    Rectangle {
                        readonly property string vj: TitleTexts.anyVjName(tile.item)
                        visible: vj.length > 0
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.margins: 8
                        width: vjName.implicitWidth + 16
                        height: vjName.implicitHeight + 8
                        color: "#E6000000"
                        Text { id: vjName; anchors.centerIn: parent; text: parent.vj; color: "white"; font.pixelSize: 11; font.weight: 500 }
                    }
                    Rectangle {
                        visible: !related.empty
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: captions.implicitHeight + 16
                        gradient: Gradient {
                            GradientStop { position: 0; color: "transparent" }
                            GradientStop { position: 1; color: "#CC000000" }
                        }
                        Column {
                            id: captions
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            anchors.margins: 8
                            spacing: 4
                            Text {
                                width: parent.width
                                text: tile.item.title || ""
                                color: "white"
                                font.pixelSize: 14
                                font.bold: true
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                            Text { text: TitleTexts.ratingText(tile.item); color: "#B3FFFFFF"; font.pixelSize: 12 }
                        }
                    }
                }
            }
        }
    }

    ListView {
        visible: !related.layout.grid
        anchors.fill: parent
        orientation: ListView.Horizontal
        leftMargin: 4
        clip: true
        reuseItems: true
        model: related.layout.grid ? 0 : related.items
        delegate: FocusableCard {
            id: strip
            required property int index
            readonly property var item: related.items[index]
            width: related.layout.stripCardWidth + 8
            height: 200
            onTapped: RowNavigation.replaceDetails(strip.item)
            Rectangle {
                width: strip.width - 8
                height: strip.height - 8
                radius: 4
                color: "#2B2B2B"
                PosterImage { anchors.fill: parent; source: strip.item.thumbnail_medium || ""; failureIconSize: 32 }
                Rectangle {
                    readonly property string vj: TitleTexts.anyVjName(strip.item)
                    visible: vj.length > 0
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 4
                    width: stripVj.implicitWidth + 8
                    height: stripVj.implicitHeight + 4
                    color: "#E6000000"
                    Text { id: stripVj; anchors.centerIn: parent; text: parent.vj; color: "white"; font.pixelSize: 9; font.weight: 500 }
                }
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: stripCaptions.implicitHeight + 12
                    radius: 4
                    gradient: Gradient {
                        GradientStop { position: 0; color: "transparent" }
                        GradientStop { position: 1; color: "#E6000000" }
                    }
                    Column {
                        id: stripCaptions
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.margins: 6
                        spacing: 2
                        Text { width: parent.width; text: strip.item.title || ""; color: "white"; font.pixelSize: 11; font.bold: true; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
                        Text { text: TitleTexts.ratingText(strip.item); color: "#B3FFFFFF"; font.pixelSize: 10 }
                    }
                }
            }
        }
    }
}
