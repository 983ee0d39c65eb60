import QtQuick
import RudavizEzArizi

// The VJs tab: one card per VJ channel with its counts and recent titles; a
// card opens the VJ's page. Near the end of the list every VJ loads its next
// page of titles; pulling down past the top refreshes the channels.
Rectangle {
    id: screen

    readonly property bool wide: BrowseLayout.isDesktop(Window.width)
    readonly property var controller: logic.controller

    color: "#121212"
    onVisibleChanged: if (visible) navigation.takeFocus()

    VJsScreenState { id: logic }

    HomeLoadingScreen {
        objectName: "vjs_loading_screen"
        anchors.fill: parent
        visible: !screen.controller || screen.controller.isLoading
    }

    TVNavigationArea {
        id: navigation
        anchors.fill: parent
        anchors.topMargin: screen.wide ? 100 : 110
        visible: screen.controller && !screen.controller.isLoading
        flickable: list
        onVisibleChanged: takeFocus()

        ListView {
            id: list
            objectName: "vjsList"
            anchors.fill: parent
            anchors.margins: 16
            clip: true
            spacing: 16
            keyNavigationEnabled: false
            model: screen.controller ? screen.controller.channels : []
            onContentYChanged: logic.scrolled(contentY - originY, Math.max(0, contentHeight - height))
            onDragEnded: if (contentY < originY - 80) logic.refresh()

            delegate: VJChannelCard {
                required property var modelData
                width: ListView.view.width
                channel: modelData
                wide: screen.wide
                onTapped: logic.openVJ(modelData.name)
            }
        }
    }
}
