import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The downloads screen: the download controller's jobs, those still
// downloading first, then those ready to watch offline. Everything it does
// lives in DownloadScreenState; the view lays out and forwards taps and keys.
FocusScope {
    id: screen

    // The pushed page shows a back arrow; the shell's tab does not.
    property bool showBack: false
    // Room left at the top for a bar drawn over the screen.
    property real topInset: 0
    readonly property alias downloads: downloadsState
    readonly property string sizeClass: width >= 1024 ? "wide" : width >= 600 ? "medium" : "narrow"

    objectName: "downloadScreen"
    focus: true

    DownloadScreenState { id: downloadsState; objectName: "downloadScreenState" }

    Keys.onPressed: (event) => { event.accepted = downloadsState.handleKey(event.key, event.isAutoRepeat) }

    Connections {
        target: downloadsState
        function onCurrentFocusIndexChanged() { list.positionViewAtIndex(downloadsState.currentFocusIndex, ListView.Contain) }
    }

    // The app bar: a download icon in an accent box, and the actions.
    Item {
        id: bar
        y: screen.topInset
        width: parent.width
        height: 64
        Item {
            id: backButton
            objectName: "backButton"
            visible: screen.showBack
            x: 4
            width: visible ? 48 : 0
            height: 48
            anchors.verticalCenter: parent.verticalCenter
            PersonalizeIcon { anchors.centerIn: parent; name: "back"; color: "white" }
            TapHandler { onTapped: KeyboardNavigationHelper.back() }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
        Rectangle {
            objectName: "titleIcon"
            anchors.left: backButton.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40; radius: 10
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.accentDeep }
                GradientStop { position: 0.5; color: Theme.accent }
                GradientStop { position: 1; color: Theme.accentLight }
            }
            DownloadsIcon { anchors.centerIn: parent; name: "download"; size: 22 }
        }
        DownloadActionRow {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            screenState: downloadsState
        }
    }

    ListView {
        id: list
        objectName: "downloadList"
        anchors.fill: parent
        anchors.topMargin: bar.y + bar.height
        leftMargin: screen.sizeClass === "narrow" ? 12 : 24
        rightMargin: leftMargin
        spacing: 12
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: downloadsState.all
        // Pulled down past the top: reload.
        onDragEnded: if (contentY < originY - 80) downloadsState.refresh()

        readonly property real itemWidth: width - leftMargin - rightMargin

        header: Column {
            width: list.itemWidth
            spacing: 12
            topPadding: 8
            bottomPadding: 12
            BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; visible: downloadsState.isRefreshing; running: visible }
            SectionHeading { visible: downloadsState.ongoing.count > 0; text: "Ongoing Downloads" }
            DownloadEmptyCard {
                objectName: "ongoingEmptyCard"
                visible: downloadsState.ongoing.count === 0
                width: parent.width
                icon: "box"
                text: "Your ongoing downloads will appear here"
            }
            SectionHeading {
                visible: downloadsState.ongoing.count === 0 && downloadsState.completed.count > 0
                text: "Completed Downloads To Watch Offline"
            }
        }

        delegate: Column {
            id: row
            required property int index
            required property string section
            required property var model
            width: list.itemWidth
            spacing: 12
            // The completed heading above the first completed job that
            // follows an ongoing one.
            SectionHeading {
                visible: row.section === "completed" && row.index === downloadsState.ongoing.count && row.index > 0
                topPadding: 12
                text: "Completed Downloads To Watch Offline"
            }
            DownloadTaskItem {
                width: parent.width
                screenState: downloadsState
                sizeClass: screen.sizeClass
                index: row.index
                taskId: row.model.taskId
                displayName: row.model.displayName
                status: row.model.status
                chipText: row.model.chipText
                chipColor: row.model.chipColor
                ringColor: row.model.ringColor
                title: row.model.title
                episodeLine: row.model.episodeLine
                isEpisode: row.model.isEpisode
                quality: row.model.quality
                thumbnail: row.model.thumbnail
                overview: row.model.overview
                releaseYear: row.model.releaseYear
                rating: row.model.rating
                genre: row.model.genre
                progress: row.model.progress
                percentText: row.model.percentText
                speedText: row.model.speedText
                etaText: row.model.etaText
                sizeText: row.model.sizeText
                selected: row.model.selected
                section: row.section
                onMenuRequested: (anchor) => itemMenu.openFor(anchor, taskId)
                onDeleteSheetRequested: deleteSheet.openFor(taskId, displayName)
            }
        }

        footer: Column {
            width: list.itemWidth
            spacing: 12
            topPadding: 12
            bottomPadding: 48
            SectionHeading {
                visible: downloadsState.completed.count === 0
                text: "Completed Downloads To Watch Offline"
            }
            DownloadEmptyCard {
                objectName: "completedEmptyCard"
                visible: downloadsState.completed.count === 0
                width: parent.width
                icon: "download"
                text: "Your completed downloads will appear here"
            }
        }
    }

    component SectionHeading: Text {
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: screen.sizeClass === "narrow" ? 17 : 20
        font.weight: Font.Bold
    }

    DownloadItemMenu { id: itemMenu; parent: screen; screenState: downloadsState }
    DownloadDeleteSheet { id: deleteSheet; parent: screen; screenState: downloadsState }

    // A batch of gallery copies blocks the screen until it ends.
    Rectangle {
        objectName: "savingIndicator"
        anchors.fill: parent
        visible: downloadsState.isSaving
        color: Qt.rgba(0, 0, 0, 0.5)
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; preventStealing: true }
        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
            palette.dark: "#4CAF50"
        }
    }
}
