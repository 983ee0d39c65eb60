import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The narrow layout's actions below the hero: play and download, then the
// watchlist and comments controls. The page hides it during maintenance.
Column {
    id: actions

    property MovieDetailScreenState detail

    spacing: 16

    Flickable {
        width: parent.width
        height: 52
        contentWidth: Math.max(width, buttons.implicitWidth)
        interactive: contentWidth > width
        clip: true
        Row {
            id: buttons
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.verticalCenter
            spacing: 16
            DetailButton {
                objectName: "playButton"
                width: 140
                height: 48
                fontSize: 14
                icon: actions.detail.continueWatching.caption ? "play-circle" : "play"
                text: actions.detail.continueWatching.caption ? "Continue"
                      : (actions.detail.isMovie ? "Watch" : "Watch All")
                onPressed: actions.detail.play()
            }
            DetailButton {
                objectName: "downloadButton"
                width: 140
                height: 48
                fontSize: 14
                icon: "download"
                text: actions.detail.isMovie ? "Download" : "Download All"
                onPressed: actions.detail.download()
            }
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 32
        IconCaptionControl {
            objectName: "watchlistButton"
            icon: actions.detail.isBookmarked ? "bookmark" : "bookmark-add"
            iconColor: actions.detail.isBookmarked ? Theme.accent : "white"
            caption: "Watchlist"
            onTapped: actions.detail.toggleWatchlist()
        }
        IconCaptionControl {
            objectName: "commentsButton"
            icon: "chat"
            caption: "Comments"
            onTapped: actions.detail.openComments()
        }
    }
}
