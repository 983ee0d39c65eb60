import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// A network picture through the engine's disk cache, loaded off the main
// thread and decoded at twice its shown size, with a view while it loads and
// one when it fails (also for no address).
Item {
    id: poster

    property string source
    property int fillMode: Image.PreserveAspectCrop
    property int verticalAlignment: Image.AlignVCenter
    // While loading: a ring in the accent colour, or a plain box.
    property bool loadingRing: true
    property color placeholderColor: "#1F1F1F"
    property string failureIcon: "film"
    property color failureColor: "#616161"
    property real failureIconSize: 40
    readonly property bool failed: !source || image.status === Image.Error
    readonly property bool ready: image.status === Image.Ready

    Rectangle {
        anchors.fill: parent
        color: poster.placeholderColor
        visible: !poster.ready
    }

    Image {
        id: image
        objectName: "posterImage"
        anchors.fill: parent
        source: poster.source
        asynchronous: true
        cache: true
        fillMode: poster.fillMode
        verticalAlignment: poster.verticalAlignment
        sourceSize.width: Math.ceil(Math.max(1, poster.width) * 2)
        sourceSize.height: Math.ceil(Math.max(1, poster.height) * 2)
    }

    BusyIndicator {
        anchors.centerIn: parent
        width: 32
        height: 32
        running: poster.loadingRing && image.status === Image.Loading
        visible: running
    }

    AppIcon {
        anchors.centerIn: parent
        visible: poster.failed
        name: poster.failureIcon
        color: poster.failureColor
        size: poster.failureIconSize
    }
}
