import RudavizEzArizi

// The films of a genre.
RoutePage {
    id: page

    readonly property string genre: route ? route.parameter("genre") : ""

    MovieGridContent {
        anchors.fill: parent
        title: (page.route && page.route.parameter("title")) || page.genre
        controllerTag: "movie_row_" + page.genre
    }
}
