import QtQuick
import RudavizEzArizi
import QtQuick.Controls

// The sheet a long press on a job opens: asks before deleting it.
Popup {
    id: sheet

    property var screenState
    property string taskId
    property string displayName

    function openFor(id, name) {
        taskId = id
        displayName = name
        open()
    }

    objectName: "deleteSheet"
    modal: true
    focus: true
    width: parent.width
    x: 0
    y: parent.height - height
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        color: Theme.dark ? "black" : "white"
        radius: 20
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: parent.radius; color: parent.color }
    }

    contentItem: Column {
        spacing: 16
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40; height: 4; radius: 2
            color: "#9E9E9E"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Delete Download"
            color: Theme.textColor
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        Text {
            objectName: "deleteQuestion"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Are you sure you want to delete \"" + sheet.displayName + "\"?"
            color: Theme.textColor
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        Row {
            width: parent.width
            spacing: 12
            Repeater {
                model: [
                    { label: "Cancel", value: "cancel-delete", fill: "#616161" },
                    { label: "Delete", value: "confirm-delete", fill: "#E53935" }
                ]
                delegate: Rectangle {
                    id: sheetButton
                    required property var modelData
                    readonly property bool highlighted: sheet.screenState && sheet.screenState.highlightedButton === modelData.value
                    objectName: "sheet_" + modelData.value
                    width: (parent.width - 12) / 2
                    height: 46
                    radius: 10
                    color: highlighted ? Qt.lighter(modelData.fill, 1.2) : modelData.fill
                    scale: highlighted ? 1.03 : 1
                    Text {
                        anchors.centerIn: parent
                        text: sheetButton.modelData.label
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                    TapHandler {
                        onTapped: {
                            if (sheetButton.modelData.value === "confirm-delete")
                                sheet.screenState.confirmDeleteFromSheet(sheet.taskId, () => sheet.close())
                            else
                                sheet.screenState.cancelDeleteFromSheet(() => sheet.close())
                        }
                    }
                }
            }
        }
    }
}
