import QtQuick
import RudavizEzArizi
import QtQuick.Shapes

// A job's progress as an arc on a faint track, the whole percent inside. The
// arc grows to a new value over 800 ms.
Item {
    id: ring

    property real progress: 0 // 0 to 1
    property string label
    property color color: "#448AFF"
    property real size: 48
    property real animatedProgress: progress

    Behavior on animatedProgress { NumberAnimation { duration: 800; easing.type: Easing.OutCubic } }

    implicitWidth: size
    implicitHeight: size

    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: Qt.rgba(1, 1, 1, 0.12)
            strokeWidth: 4
            fillColor: "transparent"
            PathAngleArc {
                centerX: ring.size / 2; centerY: ring.size / 2
                radiusX: ring.size / 2 - 3; radiusY: ring.size / 2 - 3
                startAngle: 0; sweepAngle: 360
            }
        }
        ShapePath {
            strokeColor: ring.color
            strokeWidth: 4
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.size / 2; centerY: ring.size / 2
                radiusX: ring.size / 2 - 3; radiusY: ring.size / 2 - 3
                startAngle: -90; sweepAngle: 360 * Math.max(0, Math.min(1, ring.animatedProgress))
            }
        }
    }
    Text {
        objectName: "percentText"
        anchors.centerIn: parent
        width: ring.size - 8
        horizontalAlignment: Text.AlignHCenter
        text: ring.label
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: ring.label.length > 4 ? 8 : 11
        font.weight: Font.Bold
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 6
    }
}
