import QtQuick
import RudavizEzArizi

// The transparent bar across the top while the controls are shown: back,
// the title (given as children), picture in picture, full screen and more.
Item {
    id: bar

    required property PlayerScreenState screenState
    default property alias titleContent: titleSlot.data
    signal moreClicked()

    height: 56
    visible: screenState.showControls

    Row {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 4
        PlayerIconButton { icon: "back"; onClicked: bar.screenState.closeScreen() }
    }
    Item {
        id: titleSlot
        anchors.left: parent.left
        anchors.leftMargin: 64
        anchors.right: actions.left
        anchors.rightMargin: 8
        anchors.top: parent.top
        anchors.bottom: parent.bottom
    }
    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        PlayerIconButton {
            objectName: "pipButton"
            icon: "pip"
            onClicked: bar.screenState.togglePiP()
        }
        PlayerIconButton {
            icon: bar.screenState.isFullScreen ? "fullscreen-exit" : "fullscreen"
            onClicked: bar.screenState.toggleFullScreen()
        }
        PlayerIconButton { icon: "more"; onClicked: bar.moreClicked() }
    }
}
