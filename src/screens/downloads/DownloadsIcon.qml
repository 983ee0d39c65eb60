import QtQuick
import RudavizEzArizi

// The icons of the downloads screen, drawn from vector outlines on a 24 px
// grid in any colour and size: "s" is stroked, "f" filled (even-odd).
Item {
    id: icon

    property string name
    property color color: "white"
    property real size: 24

    readonly property var shapes: ({
        "download": { s: "M12 3.5 V15 M7 10.5 L12 15.5 L17 10.5 M4.5 20 H19.5" },
        "box": { s: "M3.5 8 L12 4 L20.5 8 V17 L12 21 L3.5 17 Z M3.5 8 L12 12 L20.5 8 M12 12 V21" },
        "film": { s: "M4 5 H20 V19 H4 Z M8 5 V19 M16 5 V19 M4 9 H8 M4 13 H8 M16 9 H20 M16 13 H20" },
        "star": { f: "M12 2.8 L14.8 8.8 L21.3 9.5 L16.4 13.9 L17.8 20.3 L12 17 L6.2 20.3 L7.6 13.9 L2.7 9.5 L9.2 8.8 Z" },
        "check-circle": { f: "M2.5 12 A9.5 9.5 0 1 1 21.5 12 A9.5 9.5 0 1 1 2.5 12 Z M10.4 16.2 L17.4 9.2 L16 7.8 L10.4 13.4 L8 11 L6.6 12.4 Z" },
        "more-vert": { f: "M10 5 A2 2 0 1 1 14 5 A2 2 0 1 1 10 5 Z M10 12 A2 2 0 1 1 14 12 A2 2 0 1 1 10 12 Z M10 19 A2 2 0 1 1 14 19 A2 2 0 1 1 10 19 Z" },
        "delete": { s: "M4.5 6.5 H19.5 M9.5 6.5 V4 H14.5 V6.5 M6.5 6.5 L7.5 20.5 H16.5 L17.5 6.5 M10 10 V17 M14 10 V17" },
        "play": { f: "M7 4.5 L19.5 12 L7 19.5 Z" },
        "save": { s: "M12 3.5 V14 M7.5 9.5 L12 14 L16.5 9.5 M4 15.5 V20 H20 V15.5" },
        "refresh": { s: "M19.5 12 A7.5 7.5 0 0 1 6.2 16.8 M4.5 12 A7.5 7.5 0 0 1 17.8 7.2 M18.5 3.5 V7.5 H14.5 M5.5 20.5 V16.5 H9.5" },
        "cancel": { s: "M3 12 A9 9 0 1 1 21 12 A9 9 0 1 1 3 12 Z M5.6 5.6 L18.4 18.4" },
        "arrow-up": { s: "M12 20 V4.5 M5 11.5 L12 4.5 L19 11.5" },
        "arrow-down": { s: "M12 4 V19.5 M5 12.5 L12 19.5 L19 12.5" },
        "close": { s: "M5.5 5.5 L18.5 18.5 M18.5 5.5 L5.5 18.5" },
    })

    function hex(channel) {
        return ("0" + Math.round(channel * 255).toString(16)).slice(-2)
    }
    readonly property string rgb: "#" + hex(color.r) + hex(color.g) + hex(color.b)
    readonly property var shape: shapes[name] || {}
    readonly property string svg: "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
        + (shape.s ? "<path d='" + shape.s + "' fill='none' stroke='" + rgb
                     + "' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'/>" : "")
        + (shape.f ? "<path d='" + shape.f + "' fill='" + rgb + "' fill-rule='evenodd'/>" : "")
        + "</svg>"

    implicitWidth: size
    implicitHeight: size

    Image {
        anchors.centerIn: parent
        width: icon.size
        height: icon.size
        sourceSize.width: Math.ceil(icon.size * 2)
        sourceSize.height: Math.ceil(icon.size * 2)
        opacity: icon.color.a
        asynchronous: true
        source: icon.name ? "data:image/svg+xml;utf8," + encodeURIComponent(icon.svg) : ""
    }
}
