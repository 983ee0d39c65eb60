import QtQuick
import QtQuick.Controls
import QtQuick.Window
import RudavizEzArizi

// The film player. The argument is the film's record.
RoutePage {
    id: page

    readonly property alias screenState: movieState

    background: Rectangle { color: "black" }
    focus: true

    MoviePlayerState {
        id: movieState
        route: page.route
        pipLayer: page.Overlay.overlay
        record: page.route ? page.route.arguments : ({})
    }
    Component.onCompleted: {
        movieState.attachVideoView(video)
        movieState.start()
    }

    Keys.onPressed: (event) => {
        if (movieState.handleKey(event.key, event.isAutoRepeat))
            event.accepted = true
    }

    PlayerWindowMode { screenState: movieState; window: page.Window.window }

    // Stays in the scene under the loading screen: the player opens once it has an output.
    VideoView {
        id: video
        objectName: "playerVideo"
anchors.fill: parent
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: movieState.showControlsIfHidden()
        onClicked: movieState.toggleControls()
    }

    PlayerControlsOverlay {
        anchors.fill: parent
        screenState: movieState
        visible: !movieState.showLoadingScreen && !movieState.isPipMode

        PlayerIconButton { icon: "replay-10"; iconSize: 48; onClicked: movieState.jumpBy(-10) }
        PlayerIconButton {
            icon: movieState.playing ? "pause" : "play"
            iconSize: 48
            onClicked: movieState.playOrPause()
        }
        PlayerIconButton { icon: "forward-10"; iconSize: 48; onClicked: movieState.jumpBy(10) }
    }

    PlayerTopBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        screenState: movieState
        visible: movieState.showControls && !movieState.showLoadingScreen && !movieState.isPipMode
        onMoreClicked: options.open()

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            text: movieState.title
            color: "white"
            font.pixelSize: 16
            elide: Text.ElideRight
        }
    }

    PlayerLoadingScreen {
        anchors.fill: parent
        visible: movieState.showLoadingScreen
        text: movieState.loadingText
    }

    PlayerOptionsSheet {
        id: options
        entries: [
            { label: "Picture in Picture", icon: "pip", action: () => movieState.togglePiP() },
            { label: "Download", icon: "download", action: () => movieState.download() },
            { label: movieState.isFullScreen ? "Exit Full Screen" : "Full Screen",
              icon: movieState.isFullScreen ? "fullscreen-exit" : "fullscreen",
              action: () => movieState.toggleFullScreen() },
            { label: "Refresh Credentials", icon: "refresh", action: () => movieState.refreshCredentials() },
            { label: "Exit Player", icon: "exit", action: () => movieState.closeScreen() }
        ]
    }
}
