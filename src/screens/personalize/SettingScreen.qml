import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The settings: the theme, the storage the downloads take (with clearing
// them), the gallery copies and the cache. The two management panels slide
// up over the list; Escape closes the panel first, then the screen.
RoutePage {
    id: page

    readonly property color panelColor: "#121212"

    SettingScreenState {
        id: settings
        objectName: "settingScreenState"
    }

    function openSheet(sheet) {
        if (sheet === downloadSheet)
            settings.refreshStorage()
        sheet.returnFocus = page.Window.activeFocusItem
        sheet.open()
    }

    StackView.onActivated: Qt.callLater(() => lightRow.forceActiveFocus())
    Component.onCompleted: Qt.callLater(() => lightRow.forceActiveFocus())

    Keys.onPressed: (event) => {
        // A held key acts once: its repeats stop here.
        if (event.isAutoRepeat) {
            event.accepted = KeyboardNavigationHelper.actionFor(event.key) !== KeyboardNavigationHelper.NoAction
            return
        }
        if (KeyboardNavigationHelper.actionFor(event.key, event.isAutoRepeat) === KeyboardNavigationHelper.Back)
            event.accepted = KeyboardNavigationHelper.back()
    }

    PersonalPageBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Settings"
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: bar.height
        contentWidth: width
        contentHeight: list.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { }

        Column {
            id: list
            width: Math.min(scroller.width, 900)
            x: (scroller.width - width) / 2
            padding: 8
            spacing: 4

            component SectionHeader: Text {
                leftPadding: 16
                topPadding: 12
                bottomPadding: 4
                color: Theme.accent
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Bold
            }

            SectionHeader { text: "Appearance" }
            SettingsRow {
                id: lightRow
                objectName: "lightThemeRow"
                width: list.width - 16
                icon: "sun"
                title: "Light Theme"
                onTapped: settings.setLightTheme()
            }
            SettingsRow {
                objectName: "darkThemeRow"
                width: list.width - 16
                icon: "moon"
                title: "Dark Theme"
                onTapped: settings.setDarkTheme()
            }
            SettingsRow {
                objectName: "systemThemeRow"
                width: list.width - 16
                icon: "brightness-auto"
                title: "System Default"
                onTapped: settings.setSystemDefaultTheme()
            }
            Item { width: 1; height: 20 }
            SectionHeader { text: "Storage Management" }
            SettingsRow {
                objectName: "downloadsRow"
                width: list.width - 16
                icon: "download"
                iconColor: Theme.accent
                title: "Downloads"
                subtitle: settings.downloadsSubtitle
                chevron: true
                onTapped: page.openSheet(downloadSheet)
            }
            SettingsRow {
                objectName: "galleryRow"
                width: list.width - 16
                icon: "photos"
                title: "Gallery"
                subtitle: "Manage saved videos in gallery"
                chevron: true
                onTapped: page.openSheet(gallerySheet)
            }
            SettingsRow {
                objectName: "clearCacheRow"
                width: list.width - 16
                icon: "cached"
                title: "Clear Cache"
                subtitle: "Free up storage space"
                onTapped: settings.showClearCacheDialog()
            }
        }
    }

    // A panel over the bottom of the window: a popup, so that the arrows stay
    // inside it; a tap above it or Escape closes it.
    component Sheet: Popup {
        id: sheet
        property real heightShare: 0
        property Item firstControl
        property Item returnFocus
        default property alias content: sheetColumn.data

        parent: Overlay.overlay
        modal: true
        focus: true
        closePolicy: Popup.CloseOnPressOutside
        x: 0
        y: parent ? parent.height - height : 0
        width: parent ? parent.width : 0
        height: parent ? (heightShare > 0 ? parent.height * heightShare
                                          : Math.min(parent.height * 0.9, sheetColumn.implicitHeight + 40))
                       : 0
        padding: 12
        onClosed: if (returnFocus) returnFocus.forceActiveFocus()
        onOpened: Qt.callLater(() => { if (firstControl) firstControl.forceActiveFocus() })
        background: Rectangle {
            radius: 20
            color: "#121212"
            // Square lower corners.
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
        }
        contentItem: FocusScope {
            Keys.onPressed: (event) => {
                if (KeyboardNavigationHelper.actionFor(event.key, event.isAutoRepeat) === KeyboardNavigationHelper.Back) {
                    sheet.close()
                    event.accepted = true
                }
            }
            Flickable {
                anchors.fill: parent
                contentHeight: sheetColumn.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: sheetColumn
                    width: Math.min(parent.width, 880)
                    x: (parent.width - width) / 2
                    spacing: 8
                }
            }
        }
    }

    component SheetTitle: Text {
        topPadding: 8
        bottomPadding: 8
        leftPadding: 8
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 20
        font.weight: Font.Bold
    }

    component FigureRow: Item {
        property string label
        property string value
        property color valueColor: "white"
        property bool bold: false
        width: parent ? parent.width : 0
        height: 26
        Text { anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter; text: parent.label; color: "#BDBDBD"; font.family: Theme.fontFamily; font.pixelSize: 14 }
        Text { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; text: parent.value; color: parent.valueColor; font.family: Theme.fontFamily; font.pixelSize: 14; font.weight: parent.bold ? Font.Bold : Font.Normal }
    }

    component CloseButton: FocusableWidget {
        width: 100
        height: 40
        signal closeRequested()
        Accessible.name: "Close"
        onTapped: closeRequested()
        Text { anchors.centerIn: parent; text: "Close"; color: Theme.accentLight; font.family: Theme.fontFamily; font.pixelSize: 15; font.weight: Font.DemiBold }
    }

    Sheet {
        id: downloadSheet
        objectName: "downloadSheet"
        heightShare: 0.6
        firstControl: clearDownloadsRow

        SheetTitle { text: "Download Management" }
        Rectangle {
            objectName: "storagePanel"
            width: parent.width
            height: figures.implicitHeight + 24
            radius: 12
            color: Qt.rgba(0.098, 0.463, 0.824, 0.12)
            border.color: Theme.accent
            Column {
                id: figures
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 4
                Row {
                    visible: settings.calculating
                    spacing: 10
                    BusyIndicator { width: 20; height: 20; running: settings.calculating }
                    Text { text: "Calculating storage usage..."; color: "white"; font.family: Theme.fontFamily; font.pixelSize: 14 }
                }
                Row {
                    visible: !settings.calculating
                    spacing: 8
                    PersonalizeIcon { name: "storage"; color: Theme.accentLight; size: 20 }
                    Text { text: "Storage Usage"; color: "white"; font.family: Theme.fontFamily; font.pixelSize: 16; font.weight: Font.Bold }
                }
                FigureRow { visible: !settings.calculating; label: "Total Size:"; value: settings.totalSizeFormatted; bold: true; objectName: "totalSizeFigure" }
                FigureRow { visible: !settings.calculating; label: "Files:"; value: String(settings.fileCount) }
                FigureRow { visible: !settings.calculating; label: "Completed:"; value: String(settings.completedDownloads); valueColor: "#4CAF50" }
                FigureRow { visible: !settings.calculating; label: "Active:"; value: String(settings.activeDownloads); valueColor: "#FF9800" }
            }
        }
        Row {
            spacing: 8
            leftPadding: 8
            PersonalizeIcon { name: "info"; color: "#BDBDBD"; size: 18 }
            Text { objectName: "totalDownloads"; text: "Total Downloads: " + settings.downloadCount; color: "#BDBDBD"; font.family: Theme.fontFamily; font.pixelSize: 14 }
        }
        SettingsRow {
            id: clearDownloadsRow
            objectName: "clearDownloadsRow"
            width: parent.width
            icon: "delete"
            iconColor: "#F44336"
            textColor: "white"
            title: "Clear All Downloads"
            subtitle: "Remove all downloaded videos"
            onTapped: { downloadSheet.close(); settings.confirmClearDownloads() }
        }
        CloseButton { onCloseRequested: downloadSheet.close() }
    }

    Sheet {
        id: gallerySheet
        objectName: "gallerySheet"
        firstControl: clearGalleryRow

        SheetTitle { text: "Gallery Management" }
        SettingsRow {
            width: parent.width
            icon: "info"
            iconColor: Theme.accentLight
            textColor: "white"
            title: "Gallery Location"
            subtitle: "Videos are saved to Downloads/VantoraTV"
            focus: false
            activeFocusOnTab: false
            enabled: false
        }
        SettingsRow {
            id: clearGalleryRow
            objectName: "clearGalleryRow"
            width: parent.width
            icon: "delete"
            iconColor: "#F44336"
            textColor: "white"
            title: "Clear Gallery"
            subtitle: "Remove all saved videos from gallery"
            onTapped: { gallerySheet.close(); settings.confirmClearGallery() }
        }
        CloseButton { onCloseRequested: gallerySheet.close() }
    }
}
