import RudavizEzArizi

// A whole home row (a collection or a named list).
RoutePage {
    id: page

    MovieGridContent {
        anchors.fill: parent
        title: page.route ? page.route.parameter("title") : ""
        controllerTag: "home_row_" + (page.route ? page.route.parameter("id") : "")
    }
}
