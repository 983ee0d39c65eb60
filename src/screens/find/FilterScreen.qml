import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The filter tab: a type, genres and VJs chosen on tiles; Submit opens the
// matching titles, Reset clears the choice.
Rectangle {
    id: screen

    readonly property int columns: logic.columnsFor(Window.width)

    color: "#121212"
    onVisibleChanged: if (visible) navigation.takeFocus()

    FilterScreenState { id: logic }

    Text {
        id: title
        x: 16
        y: (Window.width > 900 ? 100 : 110) + 8
        text: "Filter"
        color: "white"
        font.pixelSize: 22
        font.bold: true
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: logic.isLoading
        running: visible
    }

    TVNavigationArea {
        id: navigation
        anchors.top: title.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !logic.isLoading
        flickable: sections
        onVisibleChanged: takeFocus()

        Flickable {
            id: sections
            objectName: "filterSections"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: buttons.top
            clip: true
            contentHeight: sectionColumn.implicitHeight + 32
            Column {
                id: sectionColumn
                x: 12
                y: 16
                width: sections.width - 24
                spacing: 12

                Repeater {
                    model: [{ heading: "Types", kind: "type" }, { heading: "Genres", kind: "genre" },
                            { heading: "VJ", kind: "vj" }]
                    Column {
                        id: section
                        required property var modelData
                        readonly property var entries: modelData.kind === "type" ? logic.types
                                                     : modelData.kind === "genre" ? logic.genres : logic.vjs
                        readonly property real tileWidth: (sectionColumn.width - (screen.columns - 1) * 12) / screen.columns
                        width: sectionColumn.width
                        spacing: 12
                        Text {
                            text: section.modelData.heading
                            color: "white"
                            font.pixelSize: 18
                            font.bold: true
                        }
                        Flow {
                            width: parent.width
                            spacing: 12
                            Repeater {
                                model: section.entries
                                FilterTile {
                                    required property int index
                                    required property var modelData
                                    objectName: section.modelData.kind + "Tile" + index
                                    width: section.tileWidth
                                    height: width / 1.2
                                    label: section.modelData.kind === "type" ? modelData : (modelData.name || "")
                                    background: logic.backgroundFor(index)
                                    selected: section.modelData.kind === "type" ? logic.selectedType === modelData
                                            : section.modelData.kind === "genre" ? logic.genreSelected[index] === true
                                            : logic.vjSelected[index] === true
                                    onTapped: {
                                        if (section.modelData.kind === "type")
                                            logic.chooseType(index)
                                        else if (section.modelData.kind === "genre")
                                            logic.toggleGenre(index)
                                        else
                                            logic.toggleVj(index)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        Row {
            id: buttons
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 12
            height: 48
            spacing: 12
            CustomElevatedButton {
                objectName: "filterSubmit"
                width: (parent.width - 12) / 2
                height: 48
                text: "Submit"
                color: Theme.accent
                textColor: "white"
                onPressed: logic.submit()
            }
            CustomElevatedButton {
                objectName: "filterReset"
                width: (parent.width - 12) / 2
                height: 48
                text: "Reset"
                color: "#2B2B2B"
                textColor: "#BDBDBD"
                onPressed: logic.reset()
            }
        }
    }
}
