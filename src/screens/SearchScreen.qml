import QtQuick
import RudavizEzArizi

// The search tab, and the search screen the top bar opens with
// {"query": text} as its route's argument.
PlaceholderPage {
    id: search

    readonly property var routeArguments: route ? route.arguments : undefined

    screenName: "SearchScreen"

    ThemedText {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.verticalCenter
        anchors.topMargin: 48
        visible: text.length > 0
        textFormat: Text.PlainText
        text: search.routeArguments && search.routeArguments.query
              ? "query: " + search.routeArguments.query : ""
    }
}
