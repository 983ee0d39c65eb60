import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The search tab, and the search screen pushed with {"query": text} by the
// top bar or without an argument by the filter results. Typing shows
// suggestions at once and searches 500 ms after the last edit; the body shows
// the loading, start, no-results or results state.
RoutePage {
    id: page

    readonly property bool pushed: route !== null
    readonly property bool wide: BrowseLayout.isDesktop(Window.width)
    readonly property real sideMargin: wide ? 24 : 16
    readonly property var controller: logic.controller

    // Only while shown: a hidden tab, or a page under another, leaves the
    // focus where it is.
    function focusField() {
        if (!visible || (route && route !== Navigator.current))
            return
        field.forceActiveFocus()
    }

    background: Rectangle { color: "#121212" }
    onVisibleChanged: if (visible && !pushed) Qt.callLater(focusField)
    Component.onCompleted: {
        logic.openWith(route ? route.arguments : undefined)
        // After the body's own first focus request.
        Qt.callLater(() => Qt.callLater(page.focusField))
    }

    SearchScreenState {
        id: logic
        onFieldTextRequested: (text) => field.text = text
        onFocusReleaseRequested: navigation.forceActiveFocus()
    }

    // A tap that no control takes closes the panel and leaves the field.
    TapHandler {
        onTapped: logic.dismiss()
    }

    Rectangle {
        id: bar
        objectName: "searchTopBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: page.pushed ? 0 : (page.wide ? 100 : 110)
        height: 56
        color: "#1A1A1A"

        Row {
            anchors.fill: parent
            anchors.leftMargin: page.pushed ? 4 : 16
            anchors.rightMargin: 16
            spacing: 8

            ToolButton {
                objectName: "searchBack"
                visible: page.pushed
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.NoFocus
                contentItem: AppIcon { name: "chevron-left"; color: "white"; size: 24 }
                onClicked: Navigator.maybePop()
            }

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (page.pushed ? 48 : 0) - (closeButton.visible ? 56 : 0)
                height: 40
                radius: 8
                color: "#333333"

                AppIcon {
                    id: glyph
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    color: "#9E9E9E"
                    size: 20
                }
                TextField {
                    id: field
                    objectName: "searchScreenField"
                    anchors.left: glyph.right
                    anchors.right: clearButton.visible ? clearButton.left : parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    background: null
                    color: "white"
                    cursorDelegate: Rectangle { width: 2; color: Theme.accent; visible: field.cursorVisible }
                    placeholderText: "Search movies, series, VJs..."
                    placeholderTextColor: "#9E9E9E"
                    font.pixelSize: 14
                    inputMethodHints: Qt.ImhNoPredictiveText
                    onTextEdited: logic.edited(text)
                    // Select on the focused field submits it.
                    function activate() {
                        if (text.length === 0)
                            return false
                        logic.submit(text)
                        return true
                    }
                    Keys.onPressed: (event) => {
                        if (KeyboardNavigationHelper.confirms(event.key, event.isAutoRepeat)) {
                            if (text.length > 0)
                                logic.submit(text)
                            event.accepted = true
                            return
                        }
                        const action = KeyboardNavigationHelper.actionFor(event.key, event.isAutoRepeat)
                        if (action === KeyboardNavigationHelper.Back) {
                            logic.dismiss()
                            event.accepted = true
                        } else if (action === KeyboardNavigationHelper.Down) {
                            logic.openSuggestions()
                            event.accepted = true
                        }
                    }
                }
                ToolButton {
                    id: clearButton
                    objectName: "searchClear"
                    visible: field.text.length > 0
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    focusPolicy: Qt.NoFocus
                    contentItem: AppIcon { name: "close"; color: "#9E9E9E"; size: 18 }
                    onClicked: logic.clear()
                }
            }

            ToolButton {
                id: closeButton
                objectName: "searchClose"
                visible: Window.width > 600
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.NoFocus
                contentItem: AppIcon { name: "close"; color: "white"; size: 24 }
                ToolTip.visible: hovered
                ToolTip.text: "Close Search"
                onClicked: Navigator.maybePop()
            }
        }
    }

    TVNavigationArea {
        id: navigation
        objectName: "searchBody"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.leftMargin: page.sideMargin
        anchors.rightMargin: page.sideMargin
        focus: false
        flickable: logic.bodyState === SearchScreenState.Results ? results
                 : logic.bodyState === SearchScreenState.Start ? start : null

        // Loading.
        Column {
            objectName: "searchLoading"
            anchors.centerIn: parent
            visible: logic.bodyState === SearchScreenState.Loading
            spacing: 16
            BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: parent.visible }
            Text {
                objectName: "searchLoadingText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: logic.loadingText
                textFormat: Text.PlainText
                color: "#BDBDBD"
                font.pixelSize: 16
            }
        }

        // Start: recent and trending searches, then the tips.
        Flickable {
            id: start
            objectName: "searchStart"
            anchors.fill: parent
            visible: logic.bodyState === SearchScreenState.Start
            clip: true
            contentHeight: startColumn.implicitHeight + 32
            Column {
                id: startColumn
                y: 16
                width: parent.width
                spacing: 12
                Item {
                    visible: page.controller && page.controller.recentSearches.length > 0
                    width: parent.width
                    height: 36
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Recent Searches"
                        color: "white"
                        font.pixelSize: 18
                        font.bold: true
                    }
                    FocusableWidget {
                        objectName: "clearRecent"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: clearRow.implicitWidth + 16
                        height: 32
                        onTapped: page.controller.clearRecentSearches()
                        Row {
                            id: clearRow
                            anchors.centerIn: parent
                            spacing: 4
                            AppIcon { name: "delete"; color: "#F44336"; size: 18 }
                            Text { text: "Clear All"; color: "#F44336"; font.pixelSize: 14 }
                        }
                    }
                }
                Repeater {
                    model: page.controller ? page.controller.recentSearches : []
                    FocusableWidget {
                        id: recentRow
                        required property string modelData
                        objectName: "recentSearch"
                        width: startColumn.width
                        height: 44
                        onTapped: logic.choose(modelData)
                        AppIcon { x: 8; anchors.verticalCenter: parent.verticalCenter; name: "history"; color: "#9E9E9E"; size: 20 }
                        Text {
                            x: 40
                            width: parent.width - 80
                            anchors.verticalCenter: parent.verticalCenter
                            text: recentRow.modelData
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 15
                            elide: Text.ElideRight
                        }
                        AppIcon { anchors.right: parent.right; anchors.rightMargin: 8; anchors.verticalCenter: parent.verticalCenter; name: "search"; color: "#9E9E9E"; size: 18 }
                    }
                }
                Text {
                    visible: page.controller && page.controller.trending.length > 0
                    text: "Trending Searches"
                    color: "white"
                    font.pixelSize: 18
                    font.bold: true
                }
                Flow {
                    visible: page.controller && page.controller.trending.length > 0
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: page.controller ? page.controller.trending : []
                        SearchChip {
                            required property string modelData
                            objectName: "trendingSearch"
                            text: modelData
                            onTapped: logic.choose(modelData)
                        }
                    }
                }
                Rectangle {
                    width: parent.width
                    height: tips.implicitHeight + 32
                    radius: 12
                    color: "#1E1E1E"
                    Column {
                        id: tips
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 10
                        Text { text: "Search Tips"; color: "white"; font.pixelSize: 16; font.bold: true }
                        Repeater {
                            model: ["Search by movie or series title",
                                    "Try \"VJ [name]\" to find content by specific VJs",
                                    "Search by genre like \"Action\", \"Comedy\", \"Drama\"",
                                    "Search by year like \"2023\", \"2024\""]
                            Row {
                                required property string modelData
                                spacing: 10
                                Rectangle { width: 6; height: 6; radius: 3; color: Theme.accent; anchors.verticalCenter: parent.verticalCenter }
                                Text { text: parent.modelData; color: "#BDBDBD"; font.pixelSize: 14 }
                            }
                        }
                    }
                }
            }
        }

        // No results.
        Column {
            objectName: "searchNoResults"
            anchors.centerIn: parent
            width: parent.width
            visible: logic.bodyState === SearchScreenState.NoResults
            spacing: 12
            AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "search"; color: "#61FFFFFF"; size: 72 }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "No results found"
                color: "white"
                font.pixelSize: 20
                font.bold: true
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: logic.noResultsText
                textFormat: Text.PlainText
                color: "#BDBDBD"
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Try searching for:"
                color: "white"
                font.pixelSize: 15
            }
            Flow {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 480)
                spacing: 8
                Repeater {
                    model: logic.examples
                    SearchChip {
                        required property string modelData
                        objectName: "exampleSearch"
                        text: modelData
                        onTapped: logic.choose(modelData)
                    }
                }
            }
        }

        // Results: the kind tabs, then the rows.
        Item {
            id: typeTabs
            objectName: "searchTypeTabs"
            visible: logic.bodyState === SearchScreenState.Results
            y: 12
            width: parent.width
            height: 40
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Repeater {
                    model: [{ label: "All", value: "all" }, { label: "Movies", value: "movies" },
                            { label: "Series", value: "series" }]
                    SearchChip {
                        required property var modelData
                        objectName: "typeTab_" + modelData.value
                        text: modelData.label
                        selected: page.controller && page.controller.contentType === modelData.value
                        onTapped: logic.setContentType(modelData.value)
                    }
                }
            }
            Text {
                objectName: "resultCount"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: logic.countText
                color: "#BDBDBD"
                font.pixelSize: 13
            }
        }
        ListView {
            id: results
            objectName: "searchResults"
            anchors.top: typeTabs.bottom
            anchors.topMargin: 16
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: logic.bodyState === SearchScreenState.Results
            clip: true
            keyNavigationEnabled: false
            boundsBehavior: Flickable.DragAndOvershootBounds
            model: page.controller ? page.controller.results : null
            onContentYChanged: if (visible) logic.scrolled(contentY - originY, Math.max(0, contentHeight - height))
            delegate: SearchMovieWidget {
                required property var item
                width: ListView.view.width
                title: item
            }
            footer: Item {
                width: results.width
                height: page.controller && page.controller.hasMore ? 48 : 0
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    visible: parent.height > 0
                    running: visible
                }
            }
        }
    }

    // The suggestions lie over the body.
    Rectangle {
        id: suggestions
        objectName: "searchSuggestions"
        visible: logic.showSuggestions && page.controller && page.controller.suggestions.length > 0
        anchors.top: bar.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: page.sideMargin
        anchors.rightMargin: page.sideMargin
        height: suggestionColumn.implicitHeight + 8
        radius: 8
        color: "#262626"
        z: 2
        FocusScope {
            anchors.fill: parent
            Column {
                id: suggestionColumn
                y: 4
                width: parent.width
                Repeater {
                    model: page.controller ? page.controller.suggestions : []
                    FocusableWidget {
                        id: suggestion
                        required property string modelData
                        objectName: "suggestion"
                        width: suggestionColumn.width
                        height: 44
                        onTapped: logic.choose(modelData)
                        AppIcon { x: 12; anchors.verticalCenter: parent.verticalCenter; name: "search"; color: "#9E9E9E"; size: 18 }
                        Text {
                            x: 44
                            width: parent.width - 88
                            anchors.verticalCenter: parent.verticalCenter
                            text: suggestion.modelData
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 15
                            elide: Text.ElideRight
                        }
                        AppIcon { anchors.right: parent.right; anchors.rightMargin: 12; anchors.verticalCenter: parent.verticalCenter; name: "arrow-up-left"; color: "#9E9E9E"; size: 18 }
                    }
                }
            }
        }
    }
}
