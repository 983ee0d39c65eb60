import QtQuick
import Qt5Compat.GraphicalEffects
import RudavizEzArizi

// The logo on the theme's background while the first screen is chosen.
RoutePage {
    id: page

    SplashScreenState {
        id: state
    }
    Component.onCompleted: state.start()

    Image {
        id: logo
        anchors.centerIn: parent
        width: 120
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        source: Assets.url("images/orvex.png")
        sourceSize.width: 240
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: logo.width
                height: logo.height
                radius: 16
            }
        }
    }
}
