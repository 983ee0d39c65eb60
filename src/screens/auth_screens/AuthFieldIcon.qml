import QtQuick
import QtQuick.Shapes

// The outline icons of the account fields: "email", "lock" and "person",
// drawn on a 24 px grid.
Shape {
    id: icon

    property string kind
    property color color: "#BDBDBD"

    readonly property var paths: ({
        email: "M3 6 H21 V18 H3 Z M3 6 L12 13 L21 6",
        lock: "M5 11 H19 V21 H5 Z M8 11 V8 A4 4 0 0 1 16 8 V11 M12 15 V17",
        person: "M8 8 A4 4 0 1 0 16 8 A4 4 0 1 0 8 8 Z M4 20 C4 16.5 7.6 14 12 14 C16.4 14 20 16.5 20 20 Z"
    })

    implicitWidth: 24
    implicitHeight: 24
    layer.enabled: true
    layer.samples: 4

    ShapePath {
        strokeColor: icon.color
        strokeWidth: 1.8
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        PathSvg { path: icon.paths[icon.kind] || "" }
    }
}
