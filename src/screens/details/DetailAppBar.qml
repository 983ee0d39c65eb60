import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The bar over the hero: back on the left; the media settings and the menu
// of "Share", "Report Issue" and "Refresh" on the right. Each control sits
// on a half-transparent box so that it shows over any picture.
Item {
    id: bar

    property MovieDetailScreenState detail

    height: 56

    component BoxButton: FocusableWidget {
        id: box
        property string icon
        property color iconColor: "white"
        width: 40
        height: 40
        radius: 8
        Rectangle {
            width: box.width
            height: box.height
            radius: 8
            color: "#80000000"
            DetailIcon { anchors.centerIn: parent; name: box.icon; color: box.iconColor; size: 22 }
        }
    }

    BoxButton {
        objectName: "detailsBack"
        Accessible.name: "Back"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        icon: "back"
        onTapped: Navigator.maybePop()
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        BoxButton {
            objectName: "mediaSettingsButton"
            icon: "settings"
            iconColor: Theme.accent
            toolTip: "Media Settings"
            onTapped: settingsSheet.open()
        }
        BoxButton {
            id: moreButton
            objectName: "detailsMenuButton"
            Accessible.name: "More options"
            icon: "more"
            onTapped: menu.open()

            Menu {
                id: menu
                objectName: "detailsMenu"
                y: moreButton.height
                x: moreButton.width - width
                background: Rectangle { implicitWidth: 200; color: "#2B2B2B"; radius: 4 }
                Repeater {
                    model: [
                        { value: "share", icon: "share", label: "Share" },
                        { value: "report", icon: "flag", label: "Report Issue" },
                        { value: "refresh", icon: "refresh", label: "Refresh" }
                    ]
                    MenuItem {
                        id: entry
                        required property var modelData
                        objectName: "menu_" + modelData.value
                        contentItem: Row {
                            spacing: 12
                            DetailIcon { name: entry.modelData.icon; size: 20; anchors.verticalCenter: parent.verticalCenter }
                            Text { text: entry.modelData.label; color: "white"; font.pixelSize: 15; anchors.verticalCenter: parent.verticalCenter }
                        }
                        background: Rectangle { color: entry.highlighted ? "#3DFFFFFF" : "transparent" }
                        // The menu closes first; then the entry runs.
                        onTriggered: Qt.callLater(bar.choose, modelData.value)
                    }
                }
            }
        }
    }

    function choose(value) {
        if (value === "share")
            detail.share()
        else if (value === "report")
            detail.report()
        else if (value === "refresh")
            detail.refresh()
    }

    VideoSettingsSheet {
        id: settingsSheet
        onChosen: (label) => bar.detail.confirmSetting(label)
    }
}
