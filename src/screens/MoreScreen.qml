import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The "Personalize" tab: the user's personal screens under four section
// headers and the logout control, a grid of tiles on wide windows and a list
// on narrow ones. The keyboard position follows the entry table (the state),
// not the grouping on screen; the control at the position holds the focus.
FocusScope {
    id: more

    readonly property bool wide: menu.isWide(Window.width)
    // The shell's top bar lies over the body.
    readonly property real topInset: Window.width > 900 ? 120 : (Window.width > 600 ? 56 : 110)
    readonly property color accent: Theme.accent
    property var controls: ({})

    MoreScreenState {
        id: menu
        objectName: "moreScreenState"
        onFocusRequested: (position) => more.focusPosition(position)
    }

    function register(position, control) {
        const all = controls
        all[position] = control
        controls = all
    }

    function focusPosition(position) {
        const control = controls[position]
        if (control && control.visible) {
            control.forceActiveFocus()
            scroller.keepVisible(control)
        }
    }

    // Whether the keyboard is in the page around the menu (the shell), not in
    // a screen opened over it.
    function shellHoldsFocus() {
        let page = null
        for (let at = more; at; at = at.parent) {
            if (at.route !== undefined)
                page = at
        }
        for (let at = Window.activeFocusItem; at; at = at.parent) {
            if (at === page)
                return true
        }
        return false
    }

    function takeFocus() {
        if (visible && shellHoldsFocus())
            focusPosition(menu.currentFocusIndex)
    }

    onVisibleChanged: if (visible) Qt.callLater(takeFocus)
    // A new layout builds new controls: the focus moves to the one at the
    // position when the screen held it.
    onWideChanged: if (more.activeFocus) Qt.callLater(() => focusPosition(menu.currentFocusIndex))
    Component.onCompleted: Qt.callLater(takeFocus)

    Keys.onPressed: (event) => { event.accepted = menu.handleKey(event.key, event.isAutoRepeat) }

    Text {
        id: heading
        objectName: "personalizeTitle"
        x: 24
        y: more.topInset + 8
        text: "Personalize"
        color: Theme.textColor
        font.family: Theme.fontFamily
        font.pixelSize: 22
        font.weight: Font.Bold
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: heading.y + heading.height + 8
        contentWidth: width
        contentHeight: column.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { }

        function keepVisible(item) {
            const top = item.mapToItem(column, 0, 0).y
            if (top - 16 < contentY)
                contentY = Math.max(0, top - 16)
            else if (top + item.height + 16 > contentY + height)
                contentY = Math.min(contentHeight - height, top + item.height + 16 - height)
        }

        Column {
            id: column
            x: more.wide ? 24 : 0
            width: scroller.width - 2 * x
            bottomPadding: 32
            spacing: more.wide ? 12 : 0

            Repeater {
                model: menu.categories
                delegate: Column {
                    id: section
                    required property string modelData
                    readonly property var sectionEntries: menu.entriesOf(modelData)
                    width: column.width
                    spacing: more.wide ? 12 : 0

                    Text {
                        objectName: "section" + section.modelData
                        x: more.wide ? 0 : 16
                        topPadding: 16
                        bottomPadding: 8
                        text: section.modelData
                        color: more.accent
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Bold
                    }

                    // Wide: a grid that takes the height of its rows.
                    Grid {
                        id: grid
                        visible: more.wide
                        readonly property int cells: menu.columnsFor(section.width)
                        columns: cells
                        spacing: 12
                        readonly property real tileWidth: (section.width - (cells - 1) * spacing) / cells
                        Repeater {
                            model: more.wide ? section.sectionEntries : []
                            delegate: FocusableWidget {
                                id: tile
                                required property var modelData
                                objectName: "entry" + modelData.position
                                Accessible.name: modelData.title
                                width: grid.tileWidth
                                height: width / 1.5
                                radius: 12
                                handlesKeys: false
                                Component.onCompleted: more.register(modelData.position, tile)
                                onActiveFocusChanged: if (activeFocus) menu.currentFocusIndex = modelData.position
                                onTapped: menu.activate(modelData.position)
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 12
                                    color: Theme.dark ? "#1E1E1E" : "#F2F4F7"
                                    border.color: Theme.dark ? "#2E2E2E" : "#E0E0E0"
                                    Behavior on color { ColorAnimation { duration: 200 } }
                                }
                                Column {
                                    anchors.centerIn: parent
                                    spacing: 10
                                    PersonalizeIcon {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        name: tile.modelData.icon
                                        size: 28
                                        color: more.accent
                                    }
                                    Text {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        width: Math.min(implicitWidth, tile.width - 16)
                                        horizontalAlignment: Text.AlignHCenter
                                        elide: Text.ElideRight
                                        text: tile.modelData.title
                                        color: Theme.textColor
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 15
                                        font.weight: Font.DemiBold
                                    }
                                }
                            }
                        }
                    }

                    // Narrow: one row per entry, each followed by a divider.
                    Repeater {
                        model: more.wide ? [] : section.sectionEntries
                        delegate: Column {
                            id: listRow
                            required property var modelData
                            width: section.width
                            SettingsRow {
                                id: rowControl
                                objectName: "entry" + listRow.modelData.position
                                width: parent.width
                                icon: listRow.modelData.icon
                                iconColor: more.accent
                                title: listRow.modelData.title
                                chevron: true
                                handlesKeys: false
                                Component.onCompleted: more.register(listRow.modelData.position, rowControl)
                                onActiveFocusChanged: if (activeFocus) menu.currentFocusIndex = listRow.modelData.position
                                onTapped: menu.activate(listRow.modelData.position)
                            }
                            Rectangle {
                                x: 16
                                width: parent.width - 32
                                height: 1
                                color: Theme.dark ? "#2A2A2A" : "#E0E0E0"
                            }
                        }
                    }
                }
            }

            Item { width: 1; height: more.wide ? 12 : 0 }

            // The logout control: a red button on wide windows, a row on narrow ones.
            FocusableWidget {
                id: logout
                objectName: "logoutControl"
                Accessible.name: "Logout"
                width: column.width
                height: more.wide ? 52 : 56
                radius: 10
                handlesKeys: false
                focusColor: "#F44336"
                Component.onCompleted: more.register(menu.logoutPosition, logout)
                onActiveFocusChanged: if (activeFocus) menu.currentFocusIndex = menu.logoutPosition
                onTapped: menu.activate(menu.logoutPosition)
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    visible: more.wide
                    color: "#FFEBEE"
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.horizontalCenter: more.wide ? parent.horizontalCenter : undefined
                    x: more.wide ? 0 : 16
                    spacing: 12
                    PersonalizeIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "logout"
                        color: more.wide ? "#F44336" : more.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Logout"
                        color: more.wide ? "#F44336" : Theme.textColor
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
