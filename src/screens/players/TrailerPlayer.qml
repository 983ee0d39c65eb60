import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtWebChannel
import QtWebEngine
import RudavizEzArizi

// The trailer player: the video site's embedded player in a web view. The
// argument is {"videoId" or "url", "title"}.
RoutePage {
    id: page

    readonly property alias screenState: trailerState
    readonly property Item webView: player.item ? player.item.view : null

    background: Rectangle { color: "black" }
    focus: true

    TrailerPlayerState {
        id: trailerState
        route: page.route
        arguments: page.route && page.route.arguments ? page.route.arguments : ({})
        onPauseRequested: if (page.webView) page.webView.runJavaScript("pauseTrailer()")
    }

    Keys.onPressed: (event) => {
        if (trailerState.handleKey(event.key, event.isAutoRepeat))
            event.accepted = true
    }
    StackView.onDeactivating: trailerState.deactivate()

    PlayerWindowMode { screenState: trailerState; window: page.Window.window }

    // No video id: the message and a way back.
    Column {
        anchors.centerIn: parent
        spacing: 16
        visible: !trailerState.hasVideoId

        PlayerIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "error"; color: "#F44336"; size: 64 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Invalid Trailer URL"
            color: "white"
            font.pixelSize: 18
        }
        Button {
            objectName: "trailerBack"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Back"
            flat: true
            onClicked: trailerState.closeScreen()
            contentItem: Text { text: parent.text; color: Theme.accent; font.pixelSize: 15 }
        }
    }

    Loader {
        id: player
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height * 16 / 9)
        height: width * 9 / 16
        active: trailerState.hasVideoId
        sourceComponent: Item {
            readonly property alias view: web

            WebEngineView {
                id: web
                objectName: "trailerWebView"
                anchors.fill: parent
                backgroundColor: "black"
                settings.playbackRequiresUserGesture: false
                settings.showScrollBars: false
                webChannel: WebChannel {
                    id: channel
                    Component.onCompleted: channel.registerObjects({ "trailer": trailerState.pageBridge })
                }
                Component.onCompleted: loadHtml(trailerState.hostPage, trailerState.hostPageBase)
            }

            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onPositionChanged: trailerState.touch()
                onClicked: trailerState.toggleControls()
            }

            // The controls' rows; they hide 3 s after the last touch.
            Item {
                anchors.fill: parent
                visible: opacity > 0
                opacity: trailerState.showControls ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 300 } }

                Rectangle {
                    id: topRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    height: 52
                    gradient: Gradient {
                        GradientStop { position: 0; color: "#99000000" }
                        GradientStop { position: 1; color: "transparent" }
                    }
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.right: close.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: trailerState.title
                        color: "white"
                        font.pixelSize: 18
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    PlayerIconButton {
                        id: close
                        objectName: "trailerClose"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        icon: "close"
                        onClicked: trailerState.closeScreen()
                    }
                }

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 48
                    gradient: Gradient {
                        GradientStop { position: 0; color: "transparent" }
                        GradientStop { position: 1; color: "#99000000" }
                    }
                    Text {
                        id: position
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: trailerState.positionText
                        color: "white"
                        font.pixelSize: 13
                    }
                    Slider {
                        id: progress
                        anchors.left: position.right
                        anchors.right: remaining.left
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        from: 0
                        to: Math.max(1, trailerState.duration)
                        value: trailerState.currentTime
                        onMoved: {
                            trailerState.touch()
                            if (page.webView)
                                page.webView.runJavaScript("seekTrailer(" + Math.floor(value) + ")")
                        }
                        background: Rectangle {
                            x: progress.leftPadding
                            y: progress.topPadding + progress.availableHeight / 2 - height / 2
                            width: progress.availableWidth
                            height: 4
                            radius: 2
                            color: "#66FFFFFF"
                            Rectangle {
                                width: progress.visualPosition * parent.width
                                height: parent.height
                                radius: 2
                                color: Theme.accent
                            }
                        }
                        handle: Rectangle {
                            x: progress.leftPadding + progress.visualPosition * (progress.availableWidth - width)
                            y: progress.topPadding + progress.availableHeight / 2 - height / 2
                            width: 14
                            height: 14
                            radius: 7
                            color: Theme.accent
                        }
                    }
                    Text {
                        id: remaining
                        anchors.right: fullScreen.left
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        text: trailerState.remainingText
                        color: "white"
                        font.pixelSize: 13
                    }
                    PlayerIconButton {
                        id: fullScreen
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        icon: trailerState.isFullScreen ? "fullscreen-exit" : "fullscreen"
                        onClicked: { trailerState.touch(); trailerState.toggleFullScreen() }
                    }
                }
            }
        }
    }
}
