import QtQuick
import RudavizEzArizi

// The desktop layout's hero: the backdrop across the window, and over it the
// poster beside the information card and the action buttons, which stay
// during maintenance.
Item {
    id: hero

    property MovieDetailScreenState detail
    property real backdropHeight: 700
    readonly property var facts: detail.hero

    height: Math.max(backdropHeight, content.implicitHeight + 112)

    PosterImage {
        anchors.fill: parent
        source: hero.facts.backdrop || ""
        failureIconSize: 48
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.5; color: "#4D000000" }
            GradientStop { position: 1; color: "#99000000" }
        }
    }

    Row {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 48
        spacing: 32

        Rectangle {
            width: 300
            height: 450
            radius: 12
            color: "#1F1F1F"
            clip: true
            PosterImage {
                anchors.fill: parent
                source: hero.facts.poster || ""
                failureIcon: "error"
                failureIconSize: 48
            }
        }

        Column {
            width: content.width - 300 - content.spacing
            anchors.bottom: parent.bottom
            spacing: 24

            Rectangle {
                width: parent.width
                height: card.implicitHeight + 48
                radius: 16
                color: "#B3000000"
                Column {
                    id: card
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 24
                    spacing: 16
                    Text {
                        objectName: "desktopTitle"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        width: parent.width
                        text: hero.facts.title || ""
                        color: Theme.accent
                        font.pixelSize: 40
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    QuickInfoBar { width: parent.width; hero: hero.facts }
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: hero.detail.genres
                            Rectangle {
                                required property string modelData
                                width: genre.implicitWidth + 24
                                height: 30
                                radius: 15
                                color: "transparent"
                                border.color: "#9E9E9E"
                                Text { id: genre; anchors.centerIn: parent; text: parent.modelData; color: "#BDBDBD"; font.pixelSize: 13 }
                            }
                        }
                    }
                    Text {
                        width: parent.width
                        text: hero.facts.overview || "No overview available"
                        color: "white"
                        font.pixelSize: 16
                        lineHeight: 1.3
                        wrapMode: Text.Wrap
                        maximumLineCount: 4
                        elide: Text.ElideRight
                    }
                }
            }

            Row {
                spacing: 16
                DetailButton {
                    objectName: "playButton"
                    width: 150
                    height: 50
                    icon: "play"
                    text: hero.detail.isMovie ? "Play" : "Play All"
                    onPressed: hero.detail.play()
                }
                DetailButton {
                    objectName: "downloadButton"
                    width: 150
                    height: 50
                    color: Theme.accentDeep
                    icon: "download"
                    text: "Download"
                    onPressed: hero.detail.download()
                }
                IconCaptionControl {
                    objectName: "watchlistButton"
                    Accessible.name: hero.detail.isBookmarked ? "Remove from Watchlist" : "Add to Watchlist"
                    anchors.verticalCenter: parent.verticalCenter
                    iconSize: 36
                    icon: hero.detail.isBookmarked ? "bookmark" : "bookmark-add"
                    iconColor: hero.detail.isBookmarked ? Theme.accent : "white"
                    onTapped: hero.detail.toggleWatchlist()
                }
                IconCaptionControl {
                    objectName: "commentsButton"
                    anchors.verticalCenter: parent.verticalCenter
                    iconSize: 36
                    icon: "chat"
                    caption: "Comments"
                    onTapped: hero.detail.openComments()
                }
            }
        }
    }
}
