import QtQuick
import RudavizEzArizi
import QtQuick.Controls

// One job of the downloads screen: artwork, titles, status, details and, for
// a job still downloading, its progress ring with the live speed, time left
// and size; the selection box and the menu button at the right. The figures
// are roles of the row, so a new figure redraws only its own line.
Rectangle {
    id: item

    required property var screenState
    required property int index
    required property string taskId
    required property string displayName
    required property int status
    required property string chipText
    required property color chipColor
    required property color ringColor
    required property string title
    required property string episodeLine
    required property bool isEpisode
    required property string quality
    required property string thumbnail
    required property string overview
    required property string releaseYear
    required property string rating
    required property string genre
    required property real progress
    required property string percentText
    required property string speedText
    required property string etaText
    required property string sizeText
    required property bool selected
    required property string section

    property string sizeClass: "wide" // "wide", "medium" or "narrow"
    readonly property bool focused: screenState.currentFocusIndex === index
    readonly property bool ongoing: section === "ongoing"
    readonly property real artworkWidth: sizeClass === "wide" ? 140 : sizeClass === "medium" ? 112 : 84
    readonly property real gap: sizeClass === "narrow" ? 10 : 16
    readonly property real titleSize: sizeClass === "narrow" ? 14 : 16

    signal menuRequested(Item anchor)
    signal deleteSheetRequested()

    objectName: "downloadItem_" + taskId
    implicitHeight: Math.max(artwork.height, texts.implicitHeight) + 2 * gap
    radius: 14
    color: "#1C1C1E"
    border.width: focused ? 2 : 1
    border.color: focused ? Theme.accent : Qt.rgba(0.62, 0.62, 0.62, 0.2)

    // The soft glow of the focused item.
    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.margins: -4
        radius: item.radius + 4
        color: "transparent"
        border.width: 4
        border.color: Qt.rgba(0.1, 0.46, 0.82, 0.25)
        visible: item.focused
    }

    // What a tap and assistive tools' press run.
    function activate() {
        screenState.setCurrentFocusIndex(index)
        screenState.startDownloadAction(taskId)
    }

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: chipText
    Accessible.onPressAction: activate()

    TapHandler {
        onTapped: item.activate()
        onLongPressed: {
            if (item.screenState.canOpenDeleteSheet())
                item.deleteSheetRequested()
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    Rectangle {
        id: artwork
        x: item.gap
        y: item.gap
        width: item.artworkWidth
        height: Math.round(item.artworkWidth * 0.8)
        radius: 10
        color: "#303030"
        clip: true
        DownloadsIcon {
            anchors.centerIn: parent
            visible: item.thumbnail === "" || picture.status !== Image.Ready
            name: "film"
            color: "#9E9E9E"
            size: 32
        }
        Image {
            id: picture
            anchors.fill: parent
            visible: item.thumbnail !== ""
            source: item.thumbnail
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.width: width * 2
            sourceSize.height: height * 2
        }
    }

    Column {
        id: texts
        anchors.left: artwork.right
        anchors.leftMargin: item.gap
        anchors.right: rightColumn.left
        anchors.rightMargin: 8
        y: item.gap
        spacing: 6

        // Episode: the series above "S01E05 - Pilot"; else the title and its quality.
        Text {
            objectName: "itemTitle"
            width: parent.width
            visible: item.isEpisode
            text: item.title
            color: "white"
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: item.titleSize
            font.weight: Font.Bold
        }
        Text {
            objectName: "episodeLine"
            width: parent.width
            visible: item.isEpisode
            text: item.episodeLine
            color: "#BDBDBD"
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: item.titleSize - 2
        }
        Row {
            width: parent.width
            visible: !item.isEpisode
            spacing: 8
            Text {
                objectName: "itemTitle"
                width: Math.min(implicitWidth, parent.width - (badge.visible ? badge.width + 8 : 0))
                text: item.title
                color: "white"
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                font.family: Theme.fontFamily
                font.pixelSize: item.titleSize
                font.weight: Font.Bold
            }
            Rectangle {
                id: badge
                visible: item.quality !== ""
                width: qualityText.implicitWidth + 10
                height: qualityText.implicitHeight + 4
                radius: 4
                color: Theme.accent
                Text {
                    id: qualityText
                    anchors.centerIn: parent
                    text: item.quality
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                    font.weight: Font.Bold
                }
            }
        }

        DownloadStatusChip {
            objectName: "statusChip"
            visible: item.chipText !== ""
            text: item.chipText
            tone: item.chipColor
        }

        Row {
            objectName: "detailsRow"
            width: parent.width
            spacing: 6
            visible: item.releaseYear !== "" || item.rating !== "" || item.genre !== ""
            Text {
                visible: item.releaseYear !== ""
                text: item.releaseYear
                color: "#BDBDBD"
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            DownloadsIcon {
                visible: item.rating !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: "star"
                color: "#FFC107"
                size: 14
            }
            Text {
                visible: item.rating !== ""
                text: item.rating
                color: "#BDBDBD"
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            Text {
                visible: item.genre !== ""
                width: Math.min(implicitWidth, 160)
                elide: Text.ElideRight
                text: item.genre
                color: "#BDBDBD"
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }

        Text {
            width: parent.width
            visible: item.overview !== ""
            text: item.overview
            color: "#9E9E9E"
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }

        Row {
            visible: item.ongoing
            spacing: 12
            DownloadProgressRing {
                objectName: "progressRing"
                progress: item.progress
                label: item.percentText
                color: item.ringColor
                size: item.sizeClass === "narrow" ? 44 : 52
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "speedText"
                    visible: text !== ""
                    text: item.speedText
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "etaText"
                    visible: text !== ""
                    text: item.etaText
                    color: "#BDBDBD"
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
                Text {
                    objectName: "sizeText"
                    visible: text !== ""
                    text: item.sizeText
                    color: "#BDBDBD"
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
        Row {
            visible: !item.ongoing
            spacing: 6
            DownloadsIcon { name: "check-circle"; color: item.chipColor; size: 18 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Ready to play offline"
                color: "#BDBDBD"
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }

    Column {
        id: rightColumn
        anchors.right: parent.right
        anchors.rightMargin: 6
        y: item.gap - 6
        spacing: 2
        CheckBox {
            objectName: "selectBox"
            palette.windowText: "white"
            checked: item.selected
            // Shown in selection mode only; its place stays, and a tap on
            // it there starts selection mode.
            opacity: item.screenState.isSelectionMode ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
            onToggled: {
                item.screenState.toggleTaskSelection(item.taskId)
                checked = Qt.binding(() => item.selected)
            }
        }
        Item {
            objectName: "menuButton"
            visible: !item.screenState.isSelectionMode
            width: 40
            height: 40
            DownloadsIcon { anchors.centerIn: parent; name: "more-vert"; color: "#BDBDBD" }
            TapHandler { onTapped: item.menuRequested(parent) }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
}
