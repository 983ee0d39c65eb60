import QtQuick
import RudavizEzArizi

// One titled row of cards of the home screen or of a genre tab. Its "VIEW
// ALL" and scrolling the row far enough open the row's whole screen.
FocusScope {
    id: section

    // A TitleListModel, or a list of title maps.
    property var titles: []
    property string title
    property string rowId
    property string contentType
    readonly property int titleCount: titles ? (titles.count !== undefined ? titles.count : titles.length) : 0
    readonly property var sizes: BrowseLayout.categoryRow(Window.width)

    function titleList() {
        if (!titles || titles.length !== undefined)
            return titles || []
        const list = []
        for (let i = 0; i < titles.count; ++i)
            list.push(titles.get(i))
        return list
    }
    function navigateToMore() {
        RowNavigation.openMore(title, rowId, contentType, titleList())
    }

    visible: titleCount > 0
    implicitHeight: visible ? column.implicitHeight : 0

    Column {
        id: column
        width: section.width
        visible: section.visible

        RowTitleWidget {
            width: column.width
            title: section.title
            inset: section.sizes.inset
            onViewAll: section.navigateToMore()
        }
        MovieRowSlide {
            width: column.width
            movies: section.titles
            onScrollEnd: section.navigateToMore()
        }
        Item {
            width: 1
            height: section.sizes.gap
        }
    }
}
