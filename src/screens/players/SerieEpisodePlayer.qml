import QtQuick
import QtQuick.Controls
import QtQuick.Window
import RudavizEzArizi

// The episode player. The argument is {"series", "episodes", "seriesTitle",
// "initialIndex"}.
RoutePage {
    id: page

    readonly property alias screenState: episodeState

    background: Rectangle { color: "black" }
    focus: true

    EpisodePlayerState {
        id: episodeState
        route: page.route
        pipLayer: page.Overlay.overlay
        arguments: page.route ? page.route.arguments : ({})
    }
    Component.onCompleted: {
        episodeState.attachVideoView(video)
        episodeState.start()
    }

    Keys.onPressed: (event) => {
        if (episodeState.handleKey(event.key, event.isAutoRepeat))
            event.accepted = true
    }

    PlayerWindowMode { screenState: episodeState; window: page.Window.window }

    VideoView {
        id: video
        objectName: "playerVideo"
anchors.fill: parent
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: episodeState.showControlsIfHidden()
        onClicked: episodeState.toggleControls()
    }

    PlayerControlsOverlay {
        anchors.fill: parent
        screenState: episodeState
        visible: !episodeState.showLoadingScreen && !episodeState.isPipMode

        PlayerIconButton {
            visible: episodeState.hasPrevious
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            icon: "skip-previous"; iconSize: 36
            onClicked: { episodeState.resetControlsTimer(); episodeState.previousEpisode() }
        }
        PlayerIconButton {
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            icon: "replay-10"; iconSize: 40; onClicked: episodeState.jumpBy(-10)
        }
        PlayerIconButton {
            icon: episodeState.playing ? "pause" : "play"
            iconSize: 56
            onClicked: episodeState.playOrPause()
        }
        PlayerIconButton {
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            icon: "forward-10"; iconSize: 40; onClicked: episodeState.jumpBy(10)
        }
        PlayerIconButton {
            visible: episodeState.hasNext
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            icon: "skip-next"; iconSize: 36
            onClicked: { episodeState.resetControlsTimer(); episodeState.nextEpisode() }
        }
    }

    PlayerTopBar {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        screenState: episodeState
        visible: episodeState.showControls && !episodeState.showLoadingScreen && !episodeState.isPipMode
        onMoreClicked: options.open()

        MouseArea {
            anchors.fill: parent
            onClicked: episodeState.toggleEpisodeSelector()
            Row {
                id: titleRow
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                spacing: 4
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        width: Math.min(implicitWidth, titleRow.width - 28)
                        text: episodeState.title
                        color: "white"
                        font.pixelSize: 16
                        elide: Text.ElideRight
                    }
                    Text { text: "Episodes"; color: "grey"; font.pixelSize: 12 }
                }
                PlayerIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: episodeState.showEpisodeSelector ? "arrow-up" : "arrow-down"
                }
            }
        }
    }

    EpisodeSelector {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: topBar.bottom
        visible: episodeState.showEpisodeSelector && !episodeState.showLoadingScreen && !episodeState.isPipMode
        screenState: episodeState
    }

    PlayerLoadingScreen {
        anchors.fill: parent
        visible: episodeState.showLoadingScreen
        text: episodeState.loadingText
    }

    PlayerOptionsSheet {
        id: options
        entries: {
            const list = [{ label: "Episodes", icon: "list", action: () => episodeState.toggleEpisodeSelector() }]
            if (episodeState.hasPrevious)
                list.push({ label: "Previous Episode", icon: "skip-previous", action: () => episodeState.previousEpisode() })
            if (episodeState.hasNext)
                list.push({ label: "Next Episode", icon: "skip-next", action: () => episodeState.nextEpisode() })
            list.push({ label: "Picture in Picture", icon: "pip", action: () => episodeState.togglePiP() })
            list.push({ label: episodeState.isFullScreen ? "Exit Full Screen" : "Full Screen",
                        icon: episodeState.isFullScreen ? "fullscreen-exit" : "fullscreen",
                        action: () => episodeState.toggleFullScreen() })
            list.push({ label: "Refresh Credentials", icon: "refresh", action: () => episodeState.refreshCredentials() })
            list.push({ label: "Exit Player", icon: "exit", action: () => episodeState.closeScreen() })
            return list
        }
    }
}
