import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The floating picture-in-picture window over the whole application window.
// Its player moves its one video view into videoSlot, and back when the
// window closes. Drag to move, tap for the controls, double tap to go back
// to the player's page, the bottom-right handle to resize.
Item {
    id: window

    required property PipOverlayState pip
    readonly property Item videoSlot: slot
    readonly property real areaWidth: parent ? parent.width : 0
    readonly property real areaHeight: parent ? parent.height : 0

    x: pip.x
    y: pip.y
    width: pip.width
    height: pip.height
    z: 1000

    Accessible.role: Accessible.Animation
    Accessible.name: "Picture-in-picture video player"
    Accessible.description: "Double tap to go fullscreen, drag to move, tap to show controls"

    // The raised card's shadow.
    Rectangle {
        anchors.fill: card
        anchors.margins: -3
        anchors.topMargin: 1
        anchors.bottomMargin: -8
        radius: 15
        color: "#55000000"
    }

    Rectangle {
        id: card
        anchors.fill: parent
        radius: 12
        color: "black"
        clip: true

        Item {
            id: slot
            anchors.fill: parent
            anchors.margins: 2
        }

        MouseArea {
            id: surface
            objectName: "pipSurface"
            anchors.fill: parent
            hoverEnabled: true
            property point last
            property bool dragged: false
            onEntered: window.pip.showControlsIfHidden()
            onPressed: (mouse) => {
                last = mapToItem(null, mouse.x, mouse.y)
                dragged = false
            }
            onPositionChanged: (mouse) => {
                if (!pressed)
                    return
                const now = mapToItem(null, mouse.x, mouse.y)
                const dx = now.x - last.x
                const dy = now.y - last.y
                if (!dragged && Math.abs(dx) + Math.abs(dy) < 4)
                    return
                dragged = true
                last = now
                window.pip.dragBy(dx, dy, window.areaWidth, window.areaHeight)
            }
            onClicked: if (!dragged) window.pip.toggleControls()
            onDoubleClicked: window.pip.expand()
        }

        // The controls: a gradient and three buttons; they answer taps at every opacity.
        Item {
            anchors.fill: parent
            opacity: window.pip.showControls ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 300 } }

            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "#99000000" }
                    GradientStop { position: 0.2; color: "transparent" }
                    GradientStop { position: 0.8; color: "transparent" }
                    GradientStop { position: 1.0; color: "#99000000" }
                }
            }
            Row {
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 8
                spacing: 8
                Repeater {
                    model: [
                        { label: "Fullscreen", icon: "fullscreen", name: "pipExpand" },
                        { label: "Close PiP", icon: "close", name: "pipClose" },
                        { label: "Exit", icon: "exit", name: "pipExit" }
                    ]
                    delegate: Rectangle {
                        required property var modelData
                        objectName: modelData.name
                        width: 32
                        height: 32
                        radius: 16
                        color: buttonArea.pressed ? "#CC000000" : "#80000000"
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.label
                        Accessible.onPressAction: activate()
                        function activate() {
                            if (modelData.name === "pipExpand")
                                window.pip.expand()
                            else if (modelData.name === "pipClose")
                                window.pip.closeWindow()
                            else
                                window.pip.exit()
                        }
                        PlayerIcon { anchors.centerIn: parent; name: parent.modelData.icon; size: 18 }
                        MouseArea {
                            id: buttonArea
                            anchors.fill: parent
                            hoverEnabled: true
                            ToolTip.visible: containsMouse
                            ToolTip.text: parent.modelData.label
                            ToolTip.delay: 500
                            onClicked: parent.activate()
                        }
                    }
                }
            }
        }

        // The resize handle.
        Rectangle {
            objectName: "pipResizeHandle"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: 24
            height: 24
            radius: 12
            color: window.pip.isResizing ? "#2196F3" : "#E6FFFFFF"
            Behavior on color { ColorAnimation { duration: 150 } }
            Accessible.name: "Resize picture-in-picture window"
            Accessible.description: "Drag to change the size of the video window"
            PlayerIcon {
                anchors.centerIn: parent
                name: "drag-handle"
                size: 16
                color: window.pip.isResizing ? "white" : "#333333"
            }
            MouseArea {
                anchors.fill: parent
                onPressed: (mouse) => window.pip.beginResize(mapToItem(null, mouse.x, mouse.y).x)
                onPositionChanged: (mouse) => window.pip.resizeTo(mapToItem(null, mouse.x, mouse.y).x,
                                                                   window.areaWidth, window.areaHeight)
                onReleased: window.pip.endResize()
                onCanceled: window.pip.endResize()
            }
        }
    }
}
