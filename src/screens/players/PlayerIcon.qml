import QtQuick

// The players' icons, drawn from vector outlines on a 24 px grid.
Item {
    id: icon

    property string name
    property color color: "white"
    property real size: 24

    readonly property var shapes: ({
        "play": { f: "M7 4.5 L19.5 12 L7 19.5 Z" },
        "pause": { f: "M6 4.5 H10 V19.5 H6 Z M14 4.5 H18 V19.5 H14 Z" },
        "replay-10": { s: "M4.5 12 A7.5 7.5 0 1 0 7 6.4 M4 3.5 V7.5 H8", f: "M9.2 10 H10.6 V16 H9.2 Z M12.2 10 H15.2 V16 H12.2 Z M13.4 11.2 V14.8 H14 V11.2 Z" },
        "forward-10": { s: "M19.5 12 A7.5 7.5 0 1 1 17 6.4 M20 3.5 V7.5 H16", f: "M9.2 10 H10.6 V16 H9.2 Z M12.2 10 H15.2 V16 H12.2 Z M13.4 11.2 V14.8 H14 V11.2 Z" },
        "skip-previous": { f: "M6 5 H8 V19 H6 Z M19 5 L9.5 12 L19 19 Z" },
        "skip-next": { f: "M16 5 H18 V19 H16 Z M5 5 L14.5 12 L5 19 Z" },
        "back": { s: "M20 12 H4.5 M11 5 L4 12 L11 19" },
        "fullscreen": { s: "M4 9 V4 H9 M15 4 H20 V9 M20 15 V20 H15 M9 20 H4 V15" },
        "fullscreen-exit": { s: "M9 4 V9 H4 M20 9 H15 V4 M15 20 V15 H20 M4 15 H9 V20" },
        "more": { f: "M10.5 5 A1.5 1.5 0 1 1 13.5 5 A1.5 1.5 0 1 1 10.5 5 Z M10.5 12 A1.5 1.5 0 1 1 13.5 12 A1.5 1.5 0 1 1 10.5 12 Z M10.5 19 A1.5 1.5 0 1 1 13.5 19 A1.5 1.5 0 1 1 10.5 19 Z" },
        "download": { s: "M12 3.5 V15 M7 10.5 L12 15.5 L17 10.5 M4.5 20 H19.5" },
        "refresh": { s: "M19.5 12 A7.5 7.5 0 1 1 17 6.4 M20 3.5 V7.5 H16" },
        "exit": { s: "M14 4 H19.5 V20 H14 M10 8 L6 12 L10 16 M6 12 H15" },
        "list": { s: "M8 6 H20 M8 12 H20 M8 18 H20 M4 6 H4.5 M4 12 H4.5 M4 18 H4.5" },
        "close": { s: "M6 6 L18 18 M18 6 L6 18" },
        "error": { s: "M12 3.5 A8.5 8.5 0 1 0 12.01 3.5 Z M12 7.5 V13" , f: "M11 15.5 H13 V17.5 H11 Z" },
        "pip": { s: "M3.5 5.5 H20.5 V18.5 H3.5 Z", f: "M12 11 H19 V17 H12 Z" },
        "drag-handle": { s: "M9 20 L20 9 M14 20 L20 14 M19 19 L20 18" },
        "arrow-up": { s: "M6 15 L12 9 L18 15" },
        "arrow-down": { s: "M6 9 L12 15 L18 9" },
        "broken-image": { s: "M4 4 H20 V20 H4 Z M4 15 L9 10 L13 14 M14 8 L20 14" }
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
        source: icon.name ? "data:image/svg+xml;utf8," + encodeURIComponent(icon.svg) : ""
    }
}
