import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// A row's titles as a grid, for a row that has no screen of its own; it
// shows the titles it was given and never reloads.
RoutePage {
    id: page

    readonly property var args: route && route.arguments ? route.arguments : ({})
    readonly property var items: args.items || []
    readonly property var sizes: BrowseLayout.simpleGrid(page.availableWidth)
    property int hoveredIndex: -1

    header: ToolBar {
        background: Rectangle { color: Theme.background }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            ToolButton {
                contentItem: AppIcon { name: "chevron-left"; color: Theme.textColor; size: 24 }
                onClicked: Navigator.maybePop()
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: page.args.title || ""
                color: Theme.textColor
                font.pixelSize: 24
                font.bold: true
            }
        }
    }

    TVNavigationArea {
        anchors.fill: parent
        flickable: grid

        GridView {
            id: grid
            objectName: "simpleGrid"
            anchors.fill: parent
            anchors.margins: page.sizes.inset
            clip: true
            reuseItems: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            model: page.items
            cellWidth: width / page.sizes.columns
            cellHeight: (cellWidth - page.sizes.spacing) / page.sizes.aspect + page.sizes.spacing

            delegate: Item {
                id: tile
                required property int index
                required property var modelData
                readonly property var item: modelData || ({})
                readonly property bool hovered: page.hoveredIndex === index
                readonly property string vj: TitleTexts.vjName(item)
                width: grid.cellWidth
                height: grid.cellHeight

                FocusableCard {
                    id: card
                    width: tile.width - page.sizes.spacing
                    height: tile.height - page.sizes.spacing
                    onTapped: RowNavigation.openDetails(tile.item)

                    Item {
                        width: card.width - 8
                        height: card.height - 8
                        scale: tile.hovered ? 1.08 : 1
                        Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

                        PosterImage {
                            anchors.fill: parent
                            anchors.bottomMargin: tile.hovered ? 0 : 26
                            source: tile.item.thumbnail_medium || ""
                            loadingRing: false
                            failureIcon: "error"
                        }
                        Rectangle {
                            visible: tile.vj.length > 0
                            anchors.top: parent.top
                            anchors.right: parent.right
                            anchors.margins: 8
                            width: vjText.implicitWidth + 16
                            height: vjText.implicitHeight + 8
                            color: "#E6000000"
                            Text { id: vjText; anchors.centerIn: parent; text: tile.vj; color: "white"; font.pixelSize: 11; font.weight: 500 }
                        }
                        Text {
                            visible: !tile.hovered
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 20
                            text: TitleTexts.caption(tile.item)
                            color: Theme.textColor
                            font.pixelSize: 14
                            font.weight: 500
                            elide: Text.ElideRight
                        }
                        Rectangle {
                            visible: tile.hovered
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            height: hoverCaption.implicitHeight + 16
                            gradient: Gradient {
                                GradientStop { position: 0; color: "transparent" }
                                GradientStop { position: 1; color: "#E6000000" }
                            }
                            Text {
                                id: hoverCaption
                                anchors.fill: parent
                                anchors.margins: 8
                                text: TitleTexts.caption(tile.item)
                                color: "white"
                                font.pixelSize: 14
                                font.bold: true
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                        }
                    }
                    HoverHandler {
                        onHoveredChanged: page.hoveredIndex = hovered ? tile.index : (page.hoveredIndex === tile.index ? -1 : page.hoveredIndex)
                    }
                }
            }
        }
    }
}
