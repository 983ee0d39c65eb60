import QtQuick
import QtQuick.Controls
import QtQuick.Window
import RudavizEzArizi

// The offline player. The argument is {"title", "url"}: a downloaded file.
RoutePage {
    id: page

    readonly property alias screenState: offlineState

    background: Rectangle { color: "#121212" }
    focus: true

    OfflinePlayerState {
        id: offlineState
        route: page.route
        pipLayer: page.Overlay.overlay
        item: page.route ? page.route.arguments : ({})
    }
    Component.onCompleted: {
        offlineState.attachVideoView(video)
        offlineState.start()
    }

    Keys.onPressed: (event) => {
        if (offlineState.handleKey(event.key, event.isAutoRepeat))
            event.accepted = true
    }

    PlayerWindowMode { screenState: offlineState; window: page.Window.window }

    // A centred 16:9 box.
    Item {
        id: box
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height * 16 / 9)
        height: width * 9 / 16

        VideoView {
            id: video
            objectName: "playerVideo"
anchors.fill: parent
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onEntered: offlineState.showControlsIfHidden()
            onClicked: offlineState.toggleControls()
        }
        PlayerControlsOverlay {
            anchors.fill: parent
            screenState: offlineState
            visible: !offlineState.showLoadingScreen && !offlineState.isPipMode

            PlayerIconButton { icon: "replay-10"; iconSize: 48; onClicked: offlineState.jumpBy(-10) }
            PlayerIconButton {
                icon: offlineState.playing ? "pause" : "play"
                iconSize: 48
                onClicked: offlineState.playOrPause()
            }
            PlayerIconButton { icon: "forward-10"; iconSize: 48; onClicked: offlineState.jumpBy(10) }
        }
    }

    PlayerTopBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        screenState: offlineState
        visible: offlineState.showControls && !offlineState.showLoadingScreen && !offlineState.isPipMode
        onMoreClicked: options.open()

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            text: offlineState.title
            color: "white"
            font.pixelSize: 16
            elide: Text.ElideRight
        }
    }

    PlayerLoadingScreen {
        anchors.fill: parent
        color: "#121212"
        visible: offlineState.showLoadingScreen
        text: ""
    }

    PlayerOptionsSheet {
        id: options
        entries: [
            { label: "Picture in Picture", icon: "pip", action: () => offlineState.togglePiP() },
            { label: offlineState.isFullScreen ? "Exit Full Screen" : "Full Screen",
              icon: offlineState.isFullScreen ? "fullscreen-exit" : "fullscreen",
              action: () => offlineState.toggleFullScreen() },
            { label: "Exit Player", icon: "exit", action: () => offlineState.closeScreen() }
        ]
    }
}
