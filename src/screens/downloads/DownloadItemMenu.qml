import QtQuick
import RudavizEzArizi
import QtQuick.Controls

// The menu of one job: the entries its status offers, each an icon and a
// label. Choosing one closes the menu; the state acts 100 ms later.
Popup {
    id: menu

    property var screenState
    property string taskId
    property var entries: []

    function openFor(anchor, id) {
        taskId = id
        entries = screenState.menuEntries(id)
        const place = anchor.mapToItem(parent, anchor.width, anchor.height)
        x = Math.max(8, Math.min(place.x - width, parent.width - width - 8))
        y = Math.min(place.y, parent.height - implicitHeight - 8)
        open()
    }

    objectName: "itemMenu"
    width: 220
    padding: 6
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle { radius: 12; color: "#2B2B2B"; border.color: Qt.rgba(1, 1, 1, 0.08) }

    contentItem: Column {
        Repeater {
            model: menu.entries
            delegate: Rectangle {
                id: entry
                required property var modelData
                objectName: "menuEntry_" + modelData.action
                width: menu.width - 2 * menu.padding
                height: 44
                radius: 8
                color: hover.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                Rectangle {
                    id: iconBox
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 26; height: 26; radius: 6
                    color: entry.modelData.action === "delete" ? "#E53935" : "transparent"
                    DownloadsIcon {
                        anchors.centerIn: parent
                        name: entry.modelData.icon
                        size: entry.modelData.action === "delete" ? 16 : 20
                    }
                }
                Text {
                    anchors.left: iconBox.right
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.modelData.label
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
                HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
                TapHandler {
                    onTapped: {
                        menu.close()
                        menu.screenState.chooseMenuEntry(menu.taskId, entry.modelData.action)
                    }
                }
            }
        }
    }
}
