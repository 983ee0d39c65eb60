import QtQuick
import Qt5Compat.GraphicalEffects
import RudavizEzArizi

// A horizontal row of poster cards whose size follows the width the row is
// given; scrolling it to 70 % of its extent runs `scrollEnd` (not in the
// narrowest rows). A card opens the title's details.
ListView {
    id: slide

    // Titles: a TitleListModel, or a list of title maps.
    property var movies: []
    property bool reportsScrollEnd: true
    readonly property var sizes: BrowseLayout.rowSlide(width)
    readonly property bool narrow: !sizes.reportsEnd
    property int hoveredIndex: -1

    signal scrollEnd()

    function itemAt(index) {
        return movies.get ? movies.get(index) : movies[index]
    }

    orientation: ListView.Horizontal
    implicitHeight: sizes.height
    height: sizes.height
    model: movies
    leftMargin: 8
    rightMargin: 8
    clip: true
    reuseItems: true
    cacheBuffer: 400
    boundsBehavior: Flickable.DragAndOvershootBounds
    keyNavigationEnabled: false

    onContentXChanged: {
        if (!reportsScrollEnd || narrow || count === 0)
            return
        const extent = contentWidth + leftMargin + rightMargin - width
        const offset = contentX - originX + leftMargin
        if (extent > 0 && offset >= 0.7 * extent && offset <= extent)
            slide.scrollEnd()
    }

    delegate: Item {
        id: cell
        required property int index
        readonly property var item: slide.itemAt(index) || ({})
        width: slide.sizes.cardWidth + 12
        height: slide.height

        FocusableCard {
            id: card
            objectName: "rowCard"
            width: slide.sizes.cardWidth
            height: cell.height
            onTapped: RowNavigation.openDetails(cell.item)
            Accessible.name: cell.item.title || cell.item.name || ""

            // The picture and texts are made over the next frames, so that a
            // row shown for the first time does not stop the UI thread.
            Loader {
                width: card.width - 8
                height: card.height - 8
                asynchronous: true
                sourceComponent: RowCardFace {
                    item: cell.item
                    narrow: slide.narrow
                }
            }

            HoverHandler {
                onHoveredChanged: slide.hoveredIndex = hovered ? cell.index : (slide.hoveredIndex === cell.index ? -1 : slide.hoveredIndex)
            }
        }
    }
}
