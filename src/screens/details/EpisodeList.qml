import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The narrow layout's episodes: a chip per season, the published episodes
// of the chosen season as cards (the tablet arrangement on cards wider than
// 600 px), and buttons to the previous and next season.
Column {
    id: list

    property MovieDetailScreenState detail
    readonly property int selected: detail.selectedSeasonIndex
    readonly property int seasonCount: detail.seasonChips.length

    // A season was chosen; the page scrolls back to its top.
    signal seasonChosen()

    function choose(index) {
        detail.selectSeason(index)
        seasonChosen()
    }

    spacing: 16

    ListView {
        objectName: "seasonChips"
        width: parent.width
        height: 44
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        model: list.detail.seasonChips
        delegate: FocusableWidget {
            id: chip
            required property var modelData
            readonly property bool chosen: modelData.index === list.selected
            objectName: "seasonChip"
            width: chipText.implicitWidth + 32
            height: 40
            radius: 20
            onTapped: list.choose(modelData.index)
            Rectangle {
                width: chip.width
                height: chip.height
                radius: 20
                color: chip.chosen ? Theme.accent : "#2B2B2B"
                Text { id: chipText; anchors.centerIn: parent; text: chip.modelData.title; color: chip.chosen ? "white" : "#9E9E9E"; font.pixelSize: 14; font.weight: Font.DemiBold }
            }
        }
    }

    Repeater {
        model: list.detail.shownEpisodes
        Rectangle {
            id: card
            required property var modelData
            required property int index
            readonly property bool tablet: width > 600
            objectName: "episodeCard"
            width: list.width
            height: (tablet ? Math.max(120, texts.implicitHeight) : 128 + texts.implicitHeight) + 16
            radius: 12
            color: "#1E1E1E"

            Item {
                id: still
                x: 8
                y: 8
                width: card.tablet ? 200 : card.width - 16
                height: 120
                PosterImage { anchors.fill: parent; source: card.modelData.still; failureIconSize: 32 }
                Text {
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: 8
                    objectName: "episodeNumber"
                    text: card.modelData.number
                    color: "white"
                    font.pixelSize: 32
                    font.bold: true
                    style: Text.Raised
                    styleColor: "#99000000"
                }
            }

            Column {
                id: texts
                x: card.tablet ? 224 : 8
                y: card.tablet ? 8 : 136
                width: card.width - x - 8
                spacing: 6
                Text { objectName: "episodeTitle"; width: parent.width; text: card.modelData.title; color: "white"; font.pixelSize: 16; font.bold: true; elide: Text.ElideRight; maximumLineCount: 1 }
                Row {
                    spacing: 6
                    Text { text: card.modelData.runtime; color: "#9E9E9E"; font.pixelSize: 12 }
                    Text { text: "mins"; color: Theme.dark ? "#9E9E9E" : "black"; font.pixelSize: 12 }
                    Text { text: "-"; color: "#9E9E9E"; font.pixelSize: 12 }
                    Text { text: "VJ " + card.modelData.vjName; color: Theme.dark ? "#9E9E9E" : "black"; font.pixelSize: 12 }
                }
                Flow {
                    id: actions
                    width: parent.width
                    spacing: 8
                    DetailButton {
                        id: watch
                        objectName: "episodeWatch"
                        width: 120; height: 32
                        fontSize: 13
                        icon: "play"
                        text: "Watch"
                        onPressed: list.detail.watchEpisode(card.index)
                    }
                    DetailButton {
                        id: download
                        objectName: "episodeDownload"
                        width: 120; height: 32
                        fontSize: 13
                        icon: "download"
                        text: "Download"
                        onPressed: list.detail.downloadEpisode(card.index)
                    }
                }
                Text { width: parent.width; text: card.modelData.overview; color: "#9E9E9E"; font.pixelSize: 13; wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight }
            }

            // A tap anywhere on the card watches the episode; on one of its
            // buttons, that button acts instead.
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                function within(button, mouse) {
                    const at = mapToItem(button, mouse.x, mouse.y)
                    return at.x >= 0 && at.y >= 0 && at.x < button.width && at.y < button.height
                }
                onClicked: (mouse) => {
                    if (within(download, mouse))
                        download.activate()
                    else
                        watch.activate()
                }
            }
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: list.seasonCount > 1
        spacing: 16
        AccentElevatedButton {
            objectName: "previousSeason"
            visible: list.selected > 0
            text: "Previous Season " + list.selected
            onPressed: list.choose(list.selected - 1)
        }
        AccentElevatedButton {
            objectName: "nextSeason"
            visible: list.selected < list.seasonCount - 1
            text: "Next Season " + (list.selected + 2)
            onPressed: list.choose(list.selected + 1)
        }
    }
}
