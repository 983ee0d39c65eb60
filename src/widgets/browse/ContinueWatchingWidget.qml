import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The strip of titles the user stopped watching (at most ten), with the full
// list in a sheet and a way to clear it. A card resumes its title.
Column {
    id: strip

    property var entries: []

    visible: entries.length > 0
    spacing: 8

    Item {
        width: strip.width
        height: 40
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "play-circle"; color: Theme.accent; size: 24 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Continue Watching"
                color: "white"
                font.pixelSize: 18
                font.bold: true
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            FocusableWidget {
                objectName: "seeAllContinueWatching"
                width: seeAll.implicitWidth + 16
                height: 32
                onTapped: sheet.open()
                Text { id: seeAll; anchors.centerIn: parent; text: "See All"; color: Theme.accent; font.pixelSize: 14 }
            }
            FocusableWidget {
                objectName: "clearAllContinueWatching"
                width: 32
                height: 32
                toolTip: "Clear All"
                onTapped: clearDialog.open()
                AppIcon { anchors.centerIn: parent; name: "clear-all"; color: "white"; size: 22 }
            }
        }
    }

    ListView {
        objectName: "continueWatchingStrip"
        width: strip.width
        height: 160
        orientation: ListView.Horizontal
        spacing: 12
        leftMargin: 12
        rightMargin: 12
        clip: true
        reuseItems: true
        model: strip.entries.slice(0, 10)
        delegate: ContinueWatchingCard {
            required property var modelData
            entry: modelData
            onTapped: ContinueWatchingResume.resume(modelData)
            onRemove: ContinueWatchingResume.remove(modelData)
        }
    }

    ConfirmPopup {
        id: clearDialog
        objectName: "clearContinueWatchingDialog"
        title: "Clear All Continue Watching"
        message: "Are you sure you want to clear all continue watching items? This action cannot be undone."
        confirmText: "Clear All"
        onConfirmed: ContinueWatchingResume.clearAll()
    }

    Popup {
        id: sheet
        objectName: "continueWatchingSheet"
        parent: Overlay.overlay
        modal: true
        width: parent ? parent.width : 0
        height: parent ? parent.height * 0.7 : 0
        y: parent ? parent.height - height : 0
        padding: 0
        background: Rectangle { color: "#1E1E1E"; radius: 16 }

        Column {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12
            Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 40; height: 4; radius: 2; color: "#616161" }
            Item {
                width: parent.width
                height: 32
                Text { anchors.verticalCenter: parent.verticalCenter; text: "Continue Watching"; color: "white"; font.bold: true; font.pixelSize: 18 }
                FocusableWidget {
                    anchors.right: parent.right
                    width: 32
                    height: 32
                    onTapped: sheet.close()
                    AppIcon { anchors.centerIn: parent; name: "close"; color: "white"; size: 20 }
                }
            }
            Column {
                visible: strip.entries.length === 0
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "play-circle-outline"; color: "#616161"; size: 64 }
                Text { text: "No continue watching items"; color: Theme.grey }
            }
            ListView {
                objectName: "continueWatchingList"
                width: parent.width
                height: parent.height - 60
                clip: true
                reuseItems: true
                model: strip.entries
                delegate: Item {
                    id: row
                    required property var modelData
                    width: ListView.view.width
                    height: 84
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            sheet.close()
                            ContinueWatchingResume.resume(row.modelData)
                        }
                    }
                    Item {
                        id: thumb
                        width: 80
                        height: 60
                        PosterImage { anchors.fill: parent; source: TitleTexts.entryPicture(row.modelData); loadingRing: false; failureIconSize: 24 }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width * TitleTexts.entryProgress(row.modelData)
                            height: 2
                            color: Theme.accent
                        }
                    }
                    Column {
                        anchors.left: thumb.right
                        anchors.leftMargin: 12
                        anchors.right: removeButton.left
                        spacing: 2
                        Text { width: parent.width; text: TitleTexts.entryTitle(row.modelData); color: "white"; font.weight: 500; elide: Text.ElideRight }
                        Text { visible: TitleTexts.isSeriesEntry(row.modelData); text: TitleTexts.entryEpisode(row.modelData, true); color: Theme.grey; font.pixelSize: 12 }
                        Text { visible: text.length > 0; text: TitleTexts.entryVjLine(row.modelData); color: Theme.grey; font.pixelSize: 11 }
                        Text { text: TitleTexts.entryPercentText(row.modelData); color: Theme.accent; font.pixelSize: 12 }
                        Text { visible: text.length > 0; text: TitleTexts.timeAgoNow(row.modelData.last_watched || ""); color: Theme.grey; font.pixelSize: 11 }
                    }
                    FocusableWidget {
                        id: removeButton
                        objectName: "removeContinueWatching"
                        anchors.right: parent.right
                        width: 32
                        height: 32
                        onTapped: ContinueWatchingResume.remove(row.modelData)
                        AppIcon { anchors.centerIn: parent; name: "close"; color: Theme.grey; size: 20 }
                    }
                }
            }
        }
    }
}
