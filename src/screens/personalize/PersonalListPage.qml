import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The grid of one of the user's lists, with its empty state. The keyboard:
// Left and Right walk through every card and its delete button in order, Up
// and Down move a row (from the first row Up reaches "Clear All"), Select
// opens or removes, Escape goes back.
RoutePage {
    id: page

    property alias kind: list.kind
    property string heading
    property string chipIcon
    property var chipColors: []
    property string emptyIcon
    property string emptyHeading
    property string emptyText
    property bool offersClearAll: false

    readonly property int columns: list.columnsFor(grid.width)
    readonly property bool clearAllShown: offersClearAll && list.count > 0

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: "#000000" }
            GradientStop { position: 0.5; color: "#121212" }
            GradientStop { position: 1; color: "#2B2B2B" }
        }
    }

    PersonalListScreenState {
        id: list
        objectName: "personalListState"
    }

    // stop: the card (0) or its delete button (1).
    function focusCell(index, stop) {
        if (list.count === 0)
            return
        index = Math.max(0, Math.min(list.count - 1, index))
        grid.currentIndex = index
        grid.positionViewAtIndex(index, GridView.Contain)
        const cell = grid.itemAtIndex(index)
        if (cell)
            (stop === 1 ? cell.deleteButton : cell.card).forceActiveFocus()
    }

    function cellKey(index, stop, event) {
        const action = KeyboardNavigationHelper.actionFor(event.key, event.isAutoRepeat)
        switch (action) {
        case KeyboardNavigationHelper.Left:
        case KeyboardNavigationHelper.Right: {
            const linear = 2 * index + stop + (action === KeyboardNavigationHelper.Right ? 1 : -1)
            if (linear >= 0 && linear < 2 * list.count)
                focusCell(Math.floor(linear / 2), linear % 2)
            return true
        }
        case KeyboardNavigationHelper.Up:
            if (index - columns >= 0)
                focusCell(index - columns, stop)
            else if (clearAllShown)
                clearAllButton.forceActiveFocus()
            return true
        case KeyboardNavigationHelper.Down:
            if (index + columns < list.count)
                focusCell(index + columns, stop)
            return true
        case KeyboardNavigationHelper.Select:
            if (stop === 1)
                removeAt(index)
            else
                list.open(index)
            return true
        case KeyboardNavigationHelper.Back:
            return KeyboardNavigationHelper.back()
        case KeyboardNavigationHelper.Inert:
            return true
        }
        return false
    }

    function removeAt(index) {
        const hadFocus = grid.activeFocus
        list.remove(index)
        if (hadFocus)
            Qt.callLater(() => focusCell(index, 0))
    }

    function focusStart() {
        if (list.count > 0)
            focusCell(Math.max(0, grid.currentIndex), 0)
        else
            page.forceActiveFocus()
    }

    StackView.onActivated: Qt.callLater(focusStart)
    Component.onCompleted: Qt.callLater(focusStart)

    Keys.onPressed: (event) => {
        // A held key acts once: its repeats stop here.
        if (event.isAutoRepeat) {
            event.accepted = KeyboardNavigationHelper.actionFor(event.key) !== KeyboardNavigationHelper.NoAction
            return
        }
        const action = KeyboardNavigationHelper.actionFor(event.key, event.isAutoRepeat)
        if (action === KeyboardNavigationHelper.Back) {
            event.accepted = KeyboardNavigationHelper.back()
        } else if (action === KeyboardNavigationHelper.Down && clearAllButton.activeFocus) {
            focusCell(0, 0)
            event.accepted = true
        }
    }

    PersonalPageBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        textColor: "white"
        title: ""

        CustomElevatedButton {
            id: clearAllButton
            objectName: "clearAllButton"
            visible: page.clearAllShown
            // Narrow windows leave the title chip its room.
            width: page.width < 480 ? 100 : 130
            height: 38
            text: "Clear All"
            color: "#E53935"
            textColor: "white"
            onPressed: list.showClearAllDialog()
        }
    }

    // The title chip, over the bar.
    Rectangle {
        objectName: "titleChip"
        anchors.verticalCenter: bar.verticalCenter
        x: 60
        height: 36
        width: chipRow.implicitWidth + 24
        radius: 18
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: page.chipColors[0] || Theme.accentDeep }
            GradientStop { position: 1; color: page.chipColors[1] || Theme.accent }
        }
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 8
            PersonalizeIcon { anchors.verticalCenter: parent.verticalCenter; name: page.chipIcon; size: 18 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: page.heading
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Bold
            }
        }
    }

    Column {
        objectName: "emptyState"
        visible: list.count === 0
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 460)
        spacing: 16
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 110
            height: 110
            radius: 55
            color: Qt.rgba(0.098, 0.463, 0.824, 0.15)
            PersonalizeIcon { anchors.centerIn: parent; name: page.emptyIcon; size: 56; color: Theme.accentLight }
        }
        Text {
            objectName: "emptyHeading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.emptyHeading
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 22
            font.weight: Font.Bold
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.emptyText
            color: "#BDBDBD"
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
    }

    Row {
        id: header
        visible: list.count > 0
        x: 16
        y: bar.height + 8
        spacing: 10
        Rectangle { width: 4; height: 22; radius: 2; color: page.chipColors[1] || Theme.accent }
        Text {
            objectName: "countText"
            anchors.verticalCenter: parent.verticalCenter
            text: list.countText
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
        }
    }

    GridView {
        id: grid
        objectName: "titleGrid"
        visible: list.count > 0
        anchors.fill: parent
        anchors.topMargin: header.y + header.height + 12
        anchors.leftMargin: 16
        anchors.rightMargin: 6
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: Math.floor(width / page.columns)
        cellHeight: (cellWidth - 10) / 0.7 + 10
        model: list.entries
        keyNavigationEnabled: false
        ScrollBar.vertical: ScrollBar { }

        delegate: Item {
            id: slot
            required property var modelData
            required property int index
            readonly property Item card: titleCard.card
            readonly property Item deleteButton: titleCard.deleteButton
            width: grid.cellWidth
            height: grid.cellHeight

            PersonalTitleCard {
                id: titleCard
                x: 0
                y: 0
                width: slot.width - 10
                height: slot.height - 10
                entry: slot.modelData
                onOpenRequested: list.open(slot.index)
                onRemoveRequested: page.removeAt(slot.index)
                keyHandler: (event, stop) => page.cellKey(slot.index, stop, event)
            }
        }
    }
}
