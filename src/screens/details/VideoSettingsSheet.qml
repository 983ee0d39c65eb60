import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The playback preferences sheet of the details screen: four settings with
// their current values, each leading to a sheet of its options. A choice is
// only confirmed ("Selected" and the option, 1 s); nothing is stored and no
// player changes, so every opening shows the same marks.
Item {
    id: sheets

    readonly property var settings: [
        { name: "Audio Track", icon: "audio", value: "English (5.1)",
          options: ["English (Dolby 5.1)", "Spanish (Stereo)", "French (Stereo)", "German (5.1)"], marked: 0 },
        { name: "Subtitles", icon: "subtitles", value: "English (CC)",
          options: ["Off", "English (CC)", "Spanish", "French", "German"], marked: 1 },
        { name: "Video Quality", icon: "quality", value: "Auto (HD)",
          options: ["Auto (Recommended)", "4K Ultra HD", "1080p Full HD", "720p HD", "480p SD"], marked: 0 },
        { name: "Playback Speed", icon: "speed", value: "Normal",
          options: ["0.5x", "0.75x", "Normal", "1.25x", "1.5x", "2x"], marked: 2 }
    ]
    property var chosenSetting: settings[0]

    // An option was chosen; the screen confirms it.
    signal chosen(string label)

    function open() {
        first.open()
    }

    component SheetPanel: Popup {
        id: panel
        default property alias rows: body.data
        property string heading
        property string headingIcon
        parent: Overlay.overlay
        modal: true
        focus: true
        width: Math.min(parent ? parent.width : 600, 600)
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? parent.height - height : 0
        padding: 0
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        enter: Transition { NumberAnimation { property: "y"; from: panel.parent ? panel.parent.height : 0; duration: 250; easing.type: Easing.OutCubic } }
        background: Rectangle { color: "#1E1E1E"; radius: 16
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color } }
        contentItem: SheetKeys {
          sheet: panel
          implicitHeight: panelColumn.implicitHeight
          Column {
            id: panelColumn
            width: parent.width
            spacing: 0
            Item { width: parent.width; height: 20
                Rectangle { anchors.centerIn: parent; width: 40; height: 4; radius: 2; color: "#757575" } }
            Row {
                x: 20
                height: 48
                spacing: 12
                DetailIcon { anchors.verticalCenter: parent.verticalCenter; name: panel.headingIcon; color: Theme.accent }
                Text { anchors.verticalCenter: parent.verticalCenter; text: panel.heading; color: "white"; font.pixelSize: 20; font.bold: true }
            }
            Column { id: body; width: parent.width; bottomPadding: 16 }
          }
        }
    }

    component SheetRow: FocusableWidget {
        id: row
        property string icon
        property string label
        property string detailText
        property bool marked: false
        property bool choice: false
        width: parent ? parent.width : 0
        height: 60
        radius: 4
        handlesKeys: false
        Item {
            width: row.width
            height: row.height
            DetailIcon {
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                name: row.choice ? (row.marked ? "check-circle" : "circle") : row.icon
                color: row.choice && !row.marked ? "#9E9E9E" : Theme.accent
            }
            Column {
                x: 60
                anchors.verticalCenter: parent.verticalCenter
                Text { text: row.label; color: "white"; font.pixelSize: 16 }
                Text { visible: row.detailText.length > 0; text: row.detailText; color: "#B3FFFFFF"; font.pixelSize: 13 }
            }
            DetailIcon {
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.choice || row.marked
                name: row.choice ? "check" : "chevron-right"
                color: row.choice ? Theme.accent : "#B3FFFFFF"
            }
        }
    }

    SheetPanel {
        id: first
        objectName: "videoSettingsSheet"
        heading: "Video Settings"
        headingIcon: "settings"
        onOpened: firstRows.itemAt(0).forceActiveFocus()
        Rectangle { width: parent.width; height: 1; color: "#33FFFFFF" }
        Repeater {
            id: firstRows
            model: sheets.settings
            SheetRow {
                required property var modelData
                objectName: "setting_" + modelData.name
                icon: modelData.icon
                label: modelData.name
                detailText: modelData.value
                onTapped: {
                    sheets.chosenSetting = modelData
                    first.close()
                    selection.open()
                }
            }
        }
    }

    SheetPanel {
        id: selection
        objectName: "trackSelectionSheet"
        heading: sheets.chosenSetting.name
        headingIcon: sheets.chosenSetting.icon
        onOpened: optionRows.itemAt(0).forceActiveFocus()
        Repeater {
            id: optionRows
            model: sheets.chosenSetting.options
            SheetRow {
                required property var modelData
                required property int index
                objectName: "option_" + modelData
                choice: true
                label: modelData
                marked: index === sheets.chosenSetting.marked
                onTapped: {
                    selection.close()
                    sheets.chosen(modelData)
                }
            }
        }
    }
}
