import QtQuick
import RudavizEzArizi
import QtQuick.Controls

// The app bar's actions: the gallery copy, clearing and "Select All" while
// not selecting; deleting, copying, the count and "Cancel Selection" while
// jobs are selected.
Row {
    id: row

    property var screenState
    property bool compact: false

    spacing: 8

    component GradientButton: Rectangle {
        id: gradientButton
        property string icon
        property string tip
        property color from
        property color to
        signal clicked()
        width: 40; height: 40; radius: 10
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: gradientButton.from }
            GradientStop { position: 1; color: gradientButton.to }
        }
        DownloadsIcon { anchors.centerIn: parent; name: gradientButton.icon; size: 20 }
        TapHandler { onTapped: gradientButton.clicked() }
        HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
        ToolTip.visible: hover.hovered
        ToolTip.text: tip
    }

    // Not selecting.
    GradientButton {
        objectName: "saveAllButton"
        visible: row.screenState.taskCount > 0 && !row.screenState.isSelectionMode
        icon: "save"; tip: "Save All to Gallery"; from: "#2E7D32"; to: "#66BB6A"
        onClicked: row.screenState.showSaveAllToGalleryDialog()
    }
    GradientButton {
        objectName: "clearAllButton"
        visible: row.screenState.taskCount > 0 && !row.screenState.isSelectionMode
        icon: "delete"; tip: "Clear All Downloads"; from: "#C62828"; to: "#EF5350"
        onClicked: row.screenState.showClearAllDialog()
    }
    CheckBox {
        objectName: "selectAllBox"
        visible: row.screenState.taskCount > 0 && !row.screenState.isSelectionMode
        anchors.verticalCenter: parent.verticalCenter
        checked: row.screenState.allSelected
        text: "Select All"
        palette.windowText: "white"
        onToggled: {
            row.screenState.toggleSelectionMode(checked)
            checked = Qt.binding(() => row.screenState.allSelected)
        }
    }

    // Selecting.
    GradientButton {
        objectName: "deleteSelectedButton"
        visible: row.screenState.isSelectionMode && row.screenState.selectedCount > 0
        icon: "delete"; tip: "Delete Selected Downloads"; from: "#C62828"; to: "#EF5350"
        onClicked: row.screenState.showDeleteSelectedDialog()
    }
    GradientButton {
        objectName: "saveSelectedButton"
        visible: row.screenState.isSelectionMode && row.screenState.selectedCount > 0
        icon: "save"; tip: "Save Selected to Gallery"; from: "#2E7D32"; to: "#66BB6A"
        onClicked: row.screenState.saveSelectedToGallery()
    }
    Text {
        objectName: "selectedCount"
        visible: row.screenState.isSelectionMode && row.screenState.selectedCount > 0
        anchors.verticalCenter: parent.verticalCenter
        text: row.screenState.selectedCount + " Selected"
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }
    Rectangle {
        objectName: "cancelSelectionButton"
        visible: row.screenState.isSelectionMode && row.screenState.selectedCount > 0
        width: 40; height: 40; radius: 20
        color: "#616161"
        DownloadsIcon { anchors.centerIn: parent; name: "close"; size: 18 }
        TapHandler { onTapped: row.screenState.cancelSelection() }
        HoverHandler { id: closeHover; cursorShape: Qt.PointingHandCursor }
        ToolTip.visible: closeHover.hovered
        ToolTip.text: "Cancel Selection"
    }
}
