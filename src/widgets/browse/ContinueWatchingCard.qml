import QtQuick
import RudavizEzArizi

// One entry of the continue-watching strip: its picture with the progress
// bar, the title, the episode or VJ line and how much was watched.
FocusableWidget {
    id: card
    objectName: "continueWatchingCard"

    property var entry: ({})
    readonly property bool series: TitleTexts.isSeriesEntry(entry)

    signal remove()

    width: 120
    height: 160
    onLongPressed: removeDialog.open()

    Column {
        width: card.width
        spacing: 2
        Item {
            width: card.width
            height: 90
            Rectangle { anchors.fill: parent; radius: 8; color: "#2B2B2B" }
            PosterImage {
                anchors.fill: parent
                source: TitleTexts.entryPicture(card.entry)
                loadingRing: false
                placeholderColor: "#2B2B2B"
                failureColor: "#9E9E9E"
                failureIconSize: 28
            }
            Rectangle {
                anchors.centerIn: parent
                width: 32
                height: 32
                radius: 16
                color: "#8A000000"
                AppIcon { anchors.centerIn: parent; name: "play"; color: "white"; size: 20 }
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 3
                color: "#616161"
                Rectangle {
                    width: parent.width * TitleTexts.entryProgress(card.entry)
                    height: parent.height
                    color: Theme.accent
                }
            }
        }
        Text {
            width: card.width
            text: TitleTexts.entryTitle(card.entry)
            color: "white"
            font.pixelSize: 12
            elide: Text.ElideRight
        }
        Text {
            visible: card.series
            text: TitleTexts.entryEpisode(card.entry, false)
            color: Theme.grey
            font.pixelSize: 10
        }
        Text {
            width: card.width
            visible: text.length > 0
            text: TitleTexts.entryVjLine(card.entry)
            color: Theme.grey
            font.pixelSize: card.series ? 9 : 10
            elide: Text.ElideRight
        }
        Text {
            text: TitleTexts.entryPercentText(card.entry)
            color: Theme.accent
            font.pixelSize: 10
        }
    }

    ConfirmPopup {
        id: removeDialog
        objectName: "removeContinueWatchingDialog"
        title: "Remove from Continue Watching?"
        message: "This will remove \"" + (card.entry.title || "") + "\" from your continue watching list."
        confirmText: "Remove"
        onConfirmed: card.remove()
    }
}
