import QtQuick
import RudavizEzArizi

// The filter results' poster grid: each tile with its VJ's name; a film opens
// its details, a season its series'.
Item {
    id: tabContent

    property var items: []
    property int columns: 3
    property alias grid: grid

    signal tileChosen(var row)

    Text {
        objectName: "noContent"
        anchors.centerIn: parent
        visible: tabContent.items.length === 0
        text: "No content yet"
        color: "#61FFFFFF"
        font.pixelSize: 16
    }

    GridView {
        id: grid
        objectName: "filterResultsGrid"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 6
        visible: tabContent.items.length > 0
        clip: true
        keyNavigationEnabled: false
        model: tabContent.items
        cellWidth: width / tabContent.columns
        cellHeight: (cellWidth - 10) * 3 / 2 + 10
        delegate: FocusableCard {
            id: tile
            required property var modelData
            readonly property string vj: TitleTileTexts.resultVjName(modelData)
            objectName: "filterResultTile"
            width: grid.cellWidth - 10
            height: grid.cellHeight - 10
            onTapped: tabContent.tileChosen(modelData)

            Item {
                width: tile.width - 8
                height: tile.height - 8
                PosterImage {
                    anchors.fill: parent
                    source: TitleTileTexts.poster(tile.modelData)
                    loadingRing: false
                    failureIcon: "error"
                }
                Rectangle {
                    visible: tile.vj.length > 0
                    x: 8
                    y: 8
                    width: Math.min(parent.width - 16, vjText.implicitWidth + 10)
                    height: vjText.implicitHeight + 4
                    radius: 3
                    color: "#B3000000"
                    Text {
                        id: vjText
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 10)
                        text: tile.vj
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 10
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
