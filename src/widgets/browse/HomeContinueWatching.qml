import QtQuick
import RudavizEzArizi

// The home tab's personal section: the continue-watching strip and the
// row of recently watched titles, each shown while it has entries.
Column {
    id: section

    // The lists of the registered LastWatchedController.
    property var continueWatching: []
    property var lastWatched: []

    ContinueWatchingWidget {
        width: section.width
        entries: section.continueWatching
    }
    Item { width: 1; height: 16; visible: section.continueWatching.length > 0 }
    Column {
        objectName: "recentlyWatchedRow"
        width: section.width
        visible: section.lastWatched.length > 0
        RowTitleWidget {
            width: parent.width
            title: "Recently Watched"
            inset: BrowseLayout.categoryRow(Window.width).inset
            onViewAll: Navigator.pushNamed(Routes.recentlyWatched, undefined, RouteTransition.FadeEaseOut)
        }
        MovieRowSlide {
            width: parent.width
            movies: section.lastWatched.slice()
            reportsScrollEnd: false
        }
        Item { width: 1; height: 16 }
    }
}
