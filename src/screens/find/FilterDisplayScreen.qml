import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The titles of the filter's choice, with the choice as chips: removing a
// genre or VJ chip loads again without it.
RoutePage {
    id: page

    FilterDisplayScreenState { id: logic }
    Component.onCompleted: logic.openWith(route ? route.arguments : undefined)

    background: Rectangle { color: "#121212" }

    header: ToolBar {
        background: Rectangle { color: "#121212" }
        height: 56
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            ToolButton {
                objectName: "filterResultsBack"
                focusPolicy: Qt.NoFocus
                contentItem: AppIcon { name: "chevron-left"; color: "white"; size: 24 }
                onClicked: Navigator.maybePop()
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: logic.type
                color: "white"
                font.pixelSize: 20
                font.bold: true
            }
        }
        ToolButton {
            objectName: "filterResultsSearch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            focusPolicy: Qt.NoFocus
            contentItem: AppIcon { name: "search"; color: "white"; size: 24 }
            onClicked: logic.openSearch()
        }
    }

    TVNavigationArea {
        id: navigation
        anchors.fill: parent
        flickable: results.grid

        ListView {
            id: chips
            objectName: "filterChips"
            width: parent.width
            height: 50
            orientation: ListView.Horizontal
            spacing: 8
            leftMargin: 16
            rightMargin: 16
            clip: true
            keyNavigationEnabled: false
            model: [{ text: logic.type, kind: "type", at: 0 }]
                   .concat(logic.genreNames.map((name, at) => ({ text: name, kind: "genre", at: at })))
                   .concat(logic.vjNames.map((name, at) => ({ text: name, kind: "vj", at: at })))
            delegate: FocusableWidget {
                id: chip
                required property var modelData
                readonly property bool removable: modelData.kind !== "type"
                objectName: "filterChip_" + modelData.kind
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                width: chipRow.implicitWidth + 24
                height: 34
                radius: 17
                onTapped: {
                    if (modelData.kind === "genre")
                        logic.removeGenre(modelData.at)
                    else if (modelData.kind === "vj")
                        logic.removeVj(modelData.at)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 17
                    color: "transparent"
                    border.width: 1
                    border.color: "#757575"
                }
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 6
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.modelData.text
                        textFormat: Text.PlainText
                        color: "#BDBDBD"
                        font.pixelSize: 13
                    }
                    AppIcon {
                        visible: chip.removable
                        anchors.verticalCenter: parent.verticalCenter
                        name: "close"
                        color: "#BDBDBD"
                        size: 14
                    }
                }
            }
        }

        Column {
            anchors.centerIn: parent
            visible: logic.results.length === 0 && logic.isLoading
            spacing: 12
            BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: parent.visible }
            Text { text: "Content Loading..."; color: "white"; font.pixelSize: 15 }
        }

        MoviesTabContent {
            id: results
            anchors.top: chips.bottom
            anchors.topMargin: 8
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: !(logic.results.length === 0 && logic.isLoading)
            items: logic.results
            columns: logic.columnsFor(Window.width)
            onTileChosen: (row) => logic.openResult(row)
        }
    }
}
