import QtQuick
import QtQuick.Controls

// The bottom sheet of a player's options, only as tall as its entries. Each
// entry is {"label", "icon", "action": function}; choosing one closes the
// sheet first.
Popup {
    id: sheet

    property var entries: []

    parent: Overlay.overlay
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    padding: 0
    modal: true
    dim: true
    background: Rectangle { color: "#121212"; radius: 0 }

    contentItem: Column {
        Repeater {
            model: sheet.entries
            delegate: ItemDelegate {
                id: entry
                required property var modelData
                background: Rectangle { color: entry.down || entry.hovered ? "#22FFFFFF" : "transparent" }
                width: sheet.width
                height: 52
                contentItem: Row {
                    spacing: 16
                    PlayerIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: modelData.icon || ""
                        visible: name.length > 0
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.label
                        color: "white"
                        font.pixelSize: 15
                    }
                }
                onClicked: {
                    const action = modelData.action
                    sheet.close()
                    action()
                }
            }
        }
    }
}
